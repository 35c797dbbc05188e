// nlx-pack: makes a projector from a project file, and shows the record of a projector.
//
//   nlx-pack init DIR
//   nlx-pack build PROJECT.json -o OUT.exe [--runtime projector.exe]
//   nlx-pack run PROJECT.json [--runtime projector.exe] [-- ARGUMENTS...]
//   nlx-pack inspect FILE.exe [--show-secrets]
//
// Exit status: 0 done, 1 bad project or bad input, 2 a file could not be read or written.
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#endif

#include "executable_identity.h"
#include "file_access.h"
#include "nlx/common/utf_conversion.h"
#include "nlx/common/version.h"
#include "nlx/record/file_stream.h"
#include "nlx/record/record_marker.h"
#include "nlx/record/record_writer.h"
#include "pack_errors.h"
#include "project_file.h"
#include "project_scaffold.h"
#include "projector_launch.h"
#include "record_as_json.h"

namespace nlx::pack {
namespace {

constexpr const char* kUsage =
    "usage: nlx-pack init DIR\n"
    "       nlx-pack build PROJECT.json -o OUT.exe [--runtime projector.exe]\n"
    "       nlx-pack run PROJECT.json [--runtime projector.exe] [-- ARGUMENTS...]\n"
    "       nlx-pack inspect FILE.exe [--show-secrets]\n"
    "       nlx-pack --version\n"
    "init writes a new project that builds as it stands. run builds PROJECT.json into\n"
    "build/NAME.exe beside it and starts it (under Wine where Windows is not), showing its\n"
    "trace lines and commands. Without --runtime, projector.exe beside nlx-pack is used,\n"
    "else ../win32/projector.exe. A screen-saver project named OUT.exe (or without an\n"
    "extension) is written as OUT.scr.\n";

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

fs::path defaultRuntime() {
  const fs::path here = programFolder();
  const fs::path beside = here / "projector.exe";
  if (fs::exists(beside)) return beside;
  return (here / ".." / "win32" / "projector.exe").lexically_normal();
}

// Windows offers only files ending in .scr as screen savers: a screen-saver project named
// OUT.exe, or without an extension, is written as OUT.scr. Any other name is kept.
fs::path outputPathForKind(fs::path output, int32_t kind) {
  if (kind != static_cast<int32_t>(record::ProjectKind::Screensaver)) return output;
  std::string extension = output.extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension.empty() || extension == ".exe") output.replace_extension(".scr");
  return output;
}

bool carriesRecord(const fs::path& file) {
  record::FileStream stream;
  if (!stream.open(pathToUtf16(file), "rb")) throw IoError(pathToUtf8(file) + ": cannot open for reading");
  return record::findRecordMarker(stream);
}

// Answers the file written, which a screen saver's name changes.
fs::path buildProjector(const std::string& project, const std::string& output, const std::string& runtime) {
  PackedProject packed = readProject(pathFromUtf8(project));
  for (const auto& warning : packed.warnings) std::fprintf(stderr, "nlx-pack: warning: %s\n", warning.c_str());

  const fs::path runtimePath = runtime.empty() ? defaultRuntime() : pathFromUtf8(runtime);
  const fs::path outputPath = outputPathForKind(pathFromUtf8(output), packed.record.projectKind);
  if (!fs::exists(runtimePath))
    throw IoError(pathToUtf8(runtimePath) + ": runtime not found (name one with --runtime)");
  if (!fs::is_regular_file(runtimePath)) throw IoError(pathToUtf8(runtimePath) + ": not a regular file");
  std::error_code error;
  if (fs::exists(outputPath) && fs::equivalent(outputPath, runtimePath, error))
    throw UsageError("the output file must not be the runtime itself");
  if (carriesRecord(runtimePath))
    throw ProjectError(pathToUtf8(runtimePath) + ": the runtime already carries a settings record");
  const std::vector<uint8_t> runtimeBytes = readWholeFile(runtimePath);
  // The icon and version information go into the runtime's resources. A runtime that cannot
  // take them (a stand-in that is no Windows executable) is copied as it is, unless the
  // project asks for them.
  std::vector<uint8_t> projector;
  std::string problem = "not a Windows executable";
  if (isWindowsExecutable(runtimeBytes)) projector = withIdentity(runtimeBytes, packed.identity, outputPath, &problem);
  if (projector.empty()) {
    if (packed.identity.given)
      throw ProjectError(pathToUtf8(runtimePath) + ": cannot take the icon and version keys: " + problem);
    if (isWindowsExecutable(runtimeBytes))
      std::fprintf(stderr, "nlx-pack: warning: %s: version information left as the runtime's: %s\n",
                   pathToUtf8(runtimePath).c_str(), problem.c_str());
    projector = runtimeBytes;
  } else if (holdsRecordMarker(projector)) {
    throw ProjectError(project + ": " +
                       (packed.identity.icon.empty() ? "the version texts hold" : "icon: the icon holds") +
                       " the bytes of the record marker, which the projector would take for its record");
  }
  const size_t imageSize = projector.size();

  record::RecordWriter writer;
  writer.writeMarker();
  packed.record.write(writer, packed.versions);
  projector.insert(projector.end(), writer.bytes().begin(), writer.bytes().end());
  // Checked over the whole file, as the image helper library checks it.
  updateChecksum(projector);
  writeFileAtomically(outputPath, {&projector});
  std::printf("nlx-pack: wrote %s (runtime %zu bytes, record %zu bytes)\n", pathToUtf8(outputPath).c_str(), imageSize,
              writer.bytes().size());
  return outputPath;
}

int build(const std::vector<std::string>& args) {
  std::string project, output, runtime;
  for (size_t i = 0; i < args.size(); ++i) {
    if ((args[i] == "-o" || args[i] == "--runtime") && i + 1 < args.size()) {
      std::string& target = args[i] == "-o" ? output : runtime;
      target = args[++i];
    } else if (!args[i].empty() && args[i][0] != '-' && project.empty()) {
      project = args[i];
    } else {
      throw UsageError("unexpected argument \"" + args[i] + "\"");
    }
  }
  if (project.empty() || output.empty()) throw UsageError("build needs PROJECT.json and -o OUT.exe");
  buildProjector(project, output, runtime);
  return 0;
}

int init(const std::vector<std::string>& args) {
  if (args.size() != 1 || args[0].empty() || args[0][0] == '-') throw UsageError("init needs one folder DIR");
  const fs::path folder = pathFromUtf8(args[0]);
  for (const fs::path& file : writeProjectScaffold(folder))
    std::printf("nlx-pack: wrote %s\n", pathToUtf8(file).c_str());
  std::printf("nlx-pack: start it with: nlx-pack run %s\n", pathToUtf8(folder / "project.json").c_str());
  return 0;
}

// Builds the project into build/NAME.exe beside it, then starts that with the arguments
// after "--" and answers its exit status.
int runProject(const std::vector<std::string>& args) {
  std::string project, runtime;
  std::vector<std::string> passed;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--") {
      passed.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      break;
    }
    if (args[i] == "--runtime" && i + 1 < args.size()) runtime = args[++i];
    else if (!args[i].empty() && args[i][0] != '-' && project.empty()) project = args[i];
    else throw UsageError("unexpected argument \"" + args[i] + "\"");
  }
  if (project.empty()) throw UsageError("run needs PROJECT.json");
  const fs::path projectPath = pathFromUtf8(project);
  const fs::path output = projectPath.parent_path() / "build" / (pathToUtf8(projectPath.stem()) + ".exe");
  std::error_code error;
  fs::create_directories(output.parent_path(), error);
  if (error) throw IoError(pathToUtf8(output.parent_path()) + ": cannot make the folder (" + error.message() + ")");
  const fs::path built = buildProjector(project, pathToUtf8(output), runtime);
  std::printf("nlx-pack: starting %s\n", pathToUtf8(built).c_str());
  const int status = runProjectorShowingOutput(built, passed);
  std::printf("nlx-pack: the projector ended with status %d\n", status);
  return status;
}

