// Runs a folder of reference-picture tests through the off-screen renderer, prints each
// picture's figures, writes actual, expected and difference pictures of the failures and
// ends with the pass count overall, for the tests kept aside and for the rest.
#pragma once
#include <string>
#include <vector>

#include "image_compare.h"
#include "offscreen_movie.h"
#include "png_image.h"

namespace nlx::render_tool {

// A Unix path ("/a/b") as Wine reads it ("Z:\a\b"); other paths unchanged.
std::u16string windowsPath(const std::string& path);
bool readBytes(const std::string& path, std::vector<uint8_t>& bytes);
bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// The movie's current frame as straight colours.
bool drawFrame(control::OffscreenMovie& movie, bool transparent, Image& picture);

// Every fourth test by sorted name is kept aside: a check that a change made while
// looking at the others holds for pictures nobody looked at.
bool keptAside(size_t sortedIndex);

// Exit status as main's.
int runVisualSuite(const std::string& folder, const std::string& out);

}  // namespace nlx::render_tool
