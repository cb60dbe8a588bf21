"""vortanik.check: the program's verdict, output and status on every end-to-end case (with
newer_versions=False; by default, files of IBIS 3.0 and later as check_newer gives them); a real
file of a later version; bad paths and arguments; the finding limits."""
import os
import pathlib
import tempfile
import unittest

import vortanik
from support import CHECK_NEWER, CORPUS, FilesTestCase, cases, copy_case, run_program


def shell_status(returncode):
    # A run ended by a signal is reported as a shell does: 128 + the signal.
    return 128 - returncode if returncode < 0 else returncode


def counted(output, label):
    for line in output.splitlines():
        if line.startswith(label):
            return int(line.split(":")[1])
    return 0


class CheckAgreesWithTheProgram(unittest.TestCase):
    def test_every_case(self):
        all_cases = cases()
        self.assertGreater(len(all_cases), 100)
        start = os.getcwd()
        newer_differs = 0
        for case_dir, argument in all_cases:
            with self.subTest(case=os.path.relpath(case_dir)), \
                    tempfile.TemporaryDirectory(prefix="vortanik_case_") as work:
                copy_case(case_dir, work)
                stdout, returncode = run_program(work, argument)
                os.chdir(work)
                try:
                    result = vortanik.check(argument, max_findings=None, max_output_bytes=None,
                                            newer_versions=False)
                    newer = vortanik.check(argument, max_findings=None, max_output_bytes=None)
                finally:
                    os.chdir(start)
                # By default, what the program prints with newer versions on; where that is
                # what it prints anyway, the program's own result below stands for both.
                if (newer.output, newer.status) != (result.output, result.status):
                    newer_differs += 1
                    newer_stdout, newer_returncode = run_program(work, argument, CHECK_NEWER)
                    self.assertEqual(newer.output.encode("utf-8", "surrogateescape"),
                                     newer_stdout)
                    self.assertEqual(newer.status, shell_status(newer_returncode))
                self.assertEqual(result.output.encode("utf-8", "surrogateescape"), stdout)
                self.assertEqual(result.status, shell_status(returncode))
                text = stdout.decode("utf-8", "surrogateescape")
                if result.checker == "2.1":
                    self.assertEqual(result.passed, "\nFile Passed\n" in text)
                    self.assertEqual(result.counts.errors, counted(text, "Errors  :"))
                    self.assertEqual(result.counts.warnings, counted(text, "Warnings:"))
                    self.assertEqual(result.counts.bugs, counted(text, "Bugs    :"))
                total = result.counts.errors + result.counts.warnings + result.counts.bugs
                self.assertEqual(len(result.findings), total)
                for finding in result.findings:
                    self.assertIn(finding.severity, ("error", "warning", "bug"))
                    self.assertTrue(finding.line is None or isinstance(finding.line, int))
                    self.assertIn(finding.text.split("\n")[0][:30],
                                  result.output)
        self.assertGreater(newer_differs, 0, "no case of a version the program refuses")


@unittest.skipUnless(os.path.isdir(CORPUS), "the shared corpus of real files is not here")
class NewerVersions(unittest.TestCase):
    """A real file of IBIS 3.2: checked by the rules of 3.2, or refused as the program does."""

    PATH = os.path.join(CORPUS, "hct1g08.ibs")

    def test_checked_by_its_own_version_unless_asked_not_to(self):
        with open(self.PATH, "rb") as f:
            self.assertRegex(f.read(4000), rb"(?m)^\[IBIS Ver\] +3\.2\s")
        result = vortanik.check(self.PATH)
        self.assertEqual((result.status, result.checker), (0, "3.2"))
        self.assertIn("for IBIS 3.2 Compatibility...", result.output)
        self.assertIn(result.output.rstrip("\n").rsplit("\n", 1)[-1],
                      ("File Passed", "File Failed"))
        document = vortanik.load(self.PATH)
        self.assertEqual(document.header.ibis_version, "3.2")
        self.assertGreater(len(document.models), 0)
        self.assertGreater(len(document.components), 0)

        refused = vortanik.check(self.PATH, newer_versions=False)
        self.assertEqual((refused.status, refused.checker, refused.passed), (3, "", False))
        self.assertIn("IBIS Version Cannot Be Determined.  Exiting.", refused.output)
        empty = vortanik.load(self.PATH, newer_versions=False)
        self.assertEqual((empty.result.status, empty.header, empty.models), (3, None, []))