#ifdef _WIN32
// What `run` calls under Wine: starts a built projector as this program's child and shows
// its output.
int showOutput(const std::vector<std::string>& args) {
  if (args.empty()) throw UsageError("show-output needs FILE.exe");
  return runProjectorShowingOutput(pathFromUtf8(args[0]), std::vector<std::string>(args.begin() + 1, args.end()));
}
#endif

int inspect(const std::vector<std::string>& args) {
  std::string file;
  bool showSecrets = false;
  for (const auto& arg : args) {
    if (arg == "--show-secrets") showSecrets = true;
    else if (!arg.empty() && arg[0] != '-' && file.empty()) file = arg;
    else throw UsageError("unexpected argument \"" + arg + "\"");
  }
  if (file.empty()) throw UsageError("inspect needs FILE.exe");
  if (fs::exists(pathFromUtf8(file)) && !fs::is_regular_file(pathFromUtf8(file)))
    throw IoError(file + ": not a regular file");
  record::FileStream stream;
  if (!stream.open(pathToUtf16(pathFromUtf8(file)), "rb")) throw IoError(file + ": cannot open for reading");
  if (!record::findRecordMarker(stream)) throw ProjectError(file + ": holds no settings record");
  record::SettingsRecord record;
  record::RecordVersions versions;
  if (!record.read(stream, &versions)) throw ProjectError(file + ": the settings record is damaged");
  std::printf("%s\n", describeRecord(record, versions, showSecrets).dump(2).c_str());
  return 0;
}

int run(const std::vector<std::string>& args) {
  try {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
      std::printf("nlx-pack %s\n", common::kVersion);
      return 0;
    }
    if (args.empty()) throw UsageError("no command given");
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "build") return build(rest);
    if (args[0] == "init") return init(rest);
    if (args[0] == "run") return runProject(rest);
#ifdef _WIN32
    if (args[0] == "show-output") return showOutput(rest);
#endif
    if (args[0] == "inspect") return inspect(rest);
    throw UsageError("unknown command \"" + args[0] + "\"");
  } catch (const UsageError& e) {
    std::fprintf(stderr, "nlx-pack: %s\n%s", e.what(), kUsage);
    return 1;
  } catch (const ProjectError& e) {
    std::fprintf(stderr, "nlx-pack: %s\n", e.what());
    return 1;
  } catch (const IoError& e) {
    std::fprintf(stderr, "nlx-pack: %s\n", e.what());
    return 2;
  } catch (const fs::filesystem_error& e) {
    std::fprintf(stderr, "nlx-pack: %s\n", e.what());
    return 2;
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "nlx-pack: out of memory\n");
    return 2;
  }
}

}  // namespace
}  // namespace nlx::pack

int main(int argc, char** argv) {
  std::vector<std::string> args;
#ifdef _WIN32
  // The narrow argv of Windows loses characters outside the code page; take the wide one.
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; wide && i < count; ++i)
    args.push_back(nlx::common::utf16ToUtf8(reinterpret_cast<const char16_t*>(wide[i])));
  if (wide) LocalFree(wide);
  (void)argc;
  (void)argv;
#else
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
#endif
  return nlx::pack::run(args);
}
