// BitmapData.loadBitmap(name): a new bitmap holding a bitmap the movie exported under
// that name. Lossless bitmaps are decoded here; JPEG images need the platform's image
// decoder, which the portable player has not got, so they give undefined like a name
// that is not exported.
#include "avm1/text.h"
#include "class_installers.h"
#include "display/bitmap_data.h"
#include "display/player_impl.h"
#include "nlx/swf/bitmap_tags.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Completion;
using avm1::NativeCall;
using avm1::Object;
using avm1::Value;
using avm1::Vm;

namespace {

Completion loadBitmap(NativeCall& nc, Args a, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  r = Value();
  std::u16string name = avm1::foldText(vm.toText(a[0]));
  if (!vm.throwing && !vm.aborted) {
    Object* target = vm.currentTarget();
    MovieClip* clip = target && target->isDisplayObject() ? static_cast<MovieClip*>(target) : nullptr;
    if (!clip || !clip->player) return Completion::Normal;
    const MovieDef& movie = clip->player->movieOf(clip);
    auto e = movie.exports.find(name);
    if (e == movie.exports.end()) return Completion::Normal;
    auto c = movie.characters.find(e->second);
    if (c == movie.characters.end() || !c->second.bitmapTag) return Completion::Normal;
    const swf::Tag& tag = *c->second.bitmapTag;
    if (tag.code != 20 && tag.code != 36) return Completion::Normal;
    swf::DefineBitsLossless bits;
    std::string error;
    if (!swf::readDefineBitsLossless(tag, bits, error)) {
      vm.report(u"loadBitmap: damaged bitmap");
      return Completion::Normal;
    }
    if (!bitmapSizeAllowed(vm.swfVersion, bits.width, bits.height)) return Completion::Normal;
    Value proto;
    if (self) NLX_TRY(vm.getMember(self, vm.atom(u"prototype"), proto));
    auto* b = vm.heap.make<BitmapDataObject>(vm.heap, proto.asObject() ? proto.asObject() : vm.objectProto);
    if (!b->init(bits.width, bits.height, true, 0)) return Completion::Normal;
    // The file's colours are premultiplied already, as the bitmap keeps them.
    for (size_t i = 0; i < b->pixels.size() && i * 4 + 3 < bits.rgba.size(); ++i) {
      const uint8_t* p = &bits.rgba[i * 4];
      b->pixels[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    r = Value::object(b);
  }
  return vm.pending();
}

}  // namespace

void installBitmapDataLoading(Vm& vm, Object* ctor) { vm.defineMethod(ctor, u"loadBitmap", loadBitmap, 0); }

}  // namespace nlx::movie
