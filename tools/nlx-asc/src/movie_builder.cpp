/*
 * Builds the movie in two passes over the parsed nodes: the first reads only the movie settings,
 * the second turns directives into tags and gathers code. New tags wait in the current timeline's
 * items until its frame ends, when the frame's code is compiled and everything moves to the
 * finished tags. The timeline at the back of the stack receives the output: the root, or a sprite
 * while one is open. Open code blocks divert statements until their end directive. Symbol ids are
 * handed out in order of definition, so a symbol must be defined before it is used.
 */
#include "movie_builder.h"

#include <cmath>
#include <map>
#include <memory>

#include "code_generator.h"
#include "nlx/swf/control_tag_writer.h"
#include "nlx/swf/movie_writer.h"
#include "nlx/swf/shape_tags.h"
#include "nlx/swf/text_tags.h"

namespace nlx::asc {

namespace {

using namespace nlx::swf;

// One directive line split into its name, positional words and key=value options.
struct Directive {
  std::string name;
  std::vector<std::string> words;
  // A key given twice keeps its last value, because each assignment overwrites the one before.
  std::map<std::string, std::string> options;
  std::vector<std::string> flags;  // words without '=' after the positional ones are flags too
  SourceLocation where;
};

// Quotes may open anywhere within a part, so text="a b" stays one part, and the quotes themselves
// are dropped. A backslash escapes only inside quotes: \n and \t become control characters, and a
// backslash before another character yields that character.
Directive splitDirective(const Node& n) {
  Directive d;
  d.where = n.where;
  const std::string& line = n.text;
  std::vector<std::string> parts;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string part;
    bool quoted = false;
    while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
      char c = line[i++];
      if (c == '"') {
        quoted = !quoted;
      } else if (c == '\\' && quoted && i < line.size()) {
        char e = line[i++];
        part.push_back(e == 'n' ? '\n' : e == 't' ? '\t' : e);
      } else {
        part.push_back(c);
      }
    }
    // The inner loop runs to the end of the line while a quote is open, so an unclosed quote shows
    // up here as quoted still being set.
    if (quoted) throw CompileError(n.where, "unterminated quoted text in directive");
    parts.push_back(part);
  }
  if (parts.empty()) throw CompileError(n.where, "empty directive");
  d.name = parts[0];
  for (size_t k = 1; k < parts.size(); ++k) {
    // The split is at the first '=', so text="x=1" gives the key text and the value x=1. A part
    // that starts with '=' has no key and stays a word.
    size_t eq = parts[k].find('=');
    if (eq != std::string::npos && eq > 0) d.options[parts[k].substr(0, eq)] = parts[k].substr(eq + 1);
    else d.words.push_back(parts[k]);
  }
  return d;
}

class MovieBuilder {
 public:
  explicit MovieBuilder(const MovieOverrides& o) : overrides_(o) {}

