"""vortanik.load: submodels, driver schedules and initial delays, under the names of the data
view."""
import os
import unittest

import vortanik
from support import CORPUS, FilesTestCase

FILE = """[IBIS Ver] 6.1
[File Name] t.ibs
[File Rev] 1.0
[Component] chip
[Manufacturer] acme
[Package]
R_pkg 0.2 0.1 0.3
L_pkg 3n 2n 4n
C_pkg 0.5p 0.4p 0.6p
[Pin] signal_name model_name
1 dq buf
2 dq2 stage
[Model] buf
Model_type 3-state
C_comp 1p 1p 1p
[Voltage Range] 1.8 1.7 1.9
[Add Submodel]
odt Non-Driving
[Driver Schedule]
stage 0.5n NA 0.5n NA
[Ramp]
dV/dt_r 1/1n 1/1n 1/1n
dV/dt_f 1/1n 1/1n 1/1n
[Rising Waveform]
R_fixture = 50
V_fixture = 0
0 0 0 0
1n 0 0 0
[Falling Waveform]
R_fixture = 50
V_fixture = 0
0 0 0 0
1n 0 0 0
[Initial Delay]
V-T 0.2n NA 0.25n
[Model] stage
Model_type Open_source
C_comp 1p 1p 1p
[Voltage Range] 1.8 1.7 1.9
[Ramp]
dV/dt_r 1/1n 1/1n 1/1n
dV/dt_f 1/1n 1/1n 1/1n
[Submodel] odt
Submodel_type Dynamic_clamp
[Submodel Spec]
V_trigger_f 0.9 NA NA
[GND Pulse Table]
0 0 NA NA
1n 0.2 NA NA
2n 0 NA NA
[GND Clamp]
-1.8 -0.1 NA NA
0 0 NA NA
[End]
"""


class LoadSubmodels(FilesTestCase):
    def test_the_records_of_a_61_file(self):
        doc = vortanik.load(self.write("t.ibs", FILE))
        self.assertTrue(doc.result.passed, doc.result.output)
        buf, stage = doc.models
        (added,) = buf.add_submodels
        self.assertEqual((added.submodel, added.mode, added.line), ("odt", "Non-Driving", 18))
        (row,) = buf.driver_schedule.rows
        self.assertEqual(row.model, "stage")
        self.assertAlmostEqual(row.rise_on_dly, 0.5e-9, delta=1e-21)
        self.assertIsNone(row.rise_off_dly)
        self.assertAlmostEqual(row.fall_on_dly, 0.5e-9, delta=1e-21)
        self.assertIsNone(row.fall_off_dly)
        self.assertEqual((buf.driver_schedule.line, row.line), (19, 20))
        typ, minimum, maximum = buf.initial_delay.v_t
        self.assertAlmostEqual(typ, 0.2e-9, delta=1e-21)
        self.assertIsNone(minimum)
        self.assertAlmostEqual(maximum, 0.25e-9, delta=1e-21)
        self.assertIsNone(buf.initial_delay.i_t)
        self.assertEqual(stage.add_submodels, [])
        self.assertIsNone(stage.driver_schedule)
        self.assertIsNone(stage.initial_delay)

        (odt,) = doc.submodels
        self.assertEqual((odt.name, odt.submodel_type, odt.line), ("odt", "Dynamic_clamp", 43))
        self.assertEqual(odt.submodel_spec.v_trigger_f, (0.9, None, None))
        self.assertIsNone(odt.submodel_spec.v_trigger_r)
        self.assertEqual(odt.gnd_pulse_table.rows[1][1], 0.2)
        self.assertEqual(len(odt.gnd_pulse_table.rows), 3)
        self.assertIsNone(odt.power_pulse_table)
        self.assertEqual(odt.gnd_clamp[0], (-1.8, -0.1, None, None))
        for name in ("pulldown", "pullup", "power_clamp", "ramp", "initial_delay"):
            self.assertIsNone(getattr(odt, name), name)
        self.assertEqual((odt.rising, odt.falling), ([], []))

    def test_a_21_run_has_none(self):
        doc = vortanik.load(self.write("t.ibs", FILE), newer_versions=False)
        self.assertEqual(doc.submodels, [])
        self.assertEqual(doc.models, [])


@unittest.skipUnless(os.path.isdir(CORPUS), "the shared corpus of real files is not here")
class LoadSubmodelsOfARealFile(unittest.TestCase):
    def test_the_dynamic_clamps_of_a_ddr2_file(self):
        doc = vortanik.load(os.path.join(CORPUS, "u26a_800.ibs"))
        self.assertEqual([s.name for s in doc.submodels],
                         ["50ohm_ODT_800", "75ohm_ODT_800", "150ohm_ODT_800"])
        for submodel in doc.submodels:
            self.assertEqual(submodel.submodel_type, "Dynamic_clamp")
            self.assertIsNotNone(submodel.gnd_clamp)
            self.assertIsNotNone(submodel.power_clamp)
        added = {a.submodel for m in doc.models for a in m.add_submodels}
        self.assertEqual(added, {s.name for s in doc.submodels})


if __name__ == "__main__":
    unittest.main()
