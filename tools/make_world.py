#!/usr/bin/env python3
"""Writes the cell files of the world level "LevelWithSpaces" from the fragments in tools/world/*.json.

A fragment is a JSON object {"MainArea": [objects], "HUD": [...], "Background": [...]} (any subset of the
keys). Each object is written as a cell file holds it: a whole object goes to the cell's "GameObjects"; an
object with "mArchetypeName" is an archetype instance (only the instance's own fields) and goes to the cell's
"Archetypes" under that name. Every object lands in the cell its position falls in (cells of 2500 units,
named "<x>_<y>.json" after the cell's lower left corner), in the order of the fragment file names and then of
each fragment. Cell files that no fragment fills are removed. Standard library only; with Debian's python3:

    python3 tools/make_world.py           # write the cells
    python3 tools/make_world.py --check   # compare with the committed cells, name every stale one
    python3 tools/make_world.py --adopt DIR
        # first take back into the fragments every whole object as the engine wrote it in the cells under
        # DIR (a grid folder holding MainArea/, HUD/, Background/: after an editor save, or the folder
        # that ShippedRecordsTest writes with TARKEL_WRITE_RECORDS=DIR), matched by space, name and position

A malformed fragment, or two objects sharing a name that the game looks up, writes nothing and exits 1.
"""

import argparse
import glob
import json
import math
import os
import re
import struct
import sys

TOOLS = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(TOOLS)
LEVEL = "LevelWithSpaces"
SPACES = ("MainArea", "HUD", "Background")
CELL = 2500.0
CELL_FILE = re.compile(r"^-?\d+_-?\d+\.json$")

# Names the code finds objects by (in any space of the level): a second object of one of these would hide
# the first from every lookup.
LOOKUP_NAMES = {
    "player", "companion", "MariChat", "Key1", "HUDbars",
    "closedarea1", "closedarea2", "closedarea3", "Sorgina1", "Sorgina2", "Sorgina3",
    "Altar", "Techo", "Fondo", "Floor", "Spotlight", "AltarAnimated", "Fire",
    "CameraJointAB", "CameraJointBoss", "Waves",
    "BAR_Face_100", "BAR_Face_80", "BAR_Face_50", "BAR_Face_25", "BAR_Face_5",
    "CombatType", "FondoController", "Cursor", "ResumeBox", "Music", "Quit", "ExitYes", "ExitNo",
    "OutResumeBox", "OutMusic", "OutQuit", "OutExitYes", "OutExitNo", "ExitMessage", "MusicBar", "MusicCursor",
    "fader", "fadertop", "faderbot", "cover", "deathtext", "BoxText", "ConversationFace", "lightscreen",
}

# The fields an archetype instance keeps in a cell; all else comes from the archetype file.
INSTANCE_FIELDS = {"mArchetypeName", "mPosition", "name", "Tag", "mSceneSpace", "mSortingPos"}


class Refused(Exception):
    pass


def no_duplicate_keys(pairs):
    seen = {}
    for key, value in pairs:
        if key in seen:
            raise ValueError("key \"%s\" given twice" % key)
        seen[key] = value
    return seen


def no_constants(name):
    raise ValueError("%s is not a JSON number" % name)


def is_number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool)


def f32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def cell_of(position):
    """The cell's corner, computed as the engine does it: float position, float quotient, floor."""
    return tuple(math.floor(f32(f32(position[axis]) / CELL)) * CELL for axis in ("x", "y"))


def is_safe_name(name):
    if not name or name.startswith("/") or "\\" in name:
        return False
    if any(ord(c) < 0x20 or ord(c) == 0x7F for c in name):
        return False
    return ".." not in name.split("/")


