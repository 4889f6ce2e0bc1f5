#include "conversion/ui/conv_ui_services.h"

#include "platform/modal_skinning.h"
#include "platform/profile_store.h"

namespace conv {
int ReadMainFrameInt(const std::string& key, int def) { return AppProfile().GetProfileInt("MainFrame", key, def); }

void WriteMainFrameInt(const std::string& key, int value) { AppProfile().WriteProfileInt("MainFrame", key, value); }

ModalBracket::ModalBracket() { BeginModalSkinning(); }

ModalBracket::~ModalBracket() { EndModalSkinning(); }
}  // namespace conv
