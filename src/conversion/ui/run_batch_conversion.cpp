#include "conversion/ui/run_batch_conversion.h"

#include "conversion/ui/batch_convert_dlg.h"
#include "platform/modal_skinning.h"

std::function<void(CBatchConvert&)>& BatchConversionSetup() {
    static std::function<void(CBatchConvert&)> setup;
    return setup;
}

int RunBatchConversion(wxWindow* parent, const std::string& pathList, const std::string& folder) {
    BeginModalSkinning();
    CBatchConvert dlg(parent);
    dlg.m_strSourceFiles = pathList;
    dlg.m_strOutputFolder = folder;
    if (auto& setup = BatchConversionSetup()) setup(dlg);
    const int result = dlg.ShowModal();
    EndModalSkinning();
    return result;
}
