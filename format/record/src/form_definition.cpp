#include "nlx/record/form_definition.h"

#include <zlib.h>

#include <new>

#include "nlx/record/file_stream.h"
#include "nlx/record/record_writer.h"
#include "nlx/record/scrambler.h"

namespace nlx::record {

namespace {

std::vector<uint8_t> scrambledCopy(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> copy = data;
  scrambleRun(copy.data(), copy.size(), ScrambleKind::MovieData);
  return copy;
}

bool copyUnscrambled(const std::vector<uint8_t>& stored, std::vector<uint8_t>& out) {
  try {
    out = scrambledCopy(stored);
  } catch (const std::bad_alloc&) {
    out.clear();
    return false;
  }
  return true;
}

}  // namespace

bool FormDefinition::read(FileStream& s, int32_t* versionOut) {
  *this = FormDefinition();
  int32_t version = 0;
  if (!s.readInt32(version)) return false;
  if (versionOut) *versionOut = version;
  bool ok = s.readString(name, true) && s.readBool32(centered) && s.readInt32(x) && s.readInt32(y) &&
            s.readInt32(sizeUnit) && s.readInt32(width) && s.readInt32(height) && s.readInt32(windowMode) &&
            s.readInt32(borderStyle) && s.readBool32(showMaxButton) && s.readBool32(showMinButton) &&
            s.readBool32(showSysButton) && s.readInt32(initialState) && s.readBool32(scaleToWindow) &&
            s.readBool32(keepAspect) && s.readBool32(visible) && s.readBool32(topMost) && s.readInt32(reserved1) &&
            s.readInt32(reserved2) && s.readInt32(alpha) && s.readInt32(fadeStepMs) && s.readInt32(fadeIn) &&
            s.readInt32(fadeOut) && s.readString(reservedText, true) && s.readBool32(escapeCloses) &&
            s.readBool32(altF4Closes);
  int32_t count = 0;
  ok = ok && s.readInt32(count) && s.readBlock(movie, count);
  if (!ok) return false;
  if (version >= 2) {
    if (!s.readInt32(shapeStoredLength) || !s.readInt32(shapeLength) || !s.readBlock(shape, shapeStoredLength))
      return false;
  }
  if (version >= 3 && !s.readInt32(backgroundColor)) return false;
  if (version >= 4 && !s.readBool32(popupFrame)) return false;
  if (version >= 5 && !(s.readInt32(leftButtonMode) && s.readInt32(middleButtonMode) && s.readInt32(rightButtonMode)))
    return false;
  if (version >= 6 && !s.readString(title, true)) return false;
  if (version >= 7 && !s.readInt32(positionUnit)) return false;
  if (version >= 8) {
    if (!s.readInt32(count) || !s.readBlock(previewMovie, count)) return false;
    if (!s.readInt32(count) || !s.readBlock(reservedBlock, count)) return false;
  }
  if (version >= 9 && !(s.readBool32(fixedMovieSize) && s.readInt32(movieBgColor))) return false;
  if (version >= 10 && !(s.readInt32(movieWidth) && s.readInt32(movieHeight))) return false;
  return true;
}

void FormDefinition::write(RecordWriter& w, int32_t version) const {
  w.writeInt32(version);
  w.writeString(name);
  w.writeBool32(centered);
  w.writeInt32(x);
  w.writeInt32(y);
  w.writeInt32(sizeUnit);
  w.writeInt32(width);
  w.writeInt32(height);
  w.writeInt32(windowMode);
  w.writeInt32(borderStyle);
  w.writeBool32(showMaxButton);
  w.writeBool32(showMinButton);
  w.writeBool32(showSysButton);
  w.writeInt32(initialState);
  w.writeBool32(scaleToWindow);
  w.writeBool32(keepAspect);
  w.writeBool32(visible);
  w.writeBool32(topMost);
  w.writeInt32(reserved1);
  w.writeInt32(reserved2);
  w.writeInt32(alpha);
  w.writeInt32(fadeStepMs);
  w.writeInt32(fadeIn);
  w.writeInt32(fadeOut);
  w.writeString(reservedText);
  w.writeBool32(escapeCloses);
  w.writeBool32(altF4Closes);
  w.writeBlock(movie);
  if (version >= 2) {
    // The shape bytes have no count of their own: shapeStoredLength is it.
    w.writeInt32(static_cast<int32_t>(shape.size()));
    w.writeInt32(shapeLength);
    w.writeBytes(shape.data(), shape.size());
  }
  if (version >= 3) w.writeInt32(backgroundColor);
  if (version >= 4) w.writeBool32(popupFrame);
  if (version >= 5) {
    w.writeInt32(leftButtonMode);
    w.writeInt32(middleButtonMode);
    w.writeInt32(rightButtonMode);
  }
  if (version >= 6) w.writeString(title);
  if (version >= 7) w.writeInt32(positionUnit);
  if (version >= 8) {
    w.writeBlock(previewMovie);
    w.writeBlock(reservedBlock);
  }
  if (version >= 9) {
    w.writeBool32(fixedMovieSize);
    w.writeInt32(movieBgColor);
  }
  if (version >= 10) {
    w.writeInt32(movieWidth);
    w.writeInt32(movieHeight);
  }
}

int FormDefinition::movieSwfVersion() const {
  if (movie.size() < 4) return -1;
  return movie[3] ^ scrambleKeyByte(ScrambleKind::MovieData, 3, movie.size());
}

bool FormDefinition::setMovieSwfVersion(uint8_t version) {
  if (movie.size() < 4) return false;
  movie[3] = static_cast<uint8_t>(version ^ scrambleKeyByte(ScrambleKind::MovieData, 3, movie.size()));
  return true;
}

bool FormDefinition::copyMovie(std::vector<uint8_t>& out) const { return copyUnscrambled(movie, out); }

bool FormDefinition::copyPreviewMovie(std::vector<uint8_t>& out) const { return copyUnscrambled(previewMovie, out); }

bool FormDefinition::copyShapeBitmap(std::vector<uint8_t>& out) const {
  out.clear();
  if (shape.empty() || shapeLength < 1) return false;
  try {
    const std::vector<uint8_t> packed = scrambledCopy(shape);
    out.resize(static_cast<size_t>(shapeLength));
    uLongf length = static_cast<uLongf>(out.size());
    if (uncompress(out.data(), &length, packed.data(), static_cast<uLong>(packed.size())) != Z_OK) {
      out.clear();
      return false;
    }
    out.resize(length);
  } catch (const std::bad_alloc&) {
    out.clear();
    return false;
  }
  return true;
}

bool FormDefinition::writeMovieFile(const std::u16string& path) const {
  std::vector<uint8_t> plain;
  return copyMovie(plain) && FileStream::writeFile(path, plain.data(), plain.size());
}

bool FormDefinition::loadMovieFile(const std::u16string& path) {
  FileStream stream;
  if (!stream.open(path, "rb")) return false;
  std::vector<uint8_t> bytes;
  try {
    std::vector<uint8_t> piece(size_t{1} << 16);
    size_t got;
    while ((got = stream.readBytes(piece.data(), piece.size())) > 0)
      bytes.insert(bytes.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(got));
    if (std::ferror(stream.file())) return false;
    scrambleRun(bytes.data(), bytes.size(), ScrambleKind::MovieData);
  } catch (const std::bad_alloc&) { return false; }
  movie = std::move(bytes);
  return true;
}

void FormDefinition::setMovie(const std::vector<uint8_t>& plain) { movie = scrambledCopy(plain); }

void FormDefinition::setPreviewMovie(const std::vector<uint8_t>& plain) { previewMovie = scrambledCopy(plain); }

bool FormDefinition::setShapeBitmap(const std::vector<uint8_t>& plain) {
  uLongf length = compressBound(static_cast<uLong>(plain.size()));
  std::vector<uint8_t> packed(length);
  if (compress(packed.data(), &length, plain.data(), static_cast<uLong>(plain.size())) != Z_OK) return false;
  packed.resize(length);
  scrambleRun(packed.data(), packed.size(), ScrambleKind::MovieData);
  shape = std::move(packed);
  shapeStoredLength = static_cast<int32_t>(shape.size());
  shapeLength = static_cast<int32_t>(plain.size());
  return true;
}

}  // namespace nlx::record