  std::vector<uint8_t> build(const std::vector<NodePtr>& program) {
    // Movie settings come first, since code generation depends on the version.
    for (const NodePtr& n : program)
      if (n->kind == NodeKind::Directive) {
        // Directives are split again in the second pass. Here the others are skipped, so a #movie
        // further down the source still takes effect before code is compiled.
        Directive d = splitDirective(*n);
        if (d.name == "movie") movieSettings(d);
      }
    // Overrides are applied after all #movie directives have been read, which is what makes them
    // win.
    if (overrides_.version) version_ = *overrides_.version;
    if (overrides_.width) width_ = *overrides_.width;
    if (overrides_.height) height_ = *overrides_.height;
    if (overrides_.frameRate) frameRate_ = *overrides_.frameRate;
    if (overrides_.background) background_ = *overrides_.background, backgroundGiven_ = false;
    if (overrides_.compress) compress_ = *overrides_.compress;
    // movieSettings() has already checked a version from the source, so only an override can fail
    // here, which is why the message names the command line option.
    if (version_ < 5 || version_ > 10)
      throw CompileError(SourceLocation{}, "--swf-version: SWF version must be between 5 and 10");

    timelines_.push_back(std::make_unique<Timeline>());
    for (const NodePtr& n : program) {
      if (n->kind == NodeKind::Directive) {
        directive(*n);
      } else if (initClip_) {
        // Inside an open block the statements belong to that block and not to the frame around it.
        // The nodes are kept as raw pointers, so the program must stay alive until the block is
        // compiled.
        initClip_->code.push_back(n.get());
      } else {
        Timeline& t = *timelines_.back();
        // All loose code of a frame goes into one script, whose place among the tags is fixed by
        // the frame's first statement. With code, #place, code, the single script comes before the
        // placed object and holds both pieces of code.
        if (!t.codeSlot) {
          t.items.push_back(Item{});
          t.codeSlot = true;
          t.items.back().isCode = true;
        }
        t.code.push_back(n.get());
      }
    }
    if (initClip_)
      throw CompileError(initClip_->where, initClip_->clipEvent ? "#onclipevent without #endclipevent"
                                                                : "#initclip without #endinitclip");
    if (timelines_.size() > 1) throw CompileError(timelines_.back()->where, "#sprite without #endsprite");
    Timeline& root = *timelines_.back();
    // The root's last frame is closed unconditionally, so an empty source still gives one frame,
    // and a source that ends in #frame gets an empty frame after it.
    endFrame(root);
    std::vector<Tag> tags;
    // From SWF 8 on, the file attributes tag must come first in the file, so a default one is put
    // ahead of the root's tags unless the source gave its own.
    if (version_ >= 8 && !fileAttributesGiven_) tags.push_back(makeFileAttributes(FileAttributes{}));
    if (!backgroundGiven_) tags.push_back(makeSetBackgroundColor(background_));
    tags.insert(tags.end(), root.tags.begin(), root.tags.end());

    Header h;
    h.compressed = compress_;
    h.version = version_;
    // The stage rectangle is in twips, 20 to a pixel, and its fields run xMin, xMax, yMin, yMax.
    // The default 550 by 400 stage becomes 0, 11000, 0, 8000.
    h.frameRect = Rect{0, width_ * 20, 0, height_ * 20};
    // The header stores the rate as 8.8 fixed point, so 12 frames per second is written as 3072.
    h.frameRate88 = static_cast<uint16_t>(std::lround(frameRate_ * 256));
    h.frameCount = root.frames;
    std::vector<uint8_t> file;
    std::string error;
    if (!writeMovie(h, tags, file, error)) throw CompileError(SourceLocation{}, error);
    return file;
  }

 private:
  // One slot in the unfinished frame. When isCode is set the tag is unused, and the slot marks
  // where the compiled script will go.
  struct Item {
    bool isCode = false;
    Tag tag;
  };
  struct Timeline {
    std::vector<Tag> tags;  // finished frames
    // Tags of the current frame stay here instead of going straight to tags, so that a placement
    // can still be replaced when clip events are added to it.
    std::vector<Item> items;
    std::vector<const Node*> code;
    // Set while the current frame already has its script slot; endFrame() clears it so that the
    // next frame can get its own.
    bool codeSlot = false;
    uint16_t frames = 0;
    std::string name;
    std::string exportName;
    SourceLocation where;
  };
  // The open block, either init code or a clip event handler. clipEvent tells which: spriteId
  // matters only for init code, events and keyCode only for a handler.
  struct InitClip {
    uint16_t spriteId = 0;
    std::vector<const Node*> code;
    SourceLocation where;
    // For a clip event block instead: the events and key it handles.
    bool clipEvent = false;
    uint32_t events = 0;
    uint8_t keyCode = 0;
  };
  // The last #place of a timeline, which clip event blocks attach to.
  struct LastPlace {
    Timeline* timeline = nullptr;
    size_t item = 0;
    // Kept in unencoded form, because adding a handler means encoding the whole placement again.
    PlaceObject place;
  };

  void add(const Tag& tag) {
    Item item;
    item.tag = tag;
    timelines_.back()->items.push_back(std::move(item));
  }

  // Flushes the waiting items in order, compiling the frame's code when its slot is reached, and
  // then writes the tag that shows the frame. The per-frame state must be cleared here, or the
  // next frame would repeat this one's code.
  void endFrame(Timeline& t) {
    for (Item& item : t.items) {
      if (item.isCode) {
        std::vector<uint8_t> actions = compileActionBlock(t.code, version_);
        t.tags.push_back(makeDoAction(actions));
      } else {
        t.tags.push_back(std::move(item.tag));
      }
    }
    t.items.clear();
    t.code.clear();
    t.codeSlot = false;
    t.tags.push_back(makeShowFrame());
    ++t.frames;
  }

