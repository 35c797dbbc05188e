#include "frame_renderer.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace nlx::control {

namespace {

// A 2x3 affine matrix: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Affine then(const Affine& outer) const {  // apply this, then outer
    return Affine{outer.a * a + outer.c * b,          outer.b * a + outer.d * b,
                  outer.a * c + outer.c * d,          outer.b * c + outer.d * d,
                  outer.a * tx + outer.c * ty + outer.tx, outer.b * tx + outer.d * ty + outer.ty};
  }
};

Affine placement(const movie::DisplayItem& item) {
  const double pi = 3.14159265358979323846;
  double r = item.rotation * pi / 180, sx = item.xscale / 100, sy = item.yscale / 100;
  return Affine{sx * std::cos(r), sx * std::sin(r), -sy * std::sin(r), sy * std::cos(r), item.x, item.y};
}

Gdiplus::Color withAlpha(const swf::Rgba& c, double alpha) {
  int a = static_cast<int>(std::lround(c.a * alpha));
  return Gdiplus::Color(static_cast<BYTE>(std::clamp(a, 0, 255)), c.r, c.g, c.b);
}

Gdiplus::Matrix gdiMatrix(const swf::Matrix& m) {
  return Gdiplus::Matrix(static_cast<Gdiplus::REAL>(m.scaleX), static_cast<Gdiplus::REAL>(m.rotateSkew0),
                         static_cast<Gdiplus::REAL>(m.rotateSkew1), static_cast<Gdiplus::REAL>(m.scaleY),
                         static_cast<Gdiplus::REAL>(m.translateX), static_cast<Gdiplus::REAL>(m.translateY));
}

// Gradients span -16384..16384 twips of their own space before the fill's matrix.
std::unique_ptr<Gdiplus::Brush> gradientBrush(const swf::FillStyle& fill, double alpha) {
  const auto& records = fill.gradient.records;
  if (records.empty()) return nullptr;
  std::vector<Gdiplus::Color> colors;
  std::vector<Gdiplus::REAL> positions;
  bool radial = fill.type != swf::FillStyle::kLinearGradient;
  // GDI+ wants positions from 0 to 1 that include both ends; radial ones run from the
  // rim (0) to the centre (1), the reverse of the movie's order.
  auto add = [&](const swf::GradientRecord& r, double pos) {
    colors.push_back(withAlpha(r.color, alpha));
    positions.push_back(static_cast<Gdiplus::REAL>(pos));
  };
  std::vector<swf::GradientRecord> ordered = records;
  if (ordered.front().ratio != 0) ordered.insert(ordered.begin(), swf::GradientRecord{0, ordered.front().color});
  if (ordered.back().ratio != 255) ordered.push_back(swf::GradientRecord{255, ordered.back().color});
  if (radial)
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) add(*it, 1 - it->ratio / 255.0);
  else
    for (const auto& r : ordered) add(r, r.ratio / 255.0);
  Gdiplus::Matrix m = gdiMatrix(fill.matrix);
  if (!radial) {
    auto brush = std::make_unique<Gdiplus::LinearGradientBrush>(Gdiplus::PointF(-16384, 0), Gdiplus::PointF(16384, 0),
                                                                colors.front(), colors.back());
    brush->SetInterpolationColors(colors.data(), positions.data(), static_cast<INT>(colors.size()));
    brush->SetWrapMode(Gdiplus::WrapModeTileFlipX);
    brush->SetTransform(&m);
    return brush;
  }
  Gdiplus::GraphicsPath circle;
  circle.AddEllipse(-16384.0f, -16384.0f, 32768.0f, 32768.0f);
  auto brush = std::make_unique<Gdiplus::PathGradientBrush>(&circle);
  brush->SetInterpolationColors(colors.data(), positions.data(), static_cast<INT>(colors.size()));
  brush->SetTransform(&m);
  return brush;
}

// Bitmap fills map bitmap pixels to twips through the fill's matrix.
std::unique_ptr<Gdiplus::Brush> bitmapBrush(const swf::FillStyle& fill, const MovieArt& art, double alpha) {
  Gdiplus::Bitmap* bitmap = art.bitmap(fill.bitmapId);
  if (!bitmap) return nullptr;
  bool repeat = fill.type == swf::FillStyle::kRepeatingBitmap || fill.type == swf::FillStyle::kRepeatingBitmapHard;
  Gdiplus::WrapMode wrap = repeat ? Gdiplus::WrapModeTile : Gdiplus::WrapModeClamp;
  std::unique_ptr<Gdiplus::TextureBrush> brush;
  if (alpha >= 1) {
    brush = std::make_unique<Gdiplus::TextureBrush>(bitmap, wrap);
  } else {
    Gdiplus::ImageAttributes fade;
    Gdiplus::ColorMatrix m = {{{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0},
                               {0, 0, 0, static_cast<Gdiplus::REAL>(alpha), 0}, {0, 0, 0, 0, 1}}};
    fade.SetColorMatrix(&m);
    fade.SetWrapMode(wrap);
    Gdiplus::RectF all(0, 0, static_cast<Gdiplus::REAL>(bitmap->GetWidth()),
                       static_cast<Gdiplus::REAL>(bitmap->GetHeight()));
    brush = std::make_unique<Gdiplus::TextureBrush>(bitmap, all, &fade);
  }
  Gdiplus::Matrix place = gdiMatrix(fill.matrix);
  brush->SetTransform(&place);
  return brush;
}

