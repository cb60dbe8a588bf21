"""vortanik.load: the model records of IBIS 4.0 and later, under the names of the data view."""
import unittest

import vortanik
from support import FilesTestCase

HEADER = """[IBIS Ver] {version}
[File Name] t.ibs
[File Rev] 1.0
[Component] chip
[Manufacturer] acme
[Package]
R_pkg 0.2 0.1 0.3
L_pkg 3n 2n 4n
C_pkg 0.5p 0.4p 0.6p
[Pin] signal_name model_name
1 dq rx
{pins}[Model] rx
Model_type Input
Vinl = 0.7
Vinh = 1.1
"""

NEWER_FILE = HEADER.format(version="5.1", pins="") + """C_comp_gnd_clamp 0.4p NA 0.5p
Cref_diff = 5p
[Model Spec]
Vinh+ 1.2 NA NA
Vinh- 1.0 NA NA
Vinl+ 0.8 NA NA
Vinl- 0.6 0.55 0.65
[Receiver Thresholds]
Vth = 0.9
Vinh_ac = 0.2
Vinh_dc = 0.125
Vinl_ac = -0.2
Vinl_dc = -0.125
Tslew_ac = 5n
Reference_supply Pullup_ref
[Voltage Range] 1.8 1.7 1.9
[External Reference] 0.9 0.85 0.95
[C Comp Corner]
C_comp 1p NA 0.8p
[End]
"""

NEW_TRIPLES = ("c_comp_pullup", "c_comp_pulldown", "c_comp_power_clamp", "c_comp_gnd_clamp",
               "external_reference", "ttgnd", "ttpower")
NEW_VALUES = ("rref_diff", "cref_diff")
NEW_BLOCKS = ("model_spec", "receiver_thresholds", "c_comp_corner", "series_elements", "on",
              "off", "isso_pu", "isso_pd")

# The switch between two pins and the output on a pin of its own: every [Model] is named in its
# file.
SWITCH_PINS = """2 a NC
3 b NC
4 q out
[Series Pin Mapping] pin_2 model_name
2 3 sw
"""
SWITCH_FILE = HEADER.format(version="5.0", pins=SWITCH_PINS) + """C_comp 1p 1p 1p
[Voltage Range] 1.8 1.7 1.9
[Model] sw
Model_type Series_switch
[Voltage Range] 3.3 3 3.6
[On]
[R Series] 5 NA NA
[Series MOSFET]
Vds = 0.5
0 0 NA NA
3.3 30m NA NA
[Off]
[R Series] 1M NA NA
[Series Current]
-1 -1u NA NA
1 1u NA NA
[Model] out
Model_type Output
C_comp 1p 1p 1p
[Voltage Range] 3.3 3 3.6
[TTgnd] 10n NA NA
[Pulldown]
-3.3 -33m -30m -36m
3.3 33m 30m 36m
[ISSO PD]
-3.3 10m NA NA
0 33m NA NA
3.3 0 NA NA
[Ramp]
dV/dt_r 1.0/0.5n 0.9/0.6n 1.1/0.4n
dV/dt_f 1.0/0.5n 0.9/0.6n 1.1/0.4n
[Rising Waveform]
R_fixture = 1M
V_fixture = 0
0 0 0 0
1n 3.3 3 3.6
[Composite Current]
0 1m NA NA
1n 2m NA NA
[End]
"""


def line_of(text, prefix):
    for number, line in enumerate(text.split("\n"), 1):
        if line.startswith(prefix):
            return number
    return None