def check_object(where, space, item, archetypes):
    if not isinstance(item, dict):
        raise Refused("%s: not an object but %s" % (where, type(item).__name__))
    name = item.get("name")
    if not isinstance(name, str):
        raise Refused("%s: \"name\" must be a string" % where)
    where = "%s (\"%s\")" % (where, name)
    position = item.get("mPosition")
    if not isinstance(position, dict) or not all(is_number(position.get(a)) for a in ("x", "y")):
        raise Refused("%s: \"mPosition\" must hold numbers \"x\" and \"y\"" % where)
    if not all(abs(position[a]) < 1e9 for a in ("x", "y")):
        raise Refused("%s: position out of the world's range" % where)
    scene = item.get("mSceneSpace", space)
    if scene != space:
        raise Refused("%s: \"mSceneSpace\" is \"%s\" but the object is listed under \"%s\"" % (where, scene, space))
    archetype = item.get("mArchetypeName")
    if archetype is None:
        components = item.get("Components", [])
        if not isinstance(components, list) or not all(
            isinstance(c, dict) and isinstance(c.get("_type"), str) for c in components
        ):
            raise Refused("%s: \"Components\" must be a list of objects with a \"_type\"" % where)
        return None
    if not isinstance(archetype, str) or not is_safe_name(archetype):
        raise Refused("%s: bad archetype name %s" % (where, json.dumps(archetype)))
    if archetype not in archetypes:
        raise Refused("%s: no archetype Resources/Archetypes/%s.json" % (where, archetype))
    extra = sorted(set(item) - INSTANCE_FIELDS)
    if extra:
        raise Refused("%s: an archetype instance keeps only %s in a cell, not %s"
                      % (where, ", ".join(sorted(INSTANCE_FIELDS)), ", ".join(extra)))
    return archetype


def build_cells(fragment_dir, archetype_dir):
    """{space: {cell corner: cell record}} from every fragment, or Refused."""
    archetypes = {os.path.splitext(os.path.basename(p))[0] for p in glob.glob(os.path.join(archetype_dir, "*.json"))}
    cells = {space: {} for space in SPACES}
    owners = {}
    paths = sorted(glob.glob(os.path.join(fragment_dir, "*.json")))
    if not paths:
        raise Refused("%s: no fragment files" % fragment_dir)
    for path in paths:
        label = os.path.relpath(path, REPO) if path.startswith(REPO) else path
        try:
            with open(path, encoding="utf-8") as stream:
                fragment = json.load(stream, object_pairs_hook=no_duplicate_keys, parse_constant=no_constants)
        except (OSError, UnicodeDecodeError, ValueError) as error:
            raise Refused("%s: %s" % (label, error))
        if not isinstance(fragment, dict):
            raise Refused("%s: the root must be an object of spaces" % label)
        for space in fragment:
            if space not in SPACES:
                raise Refused("%s: unknown space \"%s\" (spaces: %s)" % (label, space, ", ".join(SPACES)))
        for space in SPACES:
            items = fragment.get(space, [])
            if not isinstance(items, list):
                raise Refused("%s: \"%s\" must be a list of objects" % (label, space))
            for index, item in enumerate(items):
                where = "%s: %s[%d]" % (label, space, index)
                archetype = check_object(where, space, item, archetypes)
                name = item["name"]
                if name in LOOKUP_NAMES:
                    if name in owners:
                        raise Refused("%s: \"%s\" is looked up by name and already stands at %s"
                                      % (where, name, owners[name]))
                    owners[name] = where
                corner = cell_of(item["mPosition"])
                cell = cells[space].setdefault(corner, {"mCoords": {"x": corner[0], "y": corner[1]}})
                if archetype is None:
                    cell.setdefault("GameObjects", []).append(item)
                else:
                    record = {k: v for k, v in item.items() if k != "mArchetypeName"}
                    cell.setdefault("Archetypes", {}).setdefault(archetype, []).append(record)
    return cells


def cell_name(corner):
    return "%d_%d.json" % (int(corner[0]), int(corner[1]))


def cell_text(cell):
    # The engine's own save: keys in order, four spaces, a final newline.
    return json.dumps(cell, indent=4, sort_keys=True, ensure_ascii=False, allow_nan=False) + "\n"


