#include "movie_art.h"

#include <string>

#include "nlx/swf/bitmap_tags.h"
#include "nlx/swf/control_tags.h"
#include "nlx/swf/movie_reader.h"
#include "morph_pose.h"
#include "static_text_art.h"

namespace nlx::control {

namespace {

struct Point {
  int32_t x = 0, y = 0;
  bool operator==(const Point&) const = default;
  bool operator<(const Point& o) const { return x != o.x ? x < o.x : y < o.y; }
};

struct Edge {
  Point from, control, to;
  bool curved = false;
  Edge reversed() const { return Edge{to, control, from, curved}; }
};

// Edges for one style; the style group counts how often new styles were declared, since
// indexes restart with every new style list.
struct StyleEdges {
  int group = 0;
  uint32_t index = 0;
  std::vector<Edge> edges;
};

StyleEdges& edgesFor(std::vector<StyleEdges>& all, int group, uint32_t index) {
  for (auto& s : all)
    if (s.group == group && s.index == index) return s;
  all.push_back(StyleEdges{group, index, {}});
  return all.back();
}

void addEdge(Gdiplus::GraphicsPath& path, const Edge& e) {
  if (!e.curved) {
    path.AddLine(static_cast<Gdiplus::REAL>(e.from.x), static_cast<Gdiplus::REAL>(e.from.y),
                 static_cast<Gdiplus::REAL>(e.to.x), static_cast<Gdiplus::REAL>(e.to.y));
    return;
  }
  // A quadratic curve as the cubic GDI+ draws.
  auto f = [](int32_t a, int32_t b) { return static_cast<Gdiplus::REAL>(a + 2.0 * (b - a) / 3.0); };
  path.AddBezier(static_cast<Gdiplus::REAL>(e.from.x), static_cast<Gdiplus::REAL>(e.from.y),
                 f(e.from.x, e.control.x), f(e.from.y, e.control.y), f(e.to.x, e.control.x),
                 f(e.to.y, e.control.y), static_cast<Gdiplus::REAL>(e.to.x), static_cast<Gdiplus::REAL>(e.to.y));
}

// Joins a fill's edges into closed contours: the edges of one fill come in any order, so
// each contour follows end point to start point until it returns.
std::unique_ptr<Gdiplus::GraphicsPath> fillPath(const std::vector<Edge>& edges) {
  auto path = std::make_unique<Gdiplus::GraphicsPath>(Gdiplus::FillModeAlternate);
  std::multimap<Point, size_t> byStart;
  for (size_t i = 0; i < edges.size(); ++i) byStart.emplace(edges[i].from, i);
  std::vector<bool> used(edges.size(), false);
  for (size_t first = 0; first < edges.size(); ++first) {
    if (used[first]) continue;
    path->StartFigure();
    size_t at = first;
    while (true) {
      used[at] = true;
      addEdge(*path, edges[at]);
      if (edges[at].to == edges[first].from) break;
      auto [lo, hi] = byStart.equal_range(edges[at].to);
      size_t next = edges.size();
      for (auto it = lo; it != hi; ++it)
        if (!used[it->second]) { next = it->second; break; }
      if (next == edges.size()) break;
      at = next;
    }
    path->CloseFigure();
  }
  return path;
}

std::unique_ptr<Gdiplus::GraphicsPath> linePath(const std::vector<Edge>& edges) {
  auto path = std::make_unique<Gdiplus::GraphicsPath>();
  for (size_t i = 0; i < edges.size(); ++i) {
    if (i == 0 || !(edges[i - 1].to == edges[i].from)) path->StartFigure();
    addEdge(*path, edges[i]);
  }
  return path;
}

// Pixels as R, G, B, A bytes (premultiplied) into a GDI+ bitmap.
std::shared_ptr<Gdiplus::Bitmap> bitmapFromRgba(int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return nullptr;
  auto bitmap = std::make_shared<Gdiplus::Bitmap>(width, height, PixelFormat32bppPARGB);
  Gdiplus::Rect all(0, 0, width, height);
  Gdiplus::BitmapData data;
  if (bitmap->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppPARGB, &data) != Gdiplus::Ok) return nullptr;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint8_t*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
    const uint8_t* from = rgba.data() + static_cast<size_t>(y) * width * 4;
    for (int x = 0; x < width; ++x, from += 4) {
      row[x * 4 + 0] = from[2], row[x * 4 + 1] = from[1], row[x * 4 + 2] = from[0], row[x * 4 + 3] = from[3];
    }
  }
  bitmap->UnlockBits(&data);
  return bitmap;
}

