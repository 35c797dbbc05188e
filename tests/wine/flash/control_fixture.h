// A test window hosting one player control, with the movie compiled from source text.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "nlx/flash/control_code.h"
#include "nlx/forms/form_movie.h"
#include "nlx/swf/movie_reader.h"
#include "nlx/swf/shape_tags.h"
#include "nlx/swf/types.h"

namespace nlx::flash::test {

// Compiles ActionScript with movie directives into SWF bytes (gtest failure on errors).
std::vector<uint8_t> compileMovie(const std::string& source);

// Writes a one-frame movie of `tags` (a ShowFrame is added) with a stage of `width` x
// `height` pixels.
std::vector<uint8_t> movieFromTags(std::vector<swf::Tag> tags, int width, int height, uint8_t version = 8);
// A rectangle shape (position and size in pixels) filled with `fill`, or with a solid colour.
swf::Tag rectangleShape(uint16_t id, int x, int y, int width, int height, const swf::FillStyle& fill);
swf::Tag rectangleShape(uint16_t id, int x, int y, int width, int height, swf::Rgba colour);
// Places `id` at `depth`, `x` pixels to the right, masking the depths up to `clipDepth` when given.
swf::Tag placeObject(uint16_t depth, uint16_t id, int x = 0, std::optional<uint16_t> clipDepth = std::nullopt);
// The movie with `transform` added to the root timeline's placements at `depth`.
std::vector<uint8_t> withColorTransform(const std::vector<uint8_t>& movie, uint16_t depth,
                                        const swf::ColorTransform& transform);

// Processes the thread's pending messages for about `ms` milliseconds.
void pump(int ms);

// What the screen shows, read back.
COLORREF screenPixel(int x, int y);
::testing::AssertionResult closeTo(COLORREF got, COLORREF want, int tolerance = 24);
// A copy of a screen rectangle, to count pixels without one read per pixel.
class ScreenGrab {
 public:
  ScreenGrab(int x, int y, int width, int height);
  COLORREF at(int x, int y) const;  // relative to the rectangle
  // Pixels of the part (x, y, w, h) of the rectangle for which `match` holds.
  int count(int x, int y, int w, int h, const std::function<bool(COLORREF)>& match) const;

 private:
  int width_, height_;
  std::vector<uint32_t> pixels_;
};
// A pixel close to `want`: every channel within `tolerance`.
std::function<bool(COLORREF)> inkOf(COLORREF want, int tolerance = 60);

// The form window stand-in: records ExternalInterface requests and answers each with
// `<string>` + reply(request) + `</string>`. Its movie is a form's FormMovie with the
// real control behind it, as the projector's forms have.
class HostWindow {
 public:
  HostWindow(int x, int y, int width, int height, DWORD style = WS_POPUP | WS_VISIBLE);
  ~HostWindow();
  HWND window() const { return window_; }
  forms::FormMovie& movie() { return *movie_; }
  forms::FormControl& control() { return movie_->control(); }
  HWND controlWindow() const { return movie_->window(); }

  // Creates the control as a form does: a child filling the client area in the "opaque"
  // window mode, or a layered pop-up owned by the window at x, y, width, height (screen);
  // FlashVars given before reach it.
  HWND createControl(bool transparent = false, int x = 0, int y = 0, int width = 0, int height = 0);
  // Loads the movie from memory and applies `scale`, as a form does.
  bool load(const uint8_t* bytes, size_t size);
  // The movie's whole answer to a CallFunction (empty on failure).
  std::u16string callFunction(const std::u16string& request);

  std::u16string scale = u"NoScale";
  std::vector<std::u16string> requests;
  std::u16string answerPrefix = u"answer:";
  bool answer = true;
  bool destroyOnCall = false;  // the answer closes the control, as a form that exits
  // When set, the next call loads this movie into the control before it is answered, as
  // a command that loads another movie into its own form.
  std::vector<uint8_t> replaceOnCall;

 private:
  static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND window_ = nullptr;
  std::unique_ptr<forms::FormMovie> movie_;
};

// A DefineBitsLossless2 bitmap of `width` x `height` pixels given as A, R, G, B bytes.
swf::Tag losslessBitmapTag(uint16_t id, int width, int height, const std::vector<uint8_t>& argb);

// A pop-up form window at (x, y) with an opaque control playing `movie`, drawn once.
std::unique_ptr<HostWindow> showMovie(const std::vector<uint8_t>& movie, int x, int y, int width, int height);

}  // namespace nlx::flash::test
