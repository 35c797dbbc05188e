// Paths of the running program and of the temporary and special folders.
#pragma once
#include <windows.h>
#include <string>

namespace nlx::platform {

// Full path of `module`'s file (up to 1,024 characters); empty on failure.
std::u16string getModulePath(HMODULE module);

// File name of the running executable, without its folder.
std::u16string getModuleFileName();

// The part of `path` after its last backslash; the whole text when it has none.
std::u16string fileNameOfPath(const std::u16string& path);

// The process's current directory, without a trailing backslash unless it is a drive root.
std::u16string getCurrentDirectory();

// The user's temporary folder, ending with a backslash; empty on failure.
std::u16string getTempPath();

// The shell folders the runtime can name; each value is the shell's folder identifier.
enum class SpecialFolder : int {
  Programs = 2,
  Personal = 5,
  Favorites = 6,
  Startup = 7,
  Recent = 8,
  StartMenu = 11,
  Network = 19,
  Fonts = 20,
  CommonStartMenu = 22,
  CommonPrograms = 23,
  CommonStartup = 24,
  ApplicationData = 26,
  Cookies = 33,
  History = 34,
  CommonApplicationData = 35,
  Windows = 36,
  System = 37,
  ProgramFiles = 38,
  CommonAdministrativeTools = 47,
  Desktop = 0,
};

// Path of the shell folder `csidl`, without a trailing backslash; empty when the folder
// does not exist.
std::u16string getSpecialFolder(int csidl);
inline std::u16string getSpecialFolder(SpecialFolder folder) { return getSpecialFolder(static_cast<int>(folder)); }

}  // namespace nlx::platform
