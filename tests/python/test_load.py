"""vortanik.load: the values of hand-written files as written in them, as Python values."""
import gc
import unittest

import vortanik
from support import FilesTestCase

MODEL_FILE = """[IBIS Ver] 2.1
[File Name] buf.ibs
[File Rev] 1.0
[Notes] two
lines
[Component] chip
[Manufacturer] Example Devices
[Package]
R_pkg 0.2 0.1 0.3
L_pkg 3n NA 4n
C_pkg 0.5p 0.4p 0.6p
[Pin] signal_name model_name R_pin
1 io1 buf 0.25
2 gnd GND NA
3 vcc POWER
[Pin Mapping] pulldown_ref pullup_ref
1 gndbus vccbus
2 gndbus NC
3 NC vccbus
[Diff Pin] inv_pin vdiff tdelay_typ tdelay_min tdelay_max
1 3 0.2 1n NA 2n
[Model] buf
Model_type I/O
Polarity Non-Inverting
Enable Active-High
Vinl = 0.8
Vinh = 2.0
C_comp 3p NA 4p
[Voltage Range] 3.3 3.0 3.6
[Pulldown]
-3.3 -0.1 -0.08 -0.12
0 0 NA 0
3.3 0.1 0.08 0.12
[GND Clamp]
-3.3 -0.5 -0.4 -0.6
0 0 0 0
[Ramp]
dV/dt_r 1.0/0.5n 0.9/0.6n NA
dV/dt_f 1.0/0.4n 0.9/0.5n 1.1/0.3n
R_load = 50
[Rising Waveform]
R_fixture = 50
V_fixture = 0
L_fixture = 2n
0 0 0 0
1n 1.5 NA 1.6
2n 3.0 2.8 3.2
[Rising Waveform]
R_fixture = 50
V_fixture = 3.3
0 0 0 0
2n 2.0 1.9 2.1
[Falling Waveform]
R_fixture = 50
V_fixture = 3.3
0 3.3 3.0 3.6
2n 0 0 0
[Model] half
Model_type Output
[Pullup]
0 0 0 0
1 -0.1 NA NA
"""

MATRIX_FILE = """[IBIS Ver] 2.1
[File Name] mtx.ibs
[File Rev] 1.0
[Component] chip
[Manufacturer] acme
[Package]
R_pkg 0.2 0.1 0.3
L_pkg 3n 2n 4n
C_pkg 0.5p 0.4p 0.6p
[Package Model] P
[Pin] signal_name model_name
A1 s1 NC
B2 s2 NC
C3 s3 NC
D4 s4 NC
[Define Package Model] P
[Manufacturer] acme
[OEM] maker
[Description] four pins
[Number of Pins] 4
[Pin Numbers]
A1
B2
C3
D4
[Model Data]
[Resistance Matrix] Full_matrix
[Row] A1
10 1 2 3
[Row] B2
20 4 5
[Row] C3
30 6
[Row] D4
40
[Inductance Matrix] Banded_matrix
[Bandwidth] 1
[Row] A1
1 0.5
[Row] B2
2 0.5
[Row] C3
3 0.5
[Row] D4
4 0.25
[Capacitance Matrix] Sparse_matrix
[Row] A1
C3 0.125
A1 1
[Row] B2
B2 2
[Row] C3
C3 3
D4 0.375
[Row] D4
D4 4
[End Model Data]
[End Package Model]
[End]
"""


SELECTOR_FILE = """[IBIS Ver] 3.2
[File Name] sel.ibs
[File Rev] 1.0
[Component] chip
[Manufacturer] Example Devices
[Package]
R_pkg 0.2 0.1 0.3
L_pkg 3n 2n 4n
C_pkg 0.5p 0.4p 0.6p
[Pin] signal_name model_name
1 d0 progbuf
2 gnd GND
[Model Selector] progbuf
in_33   3.3 V input, the default
in_25
[Model] in_33
Model_type Input
Vinl = 0.8
Vinh = 2.0
C_comp 3p 2p 4p
[Voltage Range] 3.3 3.0 3.6
[GND Clamp]
-3.3 -0.5 -0.4 -0.6
0 0 0 0
[Model] in_25
Model_type Input
Vinl = 0.7
Vinh = 1.7
C_comp 3p 2p 4p
[Voltage Range] 2.5 2.3 2.7
[GND Clamp]
-2.5 -0.5 -0.4 -0.6
0 0 0 0
[End]
"""


