#!/usr/bin/env python3
"""Generates large IBIS files for the benchmark: IBIS 2.1 files the checker passes (models, pins,
matrix), one with a finding on every line, and one of IBIS 5.0.

  gen_bench.py models   <megabytes> <file>   models with 100-row VI tables and waveforms
  gen_bench.py pins     <pins> <file>        one component, its pin mapping, a banded package model
  gen_bench.py matrix   <pins> <file>        a package model with a full inductance matrix
  gen_bench.py findings <lines> <file>       a finding on every line
  gen_bench.py ddr      <megabytes> <file> [source]
      an IBIS 5.0 file: the DDR models of a real file (default ../shared/corpus/real/
      MT40A512M16LY.ibs beside the project) repeated, each copy's [Model] and [Submodel] names
      given a suffix of their own so that no name repeats
"""
import os
import re
import sys


def header(out, name):
    out.write('[IBIS Ver]      2.1\n')
    out.write('[File Name]     %s\n' % name)
    out.write('[File Rev]      1.0\n')
    out.write('[Source]        Generated for the benchmark.\n')


def component(out, pins, package_model=None):
    out.write('[Component]     bench\n[Manufacturer]  bench\n[Package]\n')
    out.write('R_pkg 0.2 0.1 0.3\nL_pkg 3n 2n 4n\nC_pkg 0.5p 0.4p 0.6p\n')
    if package_model:
        out.write('[Package Model] %s\n' % package_model)
    out.write('[Pin]  signal_name  model_name\n')
    for pin, signal, model in pins:
        out.write('%-6s %-12s %s\n' % (pin, signal, model))


RAIL = (3.3, 3.0, 3.6)   # typ, min, max of [Voltage Range]
R_ON = 20.0              # ohms of the pulldown and pullup
R_FIXTURE = 50.0


def model(out, index):
    name = 'm%d' % index
    out.write('[Model]         %s\nModel_type      I/O\nPolarity        Non-Inverting\n' % name)
    out.write('Enable          Active-High\nVinl = 0.8\nVinh = 2.0\nC_comp 3p 2.5p 3.5p\n')
    out.write('[Voltage Range] %g %g %g\n' % RAIL)
    # Straight lines through the origin on each table's own axis: the pulldown sinks, the pullup
    # sources; the clamps conduct only beyond 0.6 V past their rail.
    volts = [-3.3 + 9.9 * i / 99 for i in range(100)]
    out.write('[Pulldown]\n')
    for v in volts:
        i = v / R_ON
        out.write('%9.4f %11.5e %11.5e %11.5e\n' % (v, i, i, i))
    out.write('[Pullup]\n')
    for v in volts:
        i = -v / R_ON
        out.write('%9.4f %11.5e %11.5e %11.5e\n' % (v, i, i, i))
    clamp = [-3.3 + 3.3 * i / 99 for i in range(100)]
    for keyword, sign in (('[GND Clamp]', 1), ('[POWER Clamp]', -1)):
        out.write(keyword + '\n')
        for v in clamp:
            i = sign * min(0.0, (v + 0.6) * 0.1)
            out.write('%9.4f %11.5e %11.5e %11.5e\n' % (v, i, i, i))
    out.write('[Ramp]\ndV/dt_r 1.0/0.5n 0.9/0.6n 1.1/0.4n\ndV/dt_f 1.0/0.5n 0.9/0.6n 1.1/0.4n\n')
    out.write('R_load = 50\n')
    # Into 50 ohms to ground the buffer swings from 0 V to the pullup's share of the rail.
    high = [rail * R_FIXTURE / (R_FIXTURE + R_ON) for rail in RAIL]
    for keyword, rising in (('[Rising Waveform]', True), ('[Falling Waveform]', False)):
        out.write('%s\nR_fixture = 50\nV_fixture = 0\n' % keyword)
        for k in range(100):
            f = k / 99 if rising else 1 - k / 99
            out.write('%8.4fn %8.5f %8.5f %8.5f\n' % (k * 0.02, f * high[0], f * high[1],
                                                    f * high[2]))


def gen_models(megabytes, path):
    name = os.path.basename(path)
    target = megabytes * 1024 * 1024
    with open(path, 'w') as out:
        header(out, name)
        component(out, [('1', 'io1', 'm0'), ('2', 'gnd', 'GND'), ('3', 'vcc', 'POWER')])
        index = 0
        while out.tell() < target:
            model(out, index)
            index += 1
        out.write('[End]\n')


def package_model(out, name, pins, matrices):
    out.write('[Define Package Model] %s\n[Manufacturer] bench\n[OEM] bench\n' % name)
    out.write('[Description] generated\n[Number of Pins] %d\n[Pin Numbers]\n' % len(pins))
    for pin in pins:
        out.write('%s\n' % pin)
    out.write('[Model Data]\n')
    for keyword, kind, bandwidth, diagonal, coupling in matrices:
        out.write('%s %s\n' % (keyword, kind))
        if bandwidth is not None:
            out.write('[Bandwidth] %d\n' % bandwidth)
        n = len(pins)
        for k, pin in enumerate(pins):
            out.write('[Row] %s\n' % pin)
            count = n - k if bandwidth is None else min(bandwidth + 1, n - k)
            values = [diagonal] + [coupling] * (count - 1)
            for start in range(0, count, 8):
                out.write(' '.join(values[start:start + 8]) + '\n')
    out.write('[End Model Data]\n[End Package Model]\n')


