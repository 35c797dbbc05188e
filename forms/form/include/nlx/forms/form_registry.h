// Control windows to their forms, for the control-window procedure. Lookups may come
// from any thread; each holds the lock only for the lookup itself.
#pragma once
#include <windows.h>

#include <map>
#include <mutex>

namespace nlx::forms {

class Form;

class FormRegistry {
 public:
  static FormRegistry& instance();

  void add(HWND controlWindow, Form* form);
  void remove(HWND controlWindow);
  Form* find(HWND controlWindow) const;

 private:
  mutable std::mutex lock_;
  std::map<HWND, Form*> forms_;
};

}  // namespace nlx::forms
