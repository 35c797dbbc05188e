#include "keyboard_input.h"

#include <utility>

#include "focus_manager.h"
#include "nlx/swf/button_tags.h"
#include "player_impl.h"
#include "text_field_input.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Value;
using avm1::Vm;

namespace {

void broadcastKey(PlayerImpl& p, const char16_t* method) {
  Vm& vm = *p.vm;
  Value arg = vm.atomValue(method), r;
  vm.callMethod(p.keyObject, vm.atom(u"broadcastMessage"), Args{&arg, 1}, r);
  vm.clearAbort();
}

// The clip, button or field holding the focus hears onKeyDown and onKeyUp first.
void tellFocused(PlayerImpl& p, const char16_t* method) {
  MovieClip* f = p.focus;
  if (!f || f->removed) return;
  Vm& vm = *p.vm;
  Value fn, r;
  if (vm.getMember(f, vm.atom(method), fn) && fn.isObject() && fn.o->isCallable()) vm.call(fn, f, Args{}, r);
  vm.clearAbort();
}

// keyDown and keyUp clip events reach every clip that has them.
void queueKeyEvents(PlayerImpl& p, uint32_t event) {
  for (MovieClip* c : p.execList)
    if (!c->removed) p.queueEvent(c, event, nullptr);
}

// onClipEvent(keyPress "<key>") handlers whose key is the one pressed.
void queueKeyPress(PlayerImpl& p, int code, int ascii) {
  int key = buttonKeyCode(code, ascii);
  if (!key) return;
  for (MovieClip* c : p.execList) {
    if (c->removed) continue;
    for (const ClipHandler& h : c->handlers)
      if ((h.events & swf::clip_event::kKeyPress) && h.keyCode == key)
        p.enqueue(PlayerImpl::kNormal, {c, h.code, nullptr});
  }
}

// Buttons whose key-press condition names the key run those actions on the timeline
// that holds them; true when any did, and the key then does nothing else.
bool shownAndEnabled(Vm& vm, MovieClip* c) {
  for (MovieClip* at = c; at; at = at->parent)
    if (!at->visible || at->removed) return false;
  Value enabled;
  bool has = static_cast<bool>(vm.getMember(c, vm.atom(u"enabled"), enabled));
  vm.clearAbort();
  return !has || enabled.isUndefined() || vm.toBoolean(enabled);
}

// Runs a button's actions whose condition has any of `conditions` (transition bits) or,
// with `key`, names that key; true when any ran.
bool runButtonActions(PlayerImpl& p, MovieClip* button, uint16_t conditions, int key) {
  const MovieDef& movie = p.movieOf(button);
  auto it = movie.characters.find(button->characterId);
  if (it == movie.characters.end()) return false;
  bool ran = false;
  for (const auto& a : it->second.buttonActions) {
    bool match = key ? swf::button_condition::keyCode(a.conditions) == key : (a.conditions & conditions) != 0;
    if (!match) continue;
    // A button's actions run on the timeline that holds it.
    p.enqueue(PlayerImpl::kNormal, {button->parent ? button->parent : button, a.code, nullptr});
    ran = true;
  }
  return ran;
}

bool runButtonKeyPress(PlayerImpl& p, int code, int ascii) {
  int key = buttonKeyCode(code, ascii);
  if (!key) return false;
  bool ran = false;
  std::vector<MovieClip*> clips = p.execList;
  for (MovieClip* c : clips)
    if (c->displayKind == MovieClip::Button && shownAndEnabled(*p.vm, c)) ran |= runButtonActions(p, c, 0, key);
  return ran;
}

// Space on a focused button or button-like clip presses and releases it.
void activateFocused(PlayerImpl& p) {
  MovieClip* f = p.focus;
  if (!f || f->displayKind == MovieClip::Text || !shownAndEnabled(*p.vm, f)) return;
  using namespace swf::button_condition;
  if (f->displayKind == MovieClip::Button) runButtonActions(p, f, kOverUpToOverDown | kIdleToOverDown, 0);
  p.queueEvent(f, f->displayKind == MovieClip::Clip ? swf::clip_event::kPress : 0, u"onPress");
  if (f->displayKind == MovieClip::Button) runButtonActions(p, f, kOverDownToOverUp, 0);
  p.queueEvent(f, f->displayKind == MovieClip::Clip ? swf::clip_event::kRelease : 0, u"onRelease");
}

MovieClip* focusedField(PlayerImpl& p) {
  MovieClip* f = p.focus;
  return f && !f->removed && f->displayKind == MovieClip::Text ? f : nullptr;
}

}  // namespace

bool keyboardInput(PlayerImpl& p, const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::KeyDown: {
      if (e.toggles >= 0) p.keyboard.setToggles(e.toggles);
      p.keyboard.press(e.keyCode, e.charCode);
      tellFocused(p, u"onKeyDown");
      broadcastKey(p, u"onKeyDown");
      queueKeyEvents(p, swf::clip_event::kKeyDown);
      queueKeyPress(p, e.keyCode, p.keyboard.lastAscii());
      // A button that takes the key keeps it from Tab and from the focused field.
      p.keyTakenByButton = runButtonKeyPress(p, e.keyCode, p.keyboard.lastAscii());
      if (p.keyTakenByButton) return true;
      if (e.keyCode == vk::kSpace) activateFocused(p);
      // Tab moves the focus once the key's listeners have heard it.
      if (e.keyCode == vk::kTab) moveFocusByTab(p, p.keyboard.shift());
      if (MovieClip* f = focusedField(p)) pageField(p, *f, e.keyCode);
      return true;
    }
    case InputEvent::KeyUp:
      if (e.toggles >= 0) p.keyboard.setToggles(e.toggles);
      p.keyboard.release(e.keyCode);
      tellFocused(p, u"onKeyUp");
      broadcastKey(p, u"onKeyUp");
      queueKeyEvents(p, swf::clip_event::kKeyUp);
      return true;
    case InputEvent::TextInput: {
      MovieClip* f = focusedField(p);
      // Control characters come as keys; with Control or Alt down a character is a shortcut.
      bool shortcut = p.keyboard.control() != p.keyboard.alt();
      bool taken = std::exchange(p.keyTakenByButton, false);
      if (taken) return true;
      char32_t ch = e.codePoint;
      if (!f || ch < 32 || ch == 127 || ch > 0x10FFFF || shortcut) return true;
      std::u16string typed;
      if (ch > 0xFFFF) {
        char32_t c = ch - 0x10000;
        typed = {static_cast<char16_t>(0xD800 + (c >> 10)), static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
      } else {
        typed = static_cast<char16_t>(ch);
      }
      typeIntoField(p, *f, typed);
      return true;
    }
    case InputEvent::TextControl:
      if (std::exchange(p.keyTakenByButton, false)) return true;
      if (MovieClip* f = focusedField(p)) editFieldByCommand(p, *f, e.command);
      return true;
    case InputEvent::FocusOut:
      // Keys let go while another window has the keyboard are never heard.
      p.keyboard.releaseAll();
      return true;
    case InputEvent::FocusIn: return true;
    default: return false;
  }
}

}  // namespace nlx::movie