def gen_pins(count, path):
    name = os.path.basename(path)
    pins = []
    for k in range(1, count + 1):
        if k % 10 == 0:
            pins.append((str(k), 'gnd%d' % k, 'GND'))
        elif k % 10 == 5:
            pins.append((str(k), 'vcc%d' % k, 'POWER'))
        else:
            pins.append((str(k), 'sig%d' % k, 'buf'))
    with open(path, 'w') as out:
        header(out, name)
        component(out, pins, 'pkg')
        out.write('[Pin Mapping]  pulldown_ref  pullup_ref\n')
        for pin, _, kind in pins:
            if kind == 'GND':
                out.write('%-6s gndbus NC\n' % pin)
            elif kind == 'POWER':
                out.write('%-6s NC vccbus\n' % pin)
            else:
                out.write('%-6s gndbus vccbus\n' % pin)
        out.write('[Diff Pin]  inv_pin  vdiff  tdelay_typ\n')
        signals = [pin for pin, _, kind in pins if kind == 'buf']
        for a, b in zip(signals[0::2], signals[1::2]):
            out.write('%-6s %-6s 0.1 0\n' % (a, b))
        out.write('[Model]         buf\nModel_type      Input\nVinl = 0.8\nVinh = 2.0\n')
        out.write('C_comp          5p 4p 6p\n[Voltage Range] 5.0 4.5 5.5\n')
        package_model(out, 'pkg', [pin for pin, _, _ in pins], [
            ('[Resistance Matrix]', 'Banded_matrix', 4, '0.2', '0.01'),
            ('[Inductance Matrix]', 'Banded_matrix', 4, '3n', '0.3n'),
            ('[Capacitance Matrix]', 'Banded_matrix', 4, '0.5p', '0.05p'),
        ])
        out.write('[End]\n')


def gen_matrix(count, path):
    name = os.path.basename(path)
    pins = [str(k) for k in range(1, count + 1)]
    with open(path, 'w') as out:
        header(out, name)
        component(out, [(p, 'sig%s' % p, 'buf') for p in pins], 'pkg')
        out.write('[Model]         buf\nModel_type      Input\nVinl = 0.8\nVinh = 2.0\n')
        out.write('C_comp          5p 4p 6p\n[Voltage Range] 5.0 4.5 5.5\n')
        package_model(out, 'pkg', pins, [
            ('[Inductance Matrix]', 'Full_matrix', None, '3.1n', '0.2n'),
            ('[Capacitance Matrix]', 'Banded_matrix', 1, '0.5p', '0.05p'),
        ])
        out.write('[End]\n')


def gen_findings(lines, path):
    name = os.path.basename(path)
    with open(path, 'w') as out:
        header(out, name)
        component(out, [('1', 'io1', 'buf')])
        out.write('[Model]         buf\nModel_type      Input\nVinl = 0.8\nVinh = 2.0\n')
        out.write('C_comp          5p 4p 6p\n[Voltage Range] 5.0 4.5 5.5\n')
        # Every line is a data line under [Model] that names no sub-parameter.
        for k in range(lines):
            out.write('unknown_%d = %d\n' % (k, k))
        out.write('[End]\n')


DDR_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'shared',
                          'corpus', 'real', 'MT40A512M16LY.ibs')


def gen_ddr(megabytes, path, source=DDR_SOURCE):
    with open(source, encoding='latin-1', newline='') as f:
        lines = f.read().splitlines(keepends=True)
    starts = lambda keyword: [i for i, line in enumerate(lines) if line.startswith(keyword)]
    first_model = starts('[Model]')[0]
    packages = starts('[Define Package Model]')
    end = packages[0] if packages else starts('[End]')[-1]
    head, block, tail = lines[:first_model], lines[first_model:end], lines[end:]
    names = [line.split()[-1] for line in block if line.startswith(('[Model]', '[Submodel]'))]
    # Longest first, so that a name that begins another is not matched inside it.
    pattern = re.compile(r'(?<![\w.-])(%s)(?![\w.-])' %
                         '|'.join(re.escape(n) for n in sorted(set(names), key=len, reverse=True)))
    text = ''.join(block)
    name = os.path.basename(path)
    head = [re.sub(r'^(\[File Name\]\s+)\S+', lambda m: m.group(1) + name, line, flags=re.I)
            for line in head]
    target = megabytes * 1024 * 1024
    with open(path, 'w', encoding='latin-1', newline='') as out:
        out.write(''.join(head))
        out.write(text)
        copy = 1
        while out.tell() + len(text) + sum(map(len, tail)) <= target:
            out.write(pattern.sub(lambda m, k=copy: '%s_%d' % (m.group(1), k), text))
            copy += 1
        out.write(''.join(tail))


def main():
    if len(sys.argv) not in (4, 5) or (len(sys.argv) == 5 and sys.argv[1] != 'ddr'):
        sys.exit(__doc__)
    kind, amount, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    kinds = {'models': gen_models, 'pins': gen_pins, 'matrix': gen_matrix,
             'findings': gen_findings, 'ddr': gen_ddr}
    if kind not in kinds:
        sys.exit(__doc__)
    kinds[kind](amount, path, *sys.argv[4:])


if __name__ == '__main__':
    main()
