// MovieClip.attachBitmap and beginBitmapFill (SWF 8): a child at a depth that shows a
// BitmapData, one bitmap pixel a movie pixel, drawn as its pixels are at each frame; and
// drawing-method fills of a BitmapData, which show its pixels as they are at each frame.
#include <cmath>

#include <algorithm>

#include "avm1/text.h"
#include "class_installers.h"
#include "display/bitmap_data.h"
#include "display/drawing.h"
#include "display/player_impl.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Completion;
using avm1::NativeCall;
using avm1::Object;
using avm1::Value;
using avm1::Vm;

namespace {

// attachBitmap(bitmap, depth[, pixelSnapping[, smoothing]])
Completion mcAttachBitmap(NativeCall& nc, Args a, Value&) {
  Vm& vm = nc.vm;
  MovieClip* c = nc.self && nc.self->isDisplayObject() ? static_cast<MovieClip*>(nc.self) : nullptr;
  if (!c || a.size() < 2) return Completion::Normal;
  BitmapDataObject* bitmap = asLiveBitmapData(a[0]);
  if (!bitmap) return Completion::Normal;
  int depth = vm.toInt(a[1]);
  if (!isScriptDepth(depth)) return Completion::Normal;
  MovieClip* shown = c->player->createClip(c, c->player->movieOf(c), 0, depth, vm.atom(u""));
  shown->displayKind = MovieClip::Shape;
  shown->attachedBitmap = bitmap;
  shown->bitmapSmoothing = a.size() > 3 && vm.toBoolean(a[3]);
  return Completion::Normal;
}

double memberNumber(Vm& vm, Object* o, const char16_t* name, double fallback) {
  Value v;
  if (!vm.getMember(o, vm.atom(name), v)) {
    vm.clearAbort();
    return fallback;
  }
  double d = v.isUndefined() ? fallback : vm.toNumber(v);
  return std::isfinite(d) ? d : fallback;
}

// beginBitmapFill(bitmap[, matrix[, repeat[, smoothing]]]): the matrix (a, b, c, d, tx,
// ty) places bitmap pixels in the clip's pixels; repeating unless told not to.
Completion mcBeginBitmapFill(NativeCall& nc, Args a, Value&) {
  Vm& vm = nc.vm;
  MovieClip* c = nc.self && nc.self->isDisplayObject() ? static_cast<MovieClip*>(nc.self) : nullptr;
  if (!c) return Completion::Normal;
  BitmapDataObject* bitmap = a.size() > 0 ? asLiveBitmapData(a[0]) : nullptr;
  DrawnShape& drawing = c->drawing;
  drawing.filling = bitmap != nullptr;
  swf::FillStyle fill;
  if (bitmap) {
    bool repeat = a.size() <= 2 || a[2].isUndefined() || vm.toBoolean(a[2]);
    bool smooth = a.size() > 3 && vm.toBoolean(a[3]);
    fill.type = repeat ? (smooth ? swf::FillStyle::kRepeatingBitmap : swf::FillStyle::kRepeatingBitmapHard)
                       : (smooth ? swf::FillStyle::kClippedBitmap : swf::FillStyle::kClippedBitmapHard);
    double m[6] = {1, 0, 0, 1, 0, 0};
    if (Object* matrix = a.size() > 1 ? a[1].asObject() : nullptr) {
      const char16_t* names[6] = {u"a", u"b", u"c", u"d", u"tx", u"ty"};
      for (int i = 0; i < 6; ++i) m[i] = memberNumber(vm, matrix, names[i], m[i]);
    }
    // Shape space is in twips.
    fill.matrix.scaleX = m[0] * 20, fill.matrix.rotateSkew0 = m[1] * 20;
    fill.matrix.rotateSkew1 = m[2] * 20, fill.matrix.scaleY = m[3] * 20;
    fill.matrix.translateX = static_cast<int32_t>(std::lround(std::clamp(m[4] * 20, -2e9, 2e9)));
    fill.matrix.translateY = static_cast<int32_t>(std::lround(std::clamp(m[5] * 20, -2e9, 2e9)));
    drawing.bitmaps.push_back(bitmap);
    fill.bitmapId = static_cast<uint16_t>(drawing.bitmaps.size());
  }
  recordBeginFill(drawing, bitmap ? &fill : nullptr);
  return Completion::Normal;
}

}  // namespace

void installClipBitmaps(PlayerImpl& p, Object* proto) {
  p.vm->defineMethod(proto, u"attachBitmap", mcAttachBitmap, avm1::kDontEnum | avm1::kVersion8);
  p.vm->defineMethod(proto, u"beginBitmapFill", mcBeginBitmapFill, avm1::kDontEnum | avm1::kVersion8);
}

}  // namespace nlx::movie
