#include "app/ui/options_connections.h"

#include "app/settings.h"
#include "app/ui/options_dialog.h"

OptionsConnections& GetOptionsConnections() {
    static OptionsConnections connections;
    return connections;
}

void SetFrameRibbonStyleId(int id) {
    if (auto& set = GetOptionsConnections().setRibbonStyleId) set(id);
    else g_nRibbonStyle = id;
}
