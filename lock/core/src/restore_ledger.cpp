#include "nlx/lock/restore_ledger.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace nlx::lock {
namespace {

constexpr char kNoteHeader[] = "nlx lock note 1";
constexpr char16_t kNotePrefix[] = u"nlxlock-";
constexpr char16_t kNoteSuffix[] = u".note";

constexpr char16_t kSystemPolicies[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";
constexpr char16_t kExplorerPolicies[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";

const char* policyToken(PolicyValue value) {
  switch (value) {
    case PolicyValue::DisableTaskMgr: return "DisableTaskMgr";
    case PolicyValue::DisableLockWorkstation: return "DisableLockWorkstation";
    case PolicyValue::DisableChangePassword: return "DisableChangePassword";
    case PolicyValue::NoLogoff: return "NoLogoff";
  }
  return "";
}

std::optional<PolicyValue> policyFromToken(std::string_view token) {
  for (PolicyValue value : kLogonScreenPolicies)
    if (token == policyToken(value)) return value;
  return std::nullopt;
}

bool knownItem(uint32_t id) {
  return id == static_cast<uint32_t>(ShellItem::Desktop) || id == static_cast<uint32_t>(ShellItem::StartButton) ||
         id == static_cast<uint32_t>(ShellItem::Taskbar) || id == static_cast<uint32_t>(ShellItem::DesktopIcons);
}

template <typename Number>
bool parseNumber(std::string_view text, Number* out, int base = 10) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *out, base);
  return error == std::errc() && end == text.data() + text.size();
}

std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && line[at] == ' ') ++at;
    const size_t start = at;
    while (at < line.size() && line[at] != ' ') ++at;
    if (at > start) out.push_back(line.substr(start, at - start));
  }
  return out;
}

}  // namespace

PolicyLocation policyLocation(PolicyValue value) {
  switch (value) {
    case PolicyValue::DisableTaskMgr: return {kSystemPolicies, u"DisableTaskMgr"};
    case PolicyValue::DisableLockWorkstation: return {kSystemPolicies, u"DisableLockWorkstation"};
    case PolicyValue::DisableChangePassword: return {kSystemPolicies, u"DisableChangePassword"};
    case PolicyValue::NoLogoff: return {kExplorerPolicies, u"NoLogoff"};
  }
  return {kSystemPolicies, u""};
}

void RestoreLedger::itemHidden(ShellItem item, bool wasVisible) {
  if (wasVisible && !hidItem(item)) items_.push_back(item);
}

void RestoreLedger::itemRestored(ShellItem item) {
  items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
}

bool RestoreLedger::hidItem(ShellItem item) const {
  return std::find(items_.begin(), items_.end(), item) != items_.end();
}

void RestoreLedger::policySet(PolicyValue value, std::optional<uint32_t> previous) {
  for (const PriorPolicy& prior : policies_)
    if (prior.value == value) return;
  policies_.push_back({value, previous});
}

void RestoreLedger::policyRestored(PolicyValue value) {
  policies_.erase(std::remove_if(policies_.begin(), policies_.end(),
                                 [value](const PriorPolicy& prior) { return prior.value == value; }),
                  policies_.end());
}

std::string RestoreLedger::noteText(const NoteOwner& owner) const {
  std::string text = kNoteHeader;
  char line[96];
  std::snprintf(line, sizeof line, "\nowner %u %llx", owner.processId,
                static_cast<unsigned long long>(owner.startTime));
  text += line;
  for (ShellItem item : items_) {
    std::snprintf(line, sizeof line, "\nitem %u", static_cast<unsigned>(item));
    text += line;
  }
  for (const PriorPolicy& prior : policies_) {
    if (prior.previous)
      std::snprintf(line, sizeof line, "\npolicy %s dword %u", policyToken(prior.value), *prior.previous);
    else std::snprintf(line, sizeof line, "\npolicy %s absent", policyToken(prior.value));
    text += line;
  }
  text += "\nend\n";
  return text;
}

bool RestoreLedger::fromNoteText(std::string_view text, RestoreLedger* ledger, NoteOwner* owner) {
  ledger->clear();
  RestoreLedger read;
  NoteOwner who;
  bool sawOwner = false, sawEnd = false;
  size_t lineNumber = 0;
  while (!text.empty() && !sawEnd) {
    const size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> w = words(line);
    if (lineNumber++ == 0) {
      if (line != kNoteHeader) return false;
      continue;
    }
    if (w.empty()) return false;
    if (w[0] == "owner" && w.size() == 3 && !sawOwner) {
      if (!parseNumber(w[1], &who.processId) || !parseNumber(w[2], &who.startTime, 16)) return false;
      sawOwner = true;
    } else if (w[0] == "item" && w.size() == 2) {
      uint32_t id = 0;
      if (!parseNumber(w[1], &id) || !knownItem(id)) return false;
      read.itemHidden(static_cast<ShellItem>(id), true);
    } else if (w[0] == "policy" && (w.size() == 3 || w.size() == 4)) {
      const std::optional<PolicyValue> value = policyFromToken(w[1]);
      if (!value) return false;
      if (w.size() == 3 && w[2] == "absent") {
        read.policySet(*value, std::nullopt);
      } else if (w.size() == 4 && w[2] == "dword") {
        uint32_t previous = 0;
        if (!parseNumber(w[3], &previous)) return false;
        read.policySet(*value, previous);
      } else {
        return false;
      }
    } else if (w[0] == "end" && w.size() == 1) {
      sawEnd = true;
    } else {
      return false;
    }
  }
  if (!sawOwner || !sawEnd) return false;
  *ledger = std::move(read);
  *owner = who;
  return true;
}

std::u16string noteFileName(uint32_t processId) {
  std::u16string name = kNotePrefix;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%u", processId);
  for (const char* c = digits; *c != 0; ++c) name.push_back(static_cast<char16_t>(*c));
  return name + kNoteSuffix;
}

bool isNoteFileName(std::u16string_view name) {
  const std::u16string_view prefix = kNotePrefix, suffix = kNoteSuffix;
  if (name.size() <= prefix.size() + suffix.size()) return false;
  if (name.substr(0, prefix.size()) != prefix || name.substr(name.size() - suffix.size()) != suffix) return false;
  for (char16_t c : name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()))
    if (c < u'0' || c > u'9') return false;
  return true;
}

}  // namespace nlx::lock
