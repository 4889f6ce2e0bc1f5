#pragma once
#include <cstddef>
#include <functional>

// Copies everything the open file `in` still holds to `out`, calls that were
// interrupted tried again; `seen` (when given) gets every piece as it is read.
// False on a read or write error, with errno telling why.
bool CopyDescriptor(int in, int out, const std::function<void(const char*, std::size_t)>& seen = {});
