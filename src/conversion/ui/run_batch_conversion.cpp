#include "conversion/ui/run_batch_conversion.h"

#include <wx/app.h>
#include <wx/msgdlg.h>

#include <memory>

#include "app/ui/app_strings.h"
#include "conversion/argument_list.h"
#include "conversion/batch_conversion.h"
#include "conversion/ui/batch_convert_dlg.h"
#include "conversion/ui/conv_prop_dlg.h"
#include "explorer/path_list.h"
#include "platform/modal_skinning.h"
#include "platform/paths.h"

void RunBatchConversion(wxWindow* parent, const std::string& pathList, const std::string& outputFolder) {
    auto converter = std::make_shared<CBatchConversion>(
        GetProgramFolder(), [parent](const std::string& text, const std::string& caption) {
            wxMessageBox(wxString::FromUTF8(text), caption.empty() ? AppTitle() : wxString::FromUTF8(caption),
                         wxOK | wxICON_EXCLAMATION, parent);
        });
    // The first file's bitrate is read ahead while the dialog opens, when
    // the pane's settings will ask for it.
    const std::vector<std::string> sources = SplitPathList(pathList);
    bool asked = false;
    if (g_pConvPropDlg && !sources.empty()) {
        const CONVERSIONSETTINGS s = g_pConvPropDlg->GetConversionSettings();
        std::vector<std::string> unused;
        BuildArguments(unused, s.strSize, s.strFrameRate, s.strAudioSampleRate, s.strAudioBitrate, s.strVideoBitrate,
                       s.nFormat, sources.front(), sources.front(), false, [&asked](const std::string&) {
                           asked = true;
                           return -1;
                       });
    }
    if (asked) converter->Prepare(sources.front());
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
