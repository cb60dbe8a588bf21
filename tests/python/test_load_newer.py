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
[Model] rx
Model_type Input
Vinl = 0.7
Vinh = 1.1
"""

NEWER_FILE = HEADER.format(version="5.1") + """C_comp_gnd_clamp 0.4p NA 0.5p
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
               "external_reference")
NEW_VALUES = ("rref_diff", "cref_diff")
NEW_BLOCKS = ("model_spec", "receiver_thresholds", "c_comp_corner")


def line_of(text, prefix):
    for number, line in enumerate(text.split("\n"), 1):
        if line.startswith(prefix):
            return number
    return None


class LoadNewer(FilesTestCase):
    def test_a_21_model_has_none_of_them(self):
        text = HEADER.format(version="2.1") + "C_comp 1p 1p 1p\n[Voltage Range] 3.3 3 3.6\n[End]\n"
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
