"""vortanik.load and vortanik.check on board description (.ebd) and interconnect model set (.ims)
files checked alone, under the names of the data view."""
import unittest

import vortanik
from support import FilesTestCase

BOARD = """[IBIS Ver] 3.2
[File Name] simm.ebd
[File Rev] 1.0
[Begin Board Description] 16Meg X 8 SIMM Module
[Manufacturer] Quality SIMM Corp.
[Number Of Pins] 3
[Pin List] signal_name
A1 GND
B5 data1
A5 data1
[Path Description] PassThru1
Pin B5
Len = 0    L=2.0n /
  Fork
  Len = 1.0 L = 1.0n C= 2.0p /
  Node u23.16
  Endfork
Len = 1.0 L = 6.0n C=2.0p /
Pin A5
[Reference Designator Map]
u23 pp100.ibs NoName 74LS244a
[End Board Description]
[End]
"""

PP100 = """[IBIS Ver] 3.2
[File Name] pp100.ibs
[File Rev] 1.0
[Component] NoName 74LS244a
[End]
"""

SETS = """[IBIS Ver] 7.0
[File Name] sets.ims
[File Rev] 1.0
[Interconnect Model Set] s1
[Interconnect Model] m1
Number_of_terminals = 2
File_IBIS-ISS pp.iss sub1
[End Interconnect Model]
[End Interconnect Model Set]
[End]
"""


def line_of(text, prefix):
    for number, line in enumerate(text.split("\n"), 1):
        if line.startswith(prefix):
            return number
    return None


class LoadBoards(FilesTestCase):
    def test_board_records_by_the_keywords(self):
        self.write("pp100.ibs", PP100)
        doc = vortanik.load(self.write("simm.ebd", BOARD))
        self.assertTrue(doc.result.passed, doc.result.output)
        self.assertEqual(doc.result.checker, "3.2")
        (board,) = doc.board_descriptions
        self.assertEqual((board.name, board.manufacturer, board.number_of_pins),
                         ("16Meg X 8 SIMM Module", "Quality SIMM Corp.", 3))
        self.assertEqual(board.line, line_of(BOARD, "[Begin Board Description]"))
        self.assertTrue(board.file.endswith("simm.ebd"))
        self.assertEqual([(p.pin_name, p.signal_name) for p in board.pin_list],
                         [("A1", "GND"), ("B5", "data1"), ("A5", "data1")])
        self.assertEqual(board.pin_list[1].line, line_of(BOARD, "B5 data1"))
        (path,) = board.path_descriptions
        self.assertEqual(path.path_name, "PassThru1")
        self.assertEqual(path.line, line_of(BOARD, "[Path Description]"))
        kinds = [item.kind for item in path.items]
        self.assertEqual(kinds, ["Pin", "Len", "L", "Fork", "Len", "L", "C", "Node", "Endfork",
                                 "Len", "L", "C", "Pin"])
        first, length = path.items[0], path.items[1]
        self.assertEqual((first.name, first.value), ("B5", None))
        self.assertEqual((length.value, length.name), (0.0, None))
        self.assertAlmostEqual(path.items[2].value, 2.0e-9, delta=1e-21)
        self.assertEqual(path.items[7].name, "u23.16")
        self.assertEqual(path.items[7].line, line_of(BOARD, "  Node u23.16"))
        (row,) = board.reference_designator_map
        self.assertEqual((row.reference_designator, row.file_reference, row.component_name),
                         ("u23", "pp100.ibs", "NoName 74LS244a"))
        self.assertEqual(doc.components, [])

    def test_findings_of_the_board_rules_carry_their_codes(self):
        # The mapped file is missing and pin A5 is listed but in no path.
        text = BOARD.replace("Pin A5\n", "")
        result = vortanik.check(self.write("simm.ebd", text))
        self.assertEqual(sorted(f.code for f in result.findings), ["B209", "B406"], result.output)
        missing = next(f for f in result.findings if f.code == "B209")
        self.assertEqual(missing.line, line_of(text, "A5 data1"))

    def test_the_program_s_rules_refuse_both_kinds_as_before(self):
        for name, text in (("simm.ebd", BOARD), ("sets.ims", SETS)):
            result = vortanik.check(self.write(name, text), newer_versions=False)
            self.assertEqual(result.status, 2, name)
            self.assertEqual(vortanik.load(self.write(name, text),
                                           newer_versions=False).board_descriptions, [])

    def test_an_ims_file_alone_gives_its_sets(self):
        self.write("pp.iss", ".subckt sub1 a b\n.ends\n")
        doc = vortanik.load(self.write("sets.ims", SETS))
        self.assertEqual(doc.result.checker, "7.0")
        self.assertEqual([s.name for s in doc.interconnect_model_sets], ["s1"], doc.result.output)
        self.assertEqual(doc.board_descriptions, [])


if __name__ == "__main__":
    unittest.main()
