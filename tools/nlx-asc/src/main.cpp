// nlx-asc: compiles ActionScript 1/2 into SWF movies, and lists existing movies.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lexer.h"
#include "movie_builder.h"
#include "movie_dump.h"
#include "nlx/common/version.h"
#include "nlx/swf/movie_reader.h"
#include "parser.h"

namespace {

const char kUsage[] =
    "usage: nlx-asc SOURCE.as -o OUT.swf [options]\n"
    "       nlx-asc --dump FILE.swf\n"
    "options (they win over the source's #movie directive):\n"
    "  --swf-version N      SWF version 5 to 10 (default 8)\n"
    "  --stage WIDTHxHEIGHT stage size in pixels (default 550x400)\n"
    "  --fps N              frame rate (default 12)\n"
    "  --background RRGGBB  background colour (default FFFFFF)\n"
    "  --compress           write a zlib-compressed (CWS) movie\n";

// Returns the exit status for a bad command line, 2, as opposed to 1 for files that cannot be
// read, compiled or written. A null problem prints just the usage text.
int usage(const char* problem) {
  if (problem) std::fprintf(stderr, "nlx-asc: %s\n", problem);
  std::fputs(kUsage, stderr);
  return 2;
}

bool readFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Prints the listing only once the whole dump has succeeded, so a failure leaves stdout empty.
int dump(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!readFile(path, bytes)) {
    std::fprintf(stderr, "%s: cannot read file\n", path.c_str());
    return 1;
  }
  std::string listing, error;
  if (!nlx::asc::dumpMovie(bytes, listing, error)) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  std::fwrite(listing.data(), 1, listing.size(), stdout);
  return 0;
}

// What a written movie is, for the line that reports it: version, stage, rate, frames, size.
std::string describeMovie(const std::vector<uint8_t>& bytes) {
  nlx::swf::Movie movie;
  std::string error;
  // The figures come from reading the finished bytes back, not from the options. If that fails,
  // the size alone is reported.
  if (!nlx::swf::readMovie(bytes, movie, error)) return std::to_string(bytes.size()) + " bytes";
  const nlx::swf::Header& h = movie.header;
  char text[160];
  std::snprintf(text, sizeof text, "SWF %d%s, %dx%d, %g fps, %d frame%s, %zu bytes", h.version,
                h.compressed ? " compressed" : "", static_cast<int>((h.frameRect.xMax - h.frameRect.xMin) / 20),
                static_cast<int>((h.frameRect.yMax - h.frameRect.yMin) / 20), h.frameRate(), h.frameCount,
                h.frameCount == 1 ? "" : "s", bytes.size());
  return text;
}

// The whole text has to be a number: "12x" stops at the x and fails. The empty test is needed
// because strtod leaves end on the terminator there, which would look like success.
bool parseNumber(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Dump, help and version are recognised only as the complete command line; mixed with other
  // arguments they reach the loop below as unknown options.
  if (args.size() == 2 && args[0] == "--dump") return dump(args[1]);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::printf("nlx-asc %s\n", nlx::common::kVersion);
    return 0;
  }
  std::string source, output;
  nlx::asc::MovieOverrides overrides;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value and moves the loop index past it, or gives
    // null when none is left. The argument is taken even if it starts with a dash.
    auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) return nullptr;
      return &args[++i];
    };
    if (a == "-o") {
      const std::string* v = value();
      if (!v) return usage("-o needs a file name");
      output = *v;
    } else if (a == "--swf-version") {
      const std::string* v = value();
      double n;
      // The range tests come before the cast, which keeps large values out of it. The last test
      // refuses fractions: 8.5 becomes 8 and no longer matches.
      if (!v || !parseNumber(*v, n) || n < 5 || n > 10 || n != static_cast<int>(n))
        return usage("--swf-version needs a version from 5 to 10");
      overrides.version = static_cast<uint8_t>(n);
    } else if (a == "--stage") {
      const std::string* v = value();
      int w = 0, h = 0;
      char extra;
      // The extra %c detects trailing text: "550x400" fills two fields, "550x400px" fills three
      // and is refused.
      if (!v || std::sscanf(v->c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w <= 0 || h <= 0 || w > 8191 || h > 8191)
        return usage("--stage needs WIDTHxHEIGHT in pixels");
      overrides.width = w, overrides.height = h;
    } else if (a == "--fps") {
      const std::string* v = value();
      double n;
      if (!v || !parseNumber(*v, n) || n <= 0 || n >= 256) return usage("--fps needs a rate above 0 and below 256");
      overrides.frameRate = n;
    } else if (a == "--background") {
      const std::string* v = value();
      // A missing value becomes an empty string, which the length test below rejects.
      std::string hex = v ? *v : "";
      if (!hex.empty() && hex[0] == '#') hex = hex.substr(1);
      if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return usage("--background needs a colour RRGGBB");
      // The digits were checked above, so stoul cannot throw here. FF8000 splits into 255, 128 and
      // 0.
      unsigned long c = std::stoul(hex, nullptr, 16);
      overrides.background = nlx::swf::Rgba{static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8 & 255),
                                            static_cast<uint8_t>(c & 255), 255};
    } else if (a == "--compress") {
      overrides.compress = true;
    } else if (!a.empty() && a[0] == '-') {
      return usage(("unknown option " + a).c_str());
    } else if (source.empty()) {
      source = a;
    } else {
      return usage("more than one source file");
    }
  }
  // Both names are required; neither is derived from the other.
  if (source.empty() || output.empty()) return usage(nullptr);

  std::vector<uint8_t> movie;
  try {
    // All three stages finish in memory before the output is opened, so a compile error leaves an
    // existing output file as it was.
    std::vector<nlx::asc::Token> tokens = nlx::asc::tokenizeFile(source);
    std::vector<nlx::asc::NodePtr> program = nlx::asc::parseProgram(tokens);
    movie = nlx::asc::buildMovie(program, overrides);
  } catch (const nlx::asc::CompileError& e) {
    // The message already starts with file, line and column.
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(movie.data()), static_cast<std::streamsize>(movie.size()));
  // Closing flushes buffered data, so a late write error shows in the stream state tested next.
  out.close();
  if (!out) {
    // Keeps a partly written movie from being taken for a finished one.
    std::remove(output.c_str());
    std::fprintf(stderr, "%s: cannot write file\n", output.c_str());
    return 1;
  }
  std::printf("nlx-asc: wrote %s (%s)\n", output.c_str(), describeMovie(movie).c_str());
  return 0;
}
