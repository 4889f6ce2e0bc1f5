/*
 * Gives the one shared set of updater hooks.
 */
#include "app/ui/options_connections.h"

#include "app/ui/options_dialog.h"

OptionsConnections& GetOptionsConnections() {
    // Made on the first call; its hooks stay empty until someone sets them.
    static OptionsConnections connections;
    return connections;
}
