#!/usr/bin/env python3
"""Regenerates the end-to-end cases whose inputs are too large or too odd to write by hand.

Run from anywhere; it rewrites the case directories listed below (inputs and expected results)
next to this script. The outputs are committed, so the script is only needed to change them.
"""
import os

CASES = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROG = "VORTANIK V2.1.15\n"
NO_COMPONENT = "ERROR - Required keyword 'Component' not found.\n"


def checking(name):
    return "\nChecking %s for IBIS 2.1 Compatibility...\n\n" % name


def header(name):
    return "[IBIS Ver] 2.1\n[File Name] %s\n[File Rev] 1.0\n" % name


def failed(errors):
    return "\nErrors  : %d\n\nFile Failed\n" % errors


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data.encode("latin-1") if isinstance(data, str) else data)


def case(area, name, args, stdout, status, files):
    d = os.path.join(CASES, area, name)
    write(os.path.join(d, "args"), "".join(a + "\n" for a in args))
    write(os.path.join(d, "stdout"), stdout)
    write(os.path.join(d, "status"), "%d\n" % status)
    for rel, data in files.items():
        write(os.path.join(d, rel), data)


# The version pre-scan has to walk almost ten thousand lines before the first keyword.
filler = "".join("| filler %d\n" % i if i % 3 else "\n" for i in range(1, 10000))
case("driver", "first_keyword_far_down_the_file", ["a.ibs"],
     PROG + checking("a.ibs")
     + "ERROR (line 10003) - Keywords Must Begin In Column 1.\n" + NO_COMPONENT + failed(2),
     0, {"a.ibs": filler + header("a.ibs") + "  [End]\n"})

case("driver", "version_message_with_five_digit_line_count", ["a.ibs"],
     PROG + "ERROR (line 12345) - IBIS Version Cannot Be Determined.  Exiting.\n", 3,
     {"a.ibs": "".join("| comment %d\n" % i for i in range(12345))})

# Pseudo-random bytes without "[" and without NUL; some physical lines are far longer than
# the pre-scan buffer, and the file does not end with a line feed.
state, raw = 12345, bytearray()
while len(raw) < 20000:
    state = (state * 1103515245 + 12345) % 2**31
    b = (state >> 16) & 0xFF
    if b not in (0x00, 0x5B):
        raw.append(b)
raw = bytes(raw).rstrip(b"\n") + b"\x80"
lines = raw.count(b"\n") + 1
case("driver", "binary_file_without_bracket_reports_line_count", ["a.ibs"],
     PROG + "ERROR (line %4d) - IBIS Version Cannot Be Determined.  Exiting.\n" % lines, 3,
     {"a.ibs": raw})

too_long = "|" + "c" * 80
body = header("a.ibs") + "".join(
    too_long + "\n" if n in (1000, 10000) else "|\n" for n in range(4, 10001)) + "[End]\n"
case("report", "line_numbers_widen_past_four_digits", ["a.ibs"],
     PROG + checking("a.ibs")
     + "ERROR (line 1000) - Exceeds 80 chararacters.\n"
     + "ERROR (line 10000) - Exceeds 80 chararacters.\n" + NO_COMPONENT + failed(3),
     0, {"a.ibs": body})

# One line of 2 MB before the header. Both readers must drop its rest rather than read it as
# further lines: a keyword sits where the pre-scan's 80-column window ends and another where
# the scanner's 1023-column buffer ends.
kept = "x" * 80 + "[IBIS Ver] 3.0" + "x" * (1023 - 94)
assert len(kept) == 1023
huge = kept + "[Bogus]" + "x" * (2 * 1024 * 1024)
case("files", "line_of_megabytes_is_cut_and_counted_once", ["a.ibs"],
     PROG + checking("a.ibs")
     + "ERROR (line    1) - Exceeds 80 chararacters.\n"
     + "ERROR (line    1) - Data for unknown keyword.\n" + kept + "\n" + NO_COMPONENT + failed(3),
     0, {"a.ibs": huge + "\n" + header("a.ibs") + "[End]\n"})