class Paths(FilesTestCase):
    GOOD = ("[IBIS Ver] 2.1\n[File Name] good.ibs\n[File Rev] 1.0\n[Component] c\n"
            "[Manufacturer] m\n[Package]\nR_pkg 0.2 0.1 0.3\nL_pkg 3n 2n 4n\nC_pkg 1p 1p 1p\n"
            "[Pin] signal_name model_name\n1 s GND\n[End]\n")

    def test_str_and_path_like_name_the_same_file(self):
        path = self.write("good.ibs", self.GOOD)
        by_str = vortanik.check(path)
        self.assertEqual(by_str.status, 0)
        self.assertEqual(by_str.checker, "2.1")
        self.assertTrue(by_str.passed, by_str.output)
        by_path = vortanik.check(pathlib.Path(path))
        self.assertEqual(by_path.output, by_str.output)

        class Named:
            def __fspath__(self):
                return path
        self.assertEqual(vortanik.check(Named()).output, by_str.output)

    def test_anything_else_is_a_type_error(self):
        for bad in (3, None, b"good.ibs", ["good.ibs"], 1.5):
            with self.subTest(path=bad), self.assertRaises(TypeError):
                vortanik.check(bad)
            with self.subTest(path=bad), self.assertRaises(TypeError):
                vortanik.load(bad)

    def test_a_file_that_cannot_be_read_is_status_2_not_an_exception(self):
        os.mkdir(os.path.join(self.dir, "dir.ibs"))
        self.write("empty.ibs", "")
        for name in ("missing.ibs", "dir.ibs", "empty.ibs", "", "x" * 5000 + ".ibs",
                     "good.txt"):
            with self.subTest(name=name[:20]):
                path = os.path.join(self.dir, name) if name else name
                result = vortanik.check(path)
                self.assertEqual(result.status, 2)
                self.assertFalse(result.passed)
                self.assertTrue(result.output.startswith("VORTANIK V2.1.15\n"))
                document = vortanik.load(path)
                self.assertEqual(document.result.status, 2)
                self.assertEqual(document.models, [])
                self.assertIsNone(document.header)

    def test_embedded_null_is_a_value_error(self):
        with self.assertRaises(ValueError):
            vortanik.check("a\0b.ibs")

    def test_a_name_that_is_not_utf8_reaches_its_file(self):
        name = b"caf\xe9.ibs"
        with open(os.path.join(os.fsencode(self.dir), name), "wb") as f:
            f.write(self.GOOD.encode())
        path = os.path.join(self.dir, os.fsdecode(name))
        document = vortanik.load(path)
        self.assertEqual(document.result.status, 0, document.result.output)
        self.assertEqual(os.fsencode(document.header.file), name)