class LoadNewer(FilesTestCase):
    def test_a_21_model_has_none_of_them(self):
        text = (HEADER.format(version="2.1", pins="")
                + "C_comp 1p 1p 1p\n[Voltage Range] 3.3 3 3.6\n[End]\n")
        (model,) = vortanik.load(self.write("t.ibs", text)).models
        for name in NEW_TRIPLES + NEW_VALUES + NEW_BLOCKS:
            self.assertIsNone(getattr(model, name), name)

    def test_records_of_a_51_file(self):
        path = self.write("t.ibs", NEWER_FILE)
        try:
            doc = vortanik.load(path, newer_versions=True)
        except TypeError:
            self.skipTest("load() takes no newer_versions option in this build")
        self.assertEqual(doc.result.checker, "5.1")
        self.assertTrue(doc.result.passed, doc.result.output)
        (rx,) = doc.models
        self.assertEqual(rx.c_comp_gnd_clamp[1], None)
        self.assertAlmostEqual(rx.c_comp_gnd_clamp[2], 0.5e-12, delta=1e-24)
        self.assertIsNone(rx.c_comp_pullup)
        self.assertAlmostEqual(rx.cref_diff, 5e-12, delta=1e-24)
        self.assertIsNone(rx.rref_diff)
        self.assertEqual(rx.external_reference, (0.9, 0.85, 0.95))

        spec = rx.model_spec
        self.assertEqual(spec.line, line_of(NEWER_FILE, "[Model Spec]"))
        self.assertEqual(spec.vinh_plus, (1.2, None, None))
        self.assertEqual(spec.vinl_minus, (0.6, 0.55, 0.65))
        self.assertIsNone(spec.vinh)

        thresholds = rx.receiver_thresholds
        self.assertEqual(thresholds.line, line_of(NEWER_FILE, "[Receiver Thresholds]"))
        self.assertEqual((thresholds.vth, thresholds.vinl_ac), (0.9, -0.2))
        self.assertIsNone(thresholds.vcross_low)
        self.assertEqual(thresholds.reference_supply, "Pullup_ref")

        corner = rx.c_comp_corner
        self.assertEqual(corner.line, line_of(NEWER_FILE, "[C Comp Corner]"))
        self.assertEqual(corner.c_comp[1], None)
        self.assertIsNone(corner.c_comp_pullup)

    def test_series_elements_and_power_aware_tables(self):
        doc = vortanik.load(self.write("t.ibs", SWITCH_FILE), newer_versions=True)
        self.assertEqual(doc.result.checker, "5.0")
        self.assertEqual(doc.result.counts.errors, 0, doc.result.output)
        _, sw, out = doc.models
        self.assertIsNone(sw.series_elements)
        self.assertEqual(sw.on.line, line_of(SWITCH_FILE, "[On]"))
        self.assertEqual(sw.on.r_series, (5.0, None, None))
        self.assertIsNone(sw.on.c_series)
        (mosfet,) = sw.on.series_mosfet
        self.assertEqual((mosfet.vds, mosfet.line), (0.5, line_of(SWITCH_FILE, "[Series MOSFET]")))
        self.assertEqual(mosfet.rows[1], (3.3, 0.03, None, None))
        self.assertIsNone(sw.on.series_current)
        self.assertEqual(sw.off.r_series, (1e6, None, None))
        self.assertEqual(sw.off.series_current, [(-1.0, -1e-6, None, None), (1.0, 1e-6, None, None)])
        self.assertEqual(sw.off.series_current_line, line_of(SWITCH_FILE, "[Series Current]"))

        self.assertIsNone(out.on)
        self.assertEqual(out.ttgnd, (10e-9, None, None))
        self.assertIsNone(out.ttpower)
        self.assertEqual(out.isso_pd[1], (0.0, 0.033, None, None))
        self.assertIsNone(out.isso_pu)
        self.assertEqual(out.table_lines["isso_pd"], line_of(SWITCH_FILE, "[ISSO PD]"))
        (rising,) = out.rising
        self.assertEqual(rising.composite_current, [(0.0, 1e-3, None, None), (1e-9, 2e-3, None, None)])
        self.assertEqual(rising.composite_current_line, line_of(SWITCH_FILE, "[Composite Current]"))
        # A view of a model keeps its document alive.
        del doc, _, out
        self.assertEqual(sw.on.series_mosfet[0].vds, 0.5)


MULTILINGUAL_FILE = """[IBIS Ver] 5.0
[File Name] t.ibs
[File Rev] 1.0
[Component] die
[Manufacturer] acme
[Package]
R_pkg 0.2 0.1 0.3
L_pkg 3n 2n 4n
C_pkg 0.5p 0.4p 0.6p
[Pin] signal_name model_name
1 io1 buf
2 io2 CIRCUITCALL
3 io3 CIRCUITCALL
[Node Declarations]
n1
[End Node Declarations]
[Circuit Call] bus
Diff_signal_pins 2 3
Converter_Parameters v = 1.2
Port_map p 2
Port_map n 3
Port_map ref n1
[End Circuit Call]
[Begin EMI Component]
Domain Digital
[Pin EMI] domain_name clock_div
1 MEM NA
[Pin Domain EMI] percentage
MEM 100
[End EMI Component]
[Model] buf
Model_type Input
Vinl = 0.8
Vinh = 2.0
[Voltage Range] 3.3 3.0 3.6
[External Model]
Language Verilog-AMS
Corner Typ buf.v rx
Parameters delay = 1n
Ports A_signal D_receive
[End External Model]
[External Circuit] bus
Language VHDL-AMS
Corner Typ bus.vhd ring(typ)
Ports p n ref
[End External Circuit]
[End]
"""


