#!/usr/bin/env python3
"""vortanik-spice in ngspice: the netlists it writes, simulated in benches of this test's own
and held to the file's tables (read through the vortanik module), and its --verify on the corpus.

    spice_test.py SUITE [ARGUMENT]

SUITE is one of: handmade, references, ramp, input, parse-corpus, parse-cases, corpus FILE.
Environment: VORTANIK_SPICE (the program), VORTANIK_PROGRAM (the checker), VORTANIK_CORPUS,
VORTANIK_CASES, PYTHONPATH with the vortanik module. Exits 77 (skipped) when ngspice is missing.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import vortanik

HERE = os.path.dirname(os.path.abspath(__file__))
FILES = os.path.join(HERE, "files")
SPICE = os.environ.get("VORTANIK_SPICE", "vortanik-spice")
EDGE = 10e-12  # this test's input edge (0 to 1 V in 0.1 ps from here)
# The programs started here run without the sanitizer runtime that an instrumented module may
# need preloaded into this Python.
CHILD_ENV = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}


def export(path, *args):
    """The netlist vortanik-spice writes for the file, as text."""
    done = subprocess.run([SPICE, *args, path], capture_output=True, text=True, env=CHILD_ENV)
    if done.returncode != 0:
        raise AssertionError(f"vortanik-spice {' '.join(args)} {path}: {done.returncode}\n"
                             f"{done.stderr}")
    return done.stdout


def ngspice(netlist, analysis, vectors):
    """Runs the netlist in a directory of its own and returns {vector: [values]} (with
    'scale' the transient's time or the sweep)."""
    with tempfile.TemporaryDirectory() as work:
        text = netlist + "\n.options method=gear reltol=1e-4\n.control\nset wr_singlescale\n" \
            "set wr_vecnames\n" + analysis + "\nwrdata out.txt " + " ".join(vectors) + \
            "\n.endc\n.end\n"
        with open(os.path.join(work, "bench.cir"), "w") as f:
            f.write(text)
        done = subprocess.run(["ngspice", "-b", "bench.cir"], cwd=work, capture_output=True,
                              text=True, timeout=120, env=CHILD_ENV)
        out = os.path.join(work, "out.txt")
        if not os.path.exists(out):
            raise AssertionError("ngspice wrote nothing:\n" + done.stdout[-3000:] + done.stderr)
        lines = open(out).read().split("\n")
        names = lines[0].split()
        rows = [[float(x) for x in line.split()] for line in lines[1:] if line.strip()]
        table = {name: [row[i] for row in rows] for i, name in enumerate(names)}
        table["scale"] = table[names[0]]
        return table


def interpolate(xs, ys, x):
    if x <= xs[0]:
        return ys[0]
    if x >= xs[-1]:
        return ys[-1]
    lo, hi = 0, len(xs) - 1
    while hi - lo > 1:
        mid = (lo + hi) // 2
        if xs[mid] <= x:
            lo = mid
        else:
            hi = mid
    return ys[lo] + (x - xs[lo]) * (ys[hi] - ys[lo]) / (xs[hi] - xs[lo])


def model(path, name):
    document = vortanik.load(path)
    return next(m for m in document.models if m.name == name)


def edge_source(rising):
    before, after = ("0", "1") if rising else ("1", "0")
    return f"PWL(0 {before} {EDGE} {before} {EDGE + 0.1e-12} {after})"


class HandMade(unittest.TestCase):
    """A driver whose two rising and two falling waveforms agree with its straight VI tables:
    the subcircuit, driven into each fixture, reproduces each table within 0.2 % of its swing."""

    path = os.path.join(FILES, "handmade.ibs")

    def test_all_four_waveforms(self):
        netlist = export(self.path, "--model", "drv", "--corner", "typ")
        drv = model(self.path, "drv")
        for rising, waveforms in ((True, drv.rising), (False, drv.falling)):
            for waveform in waveforms:
                with self.subTest(rising=rising, v_fixture=waveform.v_fixture):
                    bench = (netlist + f"Vin in 0 {edge_source(rising)}\nX1 pad in drv_typ\n"
                             f"Rfix pad fix {waveform.r_fixture}\n"
                             f"Vfix fix 0 DC {waveform.v_fixture}\n")
                    rows = [(t, v) for t, v, _, _ in waveform.rows]
                    result = ngspice(bench, f"tran 1p {rows[-1][0] + 0.1e-9} 0 2p", ["v(pad)"])
                    swing = abs(rows[-1][1] - rows[0][1])
                    worst = max(abs(interpolate(result["scale"], result["v(pad)"], t + EDGE) - v)
                                for t, v in rows)
                    self.assertLess(100 * worst / swing, 0.2)

    def test_verify_agrees(self):
        done = subprocess.run([SPICE, "--verify", "--tolerance", "0.2", "--delay-tolerance",
                               "2p", "--model", "drv", self.path], capture_output=True, text=True,
                              env=CHILD_ENV)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual(len(re.findall(r"waveform \d, 50 ohm", done.stdout)), 4)

    def test_package_of_a_pin(self):
        # Pin 1's R_pin, L_pin and C_pin replace the component's R_pkg, L_pkg and C_pkg.
        netlist = export(self.path, "--component", "HANDMADE", "--pin", "1")
        self.assertIn("Rpkg PAD pkg_r 0.25\n", netlist)
        self.assertIn("Lpkg pkg_r pkg_l 1e-09\n", netlist)
        self.assertIn("Cpkg PAD 0 5e-13\n", netlist)
        # Held high into 50 ohm to 0 V the pin sits at 3.3 * 50 / (20 + 0.25 + 50) V.
        result = ngspice(netlist + "Vin in 0 DC 1\nX1 pin in drv_typ\nRload pin 0 50\n", "op",
                         ["v(pin)"])
        self.assertAlmostEqual(result["v(pin)"][0], 3.3 * 50 / 70.25, places=6)


class References(unittest.TestCase):
    """The pullup's rail is its [Pullup Reference] where one is given, [Voltage Range] or not;
    a pullup with neither gets a message and no netlist."""

    path = os.path.join(FILES, "refs.ibs")

    def test_pullup_reference(self):
        for name in ("reference_only", "reference_over_range"):
            with self.subTest(model=name):
                netlist = export(self.path, "--model", name)
                result = ngspice(netlist + f"Vin in 0 DC 1\nX1 pad in {name}_typ\nR pad 0 50\n",
                                 "op", ["v(pad)"])
                self.assertAlmostEqual(result["v(pad)"][0], 2.5 * 50 / 75, places=6)

    def test_no_rail(self):
        done = subprocess.run([SPICE, "--model", "no_rail", os.path.join(FILES, "norail.ibs")],
                              capture_output=True, text=True, env=CHILD_ENV)
        self.assertEqual(done.returncode, 3)
        self.assertEqual(done.stdout, "")
        self.assertIn("neither [Pullup Reference] nor [Voltage Range]", done.stderr)


class Ramp(unittest.TestCase):
    """A model with a ramp alone meets it: into 50 ohm to its load rail, 20 % to 80 % of the
    edge in the ramp's dt within 10 %."""

    def test_ramp_times(self):
        path = os.path.join(FILES, "refs.ibs")
        netlist = export(path, "--model", "reference_only")
        ramp = model(path, "reference_only").ramp
        for rising, load, (dv, dt) in ((True, 0.0, ramp.dv_dt_r[0]),
                                       (False, 2.5, ramp.dv_dt_f[0])):
            with self.subTest(rising=rising):
                result = ngspice(netlist + f"Vin in 0 {edge_source(rising)}\n"
                                 "X1 pad in reference_only_typ\nR pad load 50\n"
                                 f"Vload load 0 DC {load}\n", "tran 1p 2n 0 1p", ["v(pad)"])
                t, v = result["scale"], result["v(pad)"]
                first, last = v[0], v[-1]

                def crossing(fraction):
                    level = first + fraction * (last - first)
                    for i in range(1, len(v)):
                        if (v[i - 1] - level) * (v[i] - level) <= 0 and v[i] != v[i - 1]:
                            return t[i - 1] + (t[i] - t[i - 1]) * (level - v[i - 1]) / (v[i] - v[i - 1])
                    self.fail(f"no {fraction} crossing")

                self.assertLess(abs(crossing(0.8) - crossing(0.2) - dt) / dt, 0.10)


class Input(unittest.TestCase):
    """An input model's current 1 V below its GND clamp rail and 1 V above its POWER clamp rail
    is the sum of its clamp tables' rows there."""

    def test_clamp_currents(self):
        path = os.path.join(FILES, "handmade.ibs")
        netlist = export(path, "--model", "rcv")
        rcv = model(path, "rcv")
        row = lambda table, volts: next(r[1] for r in table if abs(r[0] - volts) < 1e-9)
        # Rails 0 V and 3.3 V. At -1 V the GND clamp's row at -1 V and the POWER clamp's at
        # 3.3 - (-1) = 4.3 V; at 4.3 V the POWER clamp's row at 3.3 - 4.3 = -1 V and the GND
        # clamp past its last row at 3.3 V, whose segment from 0 V is flat at 0 A.
        for pad, expected in ((-1.0, row(rcv.gnd_clamp, -1.0) + row(rcv.power_clamp, 4.3)),
                              (4.3, row(rcv.power_clamp, -1.0) + row(rcv.gnd_clamp, 3.3))):
            with self.subTest(pad=pad):
                result = ngspice(netlist + f"Vforce pad 0 DC {pad}\nX1 pad rcv_typ\n", "op",
                                 ["i(vforce)"])
                # The source's current flows into its + terminal: the pad's is its opposite.
                self.assertAlmostEqual(-result["i(vforce)"][0], expected, delta=1e-9)


def ports(kind_line):
    return kind_line.split()[2:]


def parse_check(test, path, directory):
    """Every subcircuit of the file, instantiated with resistive loads, loads in ngspice and has
    an operating point."""
    listing = subprocess.run([SPICE, "--list", path], capture_output=True, text=True,
                             cwd=directory, env=CHILD_ENV)
    if listing.returncode != 0:
        return 0
    done = subprocess.run([SPICE, path], capture_output=True, text=True, cwd=directory,
                          env=CHILD_ENV)
    if done.returncode == 3:  # no model of the file can be simulated (said on stderr)
        test.assertIn("cannot be simulated", done.stderr)
        return 0
    test.assertEqual(done.returncode, 0, done.stderr)
    names = re.findall(r"^\.subckt (\S+) (.*)$", done.stdout, re.M)
    bench = [done.stdout]
    for n, (name, port_text) in enumerate(names):
        nodes = [f"n{n}_{p.lower()}" for p in port_text.split()]
        bench.append(f"X{n} {' '.join(nodes)} {name}")
        bench.append(f"R{n} {nodes[0]} 0 1k")
        for node in nodes[1:]:
            bench.append(f"V{n}_{node} {node} 0 DC 1")
    vectors = [f"v(n{n}_pad)" for n in range(len(names))]
    result = ngspice("\n".join(bench) + "\n", "op", vectors)
    test.assertTrue(all(v in result for v in vectors), f"{path}: not every pad has a voltage")
    return len(names)


class ParseCorpus(unittest.TestCase):
    def test_every_model(self):
        corpus = os.environ["VORTANIK_CORPUS"]
        if not os.path.isdir(corpus):
            self.skipTest(f"no corpus at {corpus}")
        with tempfile.TemporaryDirectory() as work:
            total = 0
            for name in sorted(os.listdir(corpus)):
                if name.endswith(".ibs"):
                    with self.subTest(file=name):
                        total += parse_check(self, copy_as_2_1(corpus, name, work), work)
            self.assertGreater(total, 100)


class ParseCases(unittest.TestCase):
    def test_every_passing_case(self):
        cases = os.environ["VORTANIK_CASES"]
        checker = os.environ["VORTANIK_PROGRAM"]
        total = 0
        for root, _, files in sorted(os.walk(cases)):
            for name in sorted(files):
                if not name.lower().endswith(".ibs"):
                    continue
                check = subprocess.run([checker, name], capture_output=True, cwd=root,
                                       env=CHILD_ENV)
                if check.returncode != 0 or b"File Passed" not in check.stdout:
                    continue
                with self.subTest(file=os.path.join(root, name)):
                    total += parse_check(self, name, root)
        self.assertGreater(total, 0)


def copy_as_2_1(corpus, name, work):
    """The file with its [IBIS Ver] saying 2.1, and the corpus's package files beside it."""
    data = open(os.path.join(corpus, name), "rb").read()
    data = re.sub(rb"(?im)^(\[IBIS[ _]Ver\][ \t]*)[^ \t\r\n|]*", lambda m: m.group(1) + b"2.1",
                  data, count=1)
    path = os.path.join(work, name)
    with open(path, "wb") as f:
        f.write(data)
    for other in os.listdir(corpus):
        if other.endswith(".pkg"):
            shutil.copy(os.path.join(corpus, other), work)
    return path


# What the corpus's models with two waveforms per edge are held to. The 50 % crossing is held to
# 5 ps, or where longer to a thousandth of the waveform's own 20 %-80 % time (on an edge that
# takes microseconds a few picoseconds are some microvolts, far inside SWING) or to a hundredth
# of the interval between the two rows it falls between (which is all a table says of its curve
# there).
SWING, DELAY, SUPPLY = 0.5, 5e-12, 0.5
# A model's own data may disagree with themselves: its waveforms' rows ending elsewhere than its
# VI tables say, or its rows asking more of the buffer than its VI tables give. No subcircuit can
# agree with both halves; --verify says so on the line, and such lines are not held to SWING.
OWN = 0.25

WAVEFORM = re.compile(r"^  (rising|falling) +waveform (\d), .*?: largest difference \S+ \S+, "
                      r"(\S+) % of the swing; (?:50 % crossing ([-+][\d.e+-]+) ([fpnu]?s)|no 50 % crossing)"
                      r"(?:; its rows end (\S+) % of the swing off its VI tables)?(; at \d+)?")
LOAD = re.compile(r"^  (high|low) +into .*: (\S+) % of the supply")
HEAD = re.compile(r"^(\S+) \((typ|min|max) corner of \[Model\] (.*)\)$")
SCALE = {"fs": 1e-15, "ps": 1e-12, "ns": 1e-9, "us": 1e-6, "s": 1.0}


def rise_time(rows):
    """The table's 20 %-80 % time, its rows joined by straight lines."""
    first, last = rows[0][1], rows[-1][1]

    def crossing(fraction):
        level = first + fraction * (last - first)
        for (t0, v0), (t1, v1) in zip(rows, rows[1:]):
            if (v0 - level) * (v1 - level) <= 0 and v0 != v1:
                return t0 + (t1 - t0) * (level - v0) / (v1 - v0)
        return rows[-1][0]

    return abs(crossing(0.8) - crossing(0.2))


def crossing_interval(rows):
    """The time between the rows the 50 % level falls between."""
    level = 0.5 * (rows[0][1] + rows[-1][1])
    for (t0, v0), (t1, v1) in zip(rows, rows[1:]):
        if (v0 - level) * (v1 - level) <= 0 and v0 != v1:
            return t1 - t0
    return 0.0


class Corpus(unittest.TestCase):
    """--verify on a corpus file (its 2.1 copy): every model with two waveforms per edge, each
    waveform within 0.5 % of its swing and 5 ps at its 50 % crossing, each settled state within
    0.5 % of the supply out of sample."""

    name = None

    def test_verify(self):
        corpus = os.environ["VORTANIK_CORPUS"]
        with tempfile.TemporaryDirectory() as work:
            path = copy_as_2_1(corpus, self.name, work)
            document = vortanik.load(path)
            done = subprocess.run([SPICE, "--verify", path], capture_output=True, text=True,
                                  timeout=300, env=CHILD_ENV)
        two = {m.name: m for m in document.models if len(m.rising) >= 2 and len(m.falling) >= 2}
        # A model that cannot be simulated is named with what it lacks (in a 2.1 copy, the DDR
        # models' C_comp_* parts); when no model of the file can be, the status is 3.
        refused = set(re.findall(r"^vortanik-spice: \[Model\] (\S+) \(line \d+\) cannot be simulated:",
                                 done.stderr, re.M))
        self.assertIn(done.returncode, (0, 1) if len(refused) < len(document.models) else (3,),
                      done.stderr)
        for name in sorted(refused & set(two)):
            print("not held (cannot be simulated):", name,
                  re.search(r"\[Model\] " + re.escape(name) + r" .*\n  (.*)", done.stderr).group(1))
        corner_column = {"typ": 1, "min": 2, "max": 3}
        current, corner, held, excused = None, None, 0, []
        for line in done.stdout.split("\n"):
            head = HEAD.match(line)
            if head:
                current, corner = head.group(3), head.group(2)
                continue
            if current not in two:
                continue
            wave, load = WAVEFORM.match(line), LOAD.match(line)
            if load:
                self.assertLessEqual(float(load.group(2)), SUPPLY, f"{current}: {line}")
            if not wave:
                continue
            own = float(wave.group(6) or 0)
            if own > OWN or wave.group(7):
                excused.append(f"{current}: {line.strip()}")
                continue
            held += 1
            self.assertLessEqual(float(wave.group(3)), SWING, f"{current}: {line}")
            if wave.group(4):
                waveforms = two[current].rising if wave.group(1) == "rising" else two[current].falling
                rows = [(r[0], r[corner_column[corner]]) for r in waveforms[int(wave.group(2)) - 1].rows
                        if r[0] is not None and r[corner_column[corner]] is not None]
                delay = abs(float(wave.group(4))) * SCALE[wave.group(5)]
                allowed = max(DELAY, 1e-3 * rise_time(rows), 1e-2 * crossing_interval(rows))
                self.assertLessEqual(delay, allowed, f"{current}: {line}")
        for line in excused:
            print("not held (the file's own data disagree):", line)


def main():
    if shutil.which("ngspice") is None:
        print("spice_test: SKIPPED: ngspice is not installed (scripts/setup installs it)")
        sys.exit(77)
    suites = {"handmade": HandMade, "references": References, "ramp": Ramp, "input": Input,
              "parse-corpus": ParseCorpus, "parse-cases": ParseCases, "corpus": Corpus}
    suite = suites[sys.argv[1]]
    if suite is Corpus:
        Corpus.name = sys.argv[2]
    result = unittest.TextTestRunner(verbosity=2).run(
        unittest.defaultTestLoader.loadTestsFromTestCase(suite))
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
