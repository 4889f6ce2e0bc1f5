#pragma once

class CMainFrame;
class CPageGeneral;

// The Options dialog of the main window, opened at the given page (0 General
// ... 4 Updates). The General and Updates pages are preset from the settings
// and, on OK only, their ten values are copied back; the other pages apply
// their own values. Nothing is written to the profile here.
// Returns true when the dialog closed with OK.
bool ShowFrameOptionsDialog(CMainFrame* frame, int page);

// The General page's seven values to and from the settings.
void PresetGeneralPage(CPageGeneral& page);
void CopyBackGeneralPage(const CPageGeneral& page);
