// Folder contents: removing a whole tree and listing the files that match a pattern.
#pragma once
#include <string>
#include <vector>

namespace nlx::platform {

// Removes the folder at `path` with everything in it, silently. A tree that cannot be
// removed stays in place; nothing reports it.
void deleteFolderTree(const std::u16string& path);

// Appends to `names` the name of every entry matching `pattern` (for example
// "C:\dir\*.nlm") that is not a folder, in the file system's order. False when nothing at
// all matches the pattern.
bool listFiles(const std::u16string& pattern, std::vector<std::u16string>* names);

}  // namespace nlx::platform
