// The built-in module behind `nlx.Application.Library`: writes the named files the
// projector carries to disk, or reads one of them as text. Portable: the file work is
// the source's.
#pragma once

#include "nlx/library/carried_file_source.h"
#include "nlx/sdk/plugin_module.h"

namespace nlx::library {

class LibraryModule : public sdk::PluginModule {
 public:
  // `source` is borrowed; without one every method answers its default.
  explicit LibraryModule(CarriedFileSource* source = nullptr);
  void setSource(CarriedFileSource* source) { source_ = source; }

  // Enters extractAllToDir, extractAllToExecPath, extractToExecPath, extractToFile and
  // extractToVar; always true.
  bool registerMethods() override;
  void poll() override {}

 private:
  CarriedFileSource* source_;
};

}  // namespace nlx::library
