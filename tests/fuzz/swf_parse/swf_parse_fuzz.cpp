// Feeds arbitrary bytes through SWF reading: the header and decompression, tag lists,
// every tag structure the reader knows (sprites recursively), and the decoding and
// listing of every action block. The seeds are movies written by nlx-asc.
#include <cstdint>
#include <cstdlib>

#include "nlx/swf/action_decoder.h"
#include "nlx/swf/bitmap_tags.h"
#include "nlx/swf/button_tags.h"
#include "nlx/swf/control_tags.h"
#include "nlx/swf/movie_reader.h"
#include "nlx/swf/shape_tags.h"
#include "nlx/swf/text_tags.h"

namespace {

using namespace nlx::swf;

void actions(std::span<const uint8_t> block) {
  for (uint32_t offset = 0; offset < block.size();) {
    ActionRecord r;
    std::string error;
    if (!decodeActionAt(block, offset, r, error)) break;
    if (r.nextOffset() <= offset) std::abort();  // decoding must always move forward
    std::vector<PushValue> values;
    std::vector<std::string> pool;
    DefineFunctionInfo function;
    TryInfo t;
    decodePush(r, values, error);
    decodeConstantPool(r, pool, error);
    decodeDefineFunction(r, function, error);
    decodeTry(r, t, error);
    int16_t branch;
    uint16_t size;
    uint8_t byte;
    std::string text;
    GetURLInfo url;
    WaitForFrameInfo wait;
    GotoFrame2Info gotoFrame;
    decodeBranchOffset(r, branch, error);
    decodeWith(r, size, error);
    decodeGotoFrame(r, size, error);
    decodeGetURL(r, url, error);
    decodeWaitForFrame(r, wait, error);
    decodeStringOperand(r, text, error);
    decodeByteOperand(r, byte, error);
    decodeGotoFrame2(r, gotoFrame, error);
    offset = r.nextOffset();
  }
  disassembleActions(block);
}

void tag(const Tag& t, uint8_t version, int depth) {
  std::string error;
  switch (t.kind()) {
    case TagCode::DefineSprite: {
      DefineSprite s;
      if (readDefineSprite(t, s, error) && depth < 8)
        for (const Tag& inner : s.tags) tag(inner, version, depth + 1);
      break;
    }
    case TagCode::DoAction: actions(t.body); break;
    case TagCode::DoInitAction: {
      DoInitAction a;
      if (readDoInitAction(t, a, error)) actions(a.actions);
      break;
    }
    case TagCode::PlaceObject:
    case TagCode::PlaceObject2:
    case TagCode::PlaceObject3: {
      PlaceObject p;
      if (readPlaceObject(t, version, p, error))
        for (const ClipAction& c : p.clipActions) actions(c.actions);
      break;
    }
    case TagCode::DefineButton:
    case TagCode::DefineButton2: {
      DefineButton b;
      if (readDefineButton(t, b, error))
        for (const ButtonAction& a : b.actions) actions(a.actions);
      break;
    }
    case TagCode::DefineShape:
    case TagCode::DefineShape2:
    case TagCode::DefineShape3:
    case TagCode::DefineShape4: {
      DefineShape s;
      readDefineShape(t, s, error);
      break;
    }
    case TagCode::DefineMorphShape:
    case TagCode::DefineMorphShape2: {
      DefineMorphShape m;
      readDefineMorphShape(t, m, error);
      break;
    }
    case TagCode::DefineFont:
    case TagCode::DefineFont2:
    case TagCode::DefineFont3: {
      DefineFont f;
      readDefineFont(t, f, error);
      break;
    }
    case TagCode::DefineText:
    case TagCode::DefineText2: {
      DefineText x;
      readDefineText(t, x, error);
      break;
    }
    case TagCode::DefineEditText: {
      DefineEditText x;
      readDefineEditText(t, x, error);
      break;
    }
    case TagCode::DefineBits:
    case TagCode::DefineBitsJPEG2:
    case TagCode::DefineBitsJPEG3:
    case TagCode::DefineBitsJPEG4: {
      DefineBitsJpeg b;
      readDefineBitsJpeg(t, b, error);
      break;
    }
    case TagCode::DefineBitsLossless:
    case TagCode::DefineBitsLossless2: {
      DefineBitsLossless b;
      if (readDefineBitsLossless(t, b, error) && b.rgba.size() != size_t(b.width) * b.height * 4) std::abort();
      break;
    }
    case TagCode::SetBackgroundColor: {
      Rgba c;
      readSetBackgroundColor(t, c, error);
      break;
    }
    case TagCode::FileAttributes: {
      FileAttributes a;
      readFileAttributes(t, a, error);
      break;
    }
    case TagCode::ScriptLimits: {
      ScriptLimits l;
      readScriptLimits(t, l, error);
      break;
    }
    case TagCode::FrameLabel: {
      FrameLabel l;
      readFrameLabel(t, l, error);
      break;
    }
    case TagCode::RemoveObject:
    case TagCode::RemoveObject2: {
      RemoveObject r;
      readRemoveObject(t, r, error);
      break;
    }
    case TagCode::ExportAssets: {
      ExportAssets e;
      readExportAssets(t, e, error);
      break;
    }
    case TagCode::ImportAssets:
    case TagCode::ImportAssets2: {
      ImportAssets i;
      readImportAssets(t, i, error);
      break;
    }
    default: break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Movie movie;
  std::string error;
  std::span<const uint8_t> bytes(data, size);
  if (!readMovie(bytes, movie, error)) return 0;
  for (const Tag& t : movie.tags) tag(t, movie.header.version, 0);
  // The same bytes read as a bare tag list (as inside a sprite).
  std::string warning;
  for (const Tag& t : readTagList(bytes, 0, warning)) tag(t, 8, 0);
  return 0;
}
