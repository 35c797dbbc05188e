// nlx-apidoc: writes the API reference page (docs/api.md), or checks that a page is the
// one this tree writes.
//
// Exit status: 0 written or current, 1 stale or not writable, 2 bad arguments.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "nlx/common/version.h"
#include "nlx/reference/api_reference_page.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: nlx-apidoc [-o FILE] | --check FILE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string output, checked;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-o" && i + 1 < argc) output = argv[++i];
    else if (a == "--check" && i + 1 < argc) checked = argv[++i];
    else if (a == "--version") {
      std::printf("nlx-apidoc %s\n", nlx::common::kVersion);
      return 0;
    } else if (a == "--help" || a == "-h") {
      std::printf(
          "usage: nlx-apidoc [-o FILE]     write the API reference (to stdout without -o)\n"
          "       nlx-apidoc --check FILE  fail when FILE is not the page this tree writes\n");
      return 0;
    } else return usage();
  }
  const std::string page = nlx::reference::apiReferencePage();
  if (!checked.empty()) {
    std::ifstream in(checked, std::ios::binary);
    const std::string current((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (current == page) return 0;
    std::fprintf(stderr, "nlx-apidoc: %s is stale: write it again with `dist/host/nlx-apidoc -o %s`\n", checked.c_str(),
                 checked.c_str());
    return 1;
  }
  if (output.empty()) {
    std::fwrite(page.data(), 1, page.size(), stdout);
    return 0;
  }
  std::ofstream out(output, std::ios::binary);
  out << page;
  out.close();
  if (!out) {
    std::fprintf(stderr, "nlx-apidoc: cannot write %s\n", output.c_str());
    return 1;
  }
  std::printf("nlx-apidoc: wrote %s\n", output.c_str());
  return 0;
}