  // ---- values ----

  [[noreturn]] void fail(const Directive& d, const std::string& message) {
    throw CompileError(d.where, "#" + d.name + ": " + message);
  }

  double number(const Directive& d, const std::string& key, double fallback) {
    auto found = d.options.find(key);
    if (found == d.options.end()) return fallback;
    char* end = nullptr;
    double v = std::strtod(found->second.c_str(), &end);
    // The whole value must be used up, so 12px fails on the leftover px. Empty text needs its own
    // test because strtod would then stop at the terminator and look successful. Infinity and NaN
    // are refused too.
    if (found->second.empty() || *end || !std::isfinite(v)) fail(d, key + " must be a number");
    return v;
  }

  // Reads pixels and returns twips, so 2.5 becomes 50. The limit of 100000 pixels keeps the result
  // within two million, well inside the integer's range. The fallback is in pixels as well.
  int32_t twips(const Directive& d, const std::string& key, double fallback) {
    double px = number(d, key, fallback);
    if (std::fabs(px) > 100000) fail(d, key + " is out of range");
    return static_cast<int32_t>(std::lround(px * 20));
  }

  // An absent option gives no value, which lets callers tell it from a given colour; a malformed
  // one is an error.
  std::optional<Rgba> color(const Directive& d, const std::string& key) {
    auto found = d.options.find(key);
    if (found == d.options.end()) return std::nullopt;
    return parseColor(d, found->second, key);
  }

