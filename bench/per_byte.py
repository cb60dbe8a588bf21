#!/usr/bin/env python3
"""Compares the time per byte of a check by a file's own newer version with that of the program
on a 2.1 file, both pinned to one core, and prints one line (run_bench.sh calls it).

  per_byte.py BUILD_DIR CPU BASE_FILE NEWER_FILE

Each round runs `vortanik BASE_FILE` and then `bench_check_file --newer NEWER_FILE` with the
front-ends' default limits (the program refuses a file of IBIS 3.0 and later, so the library
checks it as vortanik-batch does). The figure is the median of the rounds' ratios of seconds per
byte; rounds repeat as measure.py repeats them.
"""
import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from measure import MAX_FINDINGS, MAX_OUTPUT_BYTES, run  # noqa: E402


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    build, cpu = os.path.abspath(sys.argv[1]), int(sys.argv[2])
    base, newer = os.path.abspath(sys.argv[3]), os.path.abspath(sys.argv[4])
    reps = int(os.environ.get('REPS', '5'))
    max_reps = int(os.environ.get('MAX_REPS', '200'))
    min_seconds = float(os.environ.get('MIN_SECONDS', '3'))
    os.sched_setaffinity(0, {cpu})
    program = [os.path.join(build, 'vortanik'), base]
    library = [os.path.join(build, 'bench_check_file'), '--newer', newer, str(MAX_FINDINGS),
               str(MAX_OUTPUT_BYTES)]
    # Each from the directory of its file, as a user runs it: package files are looked for there.
    for argv, path in ((program, base), (library, newer)):
        os.chdir(os.path.dirname(path))
        run(argv, os.devnull)
    tb, tn = [], []
    while len(tb) < max_reps and (len(tb) < reps or sum(tb) + sum(tn) < min_seconds):
        os.chdir(os.path.dirname(base))
        tb.append(run(program, os.devnull)[0])
        os.chdir(os.path.dirname(newer))
        tn.append(run(library, os.devnull)[0])
    base_size, newer_size = os.path.getsize(base), os.path.getsize(newer)
    ratio = statistics.median((n / newer_size) / (b / base_size) for b, n in zip(tb, tn))
    print('%-26s %6.1f MiB  %3d rounds  check %7.4f s; per byte %5.2f times the 2.1 models file'
          % ('IBIS 5.0 DDR models', newer_size / 1048576, len(tb), statistics.median(tn), ratio))


if __name__ == '__main__':
    main()
