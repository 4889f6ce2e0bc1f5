#include "conversion/ui/conv_ui_services.h"

#include "platform/modal_skinning.h"
#include "platform/profile_store.h"

namespace conv {
int ReadMainFrameInt(const std::string& key, int def) { return AppProfile().GetProfileInt("MainFrame", key, def); }

// Written to disk at once, so a crash keeps the user's choice; the store puts
// only this change over what another running copy wrote meanwhile.
void WriteMainFrameInt(const std::string& key, int value) {
    CProfileStore& profile = AppProfile();
    profile.WriteProfileInt("MainFrame", key, value);
    profile.Flush();
}

ModalBracket::ModalBracket() { BeginModalSkinning(); }

ModalBracket::~ModalBracket() { EndModalSkinning(); }
}  // namespace conv