def line_of(text, prefix):
    for number, line in enumerate(text.split("\n"), 1):
        if line.startswith(prefix):
            return number
    return None


class Load(FilesTestCase):
    def test_header_component_and_pins(self):
        doc = vortanik.load(self.write("buf.ibs", MODEL_FILE))
        self.assertEqual(doc.result.checker, "2.1")
        self.assertEqual(doc.header.ibis_version, "2.1")
        self.assertEqual(doc.header.file_name, "buf.ibs")
        self.assertEqual(doc.header.notes, "two\nlines")
        self.assertIsNone(doc.header.copyright)
        self.assertEqual(doc.header.line, 1)

        (chip,) = doc.components
        self.assertEqual(chip.name, "chip")
        self.assertEqual(chip.manufacturer, "Example Devices")
        self.assertEqual(chip.line, line_of(MODEL_FILE, "[Component]"))
        self.assertEqual(chip.package.r_pkg, (0.2, 0.1, 0.3))
        self.assertEqual(chip.package.l_pkg[1], None)
        self.assertAlmostEqual(chip.package.l_pkg[2], 4e-9, delta=1e-20)
        self.assertIsNone(chip.package_model)
        self.assertEqual([(p.name, p.signal, p.model) for p in chip.pins],
                         [("1", "io1", "buf"), ("2", "gnd", "GND"), ("3", "vcc", "POWER")])
        self.assertEqual([p.r_pin for p in chip.pins], [0.25, None, None])
        self.assertEqual([(m.pin, m.pulldown_ref, m.pullup_ref, m.gnd_clamp_ref)
                          for m in chip.pin_mappings],
                         [("1", "gndbus", "vccbus", None), ("2", "gndbus", "NC", None),
                          ("3", "NC", "vccbus", None)])
        (pair,) = chip.diff_pins
        self.assertEqual((pair.pin, pair.inv_pin, pair.vdiff, pair.tdelay_min),
                         ("1", "3", 0.2, None))
        self.assertAlmostEqual(pair.tdelay_max, 2e-9, delta=1e-20)

    def test_model_tables_ramp_and_waveforms(self):
        doc = vortanik.load(self.write("buf.ibs", MODEL_FILE))
        self.assertEqual([m.name for m in doc.models], ["buf", "half"])
        buf = doc.models[0]
        self.assertEqual(buf.line, line_of(MODEL_FILE, "[Model] buf"))
        self.assertEqual((buf.model_type, buf.polarity, buf.enable),
                         ("I/O", "Non-Inverting", "Active-High"))
        self.assertEqual((buf.vinl, buf.vinh, buf.vmeas), (0.8, 2.0, None))
        self.assertAlmostEqual(buf.c_comp[0], 3e-12, delta=1e-24)
        self.assertIsNone(buf.c_comp[1])
        self.assertEqual(buf.voltage_range, (3.3, 3.0, 3.6))
        self.assertIsNone(buf.temperature_range)
        self.assertEqual(buf.pulldown, [(-3.3, -0.1, -0.08, -0.12), (0.0, 0.0, None, 0.0),
                                        (3.3, 0.1, 0.08, 0.12)])
        self.assertEqual(buf.gnd_clamp, [(-3.3, -0.5, -0.4, -0.6), (0.0, 0.0, 0.0, 0.0)])
        self.assertIsNone(buf.pullup)
        self.assertIsNone(buf.power_clamp)
        self.assertEqual(buf.table_lines, {"pulldown": line_of(MODEL_FILE, "[Pulldown]"),
                                           "gnd_clamp": line_of(MODEL_FILE, "[GND Clamp]")})

        ramp = buf.ramp
        self.assertEqual(ramp.line, line_of(MODEL_FILE, "[Ramp]"))
        (typ_dv, typ_dt), (min_dv, _), max_corner = ramp.dv_dt_r
        self.assertEqual((typ_dv, min_dv, max_corner), (1.0, 0.9, None))
        self.assertAlmostEqual(typ_dt, 0.5e-9, delta=1e-20)
        self.assertEqual(ramp.dv_dt_f[2][0], 1.1)
        self.assertEqual(ramp.r_load, 50.0)

        self.assertEqual(len(buf.rising), 2)
        first, second = buf.rising
        self.assertEqual(first.line, line_of(MODEL_FILE, "[Rising Waveform]"))
        self.assertGreater(second.line, first.line)
        self.assertEqual((first.r_fixture, first.v_fixture, first.c_fixture), (50.0, 0.0, None))
        self.assertAlmostEqual(first.l_fixture, 2e-9, delta=1e-20)
        self.assertEqual([row[1:] for row in first.rows],
                         [(0.0, 0.0, 0.0), (1.5, None, 1.6), (3.0, 2.8, 3.2)])
        self.assertAlmostEqual(first.rows[2][0], 2e-9, delta=1e-20)
        self.assertEqual(second.v_fixture, 3.3)
        self.assertEqual(second.rows[1][1:], (2.0, 1.9, 2.1))
        (fall,) = buf.falling
        self.assertEqual(fall.rows[0], (0.0, 3.3, 3.0, 3.6))

    def test_a_model_left_incomplete_appears_as_far_as_read(self):
        doc = vortanik.load(self.write("buf.ibs", MODEL_FILE))
        self.assertFalse(doc.result.passed)
        half = doc.models[1]
        self.assertEqual(half.model_type, "Output")
        self.assertIsNone(half.c_comp)
        self.assertIsNone(half.ramp)
        self.assertEqual(half.rising, [])
        self.assertEqual(half.pullup, [(0.0, 0.0, 0.0, 0.0), (1.0, -0.1, None, None)])

    def test_full_banded_and_sparse_matrices(self):
        doc = vortanik.load(self.write("mtx.ibs", MATRIX_FILE))
        self.assertTrue(doc.result.passed, doc.result.output)
        (package,) = doc.package_models
        self.assertEqual((package.name, package.manufacturer, package.oem, package.description),
                         ("P", "acme", "maker", "four pins"))
        self.assertEqual(package.number_of_pins, 4)
        self.assertEqual(package.pin_names, ["A1", "B2", "C3", "D4"])
        self.assertEqual((package.file, package.line),
                         ("mtx.ibs", line_of(MATRIX_FILE, "[Define Package Model]")))
        self.assertEqual(doc.components[0].package_model, "P")

        r = package.r_matrix
        self.assertEqual((r.kind, r.bandwidth, r.wraps), ("Full_matrix", None, False))
        self.assertEqual(r.entries, [
            ("A1", "A1", 10.0), ("A1", "B2", 1.0), ("A1", "C3", 2.0), ("A1", "D4", 3.0),
            ("B2", "B2", 20.0), ("B2", "C3", 4.0), ("B2", "D4", 5.0),
            ("C3", "C3", 30.0), ("C3", "D4", 6.0), ("D4", "D4", 40.0)])
        # The last row takes a second value: the band wraps round to the first column.
        l = package.l_matrix
        self.assertEqual((l.kind, l.bandwidth, l.wraps), ("Banded_matrix", 1, True))
        self.assertEqual(l.entries, [
            ("A1", "A1", 1.0), ("A1", "B2", 0.5), ("B2", "B2", 2.0), ("B2", "C3", 0.5),
            ("C3", "C3", 3.0), ("C3", "D4", 0.5), ("D4", "D4", 4.0), ("D4", "A1", 0.25)])
        c = package.c_matrix
        self.assertEqual(c.kind, "Sparse_matrix")
        self.assertEqual(c.line, line_of(MATRIX_FILE, "[Capacitance Matrix]"))
        self.assertEqual(c.entries, [
            ("A1", "C3", 0.125), ("A1", "A1", 1.0), ("B2", "B2", 2.0), ("C3", "C3", 3.0),
            ("C3", "D4", 0.375), ("D4", "D4", 4.0)])

    def test_sections_and_merged_pins_of_a_later_version(self):
        text = """[IBIS Ver] 6.1
[File Name] sect.ibs
[File Rev] 1.0
[Component] chip
[Manufacturer] acme
[Pin] signal_name model_name
1 vdd POWER
2 vdd POWER
[Define Package Model] S
[Manufacturer] acme
[OEM] maker
[Description] two stubs
[Number Of Sections] 2
[Number Of Pins] 2
[Pin Numbers]
1 Len=0 L=1.2n/
2 Len=1.5 L=2n C=0.5p /
Fork Len=0 R=0.1/ Endfork
[Merged Pins] 1
3 4
[End Package Model]
[End]
"""
        doc = vortanik.load(self.write("sect.ibs", text), newer_versions=True)
        self.assertEqual(doc.result.checker, "6.1")
        (package,) = doc.package_models
        self.assertEqual(package.number_of_sections, 2)
        self.assertEqual([(p.pin, p.line) for p in package.pin_sections],
                         [("1", line_of(text, "1 Len")), ("2", line_of(text, "2 Len"))])
        second = package.pin_sections[1].sections
        self.assertEqual([(s.kind, s.value) for s in second],
                         [("Len", 1.5), ("L", 2e-9), ("C", 0.5e-12), ("Fork", None),
                          ("Len", 0.0), ("R", 0.1), ("Endfork", None)])
        self.assertEqual({s.line for s in second[3:]}, {line_of(text, "Fork")})
        (merged,) = package.merged_pins
        self.assertEqual((merged.pin, merged.pins, merged.line),
                         ("1", ["3", "4"], line_of(text, "[Merged Pins]")))
        self.assertIn("'2'", repr(package.pin_sections[1]))
        self.assertIn("Fork", repr(second[3]))
        # A 2.1 file has none of them, and with newer_versions=False a later file gives no view.
        old = vortanik.load(self.write("mtx.ibs", MATRIX_FILE))
        self.assertEqual((old.package_models[0].number_of_sections,
                          old.package_models[0].pin_sections, old.package_models[0].merged_pins),
                         (None, [], []))
        self.assertEqual(
            vortanik.load(self.write("sect.ibs", text), newer_versions=False).package_models, [])

    def test_objects_keep_their_document_alive(self):
        doc = vortanik.load(self.write("buf.ibs", MODEL_FILE))
        model = doc.models[0]
        waveform = model.rising[0]
        result = doc.result
        del doc
        gc.collect()
        self.assertEqual(model.name, "buf")
        self.assertEqual(waveform.r_fixture, 50.0)
        self.assertEqual(result.checker, "2.1")

    def test_a_matrix_keeps_its_document_alive(self):
        # Its columns are named by its package model's pin names, which must outlive the document.
        matrix = vortanik.load(self.write("mtx.ibs", MATRIX_FILE)).package_models[0].l_matrix
        gc.collect()
        self.assertEqual(matrix.entries[-1], ("D4", "A1", 0.25))

    def test_repr_is_short_and_names_the_record(self):
        doc = vortanik.load(self.write("mtx.ibs", MATRIX_FILE))
        reprs = [repr(doc), repr(doc.result), repr(doc.result.counts), repr(doc.header),
                 repr(doc.components[0]), repr(doc.components[0].pins[0]),
                 repr(doc.package_models[0]), repr(doc.package_models[0].l_matrix)]
        for text in reprs:
            self.assertLess(len(text), 120, text)
        self.assertIn("Passed", reprs[0])
        self.assertIn("'chip'", reprs[4])
        self.assertIn("'A1'", reprs[5])
        self.assertIn("Banded_matrix", reprs[7])
        buf = vortanik.load(self.write("buf.ibs", MODEL_FILE))
        self.assertIn("'buf'", repr(buf.models[0]))
        self.assertIn("3 rows", repr(buf.models[0].rising[0]))
        self.assertTrue(all(repr(f).startswith("<Finding ") for f in buf.result.findings))

    def test_a_version_1_file_gives_an_empty_document(self):
        doc = vortanik.load(self.write("old.ibs", "[IBIS Ver] 1.1\n[File Name] old.ibs\n[End]\n"))
        self.assertEqual(doc.result.checker, "1.1")
        self.assertEqual((doc.header, doc.models, doc.components, doc.package_models),
                         (None, [], [], []))

    def test_model_selectors_of_a_later_version(self):
        path = self.write("sel.ibs", SELECTOR_FILE)
        doc = vortanik.load(path, newer_versions=True)
        self.assertEqual(doc.result.checker, "3.2")
        self.assertEqual([f.code for f in doc.result.findings], ["M906"])
        (selector,) = doc.model_selectors
        self.assertEqual((selector.name, selector.line),
                         ("progbuf", line_of(SELECTOR_FILE, "[Model Selector]")))
        self.assertEqual([(e.model, e.description, e.line) for e in selector.entries],
                         [("in_33", "3.3 V input, the default", line_of(SELECTOR_FILE, "in_33")),
                          ("in_25", None, line_of(SELECTOR_FILE, "in_25"))])
        self.assertIn("'progbuf' 2 models", repr(selector))
        self.assertIn("'in_33'", repr(selector.entries[0]))
        # Without the option the file is refused, as the program refuses it.
        plain = vortanik.load(path, newer_versions=False)
        self.assertEqual((plain.result.status, plain.model_selectors), (3, []))
        self.assertEqual(vortanik.check(path, newer_versions=True).checker, "3.2")

    def test_bytes_that_are_not_utf8_come_back_unchanged(self):
        raw = ("[IBIS Ver] 2.1\n[File Name] raw.ibs\n[File Rev] 1\xff\n[Component] c\xe9\n"
               "[End]\n").encode("latin-1")
        doc = vortanik.load(self.write("raw.ibs", raw))
        self.assertEqual(doc.header.file_rev.encode("utf-8", "surrogateescape"), b"1\xff")
        self.assertEqual(doc.components[0].name.encode("utf-8", "surrogateescape"), b"c\xe9")
        self.assertIn(b"c\xe9", doc.result.output.encode("utf-8", "surrogateescape"))
        repr(doc.components[0])