// JPEG (or PNG, GIF) bytes decoded by GDI+, with an optional alpha plane applied.
std::shared_ptr<Gdiplus::Bitmap> bitmapFromImage(std::vector<uint8_t> image, const std::vector<uint8_t>& alpha) {
  // Old encoders put an end marker before the start marker; GDI+ refuses that.
  if (image.size() >= 4 && image[0] == 0xFF && image[1] == 0xD9 && image[2] == 0xFF && image[3] == 0xD8)
    image.erase(image.begin(), image.begin() + 4);
  IStream* stream = nullptr;
  if (image.empty() || FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return nullptr;
  ULONG written = 0;
  stream->Write(image.data(), static_cast<ULONG>(image.size()), &written);
  LARGE_INTEGER start{};
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  std::unique_ptr<Gdiplus::Bitmap> decoded(Gdiplus::Bitmap::FromStream(stream));
  std::shared_ptr<Gdiplus::Bitmap> result;
  if (decoded && decoded->GetLastStatus() == Gdiplus::Ok) {
    int w = static_cast<int>(decoded->GetWidth()), h = static_cast<int>(decoded->GetHeight());
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    Gdiplus::Rect all(0, 0, w, h);
    Gdiplus::BitmapData data;
    if (decoded->LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) == Gdiplus::Ok) {
      for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint8_t*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
        for (int x = 0; x < w; ++x) {
          size_t i = (static_cast<size_t>(y) * w + x);
          uint8_t a = alpha.size() > i ? alpha[i] : row[x * 4 + 3];
          rgba[i * 4 + 0] = static_cast<uint8_t>(row[x * 4 + 2] * a / 255);
          rgba[i * 4 + 1] = static_cast<uint8_t>(row[x * 4 + 1] * a / 255);
          rgba[i * 4 + 2] = static_cast<uint8_t>(row[x * 4 + 0] * a / 255);
          rgba[i * 4 + 3] = a;
        }
      }
      decoded->UnlockBits(&data);
      result = bitmapFromRgba(w, h, rgba);
    }
  }
  decoded.reset();
  stream->Release();
  return result;
}

}  // namespace

ShapeArt buildShapeArt(const swf::Shape& shape) {
  std::vector<std::vector<swf::FillStyle>> fillGroups{shape.fillStyles};
  std::vector<std::vector<swf::LineStyle>> lineGroups{shape.lineStyles};
  std::vector<StyleEdges> fills, lines;
  int group = 0;
  uint32_t fill0 = 0, fill1 = 0, line = 0;
  Point at;
  for (const swf::ShapeRecord& r : shape.records) {
    if (r.kind == swf::ShapeRecord::Kind::StyleChange) {
      if (r.hasNewStyles) {
        fillGroups.push_back(r.newFillStyles);
        lineGroups.push_back(r.newLineStyles);
        ++group;
        fill0 = fill1 = line = 0;
      }
      if (r.moveX) at.x = *r.moveX;
      if (r.moveY) at.y = *r.moveY;
      if (r.fillStyle0) fill0 = *r.fillStyle0;
      if (r.fillStyle1) fill1 = *r.fillStyle1;
      if (r.lineStyle) line = *r.lineStyle;
      continue;
    }
    Edge e;
    e.from = at;
    if (r.kind == swf::ShapeRecord::Kind::StraightEdge) {
      e.to = Point{at.x + r.dx, at.y + r.dy};
      e.control = e.to;
    } else {
      e.curved = true;
      e.control = Point{at.x + r.dx, at.y + r.dy};
      e.to = Point{e.control.x + r.anchorDx, e.control.y + r.anchorDy};
    }
    at = e.to;
    // Fill 1 lies on the edge's right in drawing order, fill 0 on its left: reversing
    // fill-0 edges makes every fill's contours run the same way.
    if (fill1) edgesFor(fills, group, fill1).edges.push_back(e);
    if (fill0) edgesFor(fills, group, fill0).edges.push_back(e.reversed());
    if (line) edgesFor(lines, group, line).edges.push_back(e);
  }
  ShapeArt art;
  for (auto& f : fills) {
    const auto& styles = fillGroups[f.group];
    if (f.index == 0 || f.index > styles.size()) continue;
    ShapePart part;
    part.path = fillPath(f.edges);
    part.fill = styles[f.index - 1];
    art.parts.push_back(std::move(part));
  }
  for (auto& l : lines) {
    const auto& styles = lineGroups[l.group];
    if (l.index == 0 || l.index > styles.size()) continue;
    ShapePart part;
    part.path = linePath(l.edges);
    part.line = styles[l.index - 1];
    part.stroke = true;
    art.parts.push_back(std::move(part));
  }
  return art;
}

