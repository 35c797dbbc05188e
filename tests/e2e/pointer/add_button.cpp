// Adds a DefineButton2 to a movie, written with the project's SWF writer: a triangle (the
// upper left half of a 100 pixel square, corner at x y) shown in every state and used as
// its hit shape, whose release adds one to _root.buttonHits.
//   add_button IN.swf OUT.swf X Y
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "nlx/swf/control_tag_writer.h"
#include "nlx/swf/movie_reader.h"
#include "nlx/swf/movie_writer.h"
#include "nlx/swf/shape_tags.h"

using namespace nlx::swf;

namespace {

Tag triangle(uint16_t id) {
  DefineShape d;
  d.version = 1;
  d.id = id;
  d.bounds = Rect{0, 2000, 0, 2000};
  FillStyle fill;
  fill.color = Rgba{0x33, 0x66, 0xCC, 0xFF};
  d.shape.fillStyles.push_back(fill);
  ShapeRecord start;
  start.moveX = 0;
  start.moveY = 0;
  start.fillStyle1 = 1;
  d.shape.records.push_back(start);
  for (auto [dx, dy] : {std::pair{2000, 0}, std::pair{-2000, 2000}, std::pair{0, -2000}}) {
    ShapeRecord e;
    e.kind = ShapeRecord::Kind::StraightEdge;
    e.dx = dx;
    e.dy = dy;
    d.shape.records.push_back(e);
  }
  return makeDefineShape(d);
}

void pushString(std::vector<uint8_t>& code, const std::string& s) {
  uint16_t len = static_cast<uint16_t>(s.size() + 2);
  code.insert(code.end(), {0x96, static_cast<uint8_t>(len), static_cast<uint8_t>(len >> 8), 0});
  code.insert(code.end(), s.begin(), s.end());
  code.push_back(0);
}

// buttonHits = buttonHits + 1 (Number() of undefined counts as 0 through Add2 with 0).
std::vector<uint8_t> countRelease() {
  std::vector<uint8_t> code;
  pushString(code, "buttonHits");
  pushString(code, "buttonHits");
  code.push_back(0x1C);                                  // GetVariable
  code.push_back(0x18);                                  // ToInteger: undefined counts as 0
  code.insert(code.end(), {0x96, 5, 0, 7, 1, 0, 0, 0});  // Push integer 1
  code.push_back(0x47);                                  // Add2
  code.push_back(0x1D);                                  // SetVariable
  code.push_back(0);
  return code;
}

Tag button(uint16_t id, uint16_t shapeId) {
  Tag t;
  t.code = 34;
  t.body = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), 0, 0, 0};
  // One record in all four states: identity matrix, plain colour transform.
  t.body.insert(t.body.end(), {0x0F, static_cast<uint8_t>(shapeId), static_cast<uint8_t>(shapeId >> 8), 1, 0, 0, 0});
  t.body.push_back(0);
  uint16_t offset = static_cast<uint16_t>(t.body.size() - 3);
  t.body[3] = static_cast<uint8_t>(offset);
  t.body[4] = static_cast<uint8_t>(offset >> 8);
  uint16_t condition = 0x08;  // OverDownToOverUp: release
  t.body.insert(t.body.end(), {0, 0, static_cast<uint8_t>(condition), static_cast<uint8_t>(condition >> 8)});
  std::vector<uint8_t> code = countRelease();
  t.body.insert(t.body.end(), code.begin(), code.end());
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: add_button IN.swf OUT.swf X Y\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Movie movie;
  std::string err;
  if (!readMovie(bytes, movie, err)) {
    std::fprintf(stderr, "add_button: %s\n", err.c_str());
    return 1;
  }
  uint16_t shapeId = 60000, buttonId = 60001;
  PlaceObject place;
  place.version = 2;
  place.depth = 100;
  place.characterId = buttonId;
  Matrix m;
  m.translateX = std::atoi(argv[3]) * 20;
  m.translateY = std::atoi(argv[4]) * 20;
  place.matrix = m;
  place.name = std::string("button");
  std::vector<Tag> added = {triangle(shapeId), button(buttonId, shapeId), makePlaceObject(place, movie.header.version)};
  // Before the first frame ends, so the button is there from the start.
  size_t at = 0;
  while (at < movie.tags.size() && movie.tags[at].code != 1) ++at;
  movie.tags.insert(movie.tags.begin() + static_cast<long>(at), added.begin(), added.end());
  movie.header.compressed = false;
  std::vector<uint8_t> out;
  if (!writeMovie(movie.header, movie.tags, out, err)) {
    std::fprintf(stderr, "add_button: %s\n", err.c_str());
    return 1;
  }
  std::ofstream(argv[2], std::ios::binary)
      .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return 0;
}
