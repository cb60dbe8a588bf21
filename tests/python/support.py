"""What the module's tests share: the end-to-end cases, and a fresh directory for files."""
import os
import shutil
import subprocess
import tempfile
import unittest

CASES = os.environ.get("VORTANIK_CASES", "")
PROGRAM = os.environ.get("VORTANIK_PROGRAM", "")
# What the program prints with newer versions on: files of IBIS 3.0 and later by their version.
CHECK_NEWER = os.environ.get("VORTANIK_CHECK_NEWER", "")
CORPUS = os.environ.get("VORTANIK_CORPUS", "")


def cases():
    """(directory, argument) of every end-to-end case run with exactly one argument."""
    found = []
    for root, _, files in os.walk(CASES):
        if "status" not in files:
            continue
        with open(os.path.join(root, "args"), "rb") as f:
            args = f.read().decode("utf-8", "surrogateescape").split("\n")
        if args and args[-1] == "":
            args.pop()
        if len(args) == 1:
            found.append((root, args[0]))
    return sorted(found)


def copy_case(case_dir, work):
    """The case's input files in work, as the case runner lays them out."""
    for name in os.listdir(case_dir):
        if name in ("args", "stdout", "status"):
            continue
        source = os.path.join(case_dir, name)
        if os.path.isdir(source) and not os.path.islink(source):
            shutil.copytree(source, os.path.join(work, name), symlinks=True)
        else:
            shutil.copy2(source, os.path.join(work, name), follow_symlinks=False)


def run_program(work, argument, program=None):
    """(stdout bytes, exit status) of the program (by default vortanik) run in work on the
    argument."""
    done = subprocess.run([program or PROGRAM, argument], cwd=work, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=60, check=False)
    return done.stdout, done.returncode


class FilesTestCase(unittest.TestCase):
    """A test with a fresh directory of its own, self.dir, removed after it."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="vortanik_py_")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def write(self, name, text):
        path = os.path.join(self.dir, name)
        with open(path, "wb") as f:
            f.write(text.encode("utf-8", "surrogateescape") if isinstance(text, str) else text)
        return path
