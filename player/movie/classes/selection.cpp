// The Selection object: which clip, button or text field holds the keyboard focus,
// with focus-change events to the objects concerned and to Selection's listeners.
#include <algorithm>
#include <cmath>

#include "avm1/builtin_types.h"
#include "avm1/text.h"
#include "class_installers.h"
#include "display/focus_manager.h"
#include "display/player_impl.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Completion;
using avm1::NativeCall;
using avm1::Object;
using avm1::Value;
using avm1::Vm;

namespace {

PlayerImpl* g_selectionPlayer = nullptr;

Completion selGetFocus(NativeCall& nc, Args, Value& r) {
  Vm& vm = nc.vm;
  PlayerImpl* p = g_selectionPlayer;
  if (p && p->focus && p->focus->removed) p->focus = nullptr;
  r = p && p->focus ? vm.strValue(p->focus->targetPath()) : Value::null();
  return Completion::Normal;
}

Completion selSetFocus(NativeCall& nc, Args a, Value& r) {
  Vm& vm = nc.vm;
  r = Value::boolean(false);
  PlayerImpl* p = g_selectionPlayer;
  if (!p || a.size() == 0) return Completion::Normal;
  const Value& t = a[0];
  if (t.isUndefined() || t.isNull()) {
    changeFocus(*p, nullptr);
    r = Value::boolean(true);
    return Completion::Normal;
  }
  MovieClip* c = nullptr;
  if (t.isString()) c = p->asClip(vm.resolveTargetPath(nullptr, t.s->text));
  else if (t.isObject()) c = p->asClip(t.o);
  if (!c || !focusable(vm, c)) return Completion::Normal;
  changeFocus(*p, c);
  r = Value::boolean(true);
  return Completion::Normal;
}

MovieClip* focusedText(PlayerImpl* p) {
  bool text = p && p->focus && !p->focus->removed && p->focus->displayKind == MovieClip::Text;
  return text ? p->focus : nullptr;
}

// Caret and selection positions: -1 until a focused text field has a selection.
Completion selBegin(NativeCall& nc, Args, Value& r) {
  MovieClip* t = focusedText(g_selectionPlayer);
  r = Value::number(t ? t->textState.selBegin : -1);
  return Completion::Normal;
}
Completion selEnd(NativeCall& nc, Args, Value& r) {
  MovieClip* t = focusedText(g_selectionPlayer);
  r = Value::number(t ? t->textState.selEnd : -1);
  return Completion::Normal;
}
Completion selCaret(NativeCall& nc, Args, Value& r) {
  MovieClip* t = focusedText(g_selectionPlayer);
  r = Value::number(t ? t->textState.selCaret : -1);
  return Completion::Normal;
}

// setSelection(from, to): positions kept inside the text, in order; the caret at `to`.
Completion selSetSelection(NativeCall& nc, Args a, Value&) {
  Vm& vm = nc.vm;
  PlayerImpl* p = g_selectionPlayer;
  MovieClip* t = focusedText(p);
  if (!t || a.size() == 0) return Completion::Normal;
  int len = static_cast<int>(textFieldText(*t, vm).size());
  auto clamp = [&](const Value& v) {
    double d = vm.toNumber(v);
    if (std::isnan(d)) return len;
    return static_cast<int>(std::max(0.0, std::min<double>(len, std::trunc(d))));
  };
  int from = clamp(a[0]);
  int to = a.size() > 1 ? clamp(a[1]) : len;
  t->textState.selBegin = std::min(from, to);
  t->textState.selEnd = std::max(from, to);
  t->textState.selCaret = to;
  return Completion::Normal;
}

// TextField.replaceSel(text): the field's selection, focused or not, becomes `text`.
Completion tfReplaceSel(NativeCall& nc, Args a, Value&) {
  Vm& vm = nc.vm;
  Object* self = nc.self;
  MovieClip* t = self && self->isDisplayObject() ? static_cast<MovieClip*>(self) : nullptr;
  if (!t || t->displayKind != MovieClip::Text || a.size() == 0) return Completion::Normal;
  TextFieldState& ts = t->textState;
  std::u16string text = textFieldText(*t, vm);
  size_t b = std::min<size_t>(std::max(ts.selBegin, 0), text.size());
  size_t e = std::min<size_t>(std::max(ts.selEnd, 0), text.size());
  if (e < b) e = b;
  std::u16string with = vm.toText(a[0]);
  setTextFieldText(*t, vm, text.substr(0, b) + with + text.substr(e));
  ts.selBegin = ts.selEnd = ts.selCaret = static_cast<int>(b + with.size());
  return Completion::Normal;
}

}  // namespace

void PlayerImpl::dropFocus(MovieClip* c) {
  if (focus && focus == c && vm) changeFocus(*this, nullptr);
}

void installSelection(PlayerImpl& p) {
  g_selectionPlayer = &p;
  Vm& vm = *p.vm;
  Object* sel = vm.newObject();
  p.selectionObject = sel;
  Value bc = vm.getOwnValue(vm.global, u"AsBroadcaster");
  if (Object* b = bc.asObject()) {
    Value arg = Value::object(sel), r;
    vm.callMethod(b, vm.atom(u"initialize"), Args{&arg, 1}, r);
    vm.clearAbort();
  }
  vm.defineMethod(sel, u"getFocus", selGetFocus, avm1::kDontEnum);
  vm.defineMethod(sel, u"setFocus", selSetFocus, avm1::kDontEnum);
  vm.defineMethod(sel, u"getBeginIndex", selBegin, avm1::kDontEnum);
  vm.defineMethod(sel, u"getEndIndex", selEnd, avm1::kDontEnum);
  vm.defineMethod(sel, u"getCaretIndex", selCaret, avm1::kDontEnum);
  vm.defineMethod(sel, u"setSelection", selSetSelection, avm1::kDontEnum);
  sealBuiltInObject(vm, sel);
  vm.defineValue(vm.global, u"Selection", Value::object(sel), avm1::kDontEnum);
  if (p.textFieldProto) vm.defineMethod(p.textFieldProto, u"replaceSel", tfReplaceSel, avm1::kDontEnum);
}

}  // namespace nlx::movie
