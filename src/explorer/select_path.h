#pragma once
// What the folder tree's SelectPath walks to: the item of a path, else the
// special folder whose display name was typed ("Desktop", "Videos").
#include <optional>
#include <string>

#include "explorer/shell_namespace.h"

std::optional<IdList> ResolveSelectPath(const ShellNamespace& ns, const std::string& text);
