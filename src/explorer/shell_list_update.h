#pragma once
// Brings sorted list rows up to date from the entries that changed, without
// reading or sorting the rest: the result is the order a fresh read sorted
// with the same comparison would give.
#include <functional>
#include <string>
#include <vector>

#include "explorer/shell_list_base.h"

using RowLess = std::function<bool(const ShellRow&, const ShellRow&)>;

// Removes every folder entry row named in `names`, then merges `fresh` (the
// current rows of those names that are to be shown) in at their places.
// `rows` must be sorted by `less`, a strict total order. Returns the rows
// that show something else now.
RowSpan ApplyRowChanges(std::vector<ShellRow>& rows, const std::vector<std::string>& names, std::vector<ShellRow> fresh,
                     const RowLess& less);
