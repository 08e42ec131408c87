#!/usr/bin/env python3
"""Fails when a source file includes a layer that its own layer may not see.

Each top-level folder is a layer; a layer may include itself and the layers named in
ALLOWED below (tests, benchmarks and fuzz targets may include anything). The layers
under the shell also include no window system or video library header, and the shell
reaches the platform through the port header alone.

Usage: scripts/check-layers.py [REPOSITORY_ROOT]
"""

import pathlib
import re
import sys

# What each layer may include besides itself: arrows point down the stack only.
ALLOWED = {
    "vocabulary": set(),
    "content": {"vocabulary"},
    "geometry": {"vocabulary", "content"},
    "render": {"vocabulary", "content", "geometry"},
    "interaction": {"vocabulary", "content", "geometry", "render"},
    "shell": {"vocabulary", "content", "geometry", "render", "interaction", "platform"},
    "resources": {"vocabulary", "content", "geometry", "render"},
    "platform": {"vocabulary", "content", "geometry", "render", "interaction", "shell",
                 "resources"},
    "tools": {"vocabulary", "content", "geometry", "render", "interaction", "shell",
              "resources", "platform"},
}
ANYTHING = {"tests", "bench", "fuzz"}

# The one header of platform/ that the shell may include.
SHELL_PLATFORM_HEADERS = {"platform/port.h"}

# Layers written without any platform: none of these headers.
PORTABLE = {"vocabulary", "content", "geometry", "render", "interaction", "shell", "resources"}
PLATFORM_HEADER = re.compile(r"^(Q[A-Za-z]*|Qt[A-Za-z]*/.*|windows\.h|winuser\.h|wingdi\.h|"
                             r"commctrl\.h|vfw\.h|X11/.*|xcb/.*|libav[a-z]*/.*|libsw[a-z]*/.*)$",
                             re.IGNORECASE)

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = {".h", ".hpp", ".c", ".cc", ".cpp", ".inc"}


def layer_of(path: pathlib.PurePosixPath) -> str:
    return path.parts[0] if path.parts else ""


def check_file(root: pathlib.Path, path: pathlib.Path, layer: str) -> list:
    problems = []
    known = set(ALLOWED) | ANYTHING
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
        if target not in ALLOWED[layer]:
            problems.append(f'{rel}:{number}: {layer}/ may not include "{name}"')
        elif layer == "shell" and target == "platform" and name not in SHELL_PLATFORM_HEADERS:
            problems.append(f'{rel}:{number}: shell/ reaches the platform through '
                            f'platform/port.h only, not "{name}"')
    return problems


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    root = root.resolve()
    problems = []
    checked = 0
    for layer in ALLOWED:
        folder = root / layer
        if not folder.is_dir():
            continue
        for path in sorted(folder.rglob("*")):
            if path.suffix in SOURCES and path.is_file():
                checked += 1
                problems += check_file(root, path, layer)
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
