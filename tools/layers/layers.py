#!/usr/bin/env python3
"""Checks that the source folders stand in layers, as the README's "Layout" section lists them.

The section lists the folders from the bottom up, one item a layer; an item that names several
folders puts them side by side. Each source file belongs to the deepest listed folder that holds
it (tests/core/ belongs to tests/). The check reads every source file's #include lines and fails
on a source file in no listed folder, on an include of a folder listed in a higher layer, and on
folders that include each other in a cycle (side by side included). It prints the counts, then
each fault with the includes that make it (for a cycle, those that do not go down).

    python3 tools/layers/layers.py [PROJECT]

PROJECT is the project folder, by default the one this script lies in. Status: 0 when the folders
stand in layers, 1 when they do not, 2 when the README's layout cannot be read.
"""

import os
import re
import sys

SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".h", ".hpp", ".inc")
INCLUDE = re.compile(r'\s*#\s*include\s*["<]([^">]+)[">]')
FOLDER = re.compile(r"[a-z0-9_]+(/[a-z0-9_]+)*/")


class LayoutError(Exception):
    pass


def read_layers(project):
    """The layer of each folder the README's "Layout" section lists: 0 for the first item."""
    path = os.path.join(project, "README.md")
    try:
        with open(path, encoding="utf-8") as readme:
            text = readme.read()
    except OSError as error:
        raise LayoutError(f"{path}: {error.strerror}")
    section = re.search(r"^## Layout\n(.*?)(?=^## |\Z)", text, re.M | re.S)
    if section is None:
        raise LayoutError(f"{path} has no \"## Layout\" section")
    layers = {}
    # The paragraph before the first item names no layer.
    for layer, item in enumerate(re.split(r"^- ", section.group(1), flags=re.M)[1:]):
        for quoted in re.findall(r"`([^`]*)`", item):
            if FOLDER.fullmatch(quoted):
                layers.setdefault(quoted.rstrip("/"), layer)
    if not layers:
        raise LayoutError(f"the \"Layout\" section of {path} lists no folder")
    return layers


def source_files(project):
    """The project's source files, relative to it; hidden folders, build*/ and out/ left out."""
    for folder, subfolders, files in os.walk(project):
        top = folder == project
        subfolders[:] = sorted(
            name
            for name in subfolders
            if not name.startswith(".") and not (top and (name.startswith("build") or name == "out"))
        )
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(folder, name), project)


def includes(project, source):
    """(line number, included project file) for each include of a file inside the project, found
    beside the including file or from the project folder, as the compiler finds it."""
    here = os.path.dirname(source)
    with open(os.path.join(project, source), encoding="utf-8", errors="replace") as lines:
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if match is None:
                continue
            for base in (here, ""):
                included = os.path.normpath(os.path.join(base, match.group(1)))
                if not included.startswith("..") and os.path.isfile(os.path.join(project, included)):
                    yield number, included
                    break


def folder_of(path, layers):
    """The deepest listed folder that holds the file, or None."""
    folder = os.path.dirname(path)
    while folder and folder not in layers:
        folder = os.path.dirname(folder)
    return folder or None


def cycles(edges):
    """The sets of folders that include each other in a cycle: the folders each reaches that also
    reach it back."""
    reach = {}
    for start in edges:
        seen, todo = set(), [start]
        while todo:
            for after in edges.get(todo.pop(), ()):
                if after not in seen:
                    seen.add(after)
                    todo.append(after)
        reach[start] = seen
    found = []
    for folder in sorted(edges):
        group = sorted(other for other in reach[folder] if folder in reach.get(other, ()))
        if group and group not in found:
            found.append(group)
    return found


def check(project):
    """Prints the counts and the faults; answers the number of faults."""
    layers = read_layers(project)
    faults = []
    folders = set()
    links = {}  # (folder, included folder) -> ["file:line includes file", ...]
    for source in source_files(project):
        folder = folder_of(source, layers)
        if folder is None:
            faults.append(f"{source}: its folder is not in the README's layout")
            continue
        folders.add(folder)
        for number, included in includes(project, source):
            target = folder_of(included, layers)
            if target is not None and target != folder:
                links.setdefault((folder, target), []).append(f"{source}:{number} includes {included}")
    upward = [(pair, lines) for pair, lines in sorted(links.items()) if layers[pair[1]] > layers[pair[0]]]
    for (folder, target), lines in upward:
        faults.append(f"{folder} includes {target}, a folder above it:\n  " + "\n  ".join(lines))
    edges = {}
    for folder, target in links:
        edges.setdefault(folder, set()).add(target)
    found = cycles(edges)
    for group in found:
        # A cycle cannot go down all the way round: the includes that go up or sideways close it.
        lines = [
            line
            for (folder, target), pairlines in sorted(links.items())
            if folder in group and target in group and layers[target] >= layers[folder]
            for line in pairlines
        ]
        faults.append(f"folder cycle {', '.join(group)}, closed by:\n  " + "\n  ".join(lines))
    total = sum(len(lines) for lines in links.values())
    print(f"folders: {len(folders)}; includes between folders: {total}, in {len(links)} folder pairs")
    print(f"includes of a folder above: {sum(len(lines) for _, lines in upward)}")
    print(f"folder cycles: {len(found)}")
    for fault in faults:
        print(f"layers: {fault}", file=sys.stderr)
    return len(faults)


def main(arguments):
    if arguments == ["--help"]:
        print(__doc__.strip())
        return 0
    if len(arguments) > 1 or any(argument.startswith("-") for argument in arguments):
        print("usage: layers.py [PROJECT]", file=sys.stderr)
        return 2
    here = os.path.dirname(os.path.abspath(__file__))
    project = arguments[0] if arguments else os.path.dirname(os.path.dirname(here))
    try:
        return 1 if check(project) else 0
    except LayoutError as error:
        print(f"layers: {error}", file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
