// tstdata.h — the [Test Data] section (IBIS 4.0 and later): a set of golden waveforms, the
// driver that made them and the [Test Load] they were simulated into, with the rising and
// falling waveforms at the near and far end of the load, single-ended and differential. The
// checks of each section when it ends, and of its references after the scan.
#pragma once

#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "parse/keywords.h"
#include "rngp/rngp.h"

struct MDL;

// ORDER GOLDEN: the golden waveform keywords in the order the format lists them, which is the
// order of their keyword ids; kGoldenWaveforms is indexed by it.
enum TSTDATA_Wave : int {
  GW_RISING_NEAR,
  GW_FALLING_NEAR,
  GW_RISING_FAR,
  GW_FALLING_FAR,
  GW_DIFF_RISING_NEAR,
  GW_DIFF_FALLING_NEAR,
  GW_DIFF_RISING_FAR,
  GW_DIFF_FALLING_FAR,
  GW_COUNT
};

struct TSTDATA_WAVE_FACTS {
  KeywordId eId;
  const char *szWord;  // the keyword as findings name it
};
inline constexpr TSTDATA_WAVE_FACTS kGoldenWaveforms[] = {
    {RISING_WAVEFORM_NEAR, "Rising Waveform Near"},
    {FALLING_WAVEFORM_NEAR, "Falling Waveform Near"},
    {RISING_WAVEFORM_FAR, "Rising Waveform Far"},
    {FALLING_WAVEFORM_FAR, "Falling Waveform Far"},
    {DIFF_RISING_WAVEFORM_NEAR, "Diff Rising Waveform Near"},
    {DIFF_FALLING_WAVEFORM_NEAR, "Diff Falling Waveform Near"},
    {DIFF_RISING_WAVEFORM_FAR, "Diff Rising Waveform Far"},
    {DIFF_FALLING_WAVEFORM_FAR, "Diff Falling Waveform Far"},
};
static_assert(std::size(kGoldenWaveforms) == GW_COUNT, "one entry per golden waveform");
static_assert(kGoldenWaveforms[GW_DIFF_FALLING_FAR].eId - kGoldenWaveforms[GW_RISING_NEAR].eId ==
                  GW_DIFF_FALLING_FAR,
              "the keyword ids run in the order of the waveforms");

// One golden waveform: a V-T table as [Rising Waveform] has, without fixture sub-parameters
// (its load is the section's [Test Load]).
struct TSTDATA_WAVEFORM {
  TSTDATA_Wave eWave = GW_RISING_NEAR;
  RNGP_LIST points;          // time, then the typical, minimum and maximum voltage; file order
  unsigned long ulLine = 0;  // the line of its keyword
};

struct TSTDATA {
  std::unique_ptr<TSTDATA> pNext;  // the section defined before this one
  std::string szName;              // may be empty
  int eType = 0;                   // Test_data_type: a TSTLOAD_Type code
  std::optional<std::string> pszDriverModel;
  std::optional<std::string> pszDriverModelInv;
  std::optional<std::string> pszTestLoad;
  std::vector<TSTDATA_WAVEFORM> waveforms;  // all kinds, file order
  unsigned long ulLine = 0;                 // the line of its [Test Data] keyword
};

// Scanner hooks of the group.
// Keyword-start hook of [Test Data]: a new section at the head of the container's list, current
// from now on.
void TSTDATA_Init();
// The [Test Data] line (its name) and its sub-parameter lines; a golden waveform keyword line
// (a new table of the current section) and its rows.
void TSTDATA_Parse(int iKind, int iId, char *szText);
// A recognised keyword line follows: the open waveform ends, and the section unless iNewId is
// another golden waveform of it.
void TSTDATA_KeywordEnd(int iNewId);

void TSTDATA_SetNext(TSTDATA *pTstdata, std::unique_ptr<TSTDATA> pNext);
// Releases a list (which may be empty) without recursing through its links.
void TSTDATA_FreeList(std::unique_ptr<TSTDATA> &pHead);

// After the scan: each section's driver models are models of the file (pModels: the container's
// model list, may be null), its Test_load a [Test Load], whose type is its own. Sections newest
// first, as the container keeps them.
void TSTDATA_CheckAll(const TSTDATA *pHead, const MDL *pModels);

// Module state (current section and waveform, name index) back to its program-start values.
void TSTDATA_ResetRun();