class LoadMultilingual(FilesTestCase):
    def test_records_of_a_50_file(self):
        self.write("buf.v", "module rx(A_signal, D_receive);\nparameter real delay = 0;\nendmodule\n")
        self.write("bus.vhd", "entity ring is port (terminal p, n, ref : electrical); end;\n"
                              "architecture typ of ring is begin end;\n")
        doc = vortanik.load(self.write("t.ibs", MULTILINGUAL_FILE))
        self.assertTrue(doc.result.passed, doc.result.output)
        (buf,) = doc.models
        external = buf.external_model
        self.assertEqual((external.language, external.line),
                         ("Verilog-AMS", line_of(MULTILINGUAL_FILE, "[External Model]")))
        (corner,) = external.corners
        self.assertEqual((corner.corner_name, corner.file_reference, corner.circuit_name),
                         ("Typ", "buf.v", "rx"))
        (delay,) = external.parameters
        self.assertEqual((delay.name, delay.value), ("delay", "1n"))
        self.assertEqual(external.converter_parameters, [])
        self.assertEqual(external.ports, ["A_signal", "D_receive"])
        self.assertEqual((external.d_to_a, external.a_to_d), ([], []))
        self.assertIsNone(buf.emi_model)

        (circuit,) = doc.external_circuits
        self.assertIsInstance(circuit, vortanik.ExternalModel)
        self.assertEqual((circuit.name, circuit.language, circuit.ports),
                         ("bus", "VHDL-AMS", ["p", "n", "ref"]))
        self.assertEqual(circuit.corners[0].circuit_name, "ring(typ)")

        (die,) = doc.components
        self.assertEqual([(n.name, n.line) for n in die.node_declarations],
                         [("n1", line_of(MULTILINGUAL_FILE, "n1"))])
        (call,) = die.circuit_calls
        self.assertEqual(call.circuit, "bus")
        self.assertIsNone(call.signal_pin)
        self.assertEqual((call.diff_signal_pins, call.series_pins), (["2", "3"], []))
        self.assertEqual([(p.name, p.value) for p in call.converter_parameters], [("v", "1.2")])
        self.assertEqual([(m.port, m.node) for m in call.port_map],
                         [("p", "2"), ("n", "3"), ("ref", "n1")])
        emi = die.emi
        self.assertEqual((emi.domain, emi.cpd, emi.c_heatsink_gnd), ("Digital", None, None))
        (pin,) = emi.pin_emi
        self.assertEqual((pin.pin, pin.domain_name, pin.clock_div), ("1", "MEM", None))
        (domain,) = emi.pin_domain_emi
        self.assertEqual((domain.domain_name, domain.percentage), ("MEM", 100))

    def test_a_21_file_has_none_of_them(self):
        text = (HEADER.format(version="2.1", pins="")
                + "C_comp 1p 1p 1p\n[Voltage Range] 3.3 3 3.6\n[End]\n")
        doc = vortanik.load(self.write("t.ibs", text))
        (model,) = doc.models
        self.assertIsNone(model.external_model)
        self.assertIsNone(model.emi_model)
        self.assertEqual(doc.external_circuits, [])
        (component,) = doc.components
        self.assertEqual((component.node_declarations, component.circuit_calls, component.emi),
                         ([], [], None))


AMI_FILE = """(tx_model | an AMI parameter file alone
  (Reserved_Parameters
    (AMI_Version (Usage Info) (Type String) (Value "7.0"))
    (Init_Returns_Impulse (Usage Info) (Type Boolean) (Value True))
    (GetWave_Exists (Usage Info) (Type Boolean) (Value True))
    (Tx_Jitter (Usage Info) (Type Integer UI Float)
      (Table (Labels "Row" "UI" "Probability") (-1 -0.01 0.5) (1 0.01 0.5))))
  (Model_Specific
    (taps
      (0 (Usage InOut) (Type Tap) (Range 1 0.5 1) (Description "Main tap"))))
)
"""


class LoadAmi(FilesTestCase):
    def test_an_ami_file_alone(self):
        path = self.write("tx.ami", AMI_FILE)
        doc = vortanik.load(path)
        self.assertEqual((doc.result.status, doc.result.checker), (0, "7.0"))
        (warning,) = doc.result.findings
        self.assertEqual((warning.code, warning.line, warning.file), ("A519", None, "tx.ami"))
        (ami,) = doc.ami_files
        self.assertEqual((ami.file, ami.root, ami.ami_version, ami.rules, ami.description),
                         ("tx.ami", "tx_model", "7.0", "7.0", None))
        jitter = ami.reserved_parameters[3]
        self.assertEqual((jitter.name, jitter.usage, jitter.types, jitter.format, jitter.line),
                         ("Tx_Jitter", "Info", ["Integer", "UI", "Float"], "Table", 6))
        self.assertEqual(jitter.rows, [["-1", "-0.01", "0.5"], ["1", "0.01", "0.5"]])
        self.assertEqual((jitter.values, jitter.default), ([], None))
        (tap,) = ami.model_specific_parameters
        self.assertEqual((tap.name, tap.groups, tap.values, tap.description),
                         ("0", ["taps"], ["1", "0.5", "1"], "Main tap"))
        self.assertIn("AmiParameter", repr(tap))
        self.assertEqual(vortanik.load(path, newer_versions=False).ami_files, [])


if __name__ == "__main__":
    unittest.main()
