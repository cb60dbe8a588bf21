"""Four Python threads checking and loading files at once give the serial results: the module
lets go of the GIL while a file is read, and no run reaches into another."""
import os
import threading
import time
import unittest

import vortanik
from support import FilesTestCase, cases
from test_load import MATRIX_FILE, MODEL_FILE


def summary(result):
    return (result.status, result.checker, result.passed, result.output,
            result.counts.errors, result.counts.warnings, result.counts.bugs,
            result.dropped_findings,
            [(f.severity, f.line, f.code, f.text, f.file) for f in result.findings])


def view(document):
    return (summary(document.result),
            [(m.name, m.line, m.pulldown, m.pullup, [w.rows for w in m.rising])
             for m in document.models],
            [(c.name, [(p.name, p.signal, p.model) for p in c.pins]) for c in document.components],
            [(p.name, p.r_matrix and p.r_matrix.entries, p.l_matrix and p.l_matrix.entries,
              p.c_matrix and p.c_matrix.entries) for p in document.package_models])


class Threads(FilesTestCase):
    def test_four_threads_give_the_serial_results(self):
        # The cases whose input is one .ibs file named by its absolute path (no package files,
        # whose search depends on nothing else either), and two hand-written files to load.
        paths = []
        for case_dir, argument in cases():
            path = os.path.join(case_dir, argument)
            if argument.lower().endswith(".ibs") and os.path.isfile(path):
                paths.append(path)
        self.assertGreater(len(paths), 100)
        loads = [self.write("buf.ibs", MODEL_FILE), self.write("mtx.ibs", MATRIX_FILE)]

        serial_checks = {p: summary(vortanik.check(p)) for p in paths}
        serial_loads = {p: view(vortanik.load(p)) for p in loads}

        failures = []
        def work(offset):
            try:
                for round_ in range(2):
                    for i, path in enumerate(paths):
                        if (i + offset + round_) % 4 == 0:
                            if summary(vortanik.check(path)) != serial_checks[path]:
                                failures.append(path)
                    for path in loads:
                        if view(vortanik.load(path)) != serial_loads[path]:
                            failures.append(path)
            except BaseException as error:  # reported by the main thread
                failures.append(repr(error))

        threads = [threading.Thread(target=work, args=(k,)) for k in range(4)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertEqual(failures, [])

    def test_the_gil_is_let_go_while_a_file_is_read(self):
        # While a worker loads a large file, this thread keeps waking up: it could not while the
        # worker held the GIL through the read.
        rows = "".join("%d.0 %d.0e-3 NA NA\n" % (i, i) for i in range(500000))
        path = self.write("big.ibs",
                          "[IBIS Ver] 2.1\n[File Name] big.ibs\n[File Rev] 1.0\n[Model] m\n"
                          "Model_type Input\n[GND Clamp]\n" + rows)
        loaded = []
        worker = threading.Thread(target=lambda: loaded.append(vortanik.load(path)))
        wakes = 0
        worker.start()
        while worker.is_alive():
            wakes += 1
            time.sleep(0.001)
        worker.join()
        self.assertEqual(len(loaded[0].models[0].gnd_clamp), 500000)
        self.assertGreater(wakes, 10)

if __name__ == "__main__":
    unittest.main()
