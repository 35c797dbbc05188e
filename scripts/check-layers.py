#!/usr/bin/env python3
"""Checks that the tree's folders are layers whose dependencies point one way: down.

Every `#include "..."` line of the tree's own sources is resolved to the file it names
(first beside the including file, then by its path under any folder of the tree) and both
ends are given the layer of their folder. An include from one layer into another is
allowed only when the table below lists that edge. A header that is not part of the tree
(a system or generated header) is not checked.

Run: python3 scripts/check-layers.py [--edges]   (--edges lists every edge in use)
Ends with status 1, naming file, line and edge, when any include crosses a forbidden edge.
"""

import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

# Layers from the bottom up: (name, folders, layers it may include). A layer may always
# include itself, and may name only layers listed before it, so no arrow points up. A file belongs to the layer of its longest matching folder, so
# player/movie covers player/movie/display and player/movie/classes as one layer, and a
# new folder under app/, bridge/ or forms/ joins that layer until it is given its own.
LAYERS = [
    # Portable helpers, and the header-only interface runtime modules are written against.
    ("common", ["common"], []),
    ("sdk", ["sdk"], []),
    # File formats, portable: shared by the tools and the runtime.
    ("format/swf", ["format/swf"], ["common"]),
    ("format/record", ["format/record"], ["common"]),
    # The lock library of kiosk projects: its portable rules, the shell and policy undoing the
    # runtime links too, and the library itself. It stands on nothing of the tree.
    ("lock", ["lock"], []),
    # Windows services under the runtime. The temporary folder writes the record's carried
    # files, so the platform may read the record format.
    ("platform/win32", ["platform/win32"], ["common", "format/record"]),
    # The player: portable up to its Win32 control DLL.
    ("player/avm1", ["player/avm1"], ["common", "format/swf"]),
    ("player/movie", ["player/movie"], ["common", "format/swf", "player/avm1"]),
    ("player/render", ["player/render"], ["common", "format/swf", "player/avm1", "player/movie"]),
    ("player/win32", ["player/win32"],
     ["common", "format/swf", "player/avm1", "player/movie", "player/render"]),
    # The runtime, from the wire format up to the application that owns everything.
    ("bridge/wire", ["bridge/wire"], ["common"]),
    ("bridge", ["bridge"], ["common", "sdk", "platform/win32", "bridge/wire"]),
    ("forms/control", ["forms/control"], ["common", "format/record", "platform/win32"]),
    ("forms", ["forms"],
     ["common", "sdk", "format/record", "platform/win32", "bridge/wire", "bridge", "forms/control"]),
    ("flash", ["flash"],
     ["common", "format/record", "platform/win32", "player/win32", "forms/control", "forms"]),
    ("modules", ["modules"],
     ["common", "sdk", "lock", "format/record", "platform/win32", "bridge/wire", "bridge", "forms/control",
      "forms", "flash"]),
    ("assets", ["assets"], []),
    ("app", ["app"],
     ["common", "sdk", "lock", "format/record", "platform/win32", "bridge/wire", "bridge", "forms/control",
      "forms", "flash", "modules", "assets"]),
    # Programs beside the runtime: the packer, the compiler, the headless player and the
    # off-screen renderer, which draws with the control's own code.
    ("tools", ["tools"],
     ["common", "format/swf", "format/record", "player/avm1", "player/movie", "player/render",
      "player/win32"]),
    # Tests may reach any layer they test.
    ("tests", ["tests"], ["*"]),
]

# Edges allowed for now, each with the reason; delete an entry once its reason is gone.
ALLOWED_FOR_NOW = [
    # (source layer, target layer, include name): an edge against the order that is known and
    # being worked off, with the reason beside it. Empty: the tree follows the table.
]

SOURCE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp", ".inc", ".rc")
SKIPPED_FOLDERS = {".git", "build", "dist"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(path):
    best = None
    for name, folders, _ in LAYERS:
        for folder in folders:
            if (path == folder or path.startswith(folder + "/")) and (best is None or len(folder) > len(best[1])):
                best = (name, folder)
    return best[0] if best else None


def tree_sources():
    for top, dirs, files in os.walk(ROOT):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_FOLDERS and not d.startswith("."))
        for f in sorted(files):
            if f.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(top, f), ROOT).replace(os.sep, "/")


def resolver(sources):
    by_suffix = {}
    for path in sources:
        parts = path.split("/")
        for i in range(len(parts)):
            by_suffix.setdefault("/".join(parts[i:]), []).append(path)

    def resolve(including, name):
        beside = os.path.normpath(os.path.join(os.path.dirname(including), name)).replace(os.sep, "/")
        if os.path.isfile(os.path.join(ROOT, beside)):
            return beside
        candidates = by_suffix.get(os.path.normpath(name).replace(os.sep, "/"), [])
        if not candidates:
            return None
        # Several files end the same way: the one nearest the including file wins.
        return max(candidates, key=lambda c: len(os.path.commonprefix([c, including])))

    return resolve


def table_faults():
    """A layer may only name layers listed before it, so every arrow points down."""
    faults, below = [], set()
    for name, _, uses in LAYERS:
        faults += [f"layer table: {name} uses {u}, which is not a layer below it" for u in uses
                   if u != "*" and u not in below]
        below.add(name)
    return faults


def allowed(source_layer, target_layer, name, used_allowances):
    for layer, _, uses in LAYERS:
        if layer == source_layer and ("*" in uses or target_layer in uses):
            return True
    for entry in ALLOWED_FOR_NOW:
        if entry == (source_layer, target_layer, name):
            used_allowances.add(entry)
            return True
    return False


def main():
    list_edges = "--edges" in sys.argv[1:]
    sources = list(tree_sources())
    resolve = resolver(sources)
    faults, edges, unplaced, used_allowances = table_faults(), {}, set(), set()
    for path in sources:
        source_layer = layer_of(path)
        if source_layer is None:
            unplaced.add(path)
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = resolve(path, match.group(1))
                if target is None:
                    continue
                target_layer = layer_of(target)
                if source_layer is None or target_layer is None or source_layer == target_layer:
                    continue
                edges.setdefault((source_layer, target_layer), []).append(f"{path}:{number}")
                if not allowed(source_layer, target_layer, match.group(1), used_allowances):
                    faults.append(f"{path}:{number}: includes \"{match.group(1)}\" ({target}): "
                                  f"forbidden edge {source_layer} -> {target_layer}")
    if list_edges:
        for (s, t), where in sorted(edges.items()):
            print(f"{s} -> {t}  ({len(where)}, e.g. {where[0]})")
    for entry in ALLOWED_FOR_NOW:
        if entry not in used_allowances:
            print(f"layer check: nothing includes {entry[2]} from {entry[0]} any more; "
                  f"delete its entry in ALLOWED_FOR_NOW")
    for path in sorted(unplaced):
        faults.append(f"{path}: belongs to no layer; add its folder to the table in scripts/check-layers.py")
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"layer check: {len(faults)} fault(s); includes must follow the layer table in "
              f"scripts/check-layers.py", file=sys.stderr)
        return 1
    print(f"layer check: {len(sources)} files, {sum(len(w) for w in edges.values())} includes across layers, all allowed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