class Limits(FilesTestCase):
    # Forty pins of one name: each later pin is a duplicate of each earlier one.
    def many_findings(self):
        pins = "".join("1 s GND\n" for _ in range(40))
        return self.write("dup.ibs",
                          "[IBIS Ver] 2.1\n[File Name] dup.ibs\n[File Rev] 1.0\n[Component] c\n"
                          "[Manufacturer] m\n[Package]\nR_pkg 0.2 0.1 0.3\nL_pkg 3n 2n 4n\n"
                          "C_pkg 1p 1p 1p\n[Pin] signal_name model_name\n" + pins + "[End]\n")

    def test_findings_past_the_limit_are_counted_not_kept(self):
        path = self.many_findings()
        whole = vortanik.check(path, max_findings=None, max_output_bytes=None)
        total = whole.counts.errors + whole.counts.warnings + whole.counts.bugs
        self.assertEqual(total, 40 * 39 // 2)
        self.assertEqual(len(whole.findings), total)
        self.assertFalse(whole.truncated)

        cut = vortanik.check(path, max_findings=10, max_output_bytes=None)
        self.assertEqual(len(cut.findings), 10)
        self.assertEqual(cut.dropped_findings, total - 10)
        self.assertTrue(cut.truncated)
        self.assertEqual(cut.counts.errors, whole.counts.errors)
        self.assertEqual(cut.output, whole.output)
        self.assertEqual([f.text for f in cut.findings], [f.text for f in whole.findings[:10]])

        short = vortanik.check(path, max_findings=None, max_output_bytes=500)
        self.assertGreater(short.dropped_output_bytes, 0)
        self.assertLess(len(short.output), len(whole.output))
        self.assertTrue(short.output.endswith("File Failed\n"))

        document = vortanik.load(path, max_findings=10)
        self.assertEqual(document.result.dropped_findings, total - 10)
        self.assertEqual(len(document.components[0].pins), 40)

    def test_default_limits_are_the_front_ends(self):
        self.assertEqual(vortanik.DEFAULT_MAX_FINDINGS, 10000)
        self.assertGreater(vortanik.DEFAULT_MAX_OUTPUT_BYTES, 0)
        pins = "".join("1 s GND\n" for _ in range(150))  # 11175 duplicate pairs
        path = self.write("many.ibs",
                          "[IBIS Ver] 2.1\n[File Name] many.ibs\n[File Rev] 1.0\n[Component] c\n"
                          "[Manufacturer] m\n[Pin] signal_name model_name\n" + pins + "[End]\n")
        result = vortanik.check(path)
        self.assertEqual(len(result.findings), vortanik.DEFAULT_MAX_FINDINGS)
        self.assertGreater(result.dropped_findings, 0)

    def test_limits_must_be_counts_or_none(self):
        path = self.many_findings()
        self.assertEqual(len(vortanik.check(path, max_findings=2**80).findings), 40 * 39 // 2)
        for bad in (-1, -2**80, "10", 1.5, True):
            with self.subTest(limit=bad), self.assertRaises((TypeError, ValueError)):
                vortanik.check(path, max_findings=bad)
        with self.assertRaises(TypeError):
            vortanik.check(path, 10)  # the limits are keywords


class Module(unittest.TestCase):
    def test_version_catalogue_and_docstrings(self):
        self.assertEqual(vortanik.__version__, "2.1.15")
        self.assertEqual(vortanik.version(), "V2.1.15")
        self.assertIsInstance(vortanik.catalogue(), list)
        for entry in vortanik.catalogue():
            self.assertRegex(repr(entry), r"^<MessageInfo ")
        keyword = {e.code: e for e in vortanik.catalogue()}["S207"]
        self.assertEqual((keyword.checker, keyword.at_line, keyword.place), ("2.1", True, 0))
        self.assertTrue(keyword.mend.startswith("Correct the spelling"), keyword.mend)
        for name in ("check", "load", "catalogue", "version"):
            doc = getattr(vortanik, name).__doc__
            self.assertTrue(doc and doc.startswith(name + "("), name)
        for name in ("Result", "Finding", "Counts", "Document", "Header", "Model", "Waveform",
                     "Ramp", "Component", "Pin", "PinMapping", "DiffPin", "Package",
                     "PackageModel", "Matrix", "MessageInfo", "SeriesPinMapping",
                     "SeriesSwitchGroup", "RepeaterPin", "BusLabel", "DieSupplyPad",
                     "AlternatePackageModel"):
            cls = getattr(vortanik, name)
            self.assertTrue(cls.__doc__, name)
            for attribute, value in vars(cls).items():
                if isinstance(value, property):
                    self.assertTrue(value.__doc__, name + "." + attribute)


if __name__ == "__main__":
    unittest.main()
