#include "nlx/lock/policy_values.h"

#include <windows.h>

namespace nlx::lock {

std::optional<uint32_t> readPolicyValue(PolicyValue value) {
  const PolicyLocation where = policyLocation(value);
  DWORD number = 0, size = sizeof number;
  if (RegGetValueW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(where.key),
                   reinterpret_cast<const wchar_t*>(where.name), RRF_RT_REG_DWORD, nullptr, &number,
                   &size) != ERROR_SUCCESS)
    return std::nullopt;
  return number;
}

bool writePolicyValue(PolicyValue value, std::optional<uint32_t> number) {
  const PolicyLocation where = policyLocation(value);
  const auto* name = reinterpret_cast<const wchar_t*>(where.name);
  HKEY key = nullptr;
  if (!number) {
    if (RegOpenKeyExW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(where.key), 0, KEY_SET_VALUE, &key) !=
        ERROR_SUCCESS)
      return true;  // no key: no value either
    const LSTATUS status = RegDeleteValueW(key, name);
    RegCloseKey(key);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
  }
  if (RegCreateKeyExW(HKEY_CURRENT_USER, reinterpret_cast<const wchar_t*>(where.key), 0, nullptr, 0, KEY_SET_VALUE,
                      nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  const DWORD data = *number;
  const LSTATUS status = RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

}  // namespace nlx::lock
