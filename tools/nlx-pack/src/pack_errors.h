// The two ways the packer fails: a bad project (or bad input file), and an I/O failure.
#pragma once

#include <stdexcept>
#include <string>

namespace nlx::pack {

// Exit status 1: the project file or an input named by it is wrong.
struct ProjectError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Exit status 2: reading or writing a file failed.
struct IoError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace nlx::pack
