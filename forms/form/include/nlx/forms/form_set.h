// The forms of one projector, owned in one place and found by id or by window. A form
// stays owned until the set is emptied, also once it is closed; closing only takes it
// out of the commands' reach (the set is the command bridge's form directory).
//
// Threads: forms are added and removed on the window thread; lookups may come from any
// thread and hold the lock only for the lookup. The lock protects the table, not the
// form: a form leaves the table before it is destroyed.
#pragma once
#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "nlx/bridge/form_directory.h"
#include "nlx/forms/form.h"

namespace nlx::forms {

class FormSet : public bridge::FormDirectory {
 public:
  FormSet() = default;
  FormSet(const FormSet&) = delete;
  FormSet& operator=(const FormSet&) = delete;
  ~FormSet() override { destroyAll(); }

  // Takes `form`, reachable at once; null (and `form` destroyed) when its id is taken.
  Form* add(std::unique_ptr<Form> form);
  // Out of the commands' reach; the form itself stays until the set is emptied.
  void close(uint32_t id);
  // Out of the set and destroyed (a form whose creation failed).
  void destroy(uint32_t id);
  // Destroys every form, the newest first: forms owned by another go before their owner.
  void destroyAll();

  // Any form of the set, closed ones included.
  Form* find(uint32_t id) const;
  // The form whose form window or control window is `window`.
  Form* findByWindow(HWND window) const;
  // The first reachable form in id order whose name is exactly `name`.
  Form* findReachableByName(std::u16string_view name) const;
  // Every form in id order (creation order: ids only grow).
  std::vector<Form*> all() const;
  bool empty() const;

  // The command bridge's view: reachable forms only.
  sdk::FormBase* findForm(uint32_t id) const override;
  std::vector<std::pair<uint32_t, sdk::FormBase*>> reachableForms() const override;

 private:
  struct Entry {
    std::unique_ptr<Form> form;
    bool reachable = true;
  };
  mutable std::mutex lock_;
  std::map<uint32_t, Entry> forms_;
};

}  // namespace nlx::forms
