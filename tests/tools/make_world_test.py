#!/usr/bin/env python3
"""The world generator on small fragment folders: where objects land, their order, what it refuses."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "make_world.py")


def thing(name, x, y, **extra):
    record = {"name": name, "mPosition": {"x": x, "y": y}, "Tag": 0}
    record.update(extra)
    return record


class MakeWorld(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.root = self.scratch.name
        self.fragments = os.path.join(self.root, "world")
        self.resources = os.path.join(self.root, "Resources")
        self.grid = os.path.join(self.resources, "Levels", "Grids", "LevelWithSpaces")
        os.makedirs(self.fragments)
        os.makedirs(os.path.join(self.resources, "Archetypes"))
        self.write(os.path.join(self.resources, "Archetypes", "Pine.json"), "{}")

    def tearDown(self):
        self.scratch.cleanup()

    def write(self, path, text):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as stream:
            stream.write(text)

    def fragment(self, name, content):
        self.write(os.path.join(self.fragments, name), content if isinstance(content, str) else json.dumps(content))

    def run_script(self, *extra):
        return subprocess.run(
            [sys.executable, SCRIPT, "--fragments", self.fragments, "--resources", self.resources, *extra],
            capture_output=True, text=True)

    def cell(self, space, name):
        with open(os.path.join(self.grid, space, name), encoding="utf-8") as stream:
            return stream.read()

    def files(self):
        found = []
        for folder, _, names in os.walk(self.grid):
            found += [os.path.relpath(os.path.join(folder, n), self.grid) for n in names]
        return sorted(found)

    def test_objects_land_in_the_cell_of_their_position(self):
        # Corners belong to the cell above and to the right; negative positions floor away from zero.
        cases = [
            (0, 0, "0_0.json"), (2499.9, 2499.9, "0_0.json"), (2500, 0, "2500_0.json"),
            (-0.001, 0, "-2500_0.json"), (-2500, -2500, "-2500_-2500.json"),
            (-2500.5, 10, "-5000_0.json"), (-23059, 6000, "-25000_5000.json"),
        ]
        self.fragment("a.json", {"MainArea": [thing("o%d" % i, x, y) for i, (x, y, _) in enumerate(cases)]})
        result = self.run_script()
        self.assertEqual(result.returncode, 0, result.stderr)
        for i, (x, y, name) in enumerate(cases):
            cell = json.loads(self.cell("MainArea", name))
            self.assertIn("o%d" % i, [o["name"] for o in cell["GameObjects"]], (x, y))
            corner = [int(v) for v in name[:-5].split("_")]
            self.assertEqual(cell["mCoords"], {"x": float(corner[0]), "y": float(corner[1])})

    def test_cell_layout_order_and_archetype_instances(self):
        self.fragment("b.json", {"MainArea": [thing("b1", 10, 10), thing("pine2", 30, 30, mArchetypeName="Pine")]})
        self.fragment("a.json", {"MainArea": [thing("a1", 20, 20, mRotation=0.5),
                                              thing("pine1", 40, 40, mArchetypeName="Pine")],
                                 "HUD": [thing("face", 1, 1)]})
        self.assertEqual(self.run_script().returncode, 0)
        expected = {
            "Archetypes": {"Pine": [thing("pine1", 40, 40), thing("pine2", 30, 30)]},
            "GameObjects": [thing("a1", 20, 20, mRotation=0.5), thing("b1", 10, 10)],
            "mCoords": {"x": 0.0, "y": 0.0},
        }
        # The engine's save: sorted keys, four spaces, a final newline; no "Archetypes" when there are none.
        self.assertEqual(self.cell("MainArea", "0_0.json"), json.dumps(expected, indent=4, sort_keys=True) + "\n")
        self.assertNotIn("Archetypes", json.loads(self.cell("HUD", "0_0.json")))
        self.assertEqual(self.files(), ["HUD/0_0.json", "MainArea/0_0.json"])

    def test_cells_no_fragment_fills_are_removed_and_check_names_them(self):
        self.fragment("a.json", {"Background": [thing("sky", 0, 0)]})
        self.write(os.path.join(self.grid, "Background", "-2500_0.json"), "{}")
        self.write(os.path.join(self.grid, "Background", "notes.txt"), "kept")
        result = self.run_script("--check")
        self.assertEqual(result.returncode, 1)
        self.assertIn("Background/0_0.json", result.stderr)
        self.assertIn("Background/-2500_0.json", result.stderr)
        self.assertEqual(self.files(), ["Background/-2500_0.json", "Background/notes.txt"])

        self.assertEqual(self.run_script().returncode, 0)
        self.assertEqual(self.files(), ["Background/0_0.json", "Background/notes.txt"])
        result = self.run_script("--check")
        self.assertEqual((result.returncode, result.stderr), (0, ""))

        # A hand edit of a written cell is stale.
        self.write(os.path.join(self.grid, "Background", "0_0.json"), self.cell("Background", "0_0.json") + " ")
        result = self.run_script("--check")
        self.assertEqual(result.returncode, 1)
        self.assertIn("stale cell Levels/Grids/LevelWithSpaces/Background/0_0.json", result.stderr)

    def test_bad_fragments_write_nothing(self):
        cases = {
            "not json": ("{\"MainArea\": [", "z.json: Expecting value"),
            "duplicate key": ("{\"MainArea\": [], \"MainArea\": []}", "given twice"),
            "root list": ([], "root must be an object"),
            "unknown space": ({"Main": []}, "unknown space \"Main\""),
            "space not a list": ({"HUD": {}}, "\"HUD\" must be a list"),
            "no name": ({"HUD": [{"mPosition": {"x": 0, "y": 0}}]}, "\"name\" must be a string"),
            "text position": ({"HUD": [thing("t", "0", 0)]}, "\"mPosition\" must hold numbers"),
            "NaN position": ("{\"HUD\": [{\"name\": \"n\", \"mPosition\": {\"x\": NaN, \"y\": 0}}]}", "NaN"),
            "huge position": ({"HUD": [thing("h", 1e30, 0)]}, "out of the world's range"),
            "other space": ({"HUD": [thing("s", 0, 0, mSceneSpace="MainArea")]}, "listed under \"HUD\""),
            "bad component": ({"HUD": [thing("c", 0, 0, Components=[{"x": 1}])]}, "\"_type\""),
            "missing archetype": ({"HUD": [thing("m", 0, 0, mArchetypeName="Oak")]}, "Archetypes/Oak.json"),
            "unsafe archetype": ({"HUD": [thing("u", 0, 0, mArchetypeName="../Pine")]}, "bad archetype name"),
            "instance with components": (
                {"HUD": [thing("i", 0, 0, mArchetypeName="Pine", Components=[])]}, "not Components"),
        }
        self.write(os.path.join(self.grid, "HUD", "0_0.json"), "old")
        for label, (content, message) in cases.items():
            with self.subTest(label):
                self.fragment("a.json", {"MainArea": [thing("fine", 0, 0)]})
                self.fragment("z.json", content)
                result = self.run_script()
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr)
                self.assertIn("nothing written", result.stderr)
                self.assertEqual(self.files(), ["HUD/0_0.json"])
                self.assertEqual(self.cell("HUD", "0_0.json"), "old")

    def test_looked_up_names_are_unique_across_spaces_and_fragments(self):
        self.fragment("a.json", {"MainArea": [thing("player", 0, 0), thing("Tree", 0, 0), thing("Tree", 5, 5)]})
        self.fragment("b.json", {"HUD": [thing("player", 0, 0)]})
        result = self.run_script()
        self.assertEqual(result.returncode, 1)
        self.assertIn("b.json: HUD[0]: \"player\" is looked up by name", result.stderr)
        self.assertIn("a.json: MainArea[0]", result.stderr)
        self.assertEqual(self.files(), [])

        self.fragment("b.json", {"HUD": [thing("face", 0, 0)]})
        self.assertEqual(self.run_script().returncode, 0)


if __name__ == "__main__":
    unittest.main()
