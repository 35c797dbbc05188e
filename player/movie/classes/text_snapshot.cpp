// TextSnapshot: the static texts a clip shows directly, in depth order, as one string of
// characters scripts can read and search, and MovieClip.getTextSnapshot that makes one.
#include <algorithm>
#include <cmath>

#include "avm1/text.h"
#include "class_installers.h"
#include "display/player_impl.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Completion;
using avm1::NativeCall;
using avm1::Object;
using avm1::Value;
using avm1::Vm;

namespace {

class TextSnapshotObject : public Object {
 public:
  explicit TextSnapshotObject(Object* proto) : Object(proto) {}
  std::u16string text;
  std::vector<bool> lineStart;  // per character: a new line begins here
};

TextSnapshotObject* snapshotOf(Object* self) { return dynamic_cast<TextSnapshotObject*>(self); }

void collectText(PlayerImpl& p, MovieClip* clip, TextSnapshotObject& out) {
  const MovieDef& movie = p.movieOf(clip);
  for (auto& [depth, child] : clip->children) {
    if (child->displayKind != MovieClip::Shape) continue;
    auto it = movie.characters.find(child->characterId);
    if (it == movie.characters.end() || it->second.kind != CharacterDef::Text) continue;
    // Each text begins a new line, as does a run placed below the one before it.
    bool newLine = true;
    for (const StaticTextRun& run : it->second.textRuns) {
      auto font = movie.fonts.find(run.fontId);
      newLine = newLine || run.newLine;
      for (uint32_t g : run.glyphs) {
        char16_t c = font != movie.fonts.end() && g < font->second.codes.size() ? font->second.codes[g] : u' ';
        out.text.push_back(c);
        out.lineStart.push_back(newLine);
        newLine = false;
      }
    }
  }
}

// new TextSnapshot(clip): the text is read when the snapshot is made.
Completion snapshotCtor(NativeCall& nc, Args a, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  auto* s = vm.heap.make<TextSnapshotObject>(self ? self->proto : nullptr);
  if (self)
    for (auto& prop : self->props.entries())
      if (prop.alive) s->setOwn(prop.name, prop.key, prop.value, prop.flags);
  Object* o = a.size() ? a[0].asObject() : nullptr;
  if (o && o->isDisplayObject()) {
    auto* clip = static_cast<MovieClip*>(o);
    if (clip->player && clip->displayKind == MovieClip::Clip) collectText(*clip->player, clip, *s);
  }
  r = Value::object(s);
  return Completion::Normal;
}

Completion getCount(NativeCall& nc, Args a, Value& r) {
  Object* self = nc.self;
  auto* s = snapshotOf(self);
  if (!s || a.size() != 0) return Completion::Normal;
  r = Value::number(static_cast<double>(s->text.size()));
  return Completion::Normal;
}

// getText(start, end[, includeLineEndings]): the range is pulled inside the text and is
// at least one character long.
Completion getText(NativeCall& nc, Args a, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  auto* s = snapshotOf(self);
  if (!s || a.size() < 2 || a.size() > 3) return Completion::Normal;
  double n = static_cast<double>(s->text.size());
  double start = vm.toNumber(a[0]), end = vm.toNumber(a[1]);
  bool lineEndings = a.size() > 2 && vm.toBoolean(a[2]);
  if (std::isnan(start)) start = 0;
  if (std::isnan(end)) end = 0;
  start = std::clamp(std::trunc(start), 0.0, std::max(n - 1, 0.0));
  end = std::clamp(std::trunc(end), start + 1, std::max(n, start + 1));
  std::u16string out;
  for (size_t i = static_cast<size_t>(start); i < static_cast<size_t>(end) && i < s->text.size(); ++i) {
    if (lineEndings && s->lineStart[i] && i > static_cast<size_t>(start)) out.push_back(u'\n');
    out.push_back(s->text[i]);
  }
  r = vm.strValue(std::move(out));
  return Completion::Normal;
}

// findText(start, text, caseSensitive): index of the first match at or after start, or -1.
Completion findText(NativeCall& nc, Args a, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  auto* s = snapshotOf(self);
  if (!s || a.size() != 3) return Completion::Normal;
  r = Value::number(-1);
  double start = vm.toNumber(a[0]);
  std::u16string needle = vm.toText(a[1]);
  bool caseSensitive = vm.toBoolean(a[2]);
  if (!(start >= 0 && start < static_cast<double>(s->text.size())) || needle.empty()) return Completion::Normal;
  size_t from = static_cast<size_t>(std::trunc(start));
  if (from >= s->text.size()) return Completion::Normal;
  std::u16string hay = s->text;
  if (!caseSensitive) {
    hay = avm1::foldText(hay);
    needle = avm1::foldText(needle);
  }
  size_t at = hay.find(needle, from);
  if (at != std::u16string::npos) r = Value::number(static_cast<double>(at));
  return Completion::Normal;
}

// Selection and hit testing need a rendered text; a headless snapshot has none selected.
Completion getSelected(NativeCall& nc, Args a, Value& r) {
  Object* self = nc.self;
  if (snapshotOf(self) && a.size() == 2) r = Value::boolean(false);
  return Completion::Normal;
}
Completion getSelectedText(NativeCall& nc, Args a, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  if (snapshotOf(self) && a.size() <= 1) r = vm.strValue(u"");
  return Completion::Normal;
}
Completion hitTestTextNearPos(NativeCall& nc, Args a, Value& r) {
  Object* self = nc.self;
  if (snapshotOf(self) && a.size() >= 2) r = Value::number(-1);
  return Completion::Normal;
}
Completion nothing(NativeCall& nc, Args, Value&) { return Completion::Normal; }
Completion getTextRunInfo(NativeCall& nc, Args a, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  if (snapshotOf(self) && a.size() == 2) r = Value::object(vm.newArray());
  return Completion::Normal;
}

// Looks TextSnapshot up in _global on each call, so a replaced class is the one used.
Completion mcGetTextSnapshot(NativeCall& nc, Args, Value& r) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  Value ctor = vm.getOwnValue(vm.global, u"TextSnapshot");
  Value arg = self ? Value::object(self) : Value();
  return vm.construct(ctor, Args{&arg, 1}, r);
}

}  // namespace

void installTextSnapshot(PlayerImpl& p, Object* movieClipProto) {
  Vm& vm = *p.vm;
  Object* proto = vm.newObject();
  auto* ctor = vm.newNative(snapshotCtor, proto);
  // Visible to version 6 movies on; older ones still see the names when enumerating.
  constexpr uint16_t kFlags = avm1::kVersion6;
  struct M {
    const char16_t* name;
    avm1::NativeFn fn;
  };
  for (M m :
       {M{u"getCount", getCount}, M{u"setSelected", nothing}, M{u"getSelected", getSelected}, M{u"getText", getText},
        M{u"getSelectedText", getSelectedText}, M{u"hitTestTextNearPos", hitTestTextNearPos}, M{u"findText", findText},
        M{u"setSelectColor", nothing}, M{u"getTextRunInfo", getTextRunInfo}})
    vm.defineMethod(proto, m.name, m.fn, kFlags);
  vm.defineValue(vm.global, u"TextSnapshot", Value::object(ctor), avm1::kDontEnum);
  vm.defineMethod(movieClipProto, u"getTextSnapshot", mcGetTextSnapshot, avm1::kDontEnum | avm1::kVersion6);
}

}  // namespace nlx::movie
