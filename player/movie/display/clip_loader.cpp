// Movies loaded by scripts into levels and clips (loadMovie, loadMovieNum, the
// MovieClipLoader class). Files come through the host's resource callback; loads run
// between frames and report start, progress, completion, init or error to listeners.
#include <cmath>

#include "avm1/builtin_types.h"
#include "avm1/text.h"
#include "nlx/swf/movie_reader.h"
#include "player_impl.h"
#include "classes/class_installers.h"
#include "loader.h"
#include "clip_loader.h"
#include "classes/file_reference.h"

namespace nlx::movie {

using avm1::Args;
using avm1::Object;
using avm1::Str;
using avm1::Value;
using avm1::Vm;

bool PlayerImpl::loadIntoClip(MovieClip* c, const std::vector<uint8_t>& bytes, const std::u16string& url) {
  swf::Movie movie;
  std::string err;
  if (!swf::readMovie(std::span<const uint8_t>(bytes.data(), bytes.size()), movie, err)) {
    error(u"cannot load movie: " + avm1::utf8ToUtf16(err));
    return false;
  }
  auto def = std::make_unique<MovieDef>();
  def->version = movie.header.version;
  def->frameRate = movie.header.frameRate() > 0 ? movie.header.frameRate() : 12;
  def->frameRect = movie.header.frameRect;
  def->url = url;
  def->root.id = c->characterId;
  parseMovieDefinition(*this, *def, movie);
  for (auto& w : def->warnings) error(avm1::utf8ToUtf16(w));
  // The clip keeps its place and name; what it showed makes way for the new movie.
  for (auto& [d, ch] : c->children) unloadClip(ch);
  c->children.clear();
  MovieDef& d = *def;
  d.source = std::make_shared<const std::vector<uint8_t>>(bytes);
  movies.push_back(std::move(def));
  c->def = &d.root;
  c->movie = &d;
  c->displayKind = MovieClip::Clip;
  c->playing = true;
  c->currentFrame = 0;
  c->createdTick = tick;
  runFrameTags(c, 0, true);
  return true;
}

namespace {

PlayerImpl* g_loaderPlayer = nullptr;

void notify(Vm& vm, Object* loader, const char16_t* event, std::vector<Value> args) {
  if (!loader) return;
  args.insert(args.begin(), vm.atomValue(event));
  Value r;
  vm.callMethod(loader, vm.atom(u"broadcastMessage"), Args{args.data(), args.size()}, r);
  vm.clearAbort();
}

}  // namespace

void PlayerImpl::processLoads() {
  answerFileDialogs(*this);
  for (int round = 0; round < 64 && !pendingLoads.empty(); ++round) {
    std::vector<PendingLoad> batch;
    batch.swap(pendingLoads);
    for (PendingLoad& l : batch) {
      MovieClip* target = l.clip;
      if (target && target->removed) continue;
      std::vector<uint8_t> bytes;
      bool ok = readResource(l.url, bytes);
      Value who = target ? Value::object(target) : Value();
      if (ok && !target) {
        ok = load(bytes, resolveUrl(l.url), l.level);
        if (ok) target = asClip(level(l.level));
        who = target ? Value::object(target) : Value();
      } else if (ok) {
        ok = loadIntoClip(target, bytes, resolveUrl(l.url));
      }
      if (!ok) {
        notify(*vm, l.loader, u"onLoadError", {who, vm->atomValue(u"URLNotFound"), Value::number(0)});
        runQueue();
        continue;
      }
      double n = static_cast<double>(bytes.size());
      notify(*vm, l.loader, u"onLoadStart", {who});
      notify(*vm, l.loader, u"onLoadProgress", {who, Value::number(n), Value::number(n)});
      notify(*vm, l.loader, u"onLoadComplete", {who, Value::number(0)});
      runQueue();
      notify(*vm, l.loader, u"onLoadInit", {who});
      runQueue();
    }
  }
}

namespace {

// The clip or level a load names: a clip, a level number or a target path.
bool loadTarget(PlayerImpl& p, Vm& vm, const Value& t, MovieClip*& clip, int& level) {
  clip = nullptr;
  level = -1;
  if (t.isNumber()) {
    if (!std::isfinite(t.n) || t.n < 0) return false;
    level = static_cast<int>(t.n);
    return true;
  }
  if (Object* o = t.asObject()) {
    clip = p.asClip(o);
    return clip != nullptr;
  }
  if (!t.isString()) return false;
  std::u16string path = t.s->text;
  if (path.size() > 6 && avm1::foldText(path.substr(0, 6)) == u"_level" &&
      path.find_first_of(u"./:", 6) == std::u16string::npos) {
    level = std::atoi(avm1::utf16ToUtf8(path.substr(6)).c_str());
    return true;
  }
  clip = p.asClip(vm.resolveTargetPath(nullptr, path));
  return clip != nullptr;
}

bool queueLoad(PlayerImpl& p, Object* loader, MovieClip* clip, int level, const std::u16string& url) {
  // A level root named as a clip loads as that level.
  if (clip && !clip->parent) { level = clip->level < 0 ? 0 : clip->level; clip = nullptr; }
  p.pendingLoads.push_back({loader, clip, level, url});
  return true;
}

bool mclCtor(Vm& vm, Object* self, Args, Value&) {
  if (!self) return true;
  Value init = vm.getOwnValue(vm.global, u"AsBroadcaster");
  if (Object* bc = init.asObject()) {
    Value arg = Value::object(self), r;
    vm.callMethod(bc, vm.atom(u"initialize"), Args{&arg, 1}, r);
  }
  // The loader hears its own events.
  Value arg = Value::object(self), r;
  vm.callMethod(self, vm.atom(u"addListener"), Args{&arg, 1}, r);
  vm.clearAbort();
  return true;
}

bool mclLoadClip(Vm& vm, Object* self, Args a, Value& r) {
  if (!g_loaderPlayer || a.size() < 2) return true;
  r = Value::boolean(false);
  if (!a[0].isString()) return true;
  MovieClip* clip;
  int level;
  if (!loadTarget(*g_loaderPlayer, vm, a[1], clip, level)) return true;
  r = Value::boolean(queueLoad(*g_loaderPlayer, self, clip, level, a[0].s->text));
  return true;
}

bool mclUnloadClip(Vm& vm, Object*, Args a, Value& r) {
  r = Value::boolean(false);
  if (!g_loaderPlayer || a.size() < 1) return true;
  MovieClip* clip;
  int level;
  if (!loadTarget(*g_loaderPlayer, vm, a[0], clip, level)) return true;
  PlayerImpl& p = *g_loaderPlayer;
  if (!clip) clip = p.asClip(p.level(level));
  if (!clip) return true;
  for (auto& [d, ch] : clip->children) p.unloadClip(ch);
  clip->children.clear();
  clip->def = nullptr;
  r = Value::boolean(true);
  return true;
}

bool mclGetProgress(Vm& vm, Object*, Args a, Value& r) {
  Object* o = vm.newObject();
  vm.setMember(o, vm.atom(u"bytesLoaded"), Value::number(0));
  vm.setMember(o, vm.atom(u"bytesTotal"), Value::number(0));
  r = Value::object(o);
  return true;
}

bool mcLoadMovie(Vm& vm, Object* self, Args a, Value&) {
  MovieClip* c = g_loaderPlayer ? g_loaderPlayer->asClip(self) : nullptr;
  if (!c || a.size() < 1) return true;
  queueLoad(*g_loaderPlayer, nullptr, c, c->level, vm.toText(a[0]));
  return true;
}

}  // namespace

void installClipLoader(PlayerImpl& p) {
  g_loaderPlayer = &p;
  Vm& vm = *p.vm;
  Object* proto = vm.newObject();
  auto* ctor = vm.newNative(mclCtor, proto);
  vm.defineMethod(proto, u"loadClip", mclLoadClip, avm1::kDontEnum);
  vm.defineMethod(proto, u"unloadClip", mclUnloadClip, avm1::kDontEnum);
  vm.defineMethod(proto, u"getProgress", mclGetProgress, avm1::kDontEnum);
  vm.defineValue(vm.global, u"MovieClipLoader", Value::object(ctor), avm1::kDontEnum);
  vm.defineMethod(p.movieClipProto, u"loadMovie", mcLoadMovie, avm1::kDontEnum);
}

// Script loads: "_levelN" windows load levels, a target path loads into that clip.
void queueScriptLoad(PlayerImpl& p, const std::u16string& url, const std::u16string& target) {
  g_loaderPlayer = &p;
  MovieClip* clip;
  int level;
  Value t = p.vm->strValue(target);
  if (!loadTarget(p, *p.vm, t, clip, level)) return;
  queueLoad(p, nullptr, clip, level, url);
}

}  // namespace nlx::movie
