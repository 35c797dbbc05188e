// nlx-asc: compiles ActionScript 1/2 into SWF movies, and lists existing movies.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "movie_dump.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: nlx-asc SOURCE.as -o OUT.swf [options]\n"
               "       nlx-asc --dump FILE.swf\n");
  return 2;
}

bool readFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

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

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "--dump") return dump(args[1]);
  return usage();
}
