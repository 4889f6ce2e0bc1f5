/*
 * Moves settings into the Options dialog's pages before it runs and back out after OK.
 * ShowFrameOptionsDialog builds the dialog with five pages in a fixed order, runs it, and, only
 * when it closes with OK, copies the General and Updates values back while the dialog still
 * exists. The General page is preset from the settings globals, the Updates page through the
 * updater's hooks.
 */
#include "app/ui/main_frame_options.h"

#include "app/settings.h"
#include "app/ui/main_frame.h"
#include "app/ui/options_connections.h"
#include "app/ui/options_dialog.h"
#include "app/ui/page_cloaking.h"
#include "app/ui/page_general.h"
#include "app/ui/page_keyboard.h"
#include "app/ui/page_theme.h"
#include "platform/modal_skinning.h"
#include "resources/resource_ids.h"

void PresetGeneralPage(CPageGeneral& page) {
    page.m_bConfirmExit = g_bConfirmExit;
    page.m_bOneInstance = g_bOneInstance;
    page.m_bStartup = g_bStartup;
    page.m_bRestoreWindowPos = g_bRestoreWindowPos;
    page.m_nLastFolders = g_bLastFolders;
    page.m_bPromptForConversion = g_bPromptForConversion;
    page.m_bPromptForFileMove = g_bPromptForFileMove;
}

void CopyBackGeneralPage(const CPageGeneral& page) {
    g_bConfirmExit = page.m_bConfirmExit;
    g_bOneInstance = page.m_bOneInstance;
    g_bStartup = page.m_bStartup;
    g_bRestoreWindowPos = page.m_bRestoreWindowPos;
    g_bLastFolders = page.m_nLastFolders;
    g_bPromptForConversion = page.m_bPromptForConversion;
    g_bPromptForFileMove = page.m_bPromptForFileMove;
}

bool ShowFrameOptionsDialog(CMainFrame* frame, int page) {
    const OptionsConnections& connections = GetOptionsConnections();
    BeginModalSkinning();
    bool ok = false;
    {
        // The dialog owns the pages; their values are read before it goes.
        COptionsDialog dlg(frame);
        // Each page is allocated with new and handed to the dialog by AddPage; from then on the
        // dialog deletes or destroys it.
        auto* general = new CPageGeneral;
        std::unique_ptr<COptionsPage> made;
        if (connections.createUpdaterPage) made = connections.createUpdaterPage();
        // With no creator hook, or when it returns null, a plain page with the updater dialog id
        // is used: the list shows its title over an empty panel.
        COptionsPage* updater = made ? made.release() : new COptionsPage(ids::IDD_PAGE_UPDATER);
        PresetGeneralPage(*general);
        if (connections.presetUpdaterPage) connections.presetUpdaterPage(*updater);

        dlg.AddPage(general);
        dlg.AddPage(new CPageKeyboard);
        dlg.AddPage(new CPageTheme);
        dlg.AddPage(new CPageCloaking);
        dlg.AddPage(updater);
        // The order of AddPage fixes each page's list position and icon, so 0 opens General and 4
        // Updates.
        dlg.SetStartPage(page);
        ok = dlg.ShowModal() == wxID_OK;
        if (ok) {
            CopyBackGeneralPage(*general);
            if (connections.copyBackUpdaterPage) connections.copyBackUpdaterPage(*updater);
        }
    }
    // Called after the block has ended, so after the dialog is destroyed, and on both OK and
    // Cancel.
    EndModalSkinning();
    return ok;
}