bool MovieArt::read(const std::vector<uint8_t>& bytes) {
  swf::Movie movie;
  std::string error;
  if (!swf::readMovie(bytes, movie, error)) return false;
  stageWidth_ = (movie.header.frameRect.xMax - movie.header.frameRect.xMin) / 20.0;
  stageHeight_ = (movie.header.frameRect.yMax - movie.header.frameRect.yMin) / 20.0;
  shapes_.clear();
  morphs_.clear();
  morphPoses_.clear();
  bitmaps_.clear();
  std::vector<uint8_t> jpegTables;
  // Glyph outlines, built once per font for all the static texts that use it.
  std::map<uint16_t, FontArt> fonts;
  for (const swf::Tag& tag : movie.tags) {
    switch (tag.kind()) {
      case swf::TagCode::JPEGTables:
        jpegTables = tag.body;
        break;
      case swf::TagCode::DefineBits:
      case swf::TagCode::DefineBitsJPEG2:
      case swf::TagCode::DefineBitsJPEG3:
      case swf::TagCode::DefineBitsJPEG4: {
        swf::DefineBitsJpeg bits;
        if (!swf::readDefineBitsJpeg(tag, bits, error)) break;
        std::vector<uint8_t> image = bits.imageData;
        // DefineBits holds only the image part; the tables come first, without their end
        // marker, and the image without its start marker.
        if (bits.version == 1 && jpegTables.size() >= 2 && image.size() >= 2) {
          std::vector<uint8_t> joined(jpegTables.begin(), jpegTables.end() - 2);
          joined.insert(joined.end(), image.begin() + 2, image.end());
          image = std::move(joined);
        }
        if (auto b = bitmapFromImage(std::move(image), bits.alpha)) bitmaps_[bits.id] = b;
        break;
      }
      case swf::TagCode::DefineBitsLossless:
      case swf::TagCode::DefineBitsLossless2: {
        swf::DefineBitsLossless bits;
        if (swf::readDefineBitsLossless(tag, bits, error))
          if (auto b = bitmapFromRgba(bits.width, bits.height, bits.rgba)) bitmaps_[bits.id] = b;
        break;
      }
      case swf::TagCode::SetBackgroundColor:
        hasBackground_ = swf::readSetBackgroundColor(tag, background_, error);
        break;
      case swf::TagCode::DefineShape:
      case swf::TagCode::DefineShape2:
      case swf::TagCode::DefineShape3:
      case swf::TagCode::DefineShape4: {
        swf::DefineShape shape;
        if (!swf::readDefineShape(tag, shape, error)) break;
        ShapeArt art = buildShapeArt(shape.shape);
        art.bounds = shape.bounds;
        shapes_[shape.id] = std::move(art);
        break;
      }
      case swf::TagCode::DefineFont:
      case swf::TagCode::DefineFont2:
      case swf::TagCode::DefineFont3: {
        swf::DefineFont font;
        if (swf::readDefineFont(tag, font, error)) fonts[font.id] = buildFontArt(font);
        break;
      }
      case swf::TagCode::DefineFontInfo:
      case swf::TagCode::DefineFontInfo2:
        applyFontInfo(tag, fonts);
        break;
      case swf::TagCode::DefineText:
      case swf::TagCode::DefineText2: {
        swf::DefineText text;
        if (swf::readDefineText(tag, text, error)) shapes_[text.id] = buildStaticTextArt(text, fonts);
        break;
      }
      case swf::TagCode::DefineMorphShape:
      case swf::TagCode::DefineMorphShape2: {
        swf::DefineMorphShape morph;
        if (swf::readDefineMorphShape(tag, morph, error)) morphs_[morph.id] = std::move(morph);
        break;
      }
      default:
        break;
    }
  }
  return true;
}

Gdiplus::Bitmap* MovieArt::bitmap(uint16_t id) const {
  auto it = bitmaps_.find(id);
  return it == bitmaps_.end() ? nullptr : it->second.get();
}

const ShapeArt* MovieArt::shape(uint16_t id, uint16_t ratio) const {
  auto it = shapes_.find(id);
  if (it != shapes_.end()) return &it->second;
  auto morph = morphs_.find(id);
  if (morph == morphs_.end()) return nullptr;
  auto pose = morphPoses_.find({id, ratio});
  if (pose != morphPoses_.end()) return &pose->second;
  if (morphPoses_.size() > 256) morphPoses_.clear();
  swf::Rect bounds;
  swf::Shape shape = morphShapeAt(morph->second, ratio / 65535.0, bounds);
  ShapeArt art = buildShapeArt(shape);
  art.bounds = bounds;
  return &morphPoses_.emplace(std::make_pair(id, ratio), std::move(art)).first->second;
}

void MovieArtSet::reset(MovieArt first) {
  arts_.clear();
  arts_.push_back(std::make_unique<MovieArt>(std::move(first)));
}

const MovieArt* MovieArtSet::of(int movie) const {
  if (movie < 0 || static_cast<size_t>(movie) >= arts_.size()) return nullptr;
  return arts_[static_cast<size_t>(movie)].get();
}

void MovieArtSet::update(const movie::Player& player, const std::vector<movie::DisplayItem>& items) {
  int needed = 0;
  for (const auto& item : items) needed = std::max(needed, item.movie + 1);
  while (static_cast<int>(arts_.size()) < needed) {
    auto source = player.movieSource(static_cast<int>(arts_.size()));
    auto art = std::make_unique<MovieArt>();
    if (!source || !art->read(*source)) art.reset();
    arts_.push_back(std::move(art));
  }
}

}  // namespace nlx::control
