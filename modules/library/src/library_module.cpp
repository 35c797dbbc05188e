#include "nlx/library/library_module.h"

#include <string>
#include <vector>

#include "nlx/sdk/function_method.h"

namespace nlx::library {

LibraryModule::LibraryModule(CarriedFileSource* source)
    : PluginModule(u"nlx runtime", u"1.0.0", u"nlx.Application.Library"), source_(source) {}

bool LibraryModule::registerMethods() {
  using Arguments = std::vector<std::u16string>;
  // Runs `work` when a source is set and at least `needed` arguments arrived; the
  // answer is empty otherwise.
  const auto add = [this](const char16_t* methodName, size_t needed, auto work) {
    addMethod(new sdk::FunctionMethod(methodName, [this, needed, work](sdk::FormBase&, const Arguments& args) {
      if (source_ == nullptr || args.size() < needed) return std::u16string();
      return work(*source_, args);
    }));
  };
  add(u"extractAllToDir", 1, [](CarriedFileSource& files, const Arguments& args) {
    files.extractAllNamedFiles(args[0]);
    return std::u16string();
  });
  add(u"extractAllToExecPath", 0, [](CarriedFileSource& files, const Arguments&) {
    files.extractAllNamedFilesToCurrentDirectory();
    return std::u16string();
  });
  add(u"extractToExecPath", 2, [](CarriedFileSource& files, const Arguments& args) {
    files.extractNamedFileToCurrentDirectory(args[0], args[1]);
    return std::u16string();
  });
  add(u"extractToFile", 2, [](CarriedFileSource& files, const Arguments& args) {
    files.extractNamedFile(args[0], args[1]);
    return std::u16string();
  });
  add(u"extractToVar", 1,
      [](CarriedFileSource& files, const Arguments& args) { return u"\"" + files.namedFileAsText(args[0]) + u"\""; });
  return true;
}

}  // namespace nlx::library
