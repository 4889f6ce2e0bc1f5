/*
 * Removes the named entries by compacting the sorted rows in order, then inserts the fresh rows at
 * their sorted places: one row by binary search, several by an append and an in-place merge. It
 * reports the span of indices whose content may differ.
 */
#include "explorer/shell_list_update.h"

#include <algorithm>
#include <unordered_set>

RowSpan ApplyRowChanges(std::vector<ShellRow>& rows, const std::vector<std::string>& names, std::vector<ShellRow> fresh,
                        const RowLess& less) {
    const size_t before = rows.size();
    // first equal to the old size means nothing was removed.
    size_t first = before, last = 0;  // indices of the rows that went, before the removal
    if (!names.empty()) {
        const std::unordered_set<std::string> gone(names.begin(), names.end());
        size_t kept = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            const ShellRow& r = rows[i];
            // Only folder entries can be named; with a single name a direct compare is used.
            const bool named = r.item.kind == ShellItem::Kind::Entry &&
                               (names.size() == 1 ? r.item.name == names.front() : gone.count(r.item.name) > 0);
            if (named) {
                first = std::min(first, i);
                last = i;
            } else {
                if (kept != i) rows[kept] = std::move(rows[i]);
                ++kept;
            }
        }
        rows.resize(kept);
    }
    if (!fresh.empty()) {
        std::sort(fresh.begin(), fresh.end(), less);
        // at is where the smallest fresh row goes, so no row before it changes.
        const auto at = std::upper_bound(rows.begin(), rows.end(), fresh.front(), less) - rows.begin();
        if (fresh.size() == 1) {
            // The common case, one file written: no pass over all rows.
            rows.insert(rows.begin() + at, std::move(fresh.front()));
            last = first == before ? static_cast<size_t>(at) : std::max(last, static_cast<size_t>(at));
        } else {
            const auto middle = static_cast<std::ptrdiff_t>(rows.size());
            rows.insert(rows.end(), std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
            std::inplace_merge(rows.begin(), rows.begin() + middle, rows.end(), less);
            // After a merge every row from at on may have moved, so the span runs to the end.
            last = rows.size() - 1;
        }
        first = std::min(first, static_cast<size_t>(at));
    }
    // With nothing removed and nothing inserted, first stays at the old size and the span is
    // empty.
    if (first >= std::max(before, rows.size())) return {};
    // Rows after a change move when the count changes.
    if (rows.size() != before) last = std::max(before, rows.size()) - 1;
    return {first, last};
}
