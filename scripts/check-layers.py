#!/usr/bin/env python3
"""Fails when a source file includes a layer that its own layer may not see.

Each top-level folder is a layer; cmake/layers.txt lists them lowest first with what
each may include besides itself, always layers listed before it (tests, benchmarks and
fuzz targets may include anything). The layers below platform/ also include no window
system or video library header.

Usage: scripts/check-layers.py [REPOSITORY_ROOT]
"""

import pathlib
import re
import sys

ANYTHING = {"tests", "bench", "fuzz"}

# Layers written without any platform: none of these headers.
PORTABLE = {"vocabulary", "content", "geometry", "render", "interaction", "resources", "port",
            "shell"}
PLATFORM_HEADER = re.compile(r"^(Q[A-Za-z]*|Qt[A-Za-z]*/.*|windows\.h|winuser\.h|wingdi\.h|"
                             r"commctrl\.h|vfw\.h|X11/.*|xcb/.*|libav[a-z]*/.*|libsw[a-z]*/.*)$",
                             re.IGNORECASE)


def read_layers(root: pathlib.Path) -> dict:
    """The table of cmake/layers.txt, in its order; raises when a layer names one that
    does not stand below it."""
    allowed = {}
    for line in (root / "cmake" / "layers.txt").read_text().splitlines():
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        name, _, below = line.partition(":")
        name = name.strip()
        seen = set(below.split())
        above = seen - set(allowed)
        if above:
            raise ValueError(f"layers.txt: {name} names {sorted(above)}, not below it")
        allowed[name] = seen
    return allowed


INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = {".h", ".hpp", ".c", ".cc", ".cpp", ".inc"}


def layer_of(path: pathlib.PurePosixPath) -> str:
    return path.parts[0] if path.parts else ""


def check_file(root: pathlib.Path, path: pathlib.Path, layer: str, allowed: dict) -> list:
    problems = []
    known = set(allowed) | ANYTHING
    rel = path.relative_to(root).as_posix()
    for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        kind, name = match.groups()
        if kind == "<":
            if layer in PORTABLE and PLATFORM_HEADER.match(name):
                problems.append(f"{rel}:{number}: {layer}/ is portable and may not include <{name}>")
            continue
        target = name.split("/", 1)[0] if "/" in name else ""
        if target not in known or target == layer:
            continue  # a file beside this one, or a generated one
        if target not in allowed[layer]:
            problems.append(f'{rel}:{number}: {layer}/ may not include "{name}"')
    return problems


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    root = root.resolve()
    try:
        allowed = read_layers(root)
    except (OSError, ValueError) as error:
        print(f"layers: {error}", file=sys.stderr)
        return 1
    problems = []
    checked = 0
    for layer in allowed:
        folder = root / layer
        if not folder.is_dir():
            continue
        for path in sorted(folder.rglob("*")):
            if path.suffix in SOURCES and path.is_file():
                checked += 1
                problems += check_file(root, path, layer, allowed)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"layers: {len(problems)} include(s) against the layer order", file=sys.stderr)
        return 1
    if checked == 0:
        print(f"layers: no sources found under {root}", file=sys.stderr)
        return 1
    print(f"layers: {checked} files keep to the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