std::unique_ptr<Gdiplus::Brush> fillBrush(const swf::FillStyle& fill, const MovieArt& art, double alpha) {
  if (fill.isGradient()) return gradientBrush(fill, alpha);
  if (fill.isBitmap()) return bitmapBrush(fill, art, alpha);
  return std::make_unique<Gdiplus::SolidBrush>(withAlpha(fill.color, alpha));
}

std::u16string parentPath(const std::u16string& path) {
  size_t dot = path.rfind(u'.');
  return dot == std::u16string::npos ? std::u16string() : path.substr(0, dot);
}

}  // namespace

FrameRenderer::~FrameRenderer() { release(); }

void FrameRenderer::release() {
  if (dc_) {
    SelectObject(dc_, previous_);
    DeleteDC(dc_);
  }
  if (bitmap_) DeleteObject(bitmap_);
  dc_ = nullptr, bitmap_ = nullptr, pixels_ = nullptr, width_ = height_ = 0;
}

bool FrameRenderer::resize(int width, int height) {
  if (width == width_ && height == height_ && dc_) return true;
  release();
  if (width <= 0 || height <= 0) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap_) return false;
  dc_ = CreateCompatibleDC(nullptr);
  previous_ = SelectObject(dc_, bitmap_);
  pixels_ = static_cast<uint32_t*>(bits);
  width_ = width, height_ = height;
  return true;
}

void FrameRenderer::forgetShapes() {
  cache_.clear();
  cachedPixels_ = 0;
}

