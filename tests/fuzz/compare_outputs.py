#!/usr/bin/env python3
"""Runs two builds of the checker on every input of a corpus and reports those whose output or
exit status differ: the check that a change meant only to make the checker faster or smaller
changed nothing it prints.

  tests/fuzz/compare_outputs.py OLD_BINARY NEW_BINARY CORPUS_DIR_OR_FILE ...

Each input is laid out as the fuzz target lays it out: lines "--- pkg" start package files
a.pkg, B.PKG, c.Pkg and d.pkg beside the .ibs file, and a directory sub.pkg and a hidden file
.hidden.pkg stand there too. The places in program-bug texts (module:line:) name source lines,
which any edit moves, so they are compared without their numbers.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

PKG_NAMES = ['a.pkg', 'B.PKG', 'c.Pkg', 'd.pkg']
MARKER = b'\n--- pkg\n'
PLACE = re.compile(rb'([A-Za-z_]+(?:\.cpp)?):[0-9]+:')


def split(data):
    parts, start = [], 0
    while True:
        at = data.find(MARKER, start)
        if at < 0 or len(parts) == len(PKG_NAMES):
            parts.append(data[start:])
            return parts
        parts.append(data[start:at + 1])
        start = at + len(MARKER)


def run(binary, directory):
    result = subprocess.run([binary, 'in.ibs'], cwd=directory, capture_output=True, timeout=60)
    return result.returncode, PLACE.sub(rb'\1:L:', result.stdout), result.stderr


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    old, new = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    inputs = []
    for path in sys.argv[3:]:
        if os.path.isdir(path):
            inputs += [os.path.join(path, name) for name in sorted(os.listdir(path))]
        else:
            inputs.append(path)
    compared = differing = 0
    for path in inputs:
        with open(path, 'rb') as source:
            parts = split(source.read())
        directory = tempfile.mkdtemp()
        try:
            os.mkdir(os.path.join(directory, 'sub.pkg'))
            with open(os.path.join(directory, '.hidden.pkg'), 'w') as out:
                out.write('[Define Package Model] x\n')
            for name, part in zip(['in.ibs'] + PKG_NAMES, parts):
                with open(os.path.join(directory, name), 'wb') as out:
                    out.write(part)
            compared += 1
            if run(old, directory) != run(new, directory):
                differing += 1
                print('differs:', path)
        finally:
            shutil.rmtree(directory)
    print('compared %d inputs, %d differing' % (compared, differing))
    sys.exit(1 if differing else 0)


if __name__ == '__main__':
    main()
