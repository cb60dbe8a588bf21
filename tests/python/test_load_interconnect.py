"""vortanik.load: the interconnect model sets of IBIS 7.0 and the components' groups."""
import os
import unittest

import vortanik

CASE = os.path.join(os.environ["VORTANIK_CASES"], "newer", "icm")


def load(case):
    return vortanik.load(os.path.join(CASE, case, "t.ibs"), newer_versions=True)


class LoadInterconnect(unittest.TestCase):
    def test_sets_of_the_ibs_file_then_of_the_ims_files(self):
        doc = load("groups_find_their_sets_in_the_ibs_and_in_ims_files")
        self.assertEqual([(s.name, s.file, s.line) for s in doc.interconnect_model_sets],
                         [("Local", "t.ibs", 37), ("Unused", "t.ibs", 45),
                          ("Remote", "sets/remote.ims", 7)])
        remote = doc.interconnect_model_sets[2]
        self.assertEqual((remote.manufacturer, remote.description), ("Acme Packaging", None))
        (model,) = remote.models
        self.assertEqual((model.name, model.file_ts, model.number_of_terminals),
                         ("pad_pin", None, 2))
        self.assertEqual((model.file_ibis_iss.file, model.file_ibis_iss.circuit_name),
                         ("pp.iss", "pp_typ"))
        self.assertEqual([(t.number, t.type, t.qualifier, t.entry, t.aggressor_only, t.line)
                          for t in model.terminals],
                         [(1, "Pin_I/O", "pin_name", "A1", False, 12),
                          (2, "Pad_I/O", "pin_name", "A1", False, 13)])
        groups = doc.components[0].interconnect_model_groups
        self.assertEqual([(g.name, len(g.sets), g.line) for g in groups],
                         [("Main", 7, 13), ("Empty", 0, 22), ("Second", 1, 23)])
        self.assertEqual([(e.set, e.file_reference) for e in groups[0].sets[:2]],
                         [("Local", "NA"), ("Remote", "sets/remote.ims")])
        self.assertIn("'Remote' 1 model", repr(remote))

    def test_params_terminals_and_unused_ports(self):
        models = load("touchstone_and_ibis_iss_files_against_their_models") \
            .interconnect_model_sets[0].models
        self.assertEqual(models[0].file_ts, "two.s2p")
        self.assertEqual(models[2].unused_port_termination.kind, "Open")
        self.assertIsNone(models[2].unused_port_termination.resistance)
        self.assertEqual([(p.name, p.format, p.value) for p in models[6].params],
                         [("r", "Value", "1.5")])
        agnd = models[3].terminals[2]
        self.assertEqual((agnd.type, agnd.qualifier, agnd.entry), ("A_gnd", None, None))

    def test_none_without_newer_versions(self):
        doc = vortanik.load(os.path.join(CASE, "interconnect_keywords_in_a_6_1_file_reported_and_read",
                                         "t.ibs"), newer_versions=False)
        self.assertEqual((doc.result.status, doc.interconnect_model_sets), (3, []))


if __name__ == "__main__":
    unittest.main()
