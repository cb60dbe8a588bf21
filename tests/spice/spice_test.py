#!/usr/bin/env python3
"""vortanik-spice in ngspice: the netlists it writes, simulated in benches of this test's own
and held to the file's tables (read through the vortanik module), and its --verify on the corpus.

    spice_test.py SUITE [ARGUMENT...]

SUITE is one of: handmade, references, ramp, input, parse-cases, owners OUTPUT, corpus FILE
[SHARD COUNT]. The files are read by their own versions, as vortanik-spice reads them; owners
writes which corpus file verifies which model (see corpus_owners), which the corpus suites read
from VORTANIK_CORPUS_OWNERS.
Environment: VORTANIK_SPICE (the program), VORTANIK_PROGRAM (the checker), VORTANIK_CORPUS,
VORTANIK_CASES, PYTHONPATH with the vortanik module. Exits 77 (skipped) when ngspice is missing.
"""
import json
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
    the subcircuit, driven into each fixture, reproduces each table within 0.2 % of its swing;
    so does its copy whose die capacitance is split into C_comp_pullup and C_comp_pulldown
    beside a C_comp the format forbids using with them (split.ibs, IBIS 4.0), which the
    coefficients must be solved with."""

    path = os.path.join(FILES, "handmade.ibs")

    def test_all_four_waveforms(self):
        for path, name in ((self.path, "drv"), (os.path.join(FILES, "split.ibs"), "drv_split")):
            netlist = export(path, "--model", name, "--corner", "typ")
            drv = model(path, name)
            for rising, waveforms in ((True, drv.rising), (False, drv.falling)):
                for waveform in waveforms:
                    with self.subTest(model=name, rising=rising, v_fixture=waveform.v_fixture):
                        bench = (netlist + f"Vin in 0 {edge_source(rising)}\n"
                                 f"X1 pad in {name}_typ\nRfix pad fix {waveform.r_fixture}\n"
                                 f"Vfix fix 0 DC {waveform.v_fixture}\n")
                        rows = [(t, v) for t, v, _, _ in waveform.rows]
                        result = ngspice(bench, f"tran 1p {rows[-1][0] + 0.1e-9} 0 2p",
                                         ["v(pad)"])
                        swing = abs(rows[-1][1] - rows[0][1])
                        worst = max(abs(interpolate(result["scale"], result["v(pad)"], t + EDGE)
                                        - v) for t, v in rows)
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


class ParseCases(unittest.TestCase):
    """Every end-to-end case file the checker passes: those under newer/ by their own version,
    as the checker reads them there, the others as the program does; and the tests' own files
    (their models of 40-character names among them)."""

    def test_own_files(self):
        total = 0
        with tempfile.TemporaryDirectory() as work:
            for name in sorted(os.listdir(FILES)):
                with self.subTest(file=name):
                    total += parse_check(self, os.path.join(FILES, name), work)
        self.assertGreater(total, 0)

    def test_every_passing_case(self):
        cases = os.environ["VORTANIK_CASES"]
        total = 0
        for root, _, files in sorted(os.walk(cases)):
            newer = os.path.relpath(root, cases).split(os.sep)[0] == "newer"
            for name in sorted(files):
                if not name.lower().endswith(".ibs"):
                    continue
                path = os.path.join(root, name)
                if not vortanik.check(path, newer_versions=newer).passed:
                    continue
                with self.subTest(file=path):
                    total += parse_check(self, name, root)
        self.assertGreater(total, 0)


# What the corpus's models with two waveforms per edge are held to: each waveform within SWING
# percent of its swing and DELAY seconds at its 50 % crossing, each settled state within SUPPLY
# percent of the supply out of sample.
SWING, DELAY, SUPPLY = 0.5, 5e-12, 0.5
# A model's own data may contradict themselves, and no subcircuit can then agree with both
# halves. A waveform past the limits is excused, and printed with its reason, only where --verify
# says so on its line: its rows end more than OWN percent of the swing off the DC solutions of
# its own VI tables into its fixture (and its difference is within SWING beyond that), or at
# some of its times its rows ask more of the buffer than its VI tables give.
OWN = 0.25

WAVEFORM = re.compile(r"^  (rising|falling) +waveform (\d), .*?: largest difference \S+ \S+, "
                      r"(\S+) % of the swing; (?:50 % crossing ([-+][\d.e+-]+) ([fpnu]?s)|no 50 % crossing)"
                      r"(?:; its rows end (\S+) % of the swing off its VI tables)?"
                      r"(?:; at (\d+) of its (\d+) times the rows ask more than the VI tables give)?")
LOAD = re.compile(r"^  (high|low) +into .*: (\S+) % of the supply")
HEAD = re.compile(r"^(\S+) \((typ|min|max) corner of \[Model\] (.*)\)$")
SCALE = {"fs": 1e-15, "ps": 1e-12, "ns": 1e-9, "us": 1e-6, "s": 1.0}


def fingerprint(value, top=True):
    """What the data view holds of a model, less its name and the lines it was read from: two
    models alike in it give the same subcircuits, and the same figures."""
    if isinstance(value, (list, tuple)):
        return tuple(fingerprint(v, False) for v in value)
    if type(value).__module__ == "vortanik":
        return tuple((k, fingerprint(getattr(value, k), False)) for k in sorted(dir(value))
                     if not k.startswith("_") and not callable(getattr(value, k))
                     and k not in ("line", "table_lines") and not (top and k == "name"))
    return value


def two_waveforms_per_edge(m):
    return len(m.rising) >= 2 and len(m.falling) >= 2


def corpus_owners(corpus):
    """For each corpus file, its models with two waveforms per edge that no file before it (in
    name order) or model before it holds alike: {file: [names]}; and of the others, where the
    model alike is: {(file, name): (file, name)}."""
    owners, covered, seen = {}, {}, {}
    for name in sorted(os.listdir(corpus)):
        if not name.endswith(".ibs"):
            continue
        owners[name] = []
        for m in vortanik.load(os.path.join(corpus, name)).models:
            if not two_waveforms_per_edge(m):
                continue
            key = fingerprint(m)
            if key in seen:
                covered[(name, m.name)] = seen[key]
            else:
                seen[key] = (name, m.name)
                owners[name].append(m.name)
    return owners, covered


def excuse(line):
    """Why a waveform line past the limits is not held to them (None: no reason)."""
    wave = WAVEFORM.match(line)
    percent, own = float(wave.group(3)), float(wave.group(6) or 0)
    reasons = []
    if own > OWN and percent <= SWING + own:
        reasons.append(f"its rows end {own:g} % of the swing off the DC solutions of its VI "
                       "tables into its fixture")
    if wave.group(7):
        reasons.append(f"at {wave.group(7)} of its {wave.group(8)} times its rows ask more of "
                       "the buffer than its VI tables give")
    return "; ".join(reasons) or None


class Corpus(unittest.TestCase):
    """A corpus file at its own version: its netlist parses in ngspice (in the first shard), and
    --verify holds its models with two waveforms per edge (those of this shard, each model alike
    verified once in the whole corpus) to SWING, DELAY and SUPPLY."""

    name, shard, count = None, 1, 1

    def test_parses(self):
        if self.shard != 1:
            self.skipTest("parsed in the file's first shard")
        corpus = os.environ["VORTANIK_CORPUS"]
        with tempfile.TemporaryDirectory() as work:
            parse_check(self, os.path.join(corpus, self.name), work)

    def test_verify(self):
        corpus = os.environ["VORTANIK_CORPUS"]
        path = os.path.join(corpus, self.name)
        with open(os.environ["VORTANIK_CORPUS_OWNERS"]) as f:
            owners, covered = json.load(f)
        if self.shard == 1:
            for file, name, other, alike in covered:
                if file == self.name:
                    print(f"{name}: verified as {alike} of {other}, which is alike")
        mine = owners[self.name][self.shard - 1::self.count]
        held, excused = 0, []
        for name in mine:
            with self.subTest(model=name):
                done = subprocess.run([SPICE, "--verify", "--model", name, path],
                                      capture_output=True, text=True, timeout=300,
                                      env=CHILD_ENV)
                self.assertIn(done.returncode, (0, 1), done.stderr)
                corner, lines = None, 0
                for line in done.stdout.split("\n"):
                    head = HEAD.match(line)
                    if head:
                        corner = head.group(2)
                        continue
                    wave, load = WAVEFORM.match(line), LOAD.match(line)
                    if load:
                        self.assertLessEqual(float(load.group(2)), SUPPLY, f"{name}: {line}")
                    if not wave:
                        continue
                    lines += 1
                    delay = (abs(float(wave.group(4))) * SCALE[wave.group(5)]
                             if wave.group(4) else None)
                    if float(wave.group(3)) <= SWING and delay is not None and delay <= DELAY:
                        held += 1
                        continue
                    why = excuse(line)
                    self.assertIsNotNone(why, f"{name} ({corner}): {line}")
                    excused.append(f"{name} ({corner}): {line.strip()}\n    because {why}")
                # Two waveforms per edge give at least four lines.
                self.assertGreaterEqual(lines, 4, f"{name}: {done.stdout}")
        for line in excused:
            print("excused:", line)
        print(f"{self.name}: {len(mine)} models, {held} waveforms held, {len(excused)} excused")


def write_owners(output):
    owners, covered = corpus_owners(os.environ["VORTANIK_CORPUS"])
    with open(output, "w") as f:
        json.dump([owners, [[*k, *v] for k, v in sorted(covered.items())]], f)


def main():
    if sys.argv[1] == "owners":
        write_owners(sys.argv[2])
        return
    if shutil.which("ngspice") is None:
        print("spice_test: SKIPPED: ngspice is not installed (scripts/setup installs it)")
        sys.exit(77)
    suites = {"handmade": HandMade, "references": References, "ramp": Ramp, "input": Input,
              "parse-cases": ParseCases, "corpus": Corpus}
    suite = suites[sys.argv[1]]
    if suite is Corpus:
        Corpus.name = sys.argv[2]
        if len(sys.argv) > 3:
            Corpus.shard, Corpus.count = int(sys.argv[3]), int(sys.argv[4])
    result = unittest.TextTestRunner(verbosity=2).run(
        unittest.defaultTestLoader.loadTestsFromTestCase(suite))
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
