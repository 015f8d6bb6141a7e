#!/usr/bin/env python3
"""Fails on an include that reaches up the layer order.

Every source folder sits at a rank; a file may include files of its own rank
and of lower ranks only. Folders of one rank (streams and the persistence
core) may include each other. Tests, benchmarks and fuzz targets mirror the
tree and may use everything of the layer they exercise and below it, for
fixtures. A source folder missing from the order fails too, so that a new
folder is placed on purpose.

Usage: scripts/check-includes.py [ROOT]   (default: the checkout this script is in)
"""

import os
import re
import subprocess
import sys

# Bottom to top; the names on one line share a rank. foundation/README.md
# says why each sub-folder sits where it does.
ORDER = [
    ["platform"],
    ["foundation/objects"],
    ["foundation/support"],
    ["foundation/streams", "foundation/persistence"],
    ["foundation/compression"],
    ["foundation/collections"],
    ["foundation/documents"],
    ["foundation/threads"],
    ["foundation/application"],
    ["foundation/volumes"],
    ["foundation/net"],
    ["foundation"],  # the registration of the foundation's classes
    ["foundation/gui"],  # Qt Gui without Widgets: colours and painters
    ["foundation/widgets"],
    ["model"],
    ["upgrades"],  # readers of older data files (Qt-free)
    ["updater", "viewer"],  # Fettle (platform only) and the report viewer
    ["loader", "reports"],
    ["app"],
    ["controls", "views"],
    ["loader/forms"],  # the loaders' settings forms, on the controls
]

# The shared core builds without Qt Widgets: none of it may include the
# foundation's widgets.
CORE = ("platform", "foundation", "model", "upgrades", "updater", "viewer")
QT_ONLY = "foundation/widgets"

# Folders that mirror the source tree, and the top-level layer each may use.
# Fuzz targets read outside bytes up to the application core (the crontab).
MIRRORS = {"tests": None, "bench": None, "fuzz": "app"}

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')

RANK = {name: rank for rank, names in enumerate(ORDER) for name in names}


def layer_of(path):
    """The longest layer name that `path` lies in, or None."""
    parts = path.split("/")
    for n in range(len(parts) - 1, 0, -1):
        name = "/".join(parts[:n])
        if name in RANK:
            return name
    return None


def top_rank(top):
    """The highest rank of a top-level layer and its sub-folders."""
    return max(rank for name, rank in RANK.items() if name == top or name.startswith(top + "/"))


def listed_files(root):
    try:
        out = subprocess.run(
            ["git", "-C", root, "ls-files", "--cached", "--others", "--exclude-standard"],
            capture_output=True, text=True, check=True).stdout
        return [p for p in out.splitlines() if os.path.exists(os.path.join(root, p))]
    except (OSError, subprocess.CalledProcessError):
        found = []
        for folder, dirs, files in os.walk(root):
            dirs[:] = [d for d in dirs if not d.startswith((".", "build"))]
            found += [os.path.relpath(os.path.join(folder, f), root) for f in files]
        return found


def includer_rank(path):
    """(rank, label, is_core) of a file, or None for a file outside the layers."""
    top = path.split("/")[0]
    if top in MIRRORS:
        rest = path.split("/", 1)[1] if "/" in path else ""
        target = MIRRORS[top] or rest.split("/")[0]
        if target not in RANK:
            return None
        return top_rank(target), top + "/" + target, False
    layer = layer_of(path)
    if layer is None:
        return None
    return RANK[layer], layer, layer.split("/")[0] in CORE and layer != QT_ONLY


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    faults = []
    tops = {name.split("/")[0] for name in RANK}
    for path in sorted(listed_files(root)):
        if not path.endswith(SOURCE_SUFFIXES):
            continue
        top = path.split("/")[0]
        if top in tops and "/" in path and layer_of(path) is None:
            faults.append(f"{path}: its folder has no place in the layer order "
                          "(scripts/check-includes.py)")
            continue
        if top == "foundation" and path.count("/") >= 2 and path.rsplit("/", 1)[0] not in RANK \
                and layer_of(path) == "foundation":
            faults.append(f"{path}: foundation/{path.split('/')[1]} has no place in the layer "
                          "order (scripts/check-includes.py)")
            continue
        who = includer_rank(path)
        if who is None:
            continue
        rank, label, is_core = who
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = layer_of(m.group(1))
                if target is None:
                    continue
                if RANK[target] > rank:
                    faults.append(f"{path}:{number}: {label} includes {m.group(1)} "
                                  f"from the higher layer {target}")
                elif is_core and target == QT_ONLY:
                    faults.append(f"{path}:{number}: the core includes the Qt widgets "
                                  f"({m.group(1)})")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layer order")
        return 1
    print("includes follow the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
