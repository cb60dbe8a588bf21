"""vortanik.load: [Algorithmic Model] (IBIS 5.0) and the golden waveforms, [Test Data] and
[Test Load] (IBIS 4.0), under the names of the data view."""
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
1 dq tx
[Model] tx
Model_type Output
C_comp 1p 1p 1p
[Voltage Range] 1.8 1.7 1.9
[Ramp]
dV/dt_r 1/1n 1/1n 1/1n
dV/dt_f 1/1n 1/1n 1/1n
"""

AMI_FILE = HEADER.format(version="5.1") + """[Algorithmic Model]
Executable Linux_gcc_64 tx.so tx.ami
Executable Windows_VisualStudio_64 tx.dll
[End Algorithmic Model]
[End]
"""

GOLDEN_FILE = HEADER.format(version="4.0") + """[Test Data] d1
Test_data_type Single_ended
Driver_model tx
Test_load l1
[Rising Waveform Near]
0 0 NA 0.1
1n 1.8 NA 1.9
[Diff Falling Waveform Far]
0 1.8 1.7 1.9
1n 0 0 0
[Test Load] l1
Test_load_type Single_ended
Rp1_far = 50
V_term1 0.9 NA 0.95
Receiver_model tx
[End]
"""


def line_of(text, prefix):
    for number, line in enumerate(text.split("\n"), 1):
        if line.startswith(prefix):
            return number
    return None


class LoadGoldenAndAmi(FilesTestCase):
    def test_algorithmic_model_and_the_files_found(self):
        self.write("tx.so", "a stand-in: never loaded\n")
        doc = vortanik.load(self.write("t.ibs", AMI_FILE))
        (tx,) = doc.models
        section = tx.algorithmic_model
        self.assertEqual(section.line, line_of(AMI_FILE, "[Algorithmic Model]"))
        first, second = section.executables
        self.assertEqual((first.kind, first.platform_compiler_bits, first.executable_model_file,
                          first.ami_parameter_file), ("Executable", "Linux_gcc_64", "tx.so",
                                                      "tx.ami"))
        self.assertTrue(first.executable_model_file_found)
        self.assertFalse(first.ami_parameter_file_found)
        self.assertEqual(first.line, section.line + 1)
        self.assertIsNone(second.ami_parameter_file)
        self.assertFalse(second.executable_model_file_found)
        codes = [f.code for f in doc.result.findings]
        self.assertEqual(codes, ["A114", "N103", "A113"], doc.result.output)

    def test_a_model_without_it(self):
        (tx,) = vortanik.load(self.write("t.ibs", HEADER.format(version="5.1") + "[End]\n")).models
        self.assertIsNone(tx.algorithmic_model)

    def test_test_data_and_test_loads(self):
        doc = vortanik.load(self.write("t.ibs", GOLDEN_FILE))
        self.assertTrue(doc.result.passed, doc.result.output)
        (data,) = doc.test_data
        self.assertEqual((data.name, data.test_data_type, data.driver_model, data.test_load),
                         ("d1", "Single_ended", "tx", "l1"))
        self.assertIsNone(data.driver_model_inv)
        self.assertEqual(data.line, line_of(GOLDEN_FILE, "[Test Data]"))
        (near,) = data.rising_waveform_near
        self.assertEqual(near.line, line_of(GOLDEN_FILE, "[Rising Waveform Near]"))
        self.assertEqual(near.rows[0], (0.0, 0.0, None, 0.1))
        self.assertAlmostEqual(near.rows[1][0], 1e-9, delta=1e-21)
        self.assertEqual(len(data.diff_falling_waveform_far), 1)
        for name in ("falling_waveform_near", "rising_waveform_far", "falling_waveform_far",
                     "diff_rising_waveform_near", "diff_falling_waveform_near",
                     "diff_rising_waveform_far"):
            self.assertEqual(getattr(data, name), [], name)
        (load,) = doc.test_loads
        self.assertEqual((load.name, load.test_load_type, load.receiver_model),
                         ("l1", "Single_ended", "tx"))
        self.assertEqual(load.rp1_far, 50.0)
        self.assertIsNone(load.rp1_near)
        self.assertEqual(load.v_term1, (0.9, None, 0.95))
        self.assertIsNone(load.v_term2)
        self.assertIsNone(load.receiver_model_inv)
        self.assertEqual(load.line, line_of(GOLDEN_FILE, "[Test Load]"))

    def test_none_without_newer_versions(self):
        doc = vortanik.load(self.write("t.ibs", GOLDEN_FILE), newer_versions=False)
        self.assertEqual((doc.test_data, doc.test_loads), ([], []))


if __name__ == "__main__":
    unittest.main()
