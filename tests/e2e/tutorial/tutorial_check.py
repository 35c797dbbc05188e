#!/usr/bin/env python3
"""Follows docs/tutorial.md the way a reader does, so the page cannot drift from the tools.

The page marks its steps with comments a reader does not see:
  <!-- file: PATH -->  the next fenced block is the content of PATH (below the work folder)
  <!-- run -->        each line of the next fenced block is a command, run in the work folder
                      with the host tools first on PATH
  <!-- output -->     the next fenced block is what the commands of the last run block print
                      (trailing empty lines aside)
Commands without a mark (those that need Windows or Wine) are not run here.

Run: tutorial_check.py TUTORIAL.md TOOLS_FOLDER WORK_FOLDER
Ends with status 1 naming the step when a command fails or prints something else.
"""

import os
import re
import shutil
import subprocess
import sys

MARK = re.compile(r"^<!-- (file: (?P<path>\S+)|run|output) -->$")


def steps(text):
    """(kind, argument, block text, line number) for every marked block, in page order."""
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        mark = MARK.match(lines[i])
        if not mark:
            i += 1
            continue
        start = i + 1
        if start >= len(lines) or not lines[start].startswith("```"):
            raise SystemExit(f"line {i + 1}: a mark without a fenced block after it")
        end = start + 1
        while end < len(lines) and lines[end] != "```":
            end += 1
        block = "\n".join(lines[start + 1:end]) + "\n"
        kind = "file" if mark.group("path") else mark.group(1)
        yield kind, mark.group("path"), block, i + 1
        i = end + 1


def main():
    tutorial, tools, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    env = dict(os.environ, PATH=os.path.abspath(tools) + os.pathsep + os.environ.get("PATH", ""))
    with open(tutorial, encoding="utf-8") as f:
        text = f.read()
    printed = None
    count = 0
    for kind, path, block, line in steps(text):
        count += 1
        if kind == "file":
            target = os.path.join(work, path)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "w", encoding="utf-8") as f:
                f.write(block)
        elif kind == "run":
            printed = ""
            for command in block.strip().split("\n"):
                done = subprocess.run(command, shell=True, cwd=work, env=env, capture_output=True, text=True)
                if done.returncode != 0:
                    print(f"{tutorial}:{line}: `{command}` ended with status {done.returncode}:")
                    print(done.stdout + done.stderr)
                    return 1
                printed += done.stdout
        elif kind == "output":
            if printed is None:
                print(f"{tutorial}:{line}: an output block before any run block")
                return 1
            if printed.rstrip("\n") != block.rstrip("\n"):
                print(f"{tutorial}:{line}: the commands above printed\n{printed}instead of\n{block}")
                return 1
    print(f"tutorial: {count} steps followed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