LATER_FILE = """[IBIS Ver] 7.0
[File Name] later.ibs
[File Rev] 1.0
[Component] later
Si_location Die
[Manufacturer] Example Devices
[Package]
R_pkg 0.2 0.1 0.3
L_pkg 3n 2n 4n
C_pkg 0.5p 0.4p 0.6p
[Package Model] pkg a
[Alternate Package Models]
pkg b
[End Alternate Package Models]
[Pin] signal_name model_name
1 rxp buf
2 rxn buf
3 txp buf
4 txn buf
11 vss GND
[Pin Mapping] pulldown_ref pullup_ref gnd_clamp_ref power_clamp_ref ext_ref
1 vss NC vss NC vref
2 vss NC
[Diff Pin] inv_pin vdiff tdelay_typ
1 2 0.1 0
3 4 0.1 0
[Repeater Pin] tx_non_inv_pin
1 3
[Series Pin Mapping] pin_2 model_name function_table_group
1 2 sw g1
3 4 fixed
[Series Switch Groups]
On g1 /
Off g1
g2 /
[Bus Label] signal_name
vss_a vss
[Die Supply Pads] signal_name bus_label
pad1 vss vss_a
pad2 vss
[Model] buf
Model_type Input
Vinl = 0.8
Vinh = 2.0
C_comp 3p 2p 4p
[Voltage Range] 3.3 3.0 3.6
[End]
"""


