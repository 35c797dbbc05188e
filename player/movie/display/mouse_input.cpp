// The pointer: where it is, what it is over, and what its moves and button tell the
// movie. Mouse listeners and every clip hear moves and button changes; the topmost
// button-like object under the pointer (a button, or a clip with button handlers) goes
// through the roll over, press, release and drag transitions; a dragged clip follows.
#include <algorithm>
#include <cmath>

#include "clip_hit.h"
#include "focus_manager.h"
#include "nlx/swf/button_tags.h"
#include "player_impl.h"
#include "text_field_input.h"

namespace nlx::movie {

using avm1::Value;
namespace cond = swf::button_condition;

namespace {

enum class ButtonEvent { RollOver, RollOut, Press, Release, ReleaseOutside, DragOver, DragOut };

struct ButtonEventInfo {
  uint32_t clipEvent;      // on(...) handlers of clips
  const char16_t* method;  // onPress ... methods of clips and buttons
  uint16_t condition;      // DefineButton2 transition
  uint16_t menuCondition;  // the transition a menu-tracking button takes instead
  uint8_t state;           // the state a button shows after it
  uint8_t menuState;
};

const ButtonEventInfo& infoOf(ButtonEvent e) {
  using R = swf::ButtonRecord;
  namespace ev = swf::clip_event;
  static const ButtonEventInfo kInfo[] = {
      {ev::kRollOver, u"onRollOver", cond::kIdleToOverUp, cond::kIdleToOverUp, R::kOver, R::kOver},
      {ev::kRollOut, u"onRollOut", cond::kOverUpToIdle, cond::kOverUpToIdle, R::kUp, R::kUp},
      {ev::kPress, u"onPress", cond::kOverUpToOverDown, cond::kOverUpToOverDown, R::kDown, R::kDown},
      {ev::kRelease, u"onRelease", cond::kOverDownToOverUp, cond::kOverDownToOverUp, R::kOver, R::kOver},
      {ev::kReleaseOutside, u"onReleaseOutside", cond::kOutDownToIdle, cond::kOverDownToIdle, R::kUp, R::kUp},
      {ev::kDragOver, u"onDragOver", cond::kOutDownToOverDown, cond::kIdleToOverDown, R::kDown, R::kDown},
      {ev::kDragOut, u"onDragOut", cond::kOverDownToOutDown, cond::kOverDownToIdle, R::kOver, R::kUp},
  };
  return kInfo[static_cast<int>(e)];
}

constexpr uint32_t kButtonClipEvents =
    swf::clip_event::kPress | swf::clip_event::kRelease | swf::clip_event::kReleaseOutside |
    swf::clip_event::kRollOver | swf::clip_event::kRollOut | swf::clip_event::kDragOver | swf::clip_event::kDragOut;

const char16_t* const kButtonMethods[] = {u"onPress",   u"onRelease",  u"onReleaseOutside", u"onRollOver",
                                          u"onRollOut", u"onDragOver", u"onDragOut"};

// A property read as a flag, `fallback` when the object has none.
bool flag(PlayerImpl& p, MovieClip* c, const char16_t* name, bool fallback) {
  Value v;
  if (!p.vm->getMember(c, p.vm->atom(name), v) || v.isUndefined()) {
    p.vm->clearAbort();
    return fallback;
  }
  bool b = p.vm->toBoolean(v);
  p.vm->clearAbort();
  return b;
}

bool hasMethod(PlayerImpl& p, MovieClip* c, const char16_t* name) {
  Value v;
  bool found = p.vm->getMember(c, p.vm->atom(name), v) && v.isObject() && v.o->isCallable();
  p.vm->clearAbort();
  return found;
}

// Buttons, and clips with button handlers, take the pointer's button events while enabled.
bool isButtonLike(PlayerImpl& p, MovieClip* c) {
  if (!c || c->removed) return false;
  if (c->displayKind == MovieClip::Button) return flag(p, c, u"enabled", true);
  if (c->displayKind != MovieClip::Clip) return false;
  bool handlers = false;
  for (const ClipHandler& h : c->handlers) handlers = handlers || (h.events & kButtonClipEvents);
  for (const char16_t* m : kButtonMethods) handlers = handlers || hasMethod(p, c, m);
  return handlers && flag(p, c, u"enabled", true);
}

// The clip a clip's hitArea names, or null.
MovieClip* hitAreaOf(PlayerImpl& p, MovieClip* c) {
  Value v;
  bool found = static_cast<bool>(p.vm->getMember(c, p.vm->atom(u"hitArea"), v));
  p.vm->clearAbort();
  MovieClip* area = found ? p.asClip(v.asObject()) : nullptr;
  return area && !area->removed ? area : nullptr;
}

MovieClip* pickIn(PlayerImpl& p, MovieClip* c, double x, double y, int nesting) {
  if (nesting > 256) return nullptr;
  for (auto it = c->children.rbegin(); it != c->children.rend(); ++it) {
    MovieClip* ch = it->second;
    if (ch->removed || !ch->visible || ch->isClipMask || ch->isScriptMask() || hiddenByMask(*c, *ch, x, y)) continue;
    if (ch->displayKind == MovieClip::Button) {
      if (isButtonLike(p, ch) && clipHitsStagePoint(*ch, x, y, true)) return ch;
    } else if (ch->displayKind == MovieClip::Clip) {
      if (isButtonLike(p, ch)) {
        MovieClip* area = hitAreaOf(p, ch);
        if (area ? clipHitsStagePoint(*area, x, y, false) : clipHitsStagePoint(*ch, x, y, true)) return ch;
      } else if (MovieClip* inner = pickIn(p, ch, x, y, nesting + 1)) {
        return inner;
      }
    }
  }
  return nullptr;
}

// The topmost button-like object under the stage point (twips).
MovieClip* pick(PlayerImpl& p, double x, double y) {
  for (auto it = p.levels.rbegin(); it != p.levels.rend(); ++it) {
    MovieClip* root = it->second;
    if (!root->visible) continue;
    if (isButtonLike(p, root)) {
      MovieClip* area = hitAreaOf(p, root);
      if (area ? clipHitsStagePoint(*area, x, y, false) : clipHitsStagePoint(*root, x, y, true)) return root;
      continue;
    }
    if (MovieClip* hit = pickIn(p, root, x, y, 0)) return hit;
  }
  return nullptr;
}

}  // namespace

namespace {

bool tracksAsMenu(PlayerImpl& p, MovieClip* c) {
  bool fallback = false;
  if (c->displayKind == MovieClip::Button) {
    auto it = p.movieOf(c).characters.find(c->characterId);
    fallback = it != p.movieOf(c).characters.end() && it->second.trackAsMenu;
  }
  return flag(p, c, u"trackAsMenu", fallback);
}

void fire(PlayerImpl& p, MovieClip* target, ButtonEvent e) {
  if (!target || target->removed) return;
  const ButtonEventInfo& info = infoOf(e);
  bool menu = (e == ButtonEvent::DragOver || e == ButtonEvent::DragOut || e == ButtonEvent::ReleaseOutside) &&
              tracksAsMenu(p, target);
  if (target->displayKind == MovieClip::Button) {
    p.showButtonState(target, menu ? info.menuState : info.state);
    auto it = p.movieOf(target).characters.find(target->characterId);
    uint16_t condition = menu ? info.menuCondition : info.condition;
    // A button's actions run on the timeline that holds it.
    MovieClip* timeline = target->parent ? target->parent : target;
    if (it != p.movieOf(target).characters.end())
      for (const auto& a : it->second.buttonActions)
        if (a.conditions & condition) p.enqueue(PlayerImpl::kNormal, {timeline, a.code, nullptr});
    p.queueEvent(target, 0, info.method);
  } else {
    // A clip acting as a button shows its frames labelled _up, _over and _down.
    uint8_t state = menu ? info.menuState : info.state;
    const char16_t* label = state == swf::ButtonRecord::kDown   ? u"_down"
                            : state == swf::ButtonRecord::kOver ? u"_over"
                                                                : u"_up";
    int frame = target->def ? target->def->findLabel(label, false) : -1;
    if (frame >= 0) p.gotoFrameIndex(target, frame, false);
    p.queueEvent(target, info.clipEvent, info.method);
  }
}

// Every clip hears the pointer's moves and button changes, newest first.
void tellClips(PlayerImpl& p, uint32_t clipEvent, const char16_t* method) {
  std::vector<MovieClip*> order(p.execList.rbegin(), p.execList.rend());
  for (MovieClip* c : order)
    if (!c->removed && c->displayKind == MovieClip::Clip) p.queueEvent(c, clipEvent, method);
}

void tellListeners(PlayerImpl& p, const char16_t* method) {
  avm1::Vm& vm = *p.vm;
  Value args[1] = {vm.atomValue(method)};
  Value r;
  vm.callMethod(p.mouseObject, vm.atom(u"broadcastMessage"), avm1::Args{args, 1}, r);
  vm.clearAbort();
}

// The transitions the pointer's object goes through after a move or a button change.
void trackButtons(PlayerImpl& p, InputEvent::Kind kind) {
  auto& m = p.mouse;
  if (m.over && m.over->removed) m.over = nullptr;
  if (m.pressed && m.pressed->removed) m.pressed = nullptr;
  MovieClip* target = pick(p, m.x, m.y);
  if (m.menuOver && m.menuOver->removed) m.menuOver = nullptr;
  if (kind == InputEvent::MouseUp && m.pressed) {
    MovieClip* pressed = m.pressed;
    MovieClip* menu = m.menuOver;
    m.pressed = m.menuOver = nullptr;
    if (m.over == pressed) {
      fire(p, pressed, ButtonEvent::Release);
    } else {
      fire(p, pressed, ButtonEvent::ReleaseOutside);
      m.over = nullptr;
    }
    // A menu-tracking object the button comes up on takes the release.
    if (menu && menu == target) {
      fire(p, menu, ButtonEvent::Release);
      m.over = menu;
    }
  }
  if (m.pressed) {
    bool inside = target == m.pressed, wasInside = m.over == m.pressed;
    if (inside && !wasInside) fire(p, m.pressed, ButtonEvent::DragOver);
    if (!inside && wasInside) fire(p, m.pressed, ButtonEvent::DragOut);
    m.over = inside ? m.pressed : nullptr;
    // Menu-tracking objects go down and up as the held button passes over them.
    MovieClip* menu = !inside && target && tracksAsMenu(p, target) ? target : nullptr;
    if (menu != m.menuOver) {
      if (m.menuOver) fire(p, m.menuOver, ButtonEvent::DragOut);
      m.menuOver = menu;
      if (menu) fire(p, menu, ButtonEvent::DragOver);
    }
  } else if (!m.down || kind == InputEvent::MouseDown) {
    if (target != m.over) {
      if (m.over) fire(p, m.over, ButtonEvent::RollOut);
      m.over = target;
      if (target) fire(p, target, ButtonEvent::RollOver);
    }
  } else if (target != m.over) {
    // The button went down outside every object: what the held pointer crosses is
    // dragged over and out of.
    if (m.over) fire(p, m.over, ButtonEvent::DragOut);
    m.over = target;
    if (target) fire(p, target, ButtonEvent::DragOver);
  }
  if (kind == InputEvent::MouseDown && m.over) {
    m.pressed = m.over;
    fire(p, m.over, ButtonEvent::Press);
  }
}

// A press on a selectable field (input or dynamic; an input field that is not
// selectable stays out of reach of the mouse) gives it the focus and puts the caret
// under the pointer; a press anywhere else, buttons and clips included, takes the focus
// away. The Tab rectangle goes either way.
void focusByPress(PlayerImpl& p) {
  auto& m = p.mouse;
  p.focusRectShown = false;
  m.selecting = nullptr;
  MovieClip* under = nullptr;
  for (auto it = p.levels.rbegin(); it != p.levels.rend() && !under; ++it)
    if (it->second->visible) under = topmostShownIn(it->second, m.x, m.y, nullptr);
  MovieClip* next = nullptr;
  if (under && under->displayKind == MovieClip::Text && under->textState.selectable) next = under;
  changeFocus(p, next);
  if (next && next == p.focus) {
    placeCaretAt(p, *next, m.x / 20, m.y / 20, false);
    m.selecting = next;
  }
}

}  // namespace

void PlayerImpl::mouseInput(const InputEvent& e) {
  if (e.kind == InputEvent::MouseWheel) {
    // onMouseWheel(delta, scrollTarget): the topmost clip or field under the pointer.
    MovieClip* under = nullptr;
    for (auto it = levels.rbegin(); it != levels.rend() && !under; ++it)
      under = topmostShownIn(it->second, e.x * 20, e.y * 20, nullptr);
    Value args[3] = {vm->atomValue(u"onMouseWheel"), Value::number(e.delta), under ? Value::object(under) : Value()};
    Value r;
    vm->callMethod(mouseObject, vm->atom(u"broadcastMessage"), avm1::Args{args, 3}, r);
    vm->clearAbort();
    if (under) scrollFieldByWheel(*under, *vm, e.delta);
    return;
  }
  if (e.kind == InputEvent::MouseLeave) {
    // The pointer left the window: what it was over is rolled (or, held, dragged) out of.
    if (mouse.over && !mouse.over->removed)
      fire(*this, mouse.over, mouse.down ? ButtonEvent::DragOut : ButtonEvent::RollOut);
    mouse.over = nullptr;
    if (mouse.menuOver && !mouse.menuOver->removed) fire(*this, mouse.menuOver, ButtonEvent::DragOut);
    mouse.menuOver = nullptr;
    runQueue();
    return;
  }
  bool moved = e.x * 20 != mouse.x || e.y * 20 != mouse.y;
  mouse.x = e.x * 20;
  mouse.y = e.y * 20;
  // Only the primary button presses buttons; the others keep the pointer's position.
  if (e.kind != InputEvent::MouseMove && e.button != InputEvent::Left) return;
  if (e.kind == InputEvent::MouseMove || moved) {
    followPointer();
    // Moving with the button held drags the selection of the field it went down in.
    if (mouse.down && mouse.selecting && mouse.selecting == focus && !focus->removed)
      placeCaretAt(*this, *mouse.selecting, e.x, e.y, true);
    tellListeners(*this, u"onMouseMove");
    tellClips(*this, swf::clip_event::kMouseMove, u"onMouseMove");
    runQueue();
  }
  if (e.kind == InputEvent::MouseDown) {
    mouse.down = true;
    tellListeners(*this, u"onMouseDown");
    tellClips(*this, swf::clip_event::kMouseDown, u"onMouseDown");
    runQueue();
  } else if (e.kind == InputEvent::MouseUp) {
    mouse.down = false;
    mouse.selecting = nullptr;
    tellListeners(*this, u"onMouseUp");
    tellClips(*this, swf::clip_event::kMouseUp, u"onMouseUp");
    runQueue();
  }
  trackButtons(*this, e.kind);
  if (e.kind == InputEvent::MouseDown) focusByPress(*this);
  runQueue();
}

bool PlayerImpl::pointerOverButton() {
  PlayerImpl& p = *this;
  MovieClip* c = p.mouse.pressed ? p.mouse.pressed : p.mouse.over;
  return c && !c->removed && isButtonLike(p, c) && flag(p, c, u"useHandCursor", true);
}

}  // namespace nlx::movie