const FrameRenderer::CachedShape& FrameRenderer::cachedShape(uint16_t id, const ShapeArt& shape, double a, double b,
                                                             double c, double d, double tx, double ty) {
  auto q = [](double v) { return static_cast<int>(std::lround(v * 4096)); };
  int fx = static_cast<int>(std::floor((tx - std::floor(tx)) * 4)), fy = static_cast<int>(std::floor((ty - std::floor(ty)) * 4));
  CacheKey key{id, q(a), q(b), q(c), q(d), fx, fy};
  auto found = cache_.find(key);
  if (found != cache_.end()) return found->second;
  // Bounded memory: a movie that never repeats a pose starts the cache afresh.
  if (cachedPixels_ > (16u << 20)) forgetShapes();

  double ox = fx / 4.0, oy = fy / 4.0;
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (double px : {static_cast<double>(shape.bounds.xMin), static_cast<double>(shape.bounds.xMax)})
    for (double py : {static_cast<double>(shape.bounds.yMin), static_cast<double>(shape.bounds.yMax)}) {
      double x = a * px + c * py + ox, y = b * px + d * py + oy;
      minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  CachedShape entry;
  // Two pixels of margin for antialiasing and hairlines; no shape is drawn larger than 4096 px a side.
  entry.left = static_cast<int>(std::floor(std::max(minX, -1e6))) - 2;
  entry.top = static_cast<int>(std::floor(std::max(minY, -1e6))) - 2;
  entry.width = std::clamp(static_cast<int>(std::ceil(std::min(maxX, 1e6))) - entry.left + 2, 1, 4096);
  entry.height = std::clamp(static_cast<int>(std::ceil(std::min(maxY, 1e6))) - entry.top + 2, 1, 4096);
  entry.pixels.assign(static_cast<size_t>(entry.width) * entry.height, 0);
  {
    Gdiplus::Bitmap canvas(entry.width, entry.height, entry.width * 4, PixelFormat32bppPARGB,
                           reinterpret_cast<BYTE*>(entry.pixels.data()));
    Gdiplus::Graphics g(&canvas);
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    Gdiplus::Matrix gm(static_cast<Gdiplus::REAL>(a), static_cast<Gdiplus::REAL>(b), static_cast<Gdiplus::REAL>(c),
                       static_cast<Gdiplus::REAL>(d), static_cast<Gdiplus::REAL>(ox - entry.left),
                       static_cast<Gdiplus::REAL>(oy - entry.top));
    g.SetTransform(&gm);
    for (const ShapePart& part : shape.parts) {
      if (part.stroke) {
        Gdiplus::Pen pen(withAlpha(part.line.color, 1), std::max<Gdiplus::REAL>(part.line.width, 20));
        pen.SetLineJoin(Gdiplus::LineJoinRound);
        g.DrawPath(&pen, part.path.get());
      } else if (auto brush = fillBrush(part.fill, *cachedArt_, 1)) {
        g.FillPath(brush.get(), part.path.get());
      }
    }
    g.Flush(Gdiplus::FlushIntentionSync);
  }
  cachedPixels_ += entry.pixels.size();
  return cache_.emplace(key, std::move(entry)).first->second;
}

void FrameRenderer::blend(const CachedShape& shape, int x, int y, double alpha) {
  int scale = static_cast<int>(std::lround(std::clamp(alpha, 0.0, 1.0) * 256));
  int x0 = std::max(0, x + shape.left), y0 = std::max(0, y + shape.top);
  int x1 = std::min(width_, x + shape.left + shape.width), y1 = std::min(height_, y + shape.top + shape.height);
  for (int row = y0; row < y1; ++row) {
    const uint32_t* from = shape.pixels.data() + static_cast<size_t>(row - y - shape.top) * shape.width + (x0 - x - shape.left);
    uint32_t* to = pixels_ + static_cast<size_t>(row) * width_ + x0;
    for (int col = x0; col < x1; ++col, ++from, ++to) {
      uint32_t s = *from;
      if (!s) continue;
      if (scale != 256) {
        s = ((((s & 0x00FF00FFu) * static_cast<uint32_t>(scale)) >> 8) & 0x00FF00FFu) |
            ((((s >> 8) & 0x00FF00FFu) * static_cast<uint32_t>(scale)) & 0xFF00FF00u);
      }
      // Source over destination, both premultiplied; two channels per multiply.
      uint32_t keep = 256 - (s >> 24);
      uint32_t dst = *to;
      uint32_t rb = (((dst & 0x00FF00FFu) * keep) >> 8) & 0x00FF00FFu;
      uint32_t ag = (((dst >> 8) & 0x00FF00FFu) * keep) & 0xFF00FF00u;
      *to = s + (rb | ag);
    }
  }
}

void FrameRenderer::draw(const std::vector<movie::DisplayItem>& items, const MovieArt& art,
                         const StageLayout& layout, const uint32_t* background) {
  if (!pixels_) return;
  GdiFlush();
  uint32_t clear = background ? (0xFF000000u | *background) : 0;
  std::fill(pixels_, pixels_ + static_cast<size_t>(width_) * height_, clear);
  if (cachedArt_ != &art) forgetShapes();
  cachedArt_ = &art;
  // Text is drawn straight into the frame; the graphics object exists only when needed.
  Gdiplus::Bitmap target(width_, height_, width_ * 4, PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(pixels_));
  std::unique_ptr<Gdiplus::Graphics> g;

  Affine stage{layout.scaleX, 0, 0, layout.scaleY, layout.offsetX, layout.offsetY};
  // Each item's placement composes with its parents': parents come before children.
  std::map<std::u16string, std::pair<Affine, double>> placed;
  for (const movie::DisplayItem& item : items) {
    Affine parent = stage;
    double parentAlpha = 1;
    bool parentVisible = true;
    auto it = placed.find(parentPath(item.path));
    if (it != placed.end()) {
      parent = it->second.first;
      parentAlpha = it->second.second;
      parentVisible = parentAlpha >= 0;
    }
    Affine world = placement(item).then(parent);
    double alpha = parentVisible && item.visible ? parentAlpha * std::clamp(item.alpha / 100, 0.0, 1.0) : -1;
    placed[item.path] = {world, alpha};
    if (alpha <= 0) continue;

    if (const ShapeArt* shape = art.shape(item.characterId)) {
      // Shapes are in twips.
      Affine m = Affine{0.05, 0, 0, 0.05, 0, 0}.then(world);
      const CachedShape& drawn = cachedShape(item.characterId, *shape, m.a, m.b, m.c, m.d, m.tx, m.ty);
      if (g) g->Flush(Gdiplus::FlushIntentionSync);
      blend(drawn, static_cast<int>(std::floor(m.tx)), static_cast<int>(std::floor(m.ty)), alpha);
    } else if (!item.text.empty()) {
      Gdiplus::Matrix gm(static_cast<Gdiplus::REAL>(world.a), static_cast<Gdiplus::REAL>(world.b),
                         static_cast<Gdiplus::REAL>(world.c), static_cast<Gdiplus::REAL>(world.d),
                         static_cast<Gdiplus::REAL>(world.tx), static_cast<Gdiplus::REAL>(world.ty));
      if (!g) {
        g = std::make_unique<Gdiplus::Graphics>(&target);
        g->SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
      }
      g->SetTransform(&gm);
      Gdiplus::FontFamily family(L"Arial");
      Gdiplus::Font font(&family, 12, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
      Gdiplus::SolidBrush ink(Gdiplus::Color(static_cast<BYTE>(255 * alpha), 0, 0, 0));
      g->DrawString(reinterpret_cast<const wchar_t*>(item.text.c_str()), static_cast<INT>(item.text.size()), &font,
                   Gdiplus::PointF(2, 2), &ink);
    }
  }
}

}  // namespace nlx::control
