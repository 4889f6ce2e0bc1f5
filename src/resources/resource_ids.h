#pragma once
// The program's resource, command and control ids, with their own numbers.
// Windows and menu items need ids below 32767: src/app/ui/wx_ids.h maps the
// larger command numbers to wx ids in one place.

namespace ids {

// Document template, menu, accelerator table and main icon.
inline constexpr int IDR_MAINFRAME = 128;

// Strings.
inline constexpr int IDS_APP_TITLE = 57344;                 // "Quorvane"
inline constexpr int IDS_PANE_CONVERSION = 130;             // "Video Conversion Settings"
inline constexpr int IDS_PANE_DETAILS = 131;                // "File Properties"
inline constexpr int IDS_CONFIRM_EXIT = 32805;              // "Do you really want to exit?"
inline constexpr int IDS_CUSTOMIZE_NEW_MENU = 9162;         // "New Menu"
inline constexpr int IDS_CUSTOMIZE_ALL_COMMANDS = 9169;     // "All Commands"
inline constexpr int IDS_CUSTOMIZE_BUILTIN_MENUS = 9174;    // "Built-in Menus"

// Docking panes.
inline constexpr int IDP_CONVERSION = 130;
inline constexpr int IDP_DETAILS = 131;

// Controls.
inline constexpr int IDC_PANE_UP = 1002;
inline constexpr int IDC_CONVERT_MODE = 1004;
inline constexpr int IDC_URL_COMBO = 1009;
inline constexpr int IDC_FFMPEG_TEXT1 = 1018;
inline constexpr int IDC_FFMPEG_TEXT2 = 1019;
inline constexpr int IDC_FFMPEG_LINK = 1055;
inline constexpr int AFX_IDW_PANE_FIRST = 0xE900;

// Dialogs.
inline constexpr int IDD_FFMPEG_WARNING = 175;

// Commands of the class library.
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_PRINT_SETUP = 57606;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_WINDOW_RESTORE_FOLDERS = 57920;
inline constexpr int ID_VIEW_TOOLBAR = 59392;
inline constexpr int ID_VIEW_SMALLICON = 59408;
inline constexpr int ID_VIEW_LARGEICON = 59409;
inline constexpr int ID_VIEW_LIST = 59410;
inline constexpr int ID_VIEW_DETAILS = 59411;
inline constexpr int ID_VIEW_LINEUP = 59412;
inline constexpr int ID_VIEW_BYNAME = 59413;

// The program's own commands.
inline constexpr int ID_VIEW_VIEWS = 300;
inline constexpr int ID_GO_BACK = 32772;
inline constexpr int ID_GO_FORWARD = 32773;
inline constexpr int ID_GO_UP = 32774;
inline constexpr int ID_VIEW_SEARCH = 32775;
inline constexpr int ID_VIEW_FOLDERS = 32776;
inline constexpr int ID_VIEW_HISTORY = 32777;
inline constexpr int ID_EDIT_MOVETO = 32779;
inline constexpr int ID_EDIT_COPYTO = 32780;
inline constexpr int ID_EDIT_DELETE_TB = 32781;
inline constexpr int ID_EDIT_UNDO_TB = 32782;
inline constexpr int ID_TOGGLE_LOOK = 32784;
inline constexpr int ID_PASTE_URL = 32785;
inline constexpr int ID_VIEW_SET_FILTER = 32787;
inline constexpr int ID_CONVERT_VIDEO_ON_DISK = 32788;
inline constexpr int ID_SAVE_WEBPAGE_VIDEO = 32790;
inline constexpr int ID_THEME_FIRST = 32792;                // 32792 to 32798
inline constexpr int ID_THEME_LAST = 32798;
inline constexpr int ID_TOOLS_OPTIONS = 32805;
inline constexpr int ID_RIBBON_FIRST = 32806;               // 32806 to 32811
inline constexpr int ID_RIBBON_BLACK = 32807;
inline constexpr int ID_RIBBON_LAST = 32811;
inline constexpr int ID_HELP_BUTTON = 32812;
inline constexpr int ID_VIEW_DETAILS_PANE = 32814;
inline constexpr int ID_OPEN_SAVED_SETTINGS = 32820;
inline constexpr int ID_SEND_TO_DISK = 32824;
inline constexpr int ID_SEND_TO_EMAIL = 32825;
inline constexpr int ID_SEND_TO_PRINTER = 32826;
inline constexpr int ID_FILE_PROPERTIES = 32827;
inline constexpr int ID_EDIT_SELECT_ALL = 32828;
inline constexpr int ID_HELP_WHATS_NEW = 32830;
inline constexpr int ID_HELP_ONLINE_SUPPORT = 32831;
inline constexpr int ID_CHECK_FOR_UPDATES = 32832;
inline constexpr int ID_HELP_DONATE = 32833;
inline constexpr int ID_FILE_NEW_WINDOW = 32834;
inline constexpr int ID_FILE_CREATE_FOLDER = 32836;
inline constexpr int ID_FILE_CREATE_SHORTCUT = 32837;
inline constexpr int ID_HELP_CONTENTS = 32838;
inline constexpr int ID_EDIT_DELETE = 32839;
inline constexpr int ID_TOGGLE_TRANSPARENCY = 32856;
inline constexpr int ID_FILE_PLAY_VIDEO = 32859;
inline constexpr int ID_FILE_BURN_DISC = 32860;
inline constexpr int ID_FILE_NEW_FOLDER_KEY = 32867;
inline constexpr int ID_CUSTOMIZE = 35001;

// Icons (32 by 32 toolbar images and 16 by 16 menu images).
inline constexpr int IDI_HELP = 1022;
inline constexpr int IDI_CONVERT = 1017;
inline constexpr int IDI_DOWNLOAD = 149;
inline constexpr int IDI_PASTE_URL = 148;
inline constexpr int IDI_MAINFRAME = 128;
inline constexpr int IDI_OPTIONS = 1021;
inline constexpr int IDI_CONVERT_MODE_ON = 147;
inline constexpr int IDI_CONVERT_MODE_OFF = 171;

// Options dialog pages (dialog ids, also the ids of their titles) and the
// theme names of the Theme page.
inline constexpr int IDD_PAGE_GENERAL = 2002;               // "General"
inline constexpr int IDD_PAGE_KEYBOARD = 2003;              // "Keyboard"
inline constexpr int IDD_PAGE_THEME = 2006;                 // "Themes and Skins"
inline constexpr int IDD_PAGE_CLOAKING = 2007;              // "Cloaking Device"
inline constexpr int IDD_PAGE_UPDATER = 55187;              // "Updates"
inline constexpr int IDS_THEME_DEFAULT = 40166;
inline constexpr int IDS_THEME_OFFICE = 40167;
inline constexpr int IDS_THEME_OFFICE2003 = 40168;
inline constexpr int IDS_THEME_NATIVEXP = 40169;
inline constexpr int IDS_THEME_WHIDBEY = 40170;
inline constexpr int IDS_THEME_OFFICE2007 = 40173;
inline constexpr int IDS_THEME_RIBBON_BLUE = 50066;
inline constexpr int IDS_THEME_RIBBON_BLACK = 50067;
inline constexpr int IDS_THEME_RIBBON_AQUA = 50068;
inline constexpr int IDS_THEME_RIBBON_SILVER = 50069;
inline constexpr int IDS_THEME_RIBBON_SCENIC = 57517;
inline constexpr int IDS_THEME_RIBBON_WHITE = 57518;

// The updater.
inline constexpr int IDS_UPDATE_DOWNLOADING_FILE = 57105;    // "Downloading file"
inline constexpr int IDS_UPDATE_DOWNLOADING = 57123;         // "Downloading"
inline constexpr int IDS_UPDATE_INSTALLED_OK = 57124;        // " Successfully installed."
inline constexpr int IDS_UPDATE_INSTALLED_ON = 57125;        // "Installed on:"
inline constexpr int IDS_UPDATE_STATUS = 40162;              // "Status"
inline constexpr int IDS_UPDATE_CONNECTION_PROBLEM = 57126;  // "Connection problem"
inline constexpr int IDS_ALERT_AVAILABLE = 57127;            // "A new customer alert is available."

// The About box's two face pictures (PNG), read from images/ beside the program,
// each also drawn at twice the size for screens scaled by 200 %.
inline constexpr int IDR_PNG_CREDITS_FACE = 35004;
inline constexpr int IDR_PNG_ABOUT_FACE = 35005;
inline constexpr int IDR_PNG_CREDITS_FACE_2X = 35006;
inline constexpr int IDR_PNG_ABOUT_FACE_2X = 35007;

}  // namespace ids
