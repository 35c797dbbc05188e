// The run's private temporary folder under the user's temporary path. What the runtime
// needs on disk while it runs goes there; it is emptied and removed at exit. A run that
// was killed leaves its folder behind: the next start removes the folders no running
// instance holds.
#pragma once
#include <cstdint>
#include <string>

namespace nlx::temp {

// "wrd" + lower-case hex of ((time ^ process) & 0xFFFF0000) | ((thread ^ process) & 0xFFFF)
// + ".~lk". The process id enters both halves, so two processes started in the same
// millisecond get different names.
std::u16string temporaryFolderName(uint32_t milliseconds, uint32_t processId, uint32_t threadId);

// The run's folder. create() makes it under a name no folder has yet (trying further
// names while one exists) and holds it open for the run's lifetime, so that no other
// instance's start takes it for an abandoned one; remove() lets go of it and removes it
// with everything in it. Only a folder this object created is ever removed.
class TemporaryFolder {
 public:
  TemporaryFolder() = default;
  ~TemporaryFolder() { remove(); }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  // False when there is no temporary path or no folder could be made there.
  bool create();
  // The full path without a trailing backslash; empty before create() and after remove().
  const std::u16string& path() const { return path_; }
  void remove();

 private:
  std::u16string path_;
  void* hold_ = nullptr;  // the folder's handle, opened without delete sharing
};

// Deletes the files directly in `folder`, then the folder with whatever is left in it
// (sub-folders, files still in use that later became free). Silent; nothing for an empty
// path.
void removeTemporaryFolder(const std::u16string& folder);

// Removes what runs that ended without cleaning up left under the temporary path: run
// folders no running instance holds, and control code files ("nfc*.tmp") no process has
// open. Answers how many folders went.
int removeAbandonedTemporaryFolders();

}  // namespace nlx::temp
