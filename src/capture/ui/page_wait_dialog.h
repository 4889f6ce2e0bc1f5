#pragma once
#include <string>

#include "capture/page_info.h"

class CPageFetches;
class wxWindow;

// Fetches a page's title and icon while the user waits, as Enter in the
// address box does: the windows take no input meanwhile but keep painting,
// and when the fetch takes longer than a moment a small window over `owner`
// says what is fetched and offers Cancel. The wait ends with the fetch
// (within kPageFetchTimeoutMs). False when the user cancelled: `info` is then
// untouched. The caller's window thread.
bool FetchPageWhileWaiting(wxWindow* owner, CPageFetches& fetches, const std::string& url, PageInfo* info);

// The waiting window's name (wxWindow::GetName).
inline constexpr const char* kPageWaitWindowName = "pageWait";
