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

void FrameRenderer::draw(const std::vector<movie::DisplayItem>& items, const MovieArt& art,
                         const StageLayout& layout, const uint32_t* background) {
  if (!pixels_) return;
  GdiFlush();
  uint32_t clear = background ? (0xFF000000u | *background) : 0;
  std::fill(pixels_, pixels_ + static_cast<size_t>(width_) * height_, clear);
  Gdiplus::Bitmap target(width_, height_, width_ * 4, PixelFormat32bppPARGB, reinterpret_cast<BYTE*>(pixels_));
  Gdiplus::Graphics g(&target);
  g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  g.SetCompositingQuality(Gdiplus::CompositingQualityHighSpeed);
  g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);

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
      Gdiplus::Matrix gm(static_cast<Gdiplus::REAL>(m.a), static_cast<Gdiplus::REAL>(m.b),
                         static_cast<Gdiplus::REAL>(m.c), static_cast<Gdiplus::REAL>(m.d),
                         static_cast<Gdiplus::REAL>(m.tx), static_cast<Gdiplus::REAL>(m.ty));
      g.SetTransform(&gm);
      for (const ShapePart& part : shape->parts) {
        if (part.stroke) {
          Gdiplus::Pen pen(withAlpha(part.line.color, alpha), std::max<Gdiplus::REAL>(part.line.width, 20));
          pen.SetLineJoin(Gdiplus::LineJoinRound);
          g.DrawPath(&pen, part.path.get());
        } else if (auto brush = fillBrush(part.fill, art, alpha)) {
          g.FillPath(brush.get(), part.path.get());
        }
      }
    } else if (!item.text.empty()) {
      Gdiplus::Matrix gm(static_cast<Gdiplus::REAL>(world.a), static_cast<Gdiplus::REAL>(world.b),
                         static_cast<Gdiplus::REAL>(world.c), static_cast<Gdiplus::REAL>(world.d),
                         static_cast<Gdiplus::REAL>(world.tx), static_cast<Gdiplus::REAL>(world.ty));
      g.SetTransform(&gm);
      Gdiplus::FontFamily family(L"Arial");
      Gdiplus::Font font(&family, 12, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
      Gdiplus::SolidBrush ink(Gdiplus::Color(static_cast<BYTE>(255 * alpha), 0, 0, 0));
      g.DrawString(reinterpret_cast<const wchar_t*>(item.text.c_str()), static_cast<INT>(item.text.size()), &font,
                   Gdiplus::PointF(2, 2), &ink);
    }
  }
}

}  // namespace nlx::control
