#!/usr/bin/env python3
"""Fails when code points up a layer.

The source tree is layered, lowest first:
    pc <- engine <- characters <- game <- game/levels
and the files at the top of the tree (the program's main) sit above them all.
A file may include files of its own layer and of lower ones, never of a higher
one. Includes are resolved the way the build resolves them: a quoted name
first beside the including file, then (like an angle-bracket name) from the
top of the tree; names found nowhere in the tree are outside it and not
checked.

With --links, the same rule holds for the libraries: the file lists one
library a line as `name<TAB>sources<TAB>linked libraries` (lists separated by
`;`), as the build writes it. A library sits on the lowest layer of its
sources and may link only libraries whose every source sits on that layer or
a lower one.

Every fault is printed as `path:line: ...`; the exit status is 1 when there
is one, 0 otherwise.
"""

import argparse
import os
import re
import sys

# Lowest first; a file belongs to the longest prefix that matches it.
LAYERS = ["pc", "engine", "characters", "game", "game/levels"]
PROGRAM = "the program"
RANK = {name: i for i, name in enumerate(LAYERS)}
RANK[PROGRAM] = len(LAYERS)

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(relative):
    """The layer of a path relative to the top of the tree; None when the
    path lies in a folder that belongs to no layer."""
    parts = relative.replace(os.sep, "/").split("/")
    if len(parts) == 1:
        return PROGRAM
    best = None
    for name in LAYERS:
        prefix = name.split("/")
        if parts[: len(prefix)] == prefix and (best is None or len(prefix) > len(best.split("/"))):
            best = name
    return best


def resolve(root, including_dir, delimiter, name):
    """The included file relative to root, or None when it is outside the tree."""
    candidates = []
    if delimiter == '"':
        candidates.append(os.path.join(including_dir, name))
    candidates.append(os.path.join(root, name))
    for candidate in candidates:
        if os.path.isfile(candidate):
            relative = os.path.relpath(os.path.realpath(candidate), os.path.realpath(root))
            if not relative.startswith(".."):
                return relative
    return None


def display(root, relative):
    return os.path.join(root, relative)


def check_includes(root):
    faults = []
    for directory, subdirs, files in os.walk(root):
        subdirs.sort()
        for file_name in sorted(files):
            if not file_name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(directory, file_name)
            relative = os.path.relpath(path, root)
            own = layer_of(relative)
            if own is None:
                faults.append(f"{display(root, relative)}:1: lies in no layer ({', '.join(LAYERS)})")
                continue
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = resolve(root, directory, match.group(1), match.group(2))
                    if target is None:
                        continue
                    other = layer_of(target)
                    if other is not None and RANK[other] > RANK[own]:
                        faults.append(
                            f"{display(root, relative)}:{number}: includes {target.replace(os.sep, '/')}"
                            f" ({other}), a higher layer than {own}"
                        )
    return faults


def check_links(root, links_path):
    libraries = {}
    with open(links_path, encoding="utf-8") as listing:
        for number, line in enumerate(listing, 1):
            line = line.rstrip("\n")
            if not line:
                continue
            fields = line.split("\t")
            if len(fields) != 3:
                return [f"{links_path}:{number}: expected name, sources and links separated by tabs"]
            name, sources, links = fields
            ranks = []
            for source in filter(None, sources.split(";")):
                relative = os.path.relpath(source, root) if os.path.isabs(source) else source
                layer = layer_of(relative)
                if layer is not None and not relative.startswith(".."):
                    ranks.append(RANK[layer])
            libraries[name] = (number, ranks, [l for l in links.split(";") if l])
    faults = []
    names = {rank: name for name, rank in RANK.items()}
    for name, (number, ranks, links) in libraries.items():
        if not ranks:
            continue
        for linked in links:
            if linked not in libraries or not libraries[linked][1]:
                continue
            if max(libraries[linked][1]) > min(ranks):
                faults.append(
                    f"{links_path}:{number}: {name} ({names[min(ranks)]}) links {linked}"
                    f" ({names[max(libraries[linked][1])]}), a higher layer"
                )
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("root", help="the top of the source tree")
    parser.add_argument("--links", help="the libraries' sources and link lines, as the build writes them")
    arguments = parser.parse_args()
    if not os.path.isdir(arguments.root):
        print(f"{arguments.root}: not a folder", file=sys.stderr)
        return 2
    faults = check_includes(arguments.root)
    if arguments.links:
        faults += check_links(arguments.root, arguments.links)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
