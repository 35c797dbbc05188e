#include "nlx/forms/form_set.h"

namespace nlx::forms {

Form* FormSet::add(std::unique_ptr<Form> form) {
  std::lock_guard<std::mutex> hold(lock_);
  const uint32_t id = form->id();
  auto [entry, added] = forms_.try_emplace(id);
  if (!added) return nullptr;
  entry->second.form = std::move(form);
  return entry->second.form.get();
}

void FormSet::close(uint32_t id) {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = forms_.find(id);
  if (found != forms_.end()) found->second.reachable = false;
}

void FormSet::destroy(uint32_t id) {
  std::unique_ptr<Form> leaving;
  {
    std::lock_guard<std::mutex> hold(lock_);
    auto found = forms_.find(id);
    if (found == forms_.end()) return;
    leaving = std::move(found->second.form);
    forms_.erase(found);
  }
  // Destroyed outside the lock: its windows' last messages may look forms up.
}

void FormSet::destroyAll() {
  for (;;) {
    std::unique_ptr<Form> leaving;
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (forms_.empty()) return;
      auto newest = std::prev(forms_.end());
      leaving = std::move(newest->second.form);
      forms_.erase(newest);
    }
  }
}

Form* FormSet::find(uint32_t id) const {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = forms_.find(id);
  return found != forms_.end() ? found->second.form.get() : nullptr;
}

Form* FormSet::findByWindow(HWND window) const {
  if (window == nullptr) return nullptr;
  std::lock_guard<std::mutex> hold(lock_);
  for (const auto& [id, entry] : forms_) {
    if (entry.form->formWindow() == window || entry.form->controlWindow() == window) return entry.form.get();
  }
  return nullptr;
}

Form* FormSet::findReachableByName(std::u16string_view name) const {
  std::lock_guard<std::mutex> hold(lock_);
  for (const auto& [id, entry] : forms_) {
    if (entry.reachable && entry.form->name == name) return entry.form.get();
  }
  return nullptr;
}

std::vector<Form*> FormSet::all() const {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<Form*> forms;
  for (const auto& [id, entry] : forms_) forms.push_back(entry.form.get());
  return forms;
}

bool FormSet::empty() const {
  std::lock_guard<std::mutex> hold(lock_);
  return forms_.empty();
}

sdk::FormBase* FormSet::findForm(uint32_t id) const {
  std::lock_guard<std::mutex> hold(lock_);
  auto found = forms_.find(id);
  return found != forms_.end() && found->second.reachable ? found->second.form.get() : nullptr;
}

std::vector<std::pair<uint32_t, sdk::FormBase*>> FormSet::reachableForms() const {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<std::pair<uint32_t, sdk::FormBase*>> forms;
  for (const auto& [id, entry] : forms_) {
    if (entry.reachable) forms.emplace_back(id, entry.form.get());
  }
  return forms;
}

}  // namespace nlx::forms
