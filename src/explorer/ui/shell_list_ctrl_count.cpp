// CShellListCtrl: the item count of the details pane, asked from any thread.
#include <wx/thread.h>

#include <mutex>
#include <set>

#include "explorer/ui/shell_list_ctrl.h"

namespace {
// The lists that exist. A details job holds a bare list pointer that may
// outlive its window: it is only looked up here, and used while the lock
// shows it alive.
std::mutex g_liveMutex;
std::set<const CShellListCtrl*> g_live;
}  // namespace

void CShellListCtrl::SetLive(bool live) {
    {
        std::lock_guard lock(g_liveMutex);
        if (live) g_live.insert(this);
        else g_live.erase(this);
    }
    if (!live) {
        {
            std::lock_guard lock(m_answer->m);
            m_answer->closed = true;
        }
        m_answer->cv.notify_all();
    }
}

int CShellListCtrl::CountOnUi(const std::string& folderPath) {
    const long first = FirstSelectedRow();
    const bool rowValid = first >= 0 && first < static_cast<long>(Rows().size());
    if (!folderPath.empty()) {
        // The folder the request is about, wherever this list shows it.
        if (rowValid && GetItemPath(static_cast<int>(first)) == folderPath)
            return CountFolderItems(Rows()[first]);
        if (GetFolderPath() == folderPath) return static_cast<int>(Rows().size());
    }
    if (first < 0) return GetItemCount();
    return rowValid ? CountFolderItems(Rows()[first]) : 0;
}

int CShellListCtrl::CountItemsForDetails(CShellListCtrl* list, const std::string& folderPath) {
    if (!list) return 0;
    if (wxThread::IsMain()) {
        {
            std::lock_guard lock(g_liveMutex);
            if (!g_live.count(list)) return 0;
        }
        return list->CountOnUi(folderPath);
    }
    auto result = std::make_shared<std::pair<bool, int>>(false, 0);
    std::shared_ptr<Answer> answer;
    {
        // The list cannot be destroyed while this lock is held: its
        // destructor takes it first.
        std::lock_guard lock(g_liveMutex);
        if (!g_live.count(list)) return 0;
        answer = list->m_answer;
        list->CallAfter([list, answer, result, folderPath] {
            const int n = list->CountOnUi(folderPath);
            std::lock_guard lock(answer->m);
            *result = {true, n};
            answer->cv.notify_all();
        });
    }
    std::unique_lock lock(answer->m);
    answer->cv.wait(lock, [&] { return result->first || answer->closed; });
    return result->first ? result->second : 0;
}