  Rgba parseColor(const Directive& d, std::string text, const std::string& what) {
    if (!text.empty() && text[0] == '#') text = text.substr(1);
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text = text.substr(2);
    if ((text.size() != 6 && text.size() != 8) || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
      fail(d, what + " must be a colour like #RRGGBB or #RRGGBBAA");
    // The check above leaves six or eight hex digits, so the conversion cannot throw or overflow.
    // With eight digits the alpha comes last: #33669980 gives red 0x33, green 0x66, blue 0x99 and
    // alpha 0x80.
    unsigned long v = std::stoul(text, nullptr, 16);
    Rgba c;
    if (text.size() == 8) {
      c.r = v >> 24, c.g = v >> 16 & 255, c.b = v >> 8 & 255, c.a = v & 255;
    } else {
      c.r = v >> 16, c.g = v >> 8 & 255, c.b = v & 255;
    }
    return c;
  }

  bool flag(const Directive& d, const std::string& word) {
    for (const std::string& w : d.words)
      if (w == word) return true;
    return false;
  }

  std::string option(const Directive& d, const std::string& key, const std::string& fallback = "") {
    auto found = d.options.find(key);
    return found == d.options.end() ? fallback : found->second;
  }

  // Rejects unknown options, and unknown words after the first positional ones. Missing words are
  // not noticed here; positional() reports those when the value is fetched.
  void allowOnly(const Directive& d, std::initializer_list<const char*> keys, std::initializer_list<const char*> words,
                 size_t positional) {
    for (auto& [key, value] : d.options) {
      bool known = false;
      for (const char* k : keys) known |= key == k;
      if (!known) fail(d, "unknown option '" + key + "'");
    }
    size_t i = 0;
    for (const std::string& w : d.words) {
      if (i++ < positional) continue;
      bool known = false;
      for (const char* k : words) known |= w == k;
      if (!known) fail(d, "unknown word '" + w + "'");
    }
  }

  std::string positional(const Directive& d, size_t index, const char* what) {
    if (d.words.size() <= index) fail(d, std::string("expected ") + what);
    return d.words[index];
  }

  // Shapes, sprites, text fields and device fonts share one name table and one run of ids. Ids
  // start at 1, and the counter stops at 0xffff without handing it out, so it never wraps round to
  // an id in use.
  uint16_t newCharacter(const Directive& d, const std::string& name) {
    if (characters_.count(name)) fail(d, "symbol '" + name + "' is already defined");
    if (nextId_ == 0xffff) fail(d, "too many symbols");
    characters_[name] = nextId_;
    return nextId_++;
  }

  uint16_t character(const Directive& d, const std::string& name) {
    auto found = characters_.find(name);
    if (found == characters_.end()) fail(d, "unknown symbol '" + name + "'");
    return found->second;
  }

  // Guards directives that belong to the root timeline. A second entry in timelines_ means a
  // sprite is open, so sprites cannot be nested and the stack never holds more than two timelines.
  void topLevelOnly(const Directive& d) {
    if (timelines_.size() > 1) fail(d, "not allowed inside #sprite");
    if (initClip_) fail(d, "not allowed inside #initclip");
  }

  // ---- directives ----

  void movieSettings(const Directive& d) {
    // The current values serve as fallbacks, so a second #movie changes only the options it names.
    // The word compress can only turn compression on; turning it off again takes an override.
    allowOnly(d, {"version", "width", "height", "fps", "background"}, {"compress"}, 0);
    const double version = number(d, "version", version_);
    if (version < 5 || version > 10 || version != std::floor(version))
      fail(d, "version must be a whole number from 5 to 10");
    version_ = static_cast<uint8_t>(version);
    width_ = static_cast<int>(number(d, "width", width_));
    height_ = static_cast<int>(number(d, "height", height_));
    frameRate_ = number(d, "fps", frameRate_);
    if (width_ <= 0 || height_ <= 0 || width_ > 8191 || height_ > 8191) fail(d, "stage size out of range");
    if (frameRate_ <= 0 || frameRate_ >= 256) fail(d, "fps must be above 0 and below 256");
    if (auto c = color(d, "background")) background_ = *c;
    if (flag(d, "compress")) compress_ = true;
  }

  void directive(const Node& n) {
    Directive d = splitDirective(n);
    const std::string& name = d.name;
    if (name == "movie") {
      // The settings were applied in the first pass, so only the position of the directive is
      // checked now.
      topLevelOnly(d);
      return;
    }
    // These two checks come before the dispatch, so while a block is open the only directive that
    // gets through is the one that closes it. This also keeps the two kinds of block from nesting.
    if (initClip_ && initClip_->clipEvent && name != "endclipevent")
      fail(d, "only code may stand between #onclipevent and #endclipevent");
    if (initClip_ && !initClip_->clipEvent && name != "endinitclip")
      fail(d, "only code may stand between #initclip and #endinitclip");
    if (name == "fileattributes") {
      topLevelOnly(d);
      allowOnly(d, {}, {"usenetwork", "hasmetadata", "relativeurls", "nocrossdomaincache"}, 0);
      FileAttributes a;
      if (flag(d, "usenetwork")) a.flags |= FileAttributes::kUseNetwork;
      if (flag(d, "hasmetadata")) a.flags |= FileAttributes::kHasMetadata;
      if (flag(d, "relativeurls")) a.flags |= FileAttributes::kSwfRelativeUrls;
      if (flag(d, "nocrossdomaincache")) a.flags |= FileAttributes::kSuppressCrossDomainCaching;
      fileAttributesGiven_ = true;
      add(makeFileAttributes(a));
    } else if (name == "scriptlimits") {
      topLevelOnly(d);
      allowOnly(d, {"recursion", "timeout"}, {}, 0);
      ScriptLimits l;
      // The tag carries both limits, so if only one is given the other is written with its default
      // here.
      double recursion = number(d, "recursion", 256), timeout = number(d, "timeout", 15);
      if (recursion < 0 || recursion > 65535 || timeout < 0 || timeout > 65535) fail(d, "values must be 0 to 65535");
      l.maxRecursionDepth = static_cast<uint16_t>(recursion);
      l.scriptTimeoutSeconds = static_cast<uint16_t>(timeout);
      add(makeScriptLimits(l));
    } else if (name == "background") {
      topLevelOnly(d);
      allowOnly(d, {}, {}, 1);
      background_ = parseColor(d, positional(d, 0, "a colour"), "the colour");
      if (!overrides_.background) {
        backgroundGiven_ = true;
        add(makeSetBackgroundColor(background_));
      }
    } else if (name == "frame") {
      allowOnly(d, {}, {}, 1);
      // The frame is closed first, so the optional label lands in the new frame and not in the one
      // just finished.
      endFrame(*timelines_.back());
      if (!d.words.empty()) add(makeFrameLabel(FrameLabel{d.words[0], false}));
    } else if (name == "label") {
      allowOnly(d, {}, {}, 1);
      add(makeFrameLabel(FrameLabel{positional(d, 0, "a label"), false}));
    } else if (name == "shape") {
      topLevelOnly(d);
      shape(d);
    } else if (name == "text") {
      topLevelOnly(d);
      text(d);
    } else if (name == "sprite") {
      topLevelOnly(d);
      allowOnly(d, {"export"}, {}, 1);
      auto t = std::make_unique<Timeline>();
      t->name = positional(d, 0, "a symbol name");
      t->exportName = option(d, "export");
      t->where = d.where;
      // The name is checked here so that a clash is reported at #sprite, though the id is taken
      // only at #endsprite. Until then the name is unknown, so a sprite cannot place itself.
      if (characters_.count(t->name)) fail(d, "symbol '" + t->name + "' is already defined");
      timelines_.push_back(std::move(t));
    } else if (name == "endsprite") {
      allowOnly(d, {}, {}, 0);
      if (timelines_.size() < 2) fail(d, "without #sprite");
      // The sprite must leave the stack before its definition is added, since add() writes to the
      // timeline at the back, which is now the root.
      std::unique_ptr<Timeline> t = std::move(timelines_.back());
      timelines_.pop_back();
      // Unlike the root, a sprite that ends right after #frame gets no extra empty frame. An empty
      // sprite still gets one, so its frame count is at least 1.
      if (!t->items.empty() || t->frames == 0) endFrame(*t);
      DefineSprite sprite;
      sprite.id = newCharacter(d, t->name);
      sprite.frameCount = t->frames;
      sprite.tags = std::move(t->tags);
      add(makeDefineSprite(sprite));
      if (!t->exportName.empty()) add(makeExportAssets(ExportAssets{{SymbolName{sprite.id, t->exportName}}}));
    } else if (name == "place") {
      allowOnly(d, {"depth", "name", "x", "y", "scale", "xscale", "yscale", "rotation", "alpha"}, {}, 1);
      place(d);
    } else if (name == "remove") {
      allowOnly(d, {"depth"}, {}, 0);
      double depth = number(d, "depth", -1);
      if (depth < 1 || depth > 65535) fail(d, "depth must be 1 to 65535");
      add(makeRemoveObject(RemoveObject{std::nullopt, static_cast<uint16_t>(depth)}));
    } else if (name == "export") {
      topLevelOnly(d);
      allowOnly(d, {}, {}, 2);
      uint16_t id = character(d, positional(d, 0, "a symbol name"));
      add(makeExportAssets(ExportAssets{{SymbolName{id, positional(d, 1, "an export name")}}}));
    } else if (name == "initclip") {
      topLevelOnly(d);
      allowOnly(d, {}, {}, 1);
      initClip_ = std::make_unique<InitClip>();
      // The lookup means the sprite must be finished before its init code. Any known symbol is
      // accepted here, whatever its kind.
      initClip_->spriteId = character(d, positional(d, 0, "a sprite name"));
      initClip_->where = d.where;
    } else if (name == "onclipevent") {
      clipEvent(d);
    } else if (name == "endclipevent") {
      if (!initClip_ || !initClip_->clipEvent) fail(d, "without #onclipevent");
      ClipAction action;
      action.events = initClip_->events;
      action.keyCode = initClip_->keyCode;
      action.actions = compileActionBlock(initClip_->code, version_);
      initClip_.reset();
      // Handlers add up on the stored placement, so several blocks may follow one #place. Each
      // time, the placement is encoded again with all its handlers, and the new tag takes the old
      // one's slot, which keeps the tag order.
      lastPlace_.place.clipActions.push_back(std::move(action));
      lastPlace_.timeline->items[lastPlace_.item].tag = makePlaceObject(lastPlace_.place, version_);
    } else if (name == "endinitclip") {
      if (!initClip_ || initClip_->clipEvent) fail(d, "without #initclip");
      DoInitAction action;
      action.spriteId = initClip_->spriteId;
      action.actions = compileActionBlock(initClip_->code, version_);
      initClip_.reset();
      add(makeDoInitAction(action));
    } else {
      fail(d, "unknown directive");
    }
  }

  void place(const Directive& d) {
    PlaceObject p;
    p.characterId = character(d, positional(d, 0, "a symbol name"));
    double depth = number(d, "depth", -1);
    if (depth < 1 || depth > 65535 || depth != std::floor(depth))
      fail(d, "depth must be a whole number from 1 to 65535");
    p.depth = static_cast<uint16_t>(depth);
    if (d.options.count("name")) p.name = option(d, "name");
    Matrix m;
    m.translateX = twips(d, "x", 0);
    m.translateY = twips(d, "y", 0);
    // The common scale is the fallback for both axes, so scale=50 xscale=200 gives factors of 2
    // across and 0.5 down.
    double scale = number(d, "scale", 100);
    double sx = number(d, "xscale", scale) / 100, sy = number(d, "yscale", scale) / 100;
    double radians = number(d, "rotation", 0) * 3.14159265358979323846 / 180;
    m.scaleX = sx * std::cos(radians);
    m.scaleY = sy * std::cos(radians);
    // Stage y grows downwards, so positive angles turn clockwise. At 90 degrees and full scale
    // both scale terms are about 0, and the skews are 1 and -1.
    m.rotateSkew0 = sx * std::sin(radians);
    m.rotateSkew1 = -sy * std::sin(radians);
    p.matrix = m;
    if (d.options.count("alpha")) {
      double alpha = number(d, "alpha", 100);
      if (alpha < 0 || alpha > 100) fail(d, "alpha must be 0 to 100");
      ColorTransform c;
      // The multiplier is 8.8 fixed point, where 256 means unchanged: alpha 100 gives 256 and
      // alpha 50 gives 128.
      c.alphaMultiply = static_cast<int16_t>(std::lround(alpha * 2.56));
      p.colorTransform = c;
    }
    add(makePlaceObject(p, version_));
    // add() has just appended the tag, so its index is the last one. This must follow the add()
    // call.
    lastPlace_ = LastPlace{timelines_.back().get(), timelines_.back()->items.size() - 1, p};
  }

  // Opens a handler block for the last #place. Only the event mask and key are worked out here;
  // the code is gathered by build() and attached at #endclipevent.
  void clipEvent(const Directive& d) {
    allowOnly(d, {"key"}, {}, 1);
    if (!lastPlace_.timeline || lastPlace_.timeline != timelines_.back().get())
      fail(d, "needs a #place before it on the same timeline");
    static const std::pair<const char*, uint32_t> names[] = {{"load", clip_event::kLoad},
                                                             {"enterFrame", clip_event::kEnterFrame},
                                                             {"unload", clip_event::kUnload},
                                                             {"mouseMove", clip_event::kMouseMove},
                                                             {"mouseDown", clip_event::kMouseDown},
                                                             {"mouseUp", clip_event::kMouseUp},
                                                             {"keyDown", clip_event::kKeyDown},
                                                             {"keyUp", clip_event::kKeyUp},
                                                             {"data", clip_event::kData},
                                                             {"initialize", clip_event::kInitialize},
                                                             {"press", clip_event::kPress},
                                                             {"release", clip_event::kRelease},
                                                             {"releaseOutside", clip_event::kReleaseOutside},
                                                             {"rollOver", clip_event::kRollOver},
                                                             {"rollOut", clip_event::kRollOut},
                                                             {"dragOver", clip_event::kDragOver},
                                                             {"dragOut", clip_event::kDragOut},
                                                             {"keyPress", clip_event::kKeyPress},
                                                             {"construct", clip_event::kConstruct}};
    auto block = std::make_unique<InitClip>();
    block->clipEvent = true;
    block->where = d.where;
    std::string list = positional(d, 0, "event names such as load or enterFrame");
    // Splits at commas, so load,enterFrame sets two bits in the mask. The test uses <= so that a
    // trailing comma, or an empty list, still yields an empty name, which is then refused as
    // unknown.
    for (size_t start = 0; start <= list.size();) {
      size_t comma = list.find(',', start);
      std::string event = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      uint32_t flag = 0;
      for (auto& [n, f] : names)
        if (event == n) flag = f;
      if (!flag) fail(d, "unknown clip event '" + event + "'");
      // Before SWF 6 the event mask is only 16 bits wide, so events with higher bits could not be
      // stored.
      if (version_ < 6 && flag > 0xffff) fail(d, "clip event '" + event + "' needs SWF 6 or later");
      block->events |= flag;
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    // The default of -1 is out of range on purpose, so leaving out key is reported by the same
    // check as a bad code.
    if (block->events & clip_event::kKeyPress) {
      double key = number(d, "key", -1);
      if (key < 0 || key > 255) fail(d, "keyPress needs key=CODE from 0 to 255");
      block->keyCode = static_cast<uint8_t>(key);
    }
    initClip_ = std::move(block);
  }

  void shape(const Directive& d) {
    allowOnly(d, {"x", "y", "width", "height", "fill", "line", "thickness"}, {}, 2);
    std::string name = positional(d, 0, "a symbol name");
    std::string kind = positional(d, 1, "rect or ellipse");
    if (kind != "rect" && kind != "ellipse") fail(d, "the shape must be rect or ellipse");
    int32_t x = twips(d, "x", 0), y = twips(d, "y", 0);
    // The fallback of -1 makes a missing size fail the same test as a zero or negative one.
    int32_t w = twips(d, "width", -1), h = twips(d, "height", -1);
    if (w <= 0 || h <= 0) fail(d, "width and height must be given and positive");
    std::optional<Rgba> fill = color(d, "fill"), line = color(d, "line");
    // With neither fill nor line the shape would be invisible, so it is filled with opaque black.
    if (!fill && !line) fill = Rgba{0, 0, 0, 255};
    int32_t thickness = twips(d, "thickness", 1);
    if (thickness < 0 || thickness > 65535) fail(d, "thickness out of range");

    DefineShape s;
    // Only the third version of the shape tag stores alpha in its colours, so it is used as soon
    // as a colour is not fully opaque.
    s.version = ((fill && fill->a != 255) || (line && line->a != 255)) ? 3 : 1;
    if (fill) s.shape.fillStyles.push_back(FillStyle{FillStyle::kSolid, *fill, {}, {}, 0});
    if (line) {
      LineStyle l;
      l.width = static_cast<uint16_t>(thickness);
      l.color = *line;
      s.shape.lineStyles.push_back(l);
    }
    // A line is drawn centred on the edge, so half of it lies outside. With the default thickness
    // of 1 pixel, or 20 twips, the bounds grow by 10 on each side.
    int32_t pad = line ? thickness / 2 : 0;
    s.bounds = Rect{x - pad, x + w + pad, y - pad, y + h + pad};
    ShapeRecord start;
    // Style numbers start at 1, as 0 means no style. Fill style 1 covers the right-hand side of an
    // edge, so both outlines below run clockwise to keep their inside on that side.
    if (fill) start.fillStyle1 = 1;
    if (line) start.lineStyle = 1;
    auto edge = [&](int32_t dx, int32_t dy) {
      ShapeRecord r;
      r.kind = ShapeRecord::Kind::StraightEdge;
      r.dx = dx, r.dy = dy;
      s.shape.records.push_back(r);
    };
    if (kind == "rect") {
      start.moveX = x, start.moveY = y;
      s.shape.records.push_back(start);
      edge(w, 0), edge(0, h), edge(-w, 0), edge(0, -h);
    } else {
      // Eight quadratic curves around the ellipse, anchors every 45 degrees.
      double cx = x + w / 2.0, cy = y + h / 2.0, rx = w / 2.0, ry = h / 2.0;
      const double pi = 3.14159265358979323846;
      // The control point of each curve lies where the tangents at its two anchors meet. For 45
      // degree steps that is 1 / cos(22.5 degrees), about 1.082 times the radius, at the middle
      // angle.
      double control = 1 / std::cos(pi / 8);
      auto at = [&](double angle, double scale, int32_t& px, int32_t& py) {
        px = static_cast<int32_t>(std::lround(cx + rx * scale * std::cos(angle)));
        py = static_cast<int32_t>(std::lround(cy + ry * scale * std::sin(angle)));
      };
      int32_t px, py;
      at(0, 1, px, py);
      start.moveX = px, start.moveY = py;
      s.shape.records.push_back(start);
      for (int i = 0; i < 8; ++i) {
        int32_t qx, qy, ax, ay;
        at((i + 0.5) * pi / 4, control, qx, qy);
        at((i + 1) * pi / 4, 1, ax, ay);
        ShapeRecord r;
        r.kind = ShapeRecord::Kind::CurvedEdge;
        // Steps are differences between rounded absolute points, not rounded steps, so rounding
        // errors do not add up around the outline. The anchor is relative to the control point, as
        // the format wants.
        r.dx = qx - px, r.dy = qy - py;
        r.anchorDx = ax - qx, r.anchorDy = ay - qy;
        s.shape.records.push_back(r);
        px = ax, py = ay;
      }
    }
    s.id = newCharacter(d, name);
    add(makeDefineShape(s));
  }

  void text(const Directive& d) {
    allowOnly(d, {"x", "y", "width", "height", "font", "size", "color", "text", "var", "align", "maxlength"},
              {"border", "multiline", "wordwrap", "password", "input", "html", "noselect", "autosize"}, 1);
    std::string name = positional(d, 0, "a symbol name");
    DefineEditText t;
    int32_t x = twips(d, "x", 0), y = twips(d, "y", 0);
    int32_t w = twips(d, "width", 100), h = twips(d, "height", 20);
    if (w <= 0 || h <= 0) fail(d, "width and height must be positive");
    t.bounds = Rect{x, x + w, y, y + h};
    std::string fontName = option(d, "font", "_sans");
    // Each font name is defined once and then reused by id. Its definition is added before the
    // text field that refers to it, and its entry in the symbol table carries the prefix font:, as
    // in font:_sans.
    auto font = fonts_.find(fontName);
    if (font == fonts_.end()) {
      Directive fontDirective = d;
      uint16_t id = newCharacter(fontDirective, "font:" + fontName);
      add(makeDeviceFont(id, fontName));
      font = fonts_.emplace(fontName, id).first;
    }
    t.fontId = font->second;
    double size = number(d, "size", 12);
    if (size <= 0 || size > 3000) fail(d, "size out of range");
    // The height is in twips, so size 12 becomes 240. The limit of 3000 gives 60000, which still
    // fits in 16 bits.
    t.fontHeight = static_cast<uint16_t>(std::lround(size * 20));
    t.textColor = color(d, "color").value_or(Rgba{0, 0, 0, 255});
    if (d.options.count("text")) t.initialText = option(d, "text");
    t.variableName = option(d, "var");
    t.border = flag(d, "border");
    t.multiline = flag(d, "multiline");
    t.wordWrap = flag(d, "wordwrap");
    t.password = flag(d, "password");
    // Fields are read-only unless the word input is given.
    t.readOnly = !flag(d, "input");
    t.html = flag(d, "html");
    t.noSelect = flag(d, "noselect");
    t.autoSize = flag(d, "autosize");
    if (d.options.count("maxlength")) {
      double m = number(d, "maxlength", 0);
      if (m < 0 || m > 65535) fail(d, "maxlength out of range");
      t.maxLength = static_cast<uint16_t>(m);
    }
    if (d.options.count("align")) {
      std::string a = option(d, "align");
      DefineEditText::Layout l;
      if (a == "left") l.align = 0;
      else if (a == "right") l.align = 1;
      else if (a == "center") l.align = 2;
      else if (a == "justify") l.align = 3;
      else fail(d, "align must be left, right, center or justify");
      t.layout = l;
    }
    t.id = newCharacter(d, name);
    add(makeDefineEditText(t));
  }

  MovieOverrides overrides_;
  uint8_t version_ = 8;
  int width_ = 550, height_ = 400;
  double frameRate_ = 12;
  Rgba background_{255, 255, 255, 255};
  bool backgroundGiven_ = false, fileAttributesGiven_ = false, compress_ = false;
  // Held by pointer so that a timeline keeps its address when the vector grows, because lastPlace_
  // refers to one by address.
  std::vector<std::unique_ptr<Timeline>> timelines_;
  std::unique_ptr<InitClip> initClip_;
  LastPlace lastPlace_;
  std::map<std::string, uint16_t> characters_;
  std::map<std::string, uint16_t> fonts_;
  uint16_t nextId_ = 1;
};

}  // namespace

std::vector<uint8_t> buildMovie(const std::vector<NodePtr>& program, const MovieOverrides& overrides) {
  return MovieBuilder(overrides).build(program);
}

}  // namespace nlx::asc
