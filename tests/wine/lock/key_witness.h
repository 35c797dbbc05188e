// A window of the test that takes the keyboard and records what reaches it: the keys
// going down and the right mouse button. Input is synthesized with SendInput, so it passes
// every low-level hook of the session on its way, as a user's keys do.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace nlx::testing {

class KeyWitness {
 public:
  KeyWitness();
  ~KeyWitness();
  HWND window() const { return window_; }
  // Brings the window forward with the keyboard focus.
  bool takeForeground();
  // Forgets what it saw.
  void clear() { keys_.clear(), rightPresses_ = 0, messages_.clear(); }
  // Runs the window's messages for `ms` milliseconds.
  void pump(int ms);
  bool sawKey(UINT virtualKey) const;
  int rightPresses() const { return rightPresses_; }
  // Messages of the given number that reached the window, with their wParam.
  std::vector<WPARAM> messages(UINT message) const;

 private:
  static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND window_ = nullptr;
  std::vector<UINT> keys_;
  int rightPresses_ = 0;
  std::vector<std::pair<UINT, WPARAM>> messages_;
};

// Presses `keys` in order and releases them in reverse, as one SendInput.
bool pressChord(const std::vector<WORD>& keys);
// A right click at the centre of `window`.
bool rightClick(HWND window);

}  // namespace nlx::testing
