// nlx-run --project: plays one form of a project the way its projector would, headless.
// The form's movie runs through the script library (SWF 8 and below) or its own (SWF 9
// and above) against a command dispatcher with the built-in modules as a headless run
// offers them (headless_modules.h), the project's record read by the packer's reader.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "input_script.h"

namespace nlx::run {

struct ProjectRunOptions {
  std::filesystem::path projectFile;
  std::string formName;                // empty: the main form (the project's first)
  std::vector<std::string> arguments;  // the projector's command line after its path
  int frames = 1;                      // frames of the form's movie to play at most
  InputBatches input;                  // events after each frame of the form's movie
};

// Exit status of a run: the movie's own exit code when it quit through exitWithCode (0
// through exit), else 0 when it played, 1 when it could not be played, 2 for a project
// that cannot be read or a form it lacks, 3 when a script limit stopped a script.
// Trace lines and the run's reports reach `print` in the order they happen; problems
// with the project go to `fail`.
int runProject(const ProjectRunOptions& options, const std::function<void(const std::string&)>& print,
               const std::function<void(const std::string&)>& fail);

}  // namespace nlx::run
