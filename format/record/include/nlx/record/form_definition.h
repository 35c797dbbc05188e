// One form's definition as the settings record carries it: placement, size, look,
// buttons, fading, closing keys, mouse handling, and its movie and shape data.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nlx::record {

class FileStream;
class RecordWriter;

class FormDefinition {
 public:
  // The newest layout; a definition with a higher version is read as this one.
  static constexpr int32_t kLatestVersion = 10;

  FormDefinition() = default;
  virtual ~FormDefinition() = default;
  FormDefinition(const FormDefinition&) = default;
  FormDefinition& operator=(const FormDefinition&) = default;

  // Reads the fields after resetting every field to its default (which also drops the
  // bytes of an earlier read). On false the object's content is unspecified; the caller
  // discards it. version, when given, receives the stored version.
  bool read(FileStream& stream, int32_t* version = nullptr);
  // Writes the fields that exist at version (1 to 10; higher values write the layout of
  // 10 under the given number).
  void write(RecordWriter& writer, int32_t version = kLatestVersion) const;

  // The SWF version byte of the movie (byte 3), from the stored byte alone; -1 when the
  // movie is shorter than a header's first four bytes.
  int movieSwfVersion() const;
  bool setMovieSwfVersion(uint8_t version);

  // Unscrambled copies; false only when memory cannot be had (or, for the shape, when it
  // does not inflate to shapeLength bytes).
  bool copyMovie(std::vector<uint8_t>& out) const;
  bool copyPreviewMovie(std::vector<uint8_t>& out) const;
  bool copyShapeBitmap(std::vector<uint8_t>& out) const;
  bool writeMovieFile(const std::u16string& path) const;
  // Replaces the movie by the file's bytes, scrambled.
  bool loadMovieFile(const std::u16string& path);

  // Store plain data in its stored form (scrambled; the shape also compressed).
  void setMovie(const std::vector<uint8_t>& plain);
  void setPreviewMovie(const std::vector<uint8_t>& plain);
  bool setShapeBitmap(const std::vector<uint8_t>& plain);

  std::u16string name;
  bool centered = false;
  int32_t x = 0;
  int32_t y = 0;
  int32_t sizeUnit = 0;  // 0 pixels, 1 percent of the screen
  int32_t width = 0;
  int32_t height = 0;
  int32_t windowMode = 0;   // 0 normal, 1 alpha, 2 shape, 3 transparent
  int32_t borderStyle = 0;  // 0 standard ... 5 noborder
  bool showMaxButton = false;
  bool showMinButton = false;
  bool showSysButton = false;
  int32_t initialState = 0;  // 0 normal, 1 minimised, 2 maximised
  bool scaleToWindow = false;
  bool keepAspect = false;
  bool visible = false;
  bool topMost = false;
  int32_t reserved1 = 0;
  int32_t reserved2 = 0;
  int32_t alpha = 0;
  int32_t fadeStepMs = 0;
  int32_t fadeIn = 0;
  int32_t fadeOut = 0;
  std::u16string reservedText;
  bool escapeCloses = false;
  bool altF4Closes = false;
  std::vector<uint8_t> movie;  // scrambled
  // version 2
  int32_t shapeStoredLength = 0;
  int32_t shapeLength = 0;
  std::vector<uint8_t> shape;  // compressed, then scrambled
  // version 3
  int32_t backgroundColor = 0;  // Windows colour value, red in the low byte
  // version 4
  bool popupFrame = true;
  // version 5: MouseButtonMode 0 pass, 1 swallow, 2 drag
  int32_t leftButtonMode = 0;
  int32_t middleButtonMode = 0;
  int32_t rightButtonMode = 0;
  // version 6
  std::u16string title = u"form";
  // version 7
  int32_t positionUnit = 0;
  // version 8
  std::vector<uint8_t> previewMovie;  // scrambled
  std::vector<uint8_t> reservedBlock;
  // version 9
  bool fixedMovieSize = false;
  int32_t movieBgColor = 0;
  // version 10
  int32_t movieWidth = 0;
  int32_t movieHeight = 0;
};

}  // namespace nlx::record