class LaterComponentKeywords(FilesTestCase):
    def test_rows_values_and_lines(self):
        path = self.write("later.ibs", LATER_FILE)
        # A file of a later version is read only when asked.
        self.assertEqual(vortanik.load(path, newer_versions=False).components, [])
        doc = vortanik.load(path, newer_versions=True)
        self.assertEqual(doc.result.checker, "7.0")
        (chip,) = doc.components
        self.assertEqual((chip.si_location, chip.timing_location), ("Die", None))
        self.assertEqual([(m.ext_ref, m.power_clamp_ref) for m in chip.pin_mappings],
                         [("vref", "NC"), (None, None)])
        self.assertEqual([(a.name, a.line) for a in chip.alternate_package_models],
                         [("pkg b", line_of(LATER_FILE, "pkg b"))])
        self.assertEqual([(r.pin, r.tx_non_inv_pin, r.line) for r in chip.repeater_pins],
                         [("1", "3", line_of(LATER_FILE, "1 3"))])
        self.assertEqual([(s.pin, s.pin_2, s.model_name, s.function_table_group, s.line)
                          for s in chip.series_pin_mappings],
                         [("1", "2", "sw", "g1", line_of(LATER_FILE, "1 2 sw")),
                          ("3", "4", "fixed", None, line_of(LATER_FILE, "3 4 fixed"))])
        self.assertEqual([(g.on, g.off, g.line) for g in chip.series_switch_groups],
                         [(["g1"], [], line_of(LATER_FILE, "On g1")),
                          ([], ["g1", "g2"], line_of(LATER_FILE, "Off g1"))])
        self.assertEqual([(b.bus_label, b.signal_name, b.line) for b in chip.bus_labels],
                         [("vss_a", "vss", line_of(LATER_FILE, "vss_a"))])
        self.assertEqual([(d.pad_name, d.signal_name, d.bus_label)
                          for d in chip.die_supply_pads],
                         [("pad1", "vss", "vss_a"), ("pad2", "vss", None)])
        self.assertRegex(repr(chip.series_pin_mappings[0]), r"^<SeriesPinMapping '1' '2' 'sw' ")
        # The check itself takes the option too.
        self.assertEqual(vortanik.check(path, newer_versions=True).checker, "7.0")
        self.assertEqual(vortanik.check(path, newer_versions=False).status, 3)


if __name__ == "__main__":
    unittest.main()
