// The Library module's file source in the runtime: ProjectorApp's extraction of the
// record's named files. Header-only, so the module's library does not link the runtime.
#pragma once

#include <string>

#include "nlx/library/carried_file_source.h"
#include "nlx/runtime/projector_app.h"

namespace nlx::library {

class ProjectorAppFiles : public CarriedFileSource {
 public:
  void extractNamedFile(const std::u16string& name, const std::u16string& path) override {
    app().extractNamedFile(name, path);
  }
  void extractAllNamedFiles(const std::u16string& folder) override { app().extractAllNamedFiles(folder); }
  void extractAllNamedFilesToCurrentDirectory() override { app().extractAllNamedFilesToCurrentDirectory(); }
  void extractNamedFileToCurrentDirectory(const std::u16string& name, const std::u16string& fileName) override {
    app().extractNamedFileToCurrentDirectory(name, fileName);
  }
  std::u16string namedFileAsText(const std::u16string& name) override { return app().namedFileAsText(name); }

 private:
  static const runtime::ProjectorApp& app() { return runtime::ProjectorApp::instance(); }
};

}  // namespace nlx::library