def plan(cells, grid_dir):
    """(files to write {path: text}, cell files to remove)."""
    writes = {}
    removes = []
    for space in SPACES:
        folder = os.path.join(grid_dir, space)
        for corner, cell in cells[space].items():
            writes[os.path.join(folder, cell_name(corner))] = cell_text(cell)
        if os.path.isdir(folder):
            for name in sorted(os.listdir(folder)):
                path = os.path.join(folder, name)
                if CELL_FILE.match(name) and path not in writes:
                    removes.append(path)
    return writes, removes


def read_text(path):
    try:
        with open(path, encoding="utf-8") as stream:
            return stream.read()
    except (OSError, UnicodeDecodeError):
        return None


def write_atomic(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temp = "%s.tmp%d" % (path, os.getpid())
    with open(temp, "w", encoding="utf-8", newline="\n") as stream:
        stream.write(text)
    os.replace(temp, path)


def adopt(fragment_dir, grid_dir):
    """Replaces fragment objects by the engine's own record of them; the number of objects replaced."""
    written = {}
    for space in SPACES:
        for path in sorted(glob.glob(os.path.join(grid_dir, space, "*.json"))):
            try:
                with open(path, encoding="utf-8") as stream:
                    cell = json.load(stream)
            except (OSError, UnicodeDecodeError, ValueError) as error:
                raise Refused("%s: %s" % (path, error))
            for item in cell.get("GameObjects", []) if isinstance(cell, dict) else []:
                position = item.get("mPosition", {})
                written[(space, item.get("name"), position.get("x"), position.get("y"))] = item
    replaced = 0
    for path in sorted(glob.glob(os.path.join(fragment_dir, "*.json"))):
        with open(path, encoding="utf-8") as stream:
            fragment = json.load(stream)
        changed = False
        for space, items in fragment.items():
            for index, item in enumerate(items):
                if not isinstance(item, dict) or "mArchetypeName" in item:
                    continue
                position = item.get("mPosition", {})
                record = written.get((space, item.get("name"), position.get("x"), position.get("y")))
                if record is not None and record != item:
                    items[index] = record
                    changed = True
                    replaced += 1
        if changed:
            write_atomic(path, json.dumps(fragment, indent=4, sort_keys=True, ensure_ascii=False) + "\n")
    return replaced


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="write nothing; fail naming every stale cell")
    parser.add_argument("--adopt", metavar="DIR", help="first take the engine's records from the cells in DIR")
    parser.add_argument("--fragments", default=os.path.join(TOOLS, "world"), help=argparse.SUPPRESS)
    parser.add_argument("--resources", default=os.path.join(REPO, "Resources"), help=argparse.SUPPRESS)
    args = parser.parse_args(argv)

    grid_dir = os.path.join(args.resources, "Levels", "Grids", LEVEL)
    if args.adopt:
        try:
            print("make_world: %d objects adopted" % adopt(args.fragments, args.adopt))
        except Refused as error:
            print("make_world: %s; nothing written" % error, file=sys.stderr)
            return 1
    try:
        cells = build_cells(args.fragments, os.path.join(args.resources, "Archetypes"))
    except Refused as error:
        print("make_world: %s; nothing written" % error, file=sys.stderr)
        return 1
    writes, removes = plan(cells, grid_dir)
    changed = sorted(p for p, text in writes.items() if read_text(p) != text)

    if args.check:
        for path in changed:
            print("make_world: stale cell %s" % os.path.relpath(path, args.resources), file=sys.stderr)
        for path in removes:
            print("make_world: cell %s is filled by no fragment" % os.path.relpath(path, args.resources),
                  file=sys.stderr)
        if changed or removes:
            print("make_world: run python3 tools/make_world.py and commit the cells", file=sys.stderr)
            return 1
        return 0

    try:
        for path in changed:
            write_atomic(path, writes[path])
        for path in removes:
            os.remove(path)
    except OSError as error:
        print("make_world: %s" % error, file=sys.stderr)
        return 1
    print("make_world: %d cells, %d written, %d removed" % (len(writes), len(changed), len(removes)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
