"""The check for file-local names repeated within a unity-batched target, run
as the build runs it, on small files of its own."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check-local-names.py")


def run(listing):
    done = subprocess.run([sys.executable, SCRIPT, listing], capture_output=True, text=True)
    return done.returncode, done.stdout.splitlines()


def write_tree(root, files):
    for relative, text in files.items():
        path = os.path.join(root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as out:
            out.write(text)


def anonymous(body):
    return "#include <cstdint>\nnamespace game {\nnamespace {\n" + body + "\n}\n}\n"


class Targets(unittest.TestCase):
    # (what it shows, files, targets as name -> sources, the faults expected
    # as (file, line, name) of the later file of each pair)
    CASES = [
        (
            "a constant repeated in one library",
            {"a/A.cpp": anonymous("constexpr int kIrisOpen = 4;"), "a/B.cpp": anonymous("constexpr int kIrisOpen = 8;")},
            {"lib": ["a/A.cpp", "a/B.cpp"]},
            [("a/B.cpp", 4, "kIrisOpen")],
        ),
        (
            "distinct names pass",
            {"a/A.cpp": anonymous("constexpr int kDoorIrisOpen = 4;"), "a/B.cpp": anonymous("constexpr int kChairIrisOpen = 8;")},
            {"lib": ["a/A.cpp", "a/B.cpp"]},
            [],
        ),
        (
            "the same name in two libraries passes",
            {"a/A.cpp": anonymous("constexpr int kIrisOpen = 4;"), "b/B.cpp": anonymous("constexpr int kIrisOpen = 8;")},
            {"lib_a": ["a/A.cpp"], "lib_b": ["b/B.cpp"]},
            [],
        ),
        (
            "functions, types, aliases and enumerators of an anonymous namespace",
            {
                "A.cpp": anonymous("int helper(int x) { return x; }\nstruct Point { int x; };\nusing Pad = int;\nenum Side { kLeft, kRight };"),
                "B.cpp": anonymous("\nfloat helper(float x)\n{\n    return x;\n}\nclass Point;\nusing Pad = long;\nenum Way { kUp, kLeft };"),
            },
            {"lib": ["A.cpp", "B.cpp"]},
            [("B.cpp", 5, "helper"), ("B.cpp", 9, "Point"), ("B.cpp", 10, "Pad"), ("B.cpp", 11, "kLeft")],
        ),
        (
            "static functions and variables, and const ones of a named namespace",
            {
                "A.cpp": "static int count(int x) { return x; }\nstatic int total;\nnamespace game { const int kLimit = 3; }\n",
                "B.cpp": "namespace game {\nstatic int count(int x)\n{ return x; }\n}\nstatic int total = 2;\nnamespace game { constexpr int kLimit = 4; }\n",
            },
            {"lib": ["A.cpp", "B.cpp"]},
            [("B.cpp", 2, "count"), ("B.cpp", 5, "total"), ("B.cpp", 6, "kLimit")],
        ),
        (
            "an alias of the same type may repeat, one of another type may not",
            {
                "A.cpp": anonymous("using Pad = PadManager;\nusing Bytes = std::vector<uint8_t>;"),
                "B.cpp": anonymous("using Pad = PadManager;\nusing Bytes = std::vector<int8_t>;"),
            },
            {"lib": ["A.cpp", "B.cpp"]},
            [("B.cpp", 5, "Bytes")],
        ),
        (
            "names that are not file-local pass",
            {
                # Members, locals, function statics, definitions of declared
                # names, inline and extern constants, operators and tests.
                "A.cpp": (
                    "namespace game {\nstruct Box { static int kSize; int width(); };\nint Box::width() { static int calls; int local = 0; return local; }\n"
                    "inline constexpr int kShared = 1;\nextern const int kExtern;\n}\n"
                    "namespace {\nbool operator==(const A&, const A&);\nTEST(Box, Width) { int x = 0; }\n}\n"
                ),
                "B.cpp": (
                    "namespace game {\nstruct Crate { static int kSize; int width(); };\nint Crate::width() { static int calls; int local = 1; return local; }\n"
                    "inline constexpr int kShared = 1;\nextern const int kExtern;\n}\n"
                    "namespace {\nbool operator==(const B&, const B&);\nTEST(Crate, Width) { int x = 0; }\n}\n"
                ),
            },
            {"lib": ["A.cpp", "B.cpp"]},
            [],
        ),
        (
            "comments, strings and initialisers hide no name and make none",
            {
                "A.cpp": anonymous(
                    '// constexpr int kHidden = 1;\nconst char* kText = "int kQuoted = 2;";\n'
                    "constexpr Mode kMode = Mode{}.with(1).dithered();\nconstexpr int kTable[] = {1, 2};"
                ),
                "B.cpp": anonymous("constexpr int kHidden = 3, kQuoted = 4;\nint with(int);\nconstexpr int kTable[] = {3};"),
            },
            {"lib": ["A.cpp", "B.cpp"]},
            [("B.cpp", 6, "kTable")],
        ),
        (
            "a name defined in a template or with a braced value",
            {
                "A.cpp": anonymous("template <typename T, int N>\nT clampTo(T value) { return value; }\nconstexpr std::array<int, 2> kPair{1, 2};"),
                "B.cpp": anonymous("template <typename T>\nT clampTo(T value, T most) { return value; }\nconst std::array<int, 2> kPair = {3, 4};"),
            },
            {"lib": ["A.cpp", "B.cpp"]},
            [("B.cpp", 4, "clampTo"), ("B.cpp", 6, "kPair")],
        ),
    ]

    def test_cases(self):
        for name, files, targets, expected in self.CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                write_tree(root, files)
                listing = os.path.join(root, "targets.tsv")
                with open(listing, "w", encoding="utf-8") as out:
                    # The build writes each target's folder, then its sources,
                    # some relative to the folder and some absolute.
                    for target, sources in targets.items():
                        paths = [s if i % 2 else os.path.join(root, s) for i, s in enumerate(sources)]
                        out.write(f"{target}\t{root}\t{';'.join(paths)}\n")
                status, lines = run(listing)
                found = []
                for line in lines:
                    place, message = line.split(": ", 1)
                    path, number = place.rsplit(":", 1)
                    found.append((os.path.relpath(os.path.join(root, path), root), int(number), message.split()[2]))
                self.assertEqual(found, expected, lines)
                self.assertEqual(status, 1 if expected else 0)

    def test_a_fault_names_both_files_and_the_target(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {"A.cpp": anonymous("int kIrisOpen;"), "B.cpp": anonymous("int kIrisOpen;")})
            listing = os.path.join(root, "targets.tsv")
            with open(listing, "w", encoding="utf-8") as out:
                out.write(f"korum_game\t{root}\tA.cpp;B.cpp;Game.h\n")
            status, lines = run(listing)
            self.assertEqual(status, 1)
            self.assertEqual(len(lines), 1)
            self.assertIn("B.cpp:4:", lines[0])
            self.assertIn("A.cpp:4", lines[0])
            self.assertIn("korum_game", lines[0])

    def test_a_listing_it_cannot_follow_is_an_error_not_a_pass(self):
        # (listing line, what it shows)
        for line, name in [
            ("korum_game A.cpp\n", "no tabs"),
            ("korum_game\t{root}\tA.cpp;Gone.cpp\n", "a source removed since the build was configured"),
        ]:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                write_tree(root, {"A.cpp": anonymous("int kA;")})
                listing = os.path.join(root, "targets.tsv")
                with open(listing, "w", encoding="utf-8") as out:
                    out.write(line.format(root=root))
                status, _ = run(listing)
                self.assertEqual(status, 2)


if __name__ == "__main__":
    unittest.main()
