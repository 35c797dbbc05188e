// Facts whose special folders are read on a thread of their own from the moment this is
// made. The shell takes tens of milliseconds for the two dozen folders the description
// lists (far more for its first call in a process); read ahead while the projector opens
// its windows, they are ready when the first form's library asks, and every later form
// gets the same paths without asking the shell again.
#pragma once

#include <map>
#include <thread>

#include "nlx/api/windows_system_facts.h"

namespace nlx::api {

class ReadAheadSystemFacts : public WindowsSystemFacts {
 public:
  ReadAheadSystemFacts();
  ~ReadAheadSystemFacts() override;
  ReadAheadSystemFacts(const ReadAheadSystemFacts&) = delete;
  ReadAheadSystemFacts& operator=(const ReadAheadSystemFacts&) = delete;

  // Waits for the reading when it still runs; a folder the description does not list is
  // asked for now.
  std::u16string specialFolder(int csidl) const override;

 private:
  void waitForReading() const;

  std::map<int, std::u16string> folders_;  // written by the reading thread only, until it is joined
  mutable std::thread reading_;
};

}  // namespace nlx::api
