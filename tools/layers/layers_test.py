#!/usr/bin/env python3
"""Tests of the layers check: small project trees, each a README layout and a few sources, and
the project's own tree."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "layers.py")
PROJECT = os.path.dirname(os.path.dirname(HERE))

# Three layers from the bottom up; the top item puts two folders side by side.
LAYOUT = """# A project

## Layout

Folders from the bottom up (`zt_plug` is no folder).

- `engine/core/`: the core.
- `engine/gui/`: the toolkit (`zt_winbox`), on core.
- `tests/`: the tests, with their fixture in `tests/support/`; `tools/`: the tools.

## Next section

- `engine/late/`: not a layer.
"""


def run(project):
    return subprocess.run([sys.executable, CHECK, project], capture_output=True, text=True)


class Layers(unittest.TestCase):
    def check(self, files, readme=LAYOUT):
        """Writes the tree and runs the check on it."""
        with tempfile.TemporaryDirectory() as project:
            for name, text in dict(files, **{"README.md": readme}).items():
                os.makedirs(os.path.join(project, os.path.dirname(name)), exist_ok=True)
                with open(os.path.join(project, name), "w", encoding="utf-8") as out:
                    out.write(text)
            return run(project)

    def test_folders_in_layers_pass(self):
        result = self.check(
            {
                "engine/core/zt_str.hpp": "#include <string>\n#include \"zt_mem.hpp\"\n",
                "engine/core/zt_mem.hpp": "",
                "engine/gui/zt_winbox.cpp": '#include "engine/core/zt_str.hpp"\n#include "engine/gui/zt_winbox.hpp"\n',
                "engine/gui/zt_winbox.hpp": "",
                # A subfolder belongs to its listed folder: tests/a and tests/b include each other
                # inside tests/, which includes its side-by-side tests/support/.
                "tests/a/one.cpp": '#include "tests/b/two.hpp"\n#include "tests/support/fixture.hpp"\n',
                "tests/b/two.hpp": '#include "tests/a/one.hpp"\n#include "engine/gui/zt_winbox.hpp"\n',
                "tests/a/one.hpp": "",
                "tests/support/fixture.hpp": '#include "engine/core/zt_str.hpp"\n',
                "tools/gen/main.cpp": '#include "tests/support/fixture.hpp"\n',
                # Build folders and hidden ones hold no sources of the layout.
                "build/gen/moc.cpp": '#include "tests/a/one.hpp"\n',
                ".git/x.cpp": '#include "tests/a/one.hpp"\n',
            }
        )
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(
            result.stdout,
            "folders: 5; includes between folders: 5, in 5 folder pairs\n"
            "includes of a folder above: 0\n"
            "folder cycles: 0\n",
        )
        self.assertEqual(result.stderr, "")

    def test_faults_fail_naming_the_includes(self):
        cases = [
            (
                "an include of a folder above",
                {"engine/core/a.cpp": '#include "engine/gui/w.hpp"\n', "engine/gui/w.hpp": ""},
                ["engine/core includes engine/gui, a folder above it", "engine/core/a.cpp:1 includes engine/gui/w.hpp",
                 "folder cycles: 0"],
                [],
            ),
            (
                "an include found beside the file that leaves its folder",
                {"engine/core/a.cpp": '\n  # include "../gui/w.hpp"\n', "engine/gui/w.hpp": ""},
                ["engine/core/a.cpp:2 includes engine/gui/w.hpp"],
                [],
            ),
            (
                "a cycle across layers",
                {"engine/core/a.hpp": '#include "engine/gui/w.hpp"\n',
                 "engine/gui/w.hpp": '#include "engine/core/a.hpp"\n'},
                ["folder cycle engine/core, engine/gui, closed by:\n  engine/core/a.hpp:1 includes engine/gui/w.hpp\n",
                 "folder cycles: 1"],
                # The include that goes down is no fault of the cycle.
                ["engine/gui/w.hpp:1"],
            ),
            (
                "a cycle of folders side by side",
                {"tests/x.cpp": '#include "tools/t.hpp"\n', "tools/t.hpp": '#include "tests/support/s.hpp"\n',
                 "tests/support/s.hpp": '#include "tests/y.hpp"\n', "tests/y.hpp": ""},
                ["folder cycle tests, tests/support, tools, closed by:", "tests/x.cpp:1 includes tools/t.hpp",
                 "tools/t.hpp:1 includes tests/support/s.hpp", "tests/support/s.hpp:1 includes tests/y.hpp",
                 "includes of a folder above: 0", "folder cycles: 1"],
                [],
            ),
            (
                "a source in a folder the layout does not list",
                {"engine/late/x.cpp": "", "game/y.hpp": ""},
                ["engine/late/x.cpp: its folder is not in the README's layout",
                 "game/y.hpp: its folder is not in the README's layout"],
                [],
            ),
        ]
        for what, files, named, unnamed in cases:
            with self.subTest(what):
                result = self.check(files)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                for text in named:
                    self.assertIn(text, result.stdout + result.stderr)
                for text in unnamed:
                    self.assertNotIn(text, result.stdout + result.stderr)

    def test_a_layout_that_cannot_be_read_is_refused(self):
        cases = [
            ("no layout section", "# A project\n\n## Commands\n\n- `engine/core/`: the core.\n",
             'no "## Layout" section'),
            ("no folder listed", "## Layout\n\n- the core, `zt_core`.\n", "lists no folder"),
        ]
        for what, readme, message in cases:
            with self.subTest(what):
                result = self.check({"engine/core/a.cpp": ""}, readme)
                self.assertEqual(result.returncode, 2)
                self.assertIn(message, result.stderr)
        with tempfile.TemporaryDirectory() as empty:
            result = run(empty)
        self.assertEqual(result.returncode, 2)
        self.assertIn("README.md: No such file or directory", result.stderr)

    def test_the_project_stands_in_layers(self):
        result = run(PROJECT)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("folder cycles: 0", result.stdout)


if __name__ == "__main__":
    unittest.main()
