#!/usr/bin/env python3
"""Writes the end-to-end cases of the model section (inputs and expected results).

Each case is a complete file: a header, one clean component whose pin uses the model under test,
the models, [End]. The expected findings are written down beside the lines that cause them; the
layout (line-number field, two-line window) and the summary follow the reporter's rules. The
outputs are committed, so the script is only needed to change them.

The models are built so that the checks after the scan find nothing: no Vmeas/Rref/Vref, small
clamp currents, C_comp within 0..1 nF, ramp times far below 1 ms, and waveforms that stay at the
fixture voltage of 0 V.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
PROG = "VORTANIK V2.1.15\n"


def layout(label, line, text, low, with_line):
    head = "%s (line %4d) -" % (label, line) if with_line else "%s -" % label
    if low <= len(text) <= 75:
        return "%s\n    %s\n" % (head, text)
    return "%s %s\n" % (head, text)


class Case:
    """An input file built line by line, with the findings in the order they are printed."""

    def __init__(self):
        self.lines = []
        self.out = []
        self.errors = 0
        self.warnings = 0
        self.add("[IBIS Ver]      2.1")
        self.add("[File Name]     t.ibs")
        self.add("[File Rev]      1.0")

    def component(self, pin_model="buf"):
        for text in ["[Component]     chip", "[Manufacturer]  acme", "[Package]",
                     "R_pkg 0.2 0.1 0.3", "L_pkg 3n 2n 4n", "C_pkg 0.5p 0.4p 0.6p",
                     "[Pin]  signal_name  model_name", "1      io1          " + pin_model,
                     "2      gnd          GND"]:
            self.add(text)

    def add(self, text, *findings):
        """Adds a line; findings are texts reported at it (a leading "W:" marks a warning)."""
        self.lines.append(text)
        for f in findings:
            if f.startswith("W:"):
                self.warn_at(f[2:])
            else:
                self.err_at(f)
        return len(self.lines)

    def next_line(self):
        return len(self.lines) + 1

    def err_at(self, text):
        self.errors += 1
        self.out.append(layout("ERROR", len(self.lines), text, 60, True))

    def warn_at(self, text):
        self.warnings += 1
        self.out.append(layout("WARNING", len(self.lines), text, 58, True))

    def err(self, text):
        """An error without line number, printed before the findings of the next line added."""
        self.errors += 1
        self.out.append(layout("ERROR", 0, text, 72, False))

    def warn(self, text):
        self.warnings += 1
        self.out.append(layout("WARNING", 0, text, 70, False))

    def write(self, name):
        self.add("[End]")
        d = os.path.join(HERE, name)
        os.makedirs(d, exist_ok=True)
        with open(os.path.join(d, "t.ibs"), "w") as f:
            f.write("".join(line + "\n" for line in self.lines))
        summary = ""
        if self.errors or self.warnings:
            summary += "\n"
        summary += "Errors  : %d\n" % self.errors
        if self.warnings:
            summary += "Warnings: %d\n" % self.warnings
        summary += "\nFile %s\n" % ("Failed" if self.errors else "Passed")
        checking = "\nChecking t.ibs for IBIS 2.1 Compatibility...\n\n"
        with open(os.path.join(d, "stdout"), "w") as f:
            f.write(PROG + checking + "".join(self.out) + summary)
        with open(os.path.join(d, "args"), "w") as f:
            f.write("t.ibs\n")
        with open(os.path.join(d, "status"), "w") as f:
            f.write("0\n")


VOLTAGE_RANGE = "[Voltage Range]  3.3  3.0  3.6"
C_COMP = "C_comp  1p  1p  1p"


def ramp(c):
    c.add("[Ramp]")
    c.add("dV/dt_r  1/1n  1/1n  1/1n")
    c.add("dV/dt_f  1/1n  1/1n  1/1n")


def terminator(c, name):
    c.add("[Model] " + name)
    c.add("Model_type Terminator")
    c.add(C_COMP)
    c.add(VOLTAGE_RANGE)


def output_model(c, name, model_type="Output"):
    """[Model] block and voltage range of a driving model; the caller adds tables and ramp."""
    c.add("[Model] " + name)
    c.add("Model_type " + model_type)
    c.add(C_COMP)
    c.add(VOLTAGE_RANGE)


# --- [Model] names -------------------------------------------------------------------------

c = Case()
c.component()
terminator(c, "buf")
c.add("[Model]", "'Model' Keyword Missing name")
c.add("Model_type Terminator")
c.add(C_COMP)
c.add(VOLTAGE_RANGE)
c.add("[Model] two names", "Incorrect Number of Line Items (2) For Keyword Model: Expecting 1")
c.add("Model_type Terminator")
c.add(C_COMP)
c.add(VOLTAGE_RANGE)
c.add("[Model] abcdefghijklmnopqrstu", "Model Name Over 20 Characters Long")
c.add("Model_type Terminator")
c.add(C_COMP)
c.add(VOLTAGE_RANGE)
# Twenty characters are accepted; these are the stored first twenty of the name above.
c.add("[Model] abcdefghijklmnopqrst",
      'Model Name Previously Defined ("abcdefghijklmnopqrst")')
c.add("Model_type Terminator")
c.add(C_COMP)
c.add(VOLTAGE_RANGE)
terminator(c, "ABCDEFGHIJKLMNOPQRST")
c.add("[Model] gnd", 'Invalid Model Name ("gnd"); Reserved Word.')
c.add("Model_type Terminator")
c.add(C_COMP)
c.add(VOLTAGE_RANGE)
c.add("[Model] gnd", 'Invalid Model Name ("gnd"); Reserved Word.',
      'Model Name Previously Defined ("gnd")')
c.add("Model_type Terminator")
c.add(C_COMP)
c.add(VOLTAGE_RANGE)
c.add("[Model] two", 'Model Name Previously Defined ("two")')
c.add("Model_type Terminator")
c.add(C_COMP)
c.add(VOLTAGE_RANGE)
terminator(c, "Buf")  # names differ in case: no duplicate
c.write("model_names_missing_several_long_reserved_and_repeated")

# --- Model_type, Polarity, Enable ------------------------------------------------------------

c = Case()
c.component()
c.add("[Model] buf")
c.add("model_type Output", "Unknown Line Among Model Data")
c.add(C_COMP)
c.err("Model 'buf': Model_type Not Defined")
c.add(VOLTAGE_RANGE)
ramp(c)
c.write("model_type_word_in_lower_case_is_unknown_line")

c = Case()
c.component()
c.add("[Model] buf")
c.add("Model_type output", 'Invalid Model_type ("output") (try "Output")')
c.add("Polarity non-inverting", 'Invalid Polarity ("non-inverting") (try "Non-Inverting")')
c.add("Enable Active-low", 'Invalid Enable ("Active-low") (try "Active-Low")')
c.add(C_COMP)
c.add(VOLTAGE_RANGE)
ramp(c)
c.write("settings_differing_only_in_case_suggest_the_word")

c = Case()
c.component()
c.add("[Model] buf")
c.add("Model_type = Output", "Invalid Model_type Line")
c.add("Polarity=Inverting", "Invalid Polarity Line")
c.add("Enable", "'Enable' Subparameter Missing Setting")
c.add(C_COMP)
c.add(VOLTAGE_RANGE)
ramp(c)
c.add("[Model] m2")
c.add("Model_type", "'Model_type' Subparameter Missing Setting")
c.add(C_COMP)
c.add(VOLTAGE_RANGE)
ramp(c)
c.write("model_type_with_equals_sign_or_without_setting")

c = Case()
c.component()
c.add("[Model] buf")
c.add("Model_type No Type", "Incorrect Number of Line Items (3) For Model_type: Expecting 2")
c.add("Polarity No Polarity", "Incorrect Number of Line Items (3) For Polarity: Expecting 2")
c.add("Enable No Enable", "Incorrect Number of Line Items (3) For Enable: Expecting 2")
c.add(C_COMP)
c.add(VOLTAGE_RANGE)
ramp(c)
c.write("end_words_of_the_tables_are_never_settings")

c = Case()
c.component()
c.add("[Model] buf")
c.add("Model_type Outpt", 'Invalid Model_type ("Outpt")')
c.add("Model_type Output", "Model_type Already Defined For Model 'buf'")
c.add("Polarity Inverting")
c.add("Polarity Inverting", "Polarity Already Defined For Model 'buf'")
c.add(C_COMP)
c.add(VOLTAGE_RANGE)
ramp(c)
c.write("second_model_type_after_invalid_one_is_already_defined")

# --- Single values and C_comp ----------------------------------------------------------------


def input_model(c, name, vinl, vinh, vinl_findings=(), vinh_findings=()):
    c.add("[Model] " + name)
    c.add("Model_type Input")
    c.add(vinl, *vinl_findings)
    c.add(vinh, *vinh_findings)


c = Case()
c.component()
input_model(c, "buf", "Vinl 0.8", "Vinh = 2.0", ["Invalid Vinl Line"])
c.add(C_COMP)
c.add(VOLTAGE_RANGE)  # the bad Vinl line still counts as given: no warning
input_model(c, "m2", "Vinl = 0.8 V", "Vinh = 2.0",
            ["Incorrect Number of Line Items (4) For Vinl: Expecting 3"])
c.add(C_COMP)
c.add(VOLTAGE_RANGE)
input_model(c, "m3", "Vinl = 0.8V", "Vinh=2.0V")
c.add("Vinl = 0.7", "Vinl Already Defined For Model 'm3'")
c.add(C_COMP)
c.add(VOLTAGE_RANGE)
input_model(c, "m4", "Vinl = low", "Vinh = 2.0", ['Invalid Vinl Value ("low")'])
c.add(C_COMP)
c.add(VOLTAGE_RANGE)
c.write("vinl_without_equals_with_blank_before_unit_and_glued_unit")

c = Case()
c.component()
c.add("[Model] buf")
c.add("Model_type Output")
c.add("C_comp  NA  1p  2p", "'NA' Not Allowed For Typical Value")
c.add(VOLTAGE_RANGE)  # NA still counts as a given C_comp
ramp(c)
c.add("[Model] m2")
c.add("Model_type Output")
c.err("Model 'm2': C_comp Not Defined")
c.add(VOLTAGE_RANGE)
ramp(c)
c.add("[Model] m3")
c.add("Model_type Output")
c.add("C_comp 1p", "No minimum Value Was Provided for C_comp",
      "No maximum Value Was Provided for C_comp")
c.add("C_comp 2p 2p 2p", "C_comp Already Defined For Model 'm3'")
c.add(VOLTAGE_RANGE)
ramp(c)
c.write("c_comp_na_typical_missing_and_repeated")

c = Case()
c.component()
c.add("[Model] buf")
c.add("Model_type I/O")
c.add(C_COMP)
c.warn("Model 'buf': Model_type 'I/O' must have Vinl set")
c.warn("Model 'buf': Model_type 'I/O' must have Vinh set")
c.add(VOLTAGE_RANGE)
ramp(c)
output_model(c, "m2")
ramp(c)
c.add("[Model] m3")
c.add("Model_type Input_ECL")
c.add("Vinh = -1.0")
c.add(C_COMP)
c.warn("Model 'm3': Model_type 'Input_ECL' must have Vinl set")
c.add(VOLTAGE_RANGE)
c.write("input_capable_types_without_vinl_vinh_warn_output_does_not")

# --- Keywords with typ/min/max values on their line --------------------------------------------

c = Case()
c.component()
output_model(c, "buf")
c.add("[Temperature Range]  NA  0  100", "'NA' Not Allowed For Typical Value")
c.add("25  0  100", "Expecting Keyword.  Invalid Line")
c.add("[Voltage Range]  5  4.5  5.5", "Voltage Range Already Defined For Model 'buf'")
c.add("[Pullup Reference]  3.3", "No minimum Value Was Provided for Pullup Reference",
      "No maximum Value Was Provided for Pullup Reference")
c.add("[Pulldown Reference]",
      "Incorrect Number of Line Items (0) For Pulldown Reference: Expecting 3")
ramp(c)
c.write("typ_min_max_keywords_na_data_line_repeat_and_counts")

c = Case()
c.component()
c.add("[Model] buf")
c.add("Model_type Terminator")
c.add(C_COMP)
c.add(VOLTAGE_RANGE)
c.add("[Rgnd]  50  45  55")
c.add("[Rpower]  50  45  55")
c.add("[Rac]  30  25  35")
c.add("[Cac]  10p  9p  11p")
output_model(c, "m2")
c.add("[Rac]  30  25  35")
ramp(c)
c.err("Model 'm2': Rac is set when Model_type is not Terminator")
c.err("Model 'm2': Cac must be defined when Rac is")
c.add("[Model] m3")
c.add("Model_type Terminator")
c.add(C_COMP)
c.add(VOLTAGE_RANGE)
c.add("[Cac]  10p  9p  11p")
c.err("Model 'm3': Rac must be defined when Cac is")
c.write("terminator_keywords_and_output_with_rac")

c = Case()
c.component()
c.add("[Model] buf")
c.add("Model_type Output")
c.add(C_COMP)
ramp(c)
c.add("[Model] m2")
c.err("Model 'buf': Pullup Reference Required when No Voltage Range is Specified")
c.err("Model 'buf': Pulldown Reference Required when No Voltage Range is Specified")
c.err("Model 'buf': POWER Clamp Reference Required when No Voltage Range is Specified")
c.err("Model 'buf': GND Clamp Reference Required when No Voltage Range is Specified")
c.add("Model_type Output")
c.add(C_COMP)
c.add("[Pullup Reference]  3.3  3.0  3.6")
c.add("[GND Clamp Reference]  0  0  0")
ramp(c)
c.err("Model 'm2': Pulldown Reference Required when No Voltage Range is Specified")
c.err("Model 'm2': POWER Clamp Reference Required when No Voltage Range is Specified")
output_model(c, "m3")
ramp(c)
c.write("missing_references_without_voltage_range")

c = Case()
c.component()
output_model(c, "buf")
c.add("[Model] m2")
c.err("Model 'buf': Ramp Not Defined")
c.add("Model_type Outpt", 'Invalid Model_type ("Outpt")')
c.add(C_COMP)
c.add(VOLTAGE_RANGE)
c.add("[Model] m3")
c.err("Model 'm2': Ramp Not Defined")
c.add(C_COMP)
c.err("Model 'm3': Model_type Not Defined")
c.add(VOLTAGE_RANGE)
c.err("Model 'm3': Ramp Not Defined")
c.write("ramp_required_also_without_valid_model_type")

c = Case()
c.add("[Pulldown]", "Orphan Model keyword.")
c.add("0  0  0  0", "Orphan data line keyword.")
c.add(VOLTAGE_RANGE, "Orphan Model keyword.")
output_model(c, "buf")
ramp(c)
c.component()
c.add("[Pulldown]", "Orphan Model keyword.")
c.add("0  0  0  0", "Orphan data line keyword.")
c.add("1  1m  1m  1m", "Orphan data line keyword.")
c.write("model_keywords_without_model_are_orphans")

# --- VI tables --------------------------------------------------------------------------------

c = Case()
c.component()
output_model(c, "buf")
c.add("[Pulldown]")
c.add("-1  -1m  -1m  -1m")
c.add("0   0    0    0")
c.add("1   1m   2m   1m")
c.add("2   2m   1m   2m", "W:Pulldown Minimum data is non-monotonic")
c.add("1   3m   3m   3m", "W:Pulldown Voltage data is non-monotonic")
c.add("3   4m   4m   4m")
c.add("0   5m   0    5m")  # both columns already reported: no second warning
c.add("[Pullup]")
c.add("-1  0    0    0")
c.add("0   0    0    0")
c.add("1   -1m  -1m  -1m")
c.add("2   -1m  -1m  -1m")
c.add("3   -2m  -2m  -2m")  # equal values are no reversal
ramp(c)
c.write("vi_table_columns_reverse_once_equal_values_do_not")

c = Case()
c.component()
output_model(c, "buf")
pulldown = c.add("[Pulldown]")
c.add("0  0  0  0")
c.err("Require at least 2 Voltage Points for Pulldown Beginning at Line %d" % pulldown)
pullup = c.add("[Pullup]")
c.err("Require at least 2 Voltage Points for Pullup Beginning at Line %d" % pullup)
c.add("[GND Clamp]  extra", "Incorrect Number of Line Items (2) For GND Clamp: Expecting 1")
c.add("-1  -1m  -1m  -1m")
c.add("0   0    0    0")
ramp(c)
c.write("vi_tables_with_one_row_none_and_text_after_keyword")

c = Case()
c.component()
output_model(c, "buf")
c.add("[Pulldown]")
for i in range(101):
    finding = ["More Than 100 Voltage Points Provided For Pulldown"] if i == 100 else []
    c.add("%.2f  %du  %du  %du" % (-5 + i * 0.1, i, i, i), *finding)
c.add("[Pullup]")
for i in range(150):
    finding = ["More Than 100 Voltage Points Provided For Pullup"] if i == 100 else []
    c.add("%.2f  -%du  -%du  -%du" % (i * 0.1, i, i, i), *finding)
ramp(c)
c.write("vi_tables_of_101_and_150_rows_reported_once")

c = Case()
c.component()
output_model(c, "buf")
pulldown = c.add("[Pulldown]")
c.add("-1  NA  NA  -1m")
c.add("0   0   0   0")
c.add("1   1m  NA  NA")
for text in ["First Typical", "First Minimum", "Last Minimum", "Last Maximum"]:
    c.err("%s Value Cannot Be 'NA' for Pulldown Beginning at Line %d" % (text, pulldown))
c.add("[Pullup]")
c.add("-1  1m   NA  1m")
c.add("NA  0    NA  0", "Voltage Value Cannot Be 'NA'")
c.add("1   -1m  NA  -1m")  # a minimum column that is NA throughout is accepted
ramp(c)
c.write("vi_table_na_in_first_and_last_rows_and_voltage")

c = Case()
c.component("out1")
output_model(c, "out1")
c.add("[Pulldown]")
c.add("-1  1m   1m   1m")
c.add("1   -1m  -1m  -1m")
c.err("Model out1: Pulldown has Decreasing Current")
c.add("[Pullup]")
c.add("-1  -1m  -1m  -1m")
c.add("1   1m   1m   1m")
c.err("Model out1: Pullup has Increasing Current")
c.add("[GND Clamp]")
c.add("-1  1m  1m  1m")
c.add("0   0   0   0")
c.err("Model out1: GND Clamp has Decreasing Current")
c.add("[POWER Clamp]")
c.add("-1  -1m  -1m  -1m")
c.add("0   0    0    0")
c.err("Model out1: POWER Clamp has Increasing Current")
ramp(c)
output_model(c, "ecl1", "Output_ECL")
c.add("[Pulldown]")
c.add("-1  1m   1m   1m")
c.add("1   -1m  -1m  -1m")
c.add("[Pullup]")
c.add("-1  -1m  -1m  -1m")
c.add("1   1m   1m   1m")
c.err("Model ecl1: Pullup has Increasing Current")
ramp(c)
output_model(c, "ecl2", "Output_ECL")
c.add("[Pulldown]")
c.add("-1  -1m  -1m  -1m")
c.add("1   1m   1m   1m")
c.err("Model ecl2: Pulldown has Increasing Current")
ramp(c)
c.add("[Model] none1")
c.add(C_COMP)
c.err("Model 'none1': Model_type Not Defined")
c.add(VOLTAGE_RANGE)
c.add("[Pulldown]")
c.add("-1  1m   1m   1m")
c.add("1   -1m  -1m  -1m")
ramp(c)
# The first row at the highest voltage has no typical current: the second one replaces it.
output_model(c, "out2")
c.add("[Pulldown]")
c.add("-1  -1m  -1m  -1m")
c.add("0   0    0    0")
c.add("1   NA   1m   1m")
c.add("1   -2m  2m   2m", "W:Pulldown Typical data is non-monotonic")
c.err("Model out2: Pulldown has Decreasing Current")
ramp(c)
c.write("current_direction_output_ecl_and_missing_type")

# --- Ramp -------------------------------------------------------------------------------------

c = Case()
c.component()
output_model(c, "buf")
c.add("[Ramp]")
c.add("dV/dt_r  1/1n", "No minimum Value Was Provided for dV/dt_r",
      "No maximum Value Was Provided for dV/dt_r")
c.add("dV/dt_f  NA  1/1n  NA", "'NA' not allowed for dV/dt_f Typical value")
output_model(c, "m2")
c.add("[Ramp]")
c.add("dV/dt_r  1-1n  1/1n  1/1n", 'Invalid dV/dt_r Typical Value ("1-1n")')
c.add("dV/dt_f  1 / 1n  1/1n  1/1n",
      "Incorrect Number of Line Items (5) For dV/dt_f: Expecting 3",
      'Invalid dV/dt_f Typical Value ("1")', 'Invalid dV/dt_f Minimum Value ("/")',
      'Invalid dV/dt_f Maximum Value ("1n")')
output_model(c, "m3")
c.add("[Ramp]")
c.add("dV/dt_r  2  1/1n  x/1n", 'Invalid dV/dt_r Typical Value ("2")',
      'Invalid dV/dt_r Maximum Value ("x/1n")')
c.add("dV/dt_f  1/1n5  1/1n  1/1n",
      'W:Suspicious Typical dV/dt_f Value ("1n5"); Numeric in Scale')
c.write("ramp_one_fraction_na_hyphen_bare_number_and_blanks_around_slash")

c = Case()
c.component()
output_model(c, "buf")
ramp(c)
c.add("R_load 50", "Invalid Ramp R_load Line")
c.add("R_load = fifty", 'Invalid R_load Value ("fifty")')
c.add("R_load = 50")  # the invalid value did not count
c.add("R_load=50", "R_load Already Defined For Model 'buf'")
c.add("r_load = 50", "Unknown Line Among Ramp Data")
output_model(c, "m2")
ramp(c)
c.add("R_load = 50 Ohm", "Incorrect Number of Line Items (4) For R_load: Expecting 3")
c.add("R_load = 60", "R_load Already Defined For Model 'm2'")
output_model(c, "m3")
ramp(c)
c.add("R_load = 5k0", 'W:Suspicious Ramp R_load Value ("5k0"); Numeric in Scale')
c.write("ramp_r_load_forms")

c = Case()
c.component()
output_model(c, "buf")
first = c.add("[Ramp]  extra", "Incorrect Number of Line Items (2) For Ramp: Expecting 1")
c.add("dV/dt_r  1/1n  1/1n  1/1n")
c.err("dV/dt_f Not Defined For Ramp Beginning on Line %d" % first)
second = c.add("[Ramp]", "Ramp Already Defined")
c.add("dV/dt_f  1/1n  1/1n  1/1n")
c.add("dV/dt_f  1/2n  1/2n  1/2n", "dV/dt_f Already Defined For Model 'buf'")
c.err("dV/dt_r Not Defined For Ramp Beginning on Line %d" % second)
c.write("ramp_text_after_keyword_missing_edge_and_repeated_ramp")

# --- Waveforms --------------------------------------------------------------------------------

c = Case()
c.component()
output_model(c, "buf")
ramp(c)
rising = c.add("[Rising Waveform]")
c.add("R_fixture = 50")
c.add("0   0  0  0")
c.add("1n  0  0  0")
c.err("V_fixture Not Defined For Rising Waveform Beginning on Line %d" % rising)
falling = c.add("[Falling Waveform]")
c.add("V_fixture = 0")
c.add("0   0  0  0")
c.add("1n  0  0  0")
c.err("R_fixture Not Defined For Falling Waveform Beginning on Line %d" % falling)
c.write("waveforms_without_v_fixture_and_without_r_fixture")

c = Case()
c.component()
output_model(c, "buf")
ramp(c)
c.add("[Rising Waveform]")
c.add("R_fixture = 50")
c.add("R_fixture = 60", "Duplicate definition for Rising Waveform R_fixture")
c.add("V_fixture 0", "Invalid Rising Waveform line")
c.add("r_fixture = 50", "Unknown Line Among Rising Waveform Data")
c.add("C_fixture = 1p")
c.add("0   0  0  0")
c.add("L_fixture = 1n", "L_fixture specified after beginning of timing data")
c.add("C_fixture = 2p", "C_fixture specified after beginning of timing data",
      "Duplicate definition for Rising Waveform C_fixture")
c.add("1n  0  0  0")
c.add("R_dut = 1 2", "R_dut specified after beginning of timing data",
      "Incorrect Number of Line Items (4) For Rising Waveform: Expecting 3")
c.add("C_dut = 1x2", "C_dut specified after beginning of timing data",
      'W:Suspicious Rising Waveform C_dut Value ("1x2"); Numeric in Scale')
c.add("L_dut = big", "L_dut specified after beginning of timing data",
      'Invalid Rising Waveform Value ("big")')
c.write("waveform_fixtures_repeated_bad_and_after_rows")

c = Case()
c.component()
output_model(c, "buf")
ramp(c)
c.add("[Rising Waveform]")
c.add("R_fixture = 50")
c.add("V_fixture = 0")
c.add("0     0  0  0")
c.add("1n    0  0  0")
c.add("1n    0  0  0", "Time value did not increase")
c.add("NA    0  0  0", "'NA' not allowed for Time value")
c.add("0.5n  0  0  0")  # not compared with an NA time
c.add("0.4n  0  0  0", "Time value did not increase")
c.add("2n    0  0  0")
third = c.add("[Rising Waveform]  extra",
              "Incorrect Number of Line Items (2) For Rising Waveform: Expecting 1")
c.add("R_fixture = 50")
c.add("V_fixture = 0")
c.add("0   NA  0   NA")
c.add("1n  0   NA  0")
c.add("2n  0   0   NA")
for text in ["First Typical", "First Maximum", "Last Maximum"]:
    c.err("%s Value Cannot Be 'NA' for Rising Waveform Beginning at Line %d" % (text, third))
empty = c.add("[Falling Waveform]")
c.err("R_fixture Not Defined For Falling Waveform Beginning on Line %d" % empty)
c.err("V_fixture Not Defined For Falling Waveform Beginning on Line %d" % empty)
c.err("Require at least 2 Data Points for Falling Waveform Beginning at Line %d" % empty)
c.write("waveform_times_na_end_rows_and_waveform_without_rows")

c = Case()
c.component()
output_model(c, "buf")
ramp(c)
for i in range(102):
    finding = ["More than 100 Rising Waveforms are defined"] if i >= 100 else []
    c.add("[Rising Waveform]", *finding)
    c.add("R_fixture = 50")
    c.add("V_fixture = 0")
    c.add("0   0  0  0")
    c.add("1n  0  0  0")
c.add("[Falling Waveform]")  # counted apart from the rising ones
c.add("R_fixture = 50")
c.add("V_fixture = 0")
for i in range(101):
    finding = ["More than 100 data points provided for Falling Waveform table"] if i == 100 else []
    c.add("%dp  0  0  0" % i, *finding)
c.write("waveforms_over_100_of_one_kind_and_101_rows")
