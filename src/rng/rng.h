// rng.h — a typical/minimum/maximum triple, the shape of most numeric IBIS data (C_comp,
// R_pkg, …), and its reader with the standard column-count and value findings.
#pragma once

#include "cmn/cmn.h"

// One column: its value is meaningful only when the state is VAL_GIVEN.
struct RNG_VALUE {
  double dValue = 0.0;
  int iState = VAL_ABSENT;
};

struct RNG {
  RNG_VALUE typ;
  RNG_VALUE min;
  RNG_VALUE max;
};

// The findings on a line of iTotal items where iExpected were due, the last three of them a
// typical/minimum/maximum triple: one per missing corner, from the first missing one on, or,
// for no items or too many, the count.
void RNG_CheckItemCount(int iTotal, int iExpected, const char *szName);

// Splits the text at blanks and reads three columns under szName. The triple is handed back
// even when some columns could not be read (they stay absent). Returns 1 when every column
// converted (absent ones count as converted), else 0.
int RNG_Parse(const char *szText, const char *szName, RNG &out);
// RNG_Parse for a triple whose typical corner must be a number: a typical "NA" is reported too.
int RNG_ParseTypicalRequired(const char *szText, const char *szName, RNG &out);

// Converts the three texts (each may be null: an absent column) under the column words
// "Typical", "Minimum" and "Maximum". Returns 1 only if all three converted.
int RNG_ParseValues(const char *szTyp, const char *szMin, const char *szMax, const char *szName,
                    RNG &rng);
