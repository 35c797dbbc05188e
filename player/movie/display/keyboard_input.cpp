#include "keyboard_input.h"

#include "focus_manager.h"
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
      if ((h.events & swf::clip_event::kKeyPress) && h.keyCode == key) p.enqueue(PlayerImpl::kNormal, {c, h.code, nullptr});
  }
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
      // Tab moves the focus once the key's listeners have heard it.
      if (e.keyCode == vk::kTab) moveFocusByTab(p, p.keyboard.shift());
      queueKeyEvents(p, swf::clip_event::kKeyDown);
      queueKeyPress(p, e.keyCode, p.keyboard.lastAscii());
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
