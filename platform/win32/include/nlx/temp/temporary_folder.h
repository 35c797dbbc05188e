// The run's private temporary folder under the user's temporary path. What the runtime
// needs on disk while it runs goes there; it is emptied and removed at exit.
#pragma once
#include <cstdint>
#include <string>

namespace nlx::temp {

// "wrd" + lower-case hex of ((time ^ process) & 0xFFFF0000) | ((thread ^ process) & 0xFFFF)
// + ".~lk". The process id enters both halves, so two processes started in the same
// millisecond get different names.
std::u16string temporaryFolderName(uint32_t milliseconds, uint32_t processId, uint32_t threadId);

// Creates a new folder with the name for this moment, process and thread; `folder`
// receives its full path without a trailing backslash. False when there is no temporary
// path or the folder cannot be created (one that exists already counts as a failure).
bool createTemporaryFolder(std::u16string* folder);

// Deletes the files directly in `folder`, then the folder with whatever is left in it
// (sub-folders, files still in use that later became free). Silent; nothing for an empty
// path.
void removeTemporaryFolder(const std::u16string& folder);

}  // namespace nlx::temp
