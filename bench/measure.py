#!/usr/bin/env python3
"""Times the checker on one file beside the floors and the library, pinned to one core, and
prints one line of figures (run_bench.sh calls it once per file).

  measure.py BUILD_DIR CPU LABEL FILE [OUTPUT]

Each round runs, one after another: the checker, bench_floor, bench_floor_fast and
bench_check_file with the front-ends' default limits. A ratio is the median of the rounds' own
ratios, so a slow moment of the machine falls on both programs of a round. Rounds are repeated
until the checker has run for MIN_SECONDS (at least REPS rounds, at most MAX_REPS). The peak
memory of the checker is the largest of its runs; that of bench_load_file (default limits) comes
from one run of its own. Times are wall clock of the whole process, from its start to its reaping.
OUTPUT: the checker's output goes to this file, removed before each run (default /dev/null).
The checker's median time is written to FILE.time for the doubling figure.
"""
import math
import os
import statistics
import sys
import time

MAX_FINDINGS = 10000          # the front-ends' defaults (vortanik.DEFAULT_MAX_FINDINGS, ...)
MAX_OUTPUT_BYTES = 4 << 20    # ... and DEFAULT_MAX_OUTPUT_BYTES


def run(argv, output):
    """Seconds and peak resident kilobytes of one run, its standard output to output."""
    if output != os.devnull and os.path.exists(output):
        os.remove(output)  # truncating it would charge the run with freeing the last one's
    actions = [(os.POSIX_SPAWN_OPEN, 1, output, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644),
               (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)]
    start = time.perf_counter()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=actions)
    _, status, usage = os.wait4(pid, 0)
    seconds = time.perf_counter() - start
    if not os.WIFEXITED(status) or os.WEXITSTATUS(status) not in (0, 2, 3):
        sys.exit('%s ended with status %d' % (argv[0], status))
    return seconds, usage.ru_maxrss


def main():
    if len(sys.argv) not in (5, 6):
        sys.exit(__doc__)
    build, cpu, label, path = os.path.abspath(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
    output = os.path.abspath(sys.argv[5]) if len(sys.argv) == 6 else os.devnull
    reps = int(os.environ.get('REPS', '5'))
    max_reps = int(os.environ.get('MAX_REPS', '200'))
    min_seconds = float(os.environ.get('MIN_SECONDS', '3'))
    os.sched_setaffinity(0, {cpu})  # the runs inherit the core
    os.chdir(os.path.dirname(os.path.abspath(path)))
    name = os.path.basename(path)
    tool = lambda t: os.path.join(build, t)
    checker = [tool('vortanik'), name]
    floor = [tool('bench_floor'), name]
    fast = [tool('bench_floor_fast'), name]
    library = [tool('bench_check_file'), name, str(MAX_FINDINGS), str(MAX_OUTPUT_BYTES)]
    loader = [tool('bench_load_file'), name, str(MAX_FINDINGS), str(MAX_OUTPUT_BYTES)]

    for argv in (checker, floor, fast, library):  # one run each to fill the page cache
        run(argv, os.devnull)
    tc, tf, tff, tl, peak = [], [], [], [], 0
    while len(tc) < max_reps and (len(tc) < reps or sum(tc) < min_seconds):
        t, m = run(checker, output)
        tc.append(t)
        peak = max(peak, m)
        tf.append(run(floor, os.devnull)[0])
        tff.append(run(fast, os.devnull)[0])
        tl.append(run(library, os.devnull)[0])
    _, load_peak = run(loader, os.devnull)

    size = os.path.getsize(name)
    limit = 2 * size / 1048576 + 16
    ratio = lambda a, b: statistics.median(x / y for x, y in zip(a, b))
    median = statistics.median
    print('%-26s %6.1f MiB  %3d rounds  checker %7.4f s  floor %7.4f s  fast %7.4f s' %
          (label, size / 1048576, len(tc), median(tc), median(tf), median(tff)))
    print('%-26s   ratio to floor %5.2f  to floor_fast %5.2f  check_file/program %5.2f' %
          ('', ratio(tc, tf), ratio(tc, tff), ratio(tl, tc)))
    print('%-26s   peak: checker %7.1f MiB  load_file %7.1f MiB  (limit %7.1f MiB)' %
          ('', peak / 1024, load_peak / 1024, limit))
    with open(path + '.time', 'w') as out:
        out.write('%.6f\n' % median(tc))


if __name__ == '__main__':
    main()
