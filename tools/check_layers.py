#!/usr/bin/env python3
"""Checks that every source and test file includes headers of its own layer
and the layers beneath it only. Usage: check_layers.py [SOURCE_ROOT], by
default the checkout this script lies in."""
import pathlib
import re
import sys

# Each layer with the layers directly beneath it; the allowed set is the
# closure. Siblings (render and audio, app and well) may not include each
# other. CMakeLists.txt links the layers in the same order.
BELOW = {
    "platform": [],
    "core": ["platform"],
    "render": ["core"],
    "audio": ["core"],
    "swf": ["render"],
    "ui": ["swf", "audio"],
    "app": ["ui"],
    "well": ["ui"],
    "board": ["app", "well"],
    "game": ["board"],
}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([a-z_]+)/', re.MULTILINE)


def allowed(layer):
    seen = {layer}
    stack = [layer]
    while stack:
        for lower in BELOW[stack.pop()]:
            if lower not in seen:
                seen.add(lower)
                stack.append(lower)
    return seen


def main():
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    faults = []
    for top in ("src", "tests", "fuzz", "bench"):
        for layer in BELOW:
            folder = root / top / layer
            if not folder.is_dir():
                continue
            ok = allowed(layer)
            for path in sorted(folder.rglob("*")):
                if path.suffix not in (".h", ".cpp"):
                    continue
                for included in INCLUDE.findall(path.read_text(errors="replace")):
                    if included in BELOW and included not in ok:
                        faults.append(f"{path.relative_to(root)} includes a header of layer '{included}'")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
