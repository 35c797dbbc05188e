// The lock library's binary face: the file name it is written under, its 26 exports in the
// order the runtime resolves them, and the argument values those exports share with it.
#pragma once
#include <cstddef>
#include <cstdint>

namespace nlx::lock {

// The file the runtime writes the library to, inside its temporary folder.
inline constexpr char16_t kLibraryFileName[] = u"dwlGina2.dll";

inline constexpr const char* kExportNames[] = {"wlVersion",
                                               "wlDisableKey",
                                               "wlIsKeyDisabled",
                                               "wlGetDisabledKey",
                                               "wlSetKeySendMessage",
                                               "wlSetKeyPostMessage",
                                               "wlSetKeyCallback",
                                               "wlRestoreAll",
                                               "wlDisableItem",
                                               "wlIsItemDisabled",
                                               "wlInstallGina",
                                               "wlUninstallGina",
                                               "wlIsGinaInstalled",
                                               "wlIsNTSystem",
                                               "wlNeedGinaInstall",
                                               "wlExitWindows",
                                               "wlWinVersion",
                                               "wlGetKeyState",
                                               "wlSetKeyState",
                                               "wlIsAdmin",
                                               "wlEnableAutologin",
                                               "wlMapScancode",
                                               "wlDisableDesktopIcon",
                                               "wlDesktopIconCount",
                                               "wlRestoreDesktopIcons",
                                               "wlExit"};
inline constexpr size_t kExportCount = sizeof kExportNames / sizeof kExportNames[0];
static_assert(kExportCount == 26);

// Positions in kExportNames of the functions the runtime calls.
enum class Export : size_t {
  DisableKey = 1,
  DisableItem = 8,
  InstallGina = 10,
  UninstallGina = 11,
  IsGinaInstalled = 12,
  Exit = 25,
};

// Modifier bits of wlDisableKey: 3 is Ctrl and Alt together.
namespace modifier {
inline constexpr uint32_t kAlt = 1;
inline constexpr uint32_t kCtrl = 2;
inline constexpr uint32_t kWin = 8;
inline constexpr uint32_t kKnown = kAlt | kCtrl | kWin;
}  // namespace modifier

// Items of wlDisableItem. Desktop icons have their own functions and a slot of their own.
enum class ShellItem : uint32_t { Desktop = 2, StartButton = 3, Taskbar = 5, DesktopIcons = 100 };

// The fixed arguments of the logon-screen calls.
inline constexpr uint32_t kInstallGinaArgument = 25;
inline constexpr uint32_t kUninstallGinaArgument = 26;

// wlVersion's answer: major in the high word.
inline constexpr uint32_t kLibraryVersion = 0x00020000;

}  // namespace nlx::lock
