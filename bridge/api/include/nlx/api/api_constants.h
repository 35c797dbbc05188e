// The constants of the API description that depend on the machine and the running
// program: the program's folder and file name, the screen size and the special folders.
// They are taken anew for every description, so a form started later sees the values
// current at its start. The facts come from a SystemFacts source (the Windows one reads
// the system; tests give their own), the rules that turn them into values are here.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace nlx::api {

// What the description needs to know about the machine.
class SystemFacts {
 public:
  virtual ~SystemFacts() = default;
  // The running program's full file name as read into a buffer of `bufferChars`
  // characters: a longer name arrives cut.
  virtual std::u16string executableFileName(size_t bufferChars) const = 0;
  virtual int screenWidth() const = 0;
  virtual int screenHeight() const = 0;
  // The temporary-files folder exactly as the system gives it.
  virtual std::u16string temporaryPath() const = 0;
  // The path of the shell special folder with the identifier `csidl`, without a trailing
  // backslash; empty when the folder cannot be resolved.
  virtual std::u16string specialFolder(int csidl) const = 0;
};

// Buffer sizes the two forms of the program's name are read with.
inline constexpr size_t kPathBufferChars = 1024;
inline constexpr size_t kFileNameBufferChars = 260;

// One row of the `System.Paths` object and the special folder it names.
struct SpecialFolderRow {
  std::u16string_view name;
  int csidl;
};
// The rows of `System.Paths` other than `temp`, each with its shell folder identifier.
const std::vector<SpecialFolderRow>& specialFolderRows();

// The program's folder: the name cut after its last backslash (the whole name and a
// backslash when it has none), doubled backslashes then collapsed to one. The `\\` that
// opens a network path stays, so a program on a share keeps a usable folder.
std::u16string programFolderOf(std::u16string_view fullName);
// The part of the name after its last backslash; the whole name when it has none.
std::u16string programFileNameOf(std::u16string_view fullName);

// Computed values by qualified property name, for example `Application.path` or
// `System.Paths.fonts`.
using ApiConstants = std::map<std::u16string, std::u16string, std::less<>>;

// Every computed constant the description holds, from the facts as they are now.
ApiConstants computeApiConstants(const SystemFacts& facts);

}  // namespace nlx::api
