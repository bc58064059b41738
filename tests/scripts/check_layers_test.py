"""The layering check, run as the build runs it, on small trees of its own."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check-layers.py")
FIXTURE = os.path.join(HERE, "fixtures", "layers", "src")


def run(root, links=None):
    arguments = [sys.executable, SCRIPT, root]
    if links:
        arguments += ["--links", links]
    done = subprocess.run(arguments, capture_output=True, text=True, cwd=os.path.dirname(root))
    return done.returncode, done.stdout.splitlines()


def write_tree(root, files):
    for relative, text in files.items():
        path = os.path.join(root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)


class FixtureTree(unittest.TestCase):
    def test_the_one_upward_include_is_named_by_file_and_line(self):
        status, lines = run(FIXTURE)
        self.assertEqual(status, 1)
        self.assertEqual(
            lines,
            [os.path.join(FIXTURE, "engine/draw/Draw.cpp") + ":4: includes game/Game.h (game), a higher layer than engine"],
        )


class Includes(unittest.TestCase):
    # (files of the tree, the faults expected as "file:line" of each)
    CASES = [
        ("quoted name found beside the file", {"engine/a/A.h": "", "engine/a/B.h": '#include "A.h"\n'}, []),
        (
            "quoted name found from the top of the tree",
            {"game/G.h": "", "engine/E.h": '\n#include "game/G.h"\n'},
            ["engine/E.h:2"],
        ),
        ("a level script may use the game", {"game/G.h": "", "game/levels/L.cpp": "#include <game/G.h>\n"}, []),
        (
            "the game may not use a level script",
            {"game/levels/L.h": "", "game/flow/F.cpp": "#include <game/levels/L.h>\n"},
            ["game/flow/F.cpp:1"],
        ),
        (
            "spaces inside the directive do not hide it",
            {"characters/C.h": "", "pc/P.cpp": "int x;\n  #  include <characters/C.h>\n"},
            ["pc/P.cpp:2"],
        ),
        (
            "names outside the tree and commented-out lines are not checked",
            {"game/G.h": "", "pc/P.cpp": "#include <vector>\n#include <SDL3/SDL.h>\n// #include <game/G.h>\n"},
            [],
        ),
        ("the program's main may use every layer", {"game/levels/L.h": "", "main.cpp": "#include <game/levels/L.h>\n"}, []),
        ("a folder outside every layer is a fault", {"tools/T.cpp": ""}, ["tools/T.cpp:1"]),
    ]

    def test_cases(self):
        for name, files, expected in self.CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as top:
                root = os.path.join(top, "src")
                write_tree(root, files)
                status, lines = run(root)
                named = [line.split(": ", 1)[0] for line in lines]
                self.assertEqual(named, [os.path.join(root, f) for f in expected])
                self.assertEqual(status, 1 if expected else 0)


class Links(unittest.TestCase):
    FILES = {
        "pc/P.cpp": "",
        "engine/E.cpp": "",
        "characters/C.cpp": "",
        "game/G.cpp": "",
        "game/levels/L.cpp": "",
        "main.cpp": "",
    }
    # (listing lines as name, sources, links; the faulty line numbers)
    CASES = [
        (
            "every library links down",
            [
                ("lib_pc", "pc/P.cpp", "SDL3::SDL3;fmt::fmt"),
                ("lib_engine", "engine/E.cpp", "lib_pc"),
                ("lib_characters", "characters/C.cpp", "lib_engine"),
                ("lib_game", "game/G.cpp;game/levels/L.cpp", "lib_characters;lib_engine"),
                ("program", "main.cpp", "lib_game"),
            ],
            [],
        ),
        (
            "the engine linking characters back",
            [
                ("lib_engine", "engine/E.cpp", "lib_pc;lib_characters"),
                ("lib_pc", "pc/P.cpp", ""),
                ("lib_characters", "characters/C.cpp", "lib_engine"),
            ],
            [1],
        ),
        (
            "a library holding game and level code sits on the game's layer",
            [
                ("lib_game", "game/G.cpp;game/levels/L.cpp", ""),
                ("lib_characters", "characters/C.cpp", "lib_game"),
            ],
            [2],
        ),
    ]

    def test_cases(self):
        for name, listing, expected in self.CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as top:
                root = os.path.join(top, "src")
                write_tree(root, self.FILES)
                links = os.path.join(top, "links.tsv")
                with open(links, "w", encoding="utf-8") as out:
                    for library, sources, linked in listing:
                        # The build writes absolute source paths.
                        absolute = ";".join(os.path.join(root, s) for s in sources.split(";"))
                        out.write(f"{library}\t{absolute}\t{linked}\n")
                status, lines = run(root, links)
                self.assertEqual([line.split(": ", 1)[0] for line in lines], [f"{links}:{n}" for n in expected])
                self.assertEqual(status, 1 if expected else 0)


if __name__ == "__main__":
    unittest.main()
