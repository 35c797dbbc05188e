// The right-click menu: which ContextMenu applies at a point, the entries it offers and
// what choosing one does. The movie's custom items come first; then the movie commands
// the player can carry out (play, rewind, forward and back), or for a selectable field
// its editing commands. Built-in items the player cannot do (zoom, quality, loop, print,
// save) are never offered.
#include "avm1/builtin_types.h"
#include "clip_hit.h"
#include "focus_manager.h"
#include "player_impl.h"
#include "text_field_input.h"

namespace nlx::movie {

using avm1::Object;
using avm1::Value;

namespace {

// At most this many custom items show, as in the reference player.
constexpr size_t kMaxCustomItems = 15;

Value memberOf(PlayerImpl& p, Object* o, const char16_t* name) {
  Value v;
  if (!o || !p.vm->getMember(o, p.vm->atom(name), v)) v = Value();
  p.vm->clearAbort();
  return v;
}

bool flagOf(PlayerImpl& p, Object* o, const char16_t* name, bool fallback) {
  Value v = memberOf(p, o, name);
  if (v.isUndefined()) return fallback;
  bool b = p.vm->toBoolean(v);
  p.vm->clearAbort();
  return b;
}

// The nearest of `c` and its parents whose `menu` is an object, else the level's root.
MovieClip* menuOwner(PlayerImpl& p, MovieClip* c, Object*& menu) {
  MovieClip* last = nullptr;
  for (int nesting = 0; c && nesting < 1024; c = c->parent, ++nesting) {
    if (c->removed) continue;
    last = c;
    Value v = memberOf(p, c, u"menu");
    if (Object* o = v.asObject()) {
      menu = o;
      return c;
    }
  }
  menu = nullptr;
  return last;
}

void call(PlayerImpl& p, const Value& fn, Object* self, Value a, Value b) {
  if (!fn.isObject() || !fn.o->isCallable()) return;
  Value args[2] = {a, b};
  Value r;
  p.vm->call(fn, self, avm1::Args{args, 2}, r);
  p.vm->clearAbort();
  p.runQueue();
}

ContextMenuEntry builtIn(ContextMenuEntry::Kind kind, const char16_t* caption, bool separator, bool enabled = true) {
  ContextMenuEntry e;
  e.kind = kind;
  e.caption = caption;
  e.separatorBefore = separator;
  e.enabled = enabled;
  return e;
}

}  // namespace

std::vector<ContextMenuEntry> PlayerImpl::openContextMenu(double x, double y) {
  contextMenu = {};
  if (!vm || levels.empty()) return {};
  double tx = x * 20, ty = y * 20;
  MovieClip* under = nullptr;
  for (auto it = levels.rbegin(); it != levels.rend() && !under; ++it)
    if (it->second->visible) under = topmostShownIn(it->second, tx, ty, nullptr);
  if (!under) under = levels.begin()->second;
  // Kept where the collector sees them: the menu's scripts run while they are in use.
  contextMenu.under = under;
  Object* menu = nullptr;
  MovieClip* owner = menuOwner(*this, under, menu);
  contextMenu.owner = owner;
  contextMenu.menu = menu;
  // The menu's onSelect hears which object it opens for before its items are read, so
  // it can change them.
  if (menu) call(*this, memberOf(*this, menu, u"onSelect"), menu, Value::object(owner), Value::object(menu));
  if (menu) {
    Value list = memberOf(*this, menu, u"customItems");
    if (list.isObject() && list.o->kind == avm1::ObjKind::Array) {
      std::vector<Value> items = static_cast<avm1::ArrayObject*>(list.o)->items;
      for (const Value& v : items) {
        Object* item = v.asObject();
        if (!item || !flagOf(*this, item, u"visible", true)) continue;
        if (contextMenu.entries.size() >= kMaxCustomItems) break;
        ContextMenuEntry e;
        Value caption = memberOf(*this, item, u"caption");
        e.caption = caption.isUndefined() ? std::u16string() : vm->toText(caption);
        vm->clearAbort();
        e.separatorBefore = flagOf(*this, item, u"separatorBefore", false);
        e.enabled = flagOf(*this, item, u"enabled", true);
        contextMenu.entries.push_back(e);
        contextMenu.items.push_back(item);
      }
    }
  }
  // A separator before the first entry is the host's to drop.
  auto add = [&](ContextMenuEntry e) {
    contextMenu.entries.push_back(std::move(e));
    contextMenu.items.push_back(nullptr);
  };
  if (under->displayKind == MovieClip::Text && under->textState.selectable && !under->removed) {
    // A field offers what can be done to its text.
    const TextFieldState& s = under->textState;
    bool selection = s.selBegin != s.selEnd && focus == under;
    bool editable = s.input;
    contextMenu.field = under;
    add(builtIn(ContextMenuEntry::Cut, u"Cut", true, editable && selection && !s.password));
    add(builtIn(ContextMenuEntry::Copy, u"Copy", false, selection && !s.password));
    add(builtIn(ContextMenuEntry::Paste, u"Paste", false, editable));
    add(builtIn(ContextMenuEntry::Delete, u"Delete", false, editable && selection));
    add(builtIn(ContextMenuEntry::SelectAll, u"Select All", true));
    return contextMenu.entries;
  }
  if (levels.empty()) return contextMenu.entries;
  Object* flags = menu ? memberOf(*this, menu, u"builtInItems").asObject() : nullptr;
  auto shown = [&](const char16_t* name) { return !flags || flagOf(*this, flags, name, true); };
  bool showMenu = flagOf(*this, stageObject, u"showMenu", true);
  MovieClip* root = levels.begin()->second;
  // The movie commands make sense only for a timeline of more than one frame.
  if (showMenu && root->totalFrames() > 1) {
    if (shown(u"play")) {
      ContextMenuEntry e = builtIn(ContextMenuEntry::Play, u"Play", true);
      e.checked = root->playing;
      add(e);
    }
    if (shown(u"rewind")) add(builtIn(ContextMenuEntry::Rewind, u"Rewind", true, root->currentFrame > 0));
    if (shown(u"forward_back")) {
      add(builtIn(ContextMenuEntry::Forward, u"Forward", !shown(u"rewind"),
                  root->currentFrame + 1 < root->frameCount()));
      add(builtIn(ContextMenuEntry::Back, u"Back", false, root->currentFrame > 0));
    }
  }
  return contextMenu.entries;
}

void PlayerImpl::chooseContextMenuEntry(int index) {
  // The menu stays the collector's to see until its entry has run, then it is closed.
  struct Closer {
    OpenContextMenu& menu;
    ~Closer() { menu = {}; }
  } closer{contextMenu};
  const OpenContextMenu& open = contextMenu;
  if (!vm || index < 0 || static_cast<size_t>(index) >= open.entries.size()) return;
  const ContextMenuEntry e = open.entries[static_cast<size_t>(index)];
  if (!e.enabled) return;
  MovieClip* root = levels.empty() ? nullptr : levels.begin()->second;
  switch (e.kind) {
    case ContextMenuEntry::Custom: {
      Object* item = open.items[static_cast<size_t>(index)];
      MovieClip* owner = open.owner && !open.owner->removed ? open.owner : root;
      call(*this, memberOf(*this, item, u"onSelect"), item, owner ? Value::object(owner) : Value(),
           Value::object(item));
      return;
    }
    case ContextMenuEntry::Play:
      if (!root) return;
      if (root->playing) stop(root);
      else play(root);
      break;
    case ContextMenuEntry::Rewind:
      if (root) gotoFrame(root, 0, false);
      break;
    case ContextMenuEntry::Forward:
      if (root) nextFrame(root);
      break;
    case ContextMenuEntry::Back:
      if (root) prevFrame(root);
      break;
    default: {
      MovieClip* f = open.field;
      if (!f || f->removed) return;
      if (focus != f) changeFocus(*this, f);
      TextCommand command = e.kind == ContextMenuEntry::Cut      ? TextCommand::Cut
                            : e.kind == ContextMenuEntry::Copy   ? TextCommand::Copy
                            : e.kind == ContextMenuEntry::Paste  ? TextCommand::Paste
                            : e.kind == ContextMenuEntry::Delete ? TextCommand::Delete
                                                                 : TextCommand::SelectAll;
      if (focus == f) editFieldByCommand(*this, *f, command);
      break;
    }
  }
  vm->clearAbort();
  runQueue();
}

std::vector<ContextMenuEntry> Player::openContextMenu(double x, double y) { return impl_->openContextMenu(x, y); }

void Player::chooseContextMenuEntry(int index) { impl_->chooseContextMenuEntry(index); }

}  // namespace nlx::movie
