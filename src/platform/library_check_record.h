#pragma once
#include <string>
#include <vector>

// What a passed library check saw, kept so the next start can skip the check
// while nothing it depends on has changed: the library names checked, the
// library search path of the environment, and the identity (device, inode,
// size, modification time) of every shared object the loaded libraries
// mapped, by the path the loader found it at.

// The record of a check over `libraries` that passed with `objects` mapped.
std::string MakeLibraryCheckRecord(const std::vector<std::string>& libraries,
                                   const std::vector<std::string>& objects);

// True when `record` is of a check over these same `libraries` in this
// environment and every object it lists is still the very same file. A
// library removed, replaced or updated, or one whose link now leads to
// another file, breaks the record.
bool LibraryCheckRecordHolds(const std::string& record, const std::vector<std::string>& libraries);

// The absolute paths of the shared objects mapped into this process.
std::vector<std::string> MappedSharedObjects();

// Where the program keeps the record: in this user's private temporary
// folder; empty when there is none.
std::string LibraryCheckRecordPath();
