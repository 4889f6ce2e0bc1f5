#include "explorer/shell_list_update.h"

#include <algorithm>
#include <unordered_set>

void ApplyRowChanges(std::vector<ShellRow>& rows, const std::vector<std::string>& names, std::vector<ShellRow> fresh,
                     const RowLess& less) {
    if (names.size() == 1) {
        std::erase_if(rows, [&](const ShellRow& r) {
            return r.item.kind == ShellItem::Kind::Entry && r.item.name == names.front();
        });
    } else if (!names.empty()) {
        const std::unordered_set<std::string> gone(names.begin(), names.end());
        std::erase_if(rows, [&](const ShellRow& r) {
            return r.item.kind == ShellItem::Kind::Entry && gone.count(r.item.name);
        });
    }
    if (fresh.empty()) return;
    std::sort(fresh.begin(), fresh.end(), less);
    if (fresh.size() == 1) {
        // The common case, one file written: no pass over all rows.
        rows.insert(std::upper_bound(rows.begin(), rows.end(), fresh.front(), less), std::move(fresh.front()));
        return;
    }
    const auto middle = static_cast<std::ptrdiff_t>(rows.size());
    rows.insert(rows.end(), std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    std::inplace_merge(rows.begin(), rows.begin() + middle, rows.end(), less);
}
