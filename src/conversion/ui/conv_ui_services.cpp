#include "conversion/ui/conv_ui_services.h"

ConvUiServices& ConvServices() {
    static ConvUiServices services;
    return services;
}

namespace conv {
int ReadMainFrameInt(const std::string& key, int def) {
    return ConvServices().readInt ? ConvServices().readInt(key, def) : def;
}
void WriteMainFrameInt(const std::string& key, int value) {
    if (ConvServices().writeInt) ConvServices().writeInt(key, value);
}
ModalBracket::ModalBracket() {
    if (ConvServices().beginModal) ConvServices().beginModal();
}
ModalBracket::~ModalBracket() {
    if (ConvServices().endModal) ConvServices().endModal();
}
}  // namespace conv
