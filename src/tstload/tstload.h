// tstload.h — the [Test Load] section (IBIS 4.0 and later): the generic test network into which
// the golden waveforms of a [Test Data] were simulated, its elements and termination voltages,
// the checks of each load when it ends and of the receivers it names after the scan, and the
// look-up by name that the test data make.
#pragma once

#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "mdl/mdl.h"
#include "rng/rng.h"

// ORDER TEST_TYPE: the codes of Test_data_type and Test_load_type, which take the same words;
// 0 not given, 1 given but not valid.
enum TSTLOAD_Type : int { TT_NONE = 0, TT_INVALID = 1, TT_SINGLE_ENDED = 2, TT_DIFFERENTIAL = 3 };

// ORDER TEST_TYPE: searched in this order; the end entry is never matched. The words came with
// their keywords, whose version is judged at the keyword's line, so they carry none of their own.
inline constexpr MDL_SETTING kTestTypes[] = {
    {"Single_ended", TT_SINGLE_ENDED},
    {"Differential", TT_DIFFERENTIAL},
    {"No Type", TT_INVALID},
};
static_assert(std::size(kTestTypes) == TT_DIFFERENTIAL, "one entry per valid code, end last");

// The word of a Test_data_type or Test_load_type code, or nullptr for 0, 1 or an unknown one.
const char *TSTLOAD_TypeName(int eType);

// ORDER TEST_LOAD: the one-value elements in the order the format lists them; kTestLoadSubs and
// TSTLOAD::adValues are indexed by it.
enum TSTLOAD_Sub : int {
  TL_C1_NEAR,
  TL_RS_NEAR,
  TL_LS_NEAR,
  TL_C2_NEAR,
  TL_RP1_NEAR,
  TL_RP2_NEAR,
  TL_TD,
  TL_ZO,
  TL_RP1_FAR,
  TL_RP2_FAR,
  TL_C2_FAR,
  TL_LS_FAR,
  TL_RS_FAR,
  TL_C1_FAR,
  TL_R_DIFF_NEAR,
  TL_R_DIFF_FAR,
  TL_COUNT
};

inline constexpr const char *kTestLoadSubs[] = {
    "C1_near", "Rs_near", "Ls_near", "C2_near", "Rp1_near", "Rp2_near", "Td",          "Zo",
    "Rp1_far", "Rp2_far", "C2_far",  "Ls_far",  "Rs_far",   "C1_far",   "R_diff_near", "R_diff_far",
};
static_assert(std::size(kTestLoadSubs) == TL_COUNT, "one entry per element");

// One [Test Load]. An empty optional is an item not given (an element left out: a series element
// shorted, a shunt one open); a value line that was read but could not be counts as given (0.0).
struct TSTLOAD {
  std::unique_ptr<TSTLOAD> pNext;  // the load defined before this one
  std::string szName;              // may be empty
  int eType = TT_NONE;             // Test_load_type
  std::optional<double> adValues[TL_COUNT];
  std::optional<RNG> pVTerm1;  // V_term1, typical, minimum and maximum
  std::optional<RNG> pVTerm2;
  std::optional<std::string> pszReceiverModel;
  std::optional<std::string> pszReceiverModelInv;
  unsigned long ulLine = 0;  // the line of its [Test Load] keyword

  const std::optional<double> &operator[](TSTLOAD_Sub eSub) const { return adValues[eSub]; }
};

// Scanner hooks of the group.
// Keyword-start hook: a new load at the head of the container's list, current from now on.
void TSTLOAD_Init();
// The [Test Load] keyword line (its name) and the sub-parameter lines under it.
void TSTLOAD_Parse(int iKind, int iId, char *szText);
// A recognised keyword line follows: the current load ends, with the checks of its elements.
void TSTLOAD_KeywordEnd(int iNewId);

void TSTLOAD_SetNext(TSTLOAD *pTstload, std::unique_ptr<TSTLOAD> pNext);
// Releases a list (which may be empty) without recursing through its links.
void TSTLOAD_FreeList(std::unique_ptr<TSTLOAD> &pHead);

// The first load of the run's container named exactly szName (case matters), or nullptr.
// Constant time: loads are indexed by name as they are read. Valid until the container goes.
const TSTLOAD *TSTLOAD_Find(std::string_view szName);

// After the scan: the receivers each load names are models of the file (pModels: the
// container's model list, may be null). Loads newest first, as the container keeps them.
void TSTLOAD_CheckAll(const TSTLOAD *pHead, const MDL *pModels);

// The readers a [Test Data] shares with a [Test Load]. szSection names the keyword ("Test
// Data"), szSectionName the section being read.
// The name on the keyword line, with the findings on its form (none, more than one item).
std::string TSTLOAD_ReadSectionName(const char *szText, const char *szSection);
// A line of a sub-parameter szWord and the name of what it refers to, into place (empty when
// the line gives none); a second such line is reported and the first kept.
void TSTLOAD_ReadReference(const char *szText, const char *szWord, const char *szSection,
                           const std::string &szSectionName, std::optional<std::string> &place);
// A Test_data_type or Test_load_type line into eType, as a model's Model_type is read.
void TSTLOAD_ReadType(const char *szText, const char *szWord, const char *szSection,
                      const std::string &szSectionName, int &eType);

// Module state (current load, name index) back to its program-start values.
void TSTLOAD_ResetRun();
