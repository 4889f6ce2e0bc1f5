#include "conversion/ui/run_batch_conversion.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include <memory>

#include "app/ui/app_strings.h"
#include "conversion/argument_list.h"
#include "conversion/batch_conversion.h"
#include "conversion/ui/batch_convert_dlg.h"
#include "platform/modal_skinning.h"
#include "platform/paths.h"

void RunBatchConversion(wxWindow* parent, const std::string& pathList, const std::string& outputFolder) {
    auto converter = std::make_shared<CBatchConversion>(
        GetProgramFolder(), [parent](const std::string& text, const std::string& caption) {
            wxMessageBox(wxString::FromUTF8(text), caption.empty() ? AppTitle() : wxString::FromUTF8(caption),
                         wxOK | wxICON_EXCLAMATION, parent);
        });
    // Owned by the main window when the caller names none, so that it opens
    // centred over it (and not where the window manager finds room).
    if (!parent) parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    CBatchConvert dlg(parent);
    dlg.m_strSourceFiles = pathList;
    dlg.m_strOutputFolder = outputFolder;
    dlg.m_convert = [converter](const conv::ConvAttempt& attempt, const CONVERSIONSETTINGS& settings,
                                IBatchView& view) { return converter->Convert(attempt, settings, view); };
    dlg.m_stopConversion = [converter] { converter->Stop(); };
    dlg.m_targetName = GetOutputFileName;
    BeginModalSkinning();
    dlg.ShowModal();
    EndModalSkinning();
}
