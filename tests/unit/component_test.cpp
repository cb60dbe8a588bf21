// The component checks find their matches through name indexes; these tests hold them to the
// plain pairwise walks they replace (same findings, same count, same order) on inputs crowded
// with repeated names, and check the [Pin] column positions and run-to-run state.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "capture.h"
#include "cmn/cmn.h"
#include "cmpnt/cmpnt.h"
#include "driver/driver.h"
#include "ibis/ibis.h"
#include "report/report.h"

namespace {

std::string Error(const std::string &szText) { return RPT_Layout(SEV_ERROR, false, 0, szText); }
std::string ErrorAtLine(const std::string &szText) {
  return RPT_Layout(SEV_ERROR, true, 0, szText);
}

// Few distinct names, so that most of them repeat.
std::string Pick(std::mt19937 &rng, const std::vector<std::string> &choices) {
  return choices[std::uniform_int_distribution<size_t>(0, choices.size() - 1)(rng)];
}

const std::vector<std::string> kPinNames = {"1", "2", "3", "A1", ""};
const std::vector<std::string> kModels = {"buf", "POWER", "gnd", "Gnd", "NC", "power"};
const std::vector<std::string> kBuses = {"B1", "B2", "b1", "NC", "nc", ""};

PIN_LIST RandomPins(std::mt19937 &rng) {
  PIN_LIST pins;
  size_t n = std::uniform_int_distribution<size_t>(0, 8)(rng);
  for (size_t i = 0; i < n; ++i) {
    PIN pin;
    pin.szPin = Pick(rng, kPinNames);
    pin.szModelName = Pick(rng, kModels);
    pins.push_back(pin);
  }
  return pins;
}

// The reference look-up: the first pin of the name decides.
bool IsSupplyByWalk(const PIN_LIST &pins, std::string_view szPin) {
  for (const PIN &pin : pins) {
    if (pin.szPin == szPin) {
      return CMN_StrEqualNoCase(pin.szModelName.c_str(), "POWER") ||
             CMN_StrEqualNoCase(pin.szModelName.c_str(), "GND");
    }
  }
  return false;
}

bool ExistsByWalk(const PIN_LIST &pins, std::string_view szPin) {
  for (const PIN &pin : pins) {
    if (pin.szPin == szPin) return true;
  }
  return false;
}

// The names the items carry, in order.
template <typename LIST>
std::vector<std::string> PinNames(const LIST &items) {
  std::vector<std::string> names;
  for (const auto &item : items) names.emplace_back(std::string_view(item.szPin));
  return names;
}

// The findings of the walk the duplicate checks replace: for each name, one per earlier item of
// the same name, with the text made from the name.
template <typename TEXT>
std::string FindingsOfTheWalk(const std::vector<std::string> &names, TEXT textFor) {
  std::string szFindings;
  for (size_t i = 0; i < names.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (names[j] == names[i]) szFindings += ErrorAtLine(textFor(names[i]));
    }
  }
  return szFindings;
}

std::string DuplicatePin(const std::string &szName) { return "Duplicate Pin '" + szName + "'."; }
std::string DuplicateMapping(const std::string &) { return "Duplicate Pin Mapping Pin."; }

constexpr int kTrials = 300;

TEST(DuplicatePins, OneFindingPerEarlierPinOfTheName) {
  std::mt19937 rng(1);
  for (int iTrial = 0; iTrial < kTrials; ++iTrial) {
    PIN_LIST source = RandomPins(rng);
    const std::string szExpected = FindingsOfTheWalk(PinNames(source), DuplicatePin);
    PIN_LIST pins;
    PIN_NAME_COUNTS counts;
    std::string szOut = CaptureFindings([&] {
      for (const PIN &pin : source) PIN_Append(pins, counts, pin);
    });
    ASSERT_EQ(szOut, szExpected) << "trial " << iTrial;
    ASSERT_EQ(pins.size(), source.size());
  }
}

// Pins in ascending order are not counted until one breaks the order; the findings are still
// those of the walk, whether the break is a repeat of the last name, of an earlier one, or a new
// name, and every pin of an ordered run is the first of its name.
TEST(DuplicatePins, OrderedNamesUntilTheOrderBreaks) {
  const std::vector<std::vector<std::string>> cases = {
      {"1", "2", "3", "3"},
      {"1", "2", "10", "9", "10", "2"},
      {"A1", "A2", "A10", "B1", "A2"},
      {"", "", "1"},
      {"5", "5", "5"},
      {"9", "10", "11", "100", "1", "9"},
      {"b", "a", "b"},
  };
  for (const std::vector<std::string> &names : cases) {
    const std::string szExpected = FindingsOfTheWalk(names, DuplicatePin);
    PIN_LIST pins;
    PIN_NAME_COUNTS counts;
    std::string szOut = CaptureFindings([&] {
      for (const std::string &szName : names) {
        PIN pin;
        pin.szPin = szName;
        PIN_Append(pins, counts, pin);
      }
    });
    EXPECT_EQ(szOut, szExpected) << names.size() << " pins from " << names.front();
    for (size_t i = 0; i < names.size(); ++i) {
      bool bFirst = true;
      for (size_t j = 0; j < i; ++j) bFirst = bFirst && names[j] != names[i];
      EXPECT_EQ(pins[i].bFirstOfName, bFirst) << "pin " << i << " '" << names[i] << "'";
    }
  }
}

TEST(DuplicateMappings, OneFindingPerEarlierMappingOfThePin) {
  std::mt19937 rng(2);
  for (int iTrial = 0; iTrial < kTrials; ++iTrial) {
    std::vector<PINMPG> source(std::uniform_int_distribution<size_t>(0, 8)(rng));
    for (PINMPG &mapping : source) mapping.szPin = Pick(rng, kPinNames);
    const std::string szExpected = FindingsOfTheWalk(PinNames(source), DuplicateMapping);
    PINMPG_LIST mappings;
    PINMPG_NAME_COUNTS counts;
    std::string szOut = CaptureFindings([&] {
      for (const PINMPG &mapping : source) PINMPG_Append(mappings, counts, mapping);
    });
    ASSERT_EQ(szOut, szExpected) << "trial " << iTrial;
  }
}

// Mappings that repeat the pins in order are not counted until one departs from them; the
// findings are still those of the walk, whether the departure is a repeat, another name, a pin
// not marked first of its name, or more mappings than pins.
TEST(DuplicateMappings, OneFindingPerEarlierMappingWhenFollowingThePins) {
  std::mt19937 rng(13);
  for (int iTrial = 0; iTrial < kTrials; ++iTrial) {
    PIN_LIST pins;
    PIN_NAME_COUNTS pinCounts;
    CaptureFindings([&] {
      for (const PIN &pin : RandomPins(rng)) PIN_Append(pins, pinCounts, pin);
    });
    std::vector<PINMPG> source(std::uniform_int_distribution<size_t>(0, 10)(rng));
    for (size_t i = 0; i < source.size(); ++i) {
      // Mostly the pin at the same place, now and then any name.
      const bool bFollow = i < pins.size() && std::uniform_int_distribution<int>(0, 5)(rng) != 0;
      source[i].szPin = bFollow ? std::string(pins[i].szPin) : Pick(rng, kPinNames);
    }
    const std::string szExpected = FindingsOfTheWalk(PinNames(source), DuplicateMapping);
    PINMPG_LIST mappings;
    PINMPG_NAME_COUNTS counts;
    std::string szOut = CaptureFindings([&] {
      for (const PINMPG &mapping : source) PINMPG_Append(mappings, counts, mapping, &pins);
    });
    ASSERT_EQ(szOut, szExpected) << "trial " << iTrial;
    ASSERT_EQ(mappings.size(), source.size());
  }
}

// The index answers as the walks do, whether it is asked in the list's order (which it tries
// first) or out of it, and whichever question comes first; for lists made by PIN_Append (which
// marks the first pin of each name) and lists made otherwise.
TEST(PinIndex, AnswersAsTheWalkInAnyOrder) {
  std::mt19937 rng(11);
  for (int iTrial = 0; iTrial < 2 * kTrials; ++iTrial) {
    PIN_LIST pins = RandomPins(rng);
    if (iTrial % 2 == 1) {
      PIN_LIST appended;
      PIN_NAME_COUNTS counts;
      CaptureFindings([&] {
        for (const PIN &pin : pins) PIN_Append(appended, counts, pin);
      });
      pins = appended;
    }
    const PIN_INDEX index = PIN_BuildIndex(pins);
    size_t uiNext = 0;
    for (int iQuestion = 0; iQuestion < 12; ++iQuestion) {
      // Mostly the next pin of the list or one a few places on, now and then any name.
      std::string szPin = Pick(rng, kPinNames);
      if (!pins.empty() && std::uniform_int_distribution<int>(0, 2)(rng) != 0) {
        uiNext += std::uniform_int_distribution<size_t>(0, 3)(rng) / 3;
        szPin = pins[uiNext++ % pins.size()].szPin;
      }
      if (std::uniform_int_distribution<int>(0, 1)(rng) == 0) {
        ASSERT_EQ(PIN_Exists(index, szPin.c_str()), ExistsByWalk(pins, szPin) ? 1 : 0)
            << "trial " << iTrial << ", pin " << szPin;
      } else {
        ASSERT_EQ(PIN_IsSupply(index, szPin.c_str()), IsSupplyByWalk(pins, szPin) ? 1 : 0)
            << "trial " << iTrial << ", pin " << szPin;
      }
    }
  }
}

TEST(MappingChecks, MatchThePairwiseWalk) {
  std::mt19937 rng(3);
  for (int iTrial = 0; iTrial < kTrials; ++iTrial) {
    PIN_LIST pins = RandomPins(rng);
    PINMPG_LIST mappings(std::uniform_int_distribution<size_t>(1, 8)(rng));
    for (PINMPG &mapping : mappings) {
      mapping.szPin = Pick(rng, kPinNames);
      mapping.szPulldownRef = Pick(rng, kBuses);
      mapping.szPullupRef = Pick(rng, kBuses);
    }

    std::string szExpected;
    if (!pins.empty()) {
      for (const PINMPG &m : mappings) {
        if (!ExistsByWalk(pins, m.szPin)) {
          szExpected += Error("Component 'C': Pin Mapping Pin '" + std::string(m.szPin) +
                              "' not previously declared in Pin section.");
        }
      }
      for (PINMPG_BUS PINMPG::*pBus : {&PINMPG::szPulldownRef, &PINMPG::szPullupRef}) {
        const char *szWord = pBus == &PINMPG::szPulldownRef ? "pulldown_ref" : "pullup_ref";
        for (size_t m = 0; m < mappings.size(); ++m) {
          const std::string szBus(mappings[m].*pBus);
          if (szBus.empty() || CMN_StrEqualNoCase(szBus.c_str(), "NC")) continue;
          if (IsSupplyByWalk(pins, mappings[m].szPin)) continue;
          bool bFound = false;
          for (size_t n = 0; n < mappings.size() && !bFound; ++n) {
            bFound =
                n != m && mappings[n].*pBus == szBus && IsSupplyByWalk(pins, mappings[n].szPin);
          }
          if (!bFound) {
            szExpected +=
                Error("Component 'C': Pin Mapping " + std::string(szWord) + " entry '" + szBus +
                      "' is not connected to at least one pin whose model_name is POWER "
                      "or GND.");
          }
        }
      }
    }
    std::string szOut = CaptureFindings([&] { PINMPG_CheckAll(mappings, pins, "C"); });
    ASSERT_EQ(szOut, szExpected) << "trial " << iTrial;
  }
}

// The mapping index answers as a walk over the mappings does, asked mostly in the order of the
// list (which it tries first) and now and then out of it.
TEST(MappingIndex, AnswersAsTheWalkInAnyOrder) {
  std::mt19937 rng(12);
  for (int iTrial = 0; iTrial < kTrials; ++iTrial) {
    PINMPG_LIST mappings(std::uniform_int_distribution<size_t>(0, 8)(rng));
    for (PINMPG &mapping : mappings) mapping.szPin = Pick(rng, kPinNames);
    const PINMPG_INDEX index = PINMPG_BuildIndex(mappings);
    size_t uiNext = 0;
    for (int iQuestion = 0; iQuestion < 12; ++iQuestion) {
      std::string szPin = Pick(rng, kPinNames);
      if (!mappings.empty() && std::uniform_int_distribution<int>(0, 2)(rng) != 0) {
        szPin = mappings[uiNext++ % mappings.size()].szPin;
      }
      bool bMapped = false;
      for (const PINMPG &mapping : mappings) bMapped = bMapped || mapping.szPin == szPin;
      ASSERT_EQ(PINMPG_Exists(index, szPin.c_str()), bMapped ? 1 : 0)
          << "trial " << iTrial << ", pin " << szPin;
    }
  }
}

TEST(DiffPinChecks, MatchThePairwiseWalk) {
  std::mt19937 rng(4);
  for (int iTrial = 0; iTrial < kTrials; ++iTrial) {
    PIN_LIST pins = RandomPins(rng);
    DIFPIN_LIST pairs(std::uniform_int_distribution<size_t>(1, 9)(rng));
    for (DIFPIN &pair : pairs) {
      pair.szPin = Pick(rng, kPinNames);
      pair.szInvPin = Pick(rng, kPinNames);
    }

    std::string szExpected;
    if (!pins.empty()) {
      for (const DIFPIN &p : pairs) {
        if (!ExistsByWalk(pins, p.szPin)) {
          szExpected += Error("Component 'C': Diff_Pin '" + std::string(p.szPin) +
                              "' not previously declared in Pin section.");
        }
        if (!ExistsByWalk(pins, p.szInvPin)) {
          szExpected += Error("Component 'C': inv_pin '" + std::string(p.szInvPin) +
                              "' not previously declared in Pin section.");
        }
      }
    }
    for (size_t a = 0; a < pairs.size(); ++a) {
      for (size_t b = a + 1; b < pairs.size(); ++b) {
        const DIFPIN &A = pairs[a], &B = pairs[b];
        if (A.szPin == B.szPin) {
          szExpected +=
              Error("Component 'C': Diff_Pin '" + std::string(B.szPin) + "' is not unique.");
        }
        if (A.szPin == B.szInvPin) {
          szExpected += Error("Component 'C': Inv_pin '" + std::string(B.szInvPin) +
                              "' already in use as a Diff_pin.");
        }
        if (A.szInvPin == B.szPin) {
          szExpected += Error("Component 'C': Diff_pin '" + std::string(B.szPin) +
                              "' already in use as an inv_pin.");
        }
        if (A.szInvPin == B.szInvPin) {
          szExpected +=
              Error("Component 'C': inv_pin '" + std::string(B.szInvPin) + "' is not unique.");
        }
      }
    }
    std::string szOut = CaptureFindings([&] { DIFPIN_CheckAll(pairs, pins, "C"); });
    ASSERT_EQ(szOut, szExpected) << "trial " << iTrial;
  }
}

// Components built by hand in a fresh container, newest first as the container keeps them.
class Container : public ::testing::Test {
 protected:
  void SetUp() override {
    DRV_ResetRun();
    IBIS_Create();
    IBIS_Get(pIbis_);
  }
  void TearDown() override { DRV_ResetRun(); }
  CMPNT *AddComponent(const std::string &szName) {
    auto pCmpnt = std::make_unique<CMPNT>();
    pCmpnt->szName = szName;
    return IBIS_AddComponent(pIbis_, std::move(pCmpnt));
  }
  IBIS *pIbis_ = nullptr;
};

TEST_F(Container, DuplicateComponentNamesOncePerPairInListOrder) {
  std::mt19937 rng(5);
  const std::vector<std::string> kNames = {"A", "B", "a", ""};
  for (int iTrial = 0; iTrial < kTrials; ++iTrial) {
    TearDown();
    SetUp();
    size_t n = std::uniform_int_distribution<size_t>(1, 7)(rng);
    for (size_t i = 0; i < n; ++i) AddComponent(Pick(rng, kNames));
    std::vector<const CMPNT *> list;
    for (const CMPNT *p = pIbis_->pComponents.get(); p != nullptr; p = p->pNext.get()) {
      list.push_back(p);
    }
    std::string szExpected;
    for (size_t a = 0; a < list.size(); ++a) {
      for (size_t b = a + 1; b < list.size(); ++b) {
        if (list[a]->szName == list[b]->szName) {
          szExpected +=
              Error("Component '" + list[a]->szName + "' is duplicated within the .ibs file.");
        }
      }
    }
    for (const CMPNT *p : list) {
      szExpected += Error("Unable to find Pin keyword data for Component '" + p->szName + "'.");
    }
    std::string szOut = CaptureFindings([&] { CMPNT_CheckAll(pIbis_->pComponents.get()); });
    ASSERT_EQ(szOut, szExpected) << "trial " << iTrial;
  }
}

TEST_F(Container, PackageModelFoundOnlyUnderItsExactName) {
  auto pPackageModel = std::make_unique<PKGMDL>();
  pPackageModel->szName = "QFP100";
  IBIS_AddPackageModel(pIbis_, std::move(pPackageModel));
  for (const char *szWanted : {"QFP100", "QFP", "qfp100"}) {
    CMPNT *pCmpnt = AddComponent(std::string("uses ") + szWanted);
    pCmpnt->szPackageModel = szWanted;
    PIN pin;
    pin.iColumns = 3;
    pin.szPin = "1";
    pin.szSignalName = "S";
    pin.szModelName = "GND";
    pCmpnt->pins.push_back(pin);
  }
  std::string szOut = CaptureFindings([&] { CMPNT_CheckAll(pIbis_->pComponents.get()); });
  EXPECT_EQ(szOut, Error("Unable to find Package Model 'qfp100' for Component 'uses qfp100'") +
                       Error("Unable to find Package Model 'QFP' for Component 'uses QFP'"));
}

struct PinHeaderCase {
  const char *szHeader;
  int iCount;
  PINCOLUMNS expected;
  bool bFinding;
};

class PinHeader : public ::testing::TestWithParam<PinHeaderCase> {};

// Positions the header does not name keep their start values, so two values may share one.
TEST_P(PinHeader, RecordsCountAndValueColumns) {
  const PinHeaderCase &c = GetParam();
  CMPNT cmpnt;
  PINCOLUMNS columns;
  std::string szOut = CaptureFindings([&] { CMPNT_PinHeader(&cmpnt, columns, c.szHeader); });
  EXPECT_EQ(cmpnt.iPinColumns, c.iCount);
  EXPECT_EQ(columns.iRPin, c.expected.iRPin);
  EXPECT_EQ(columns.iLPin, c.expected.iLPin);
  EXPECT_EQ(columns.iCPin, c.expected.iCPin);
  EXPECT_EQ(!szOut.empty(), c.bFinding) << szOut;
}

INSTANTIATE_TEST_SUITE_P(
    Headers, PinHeader,
    ::testing::Values(
        PinHeaderCase{"signal_name model_name", 3, {0, 1, 2}, false},
        PinHeaderCase{"signal_name model_name R_pin L_pin C_pin", 6, {0, 1, 2}, false},
        PinHeaderCase{"Signal_Name MODEL_NAME l_pin c_pin r_pin", 6, {2, 0, 1}, false},
        PinHeaderCase{"signal_name model_name C_pin R_pin L_pin", 6, {1, 2, 0}, false},
        PinHeaderCase{"signal_name model_name R_pin C_pin", 5, {0, 1, 1}, true},
        PinHeaderCase{"signal_name model_name C_pin", 4, {0, 1, 0}, true},
        PinHeaderCase{"signal_name model_name C_pin C_pin R_pin", 6, {2, 1, 0}, true},
        PinHeaderCase{"signal_name model_name X_pin L_pin C_pin", 6, {0, 1, 2}, true},
        PinHeaderCase{"signal_name model_name L_pin C_pin R_pin x y z", 7, {2, 0, 1}, true},
        PinHeaderCase{"", 1, {0, 1, 2}, true}));

TEST(PinHeader, SecondHeaderInAComponentChangesNothing) {
  CMPNT cmpnt;
  PINCOLUMNS columns;
  std::string szOut = CaptureFindings([&] {
    CMPNT_PinHeader(&cmpnt, columns, "signal_name model_name C_pin L_pin R_pin");
    CMPNT_PinHeader(&cmpnt, columns, "signal_name model_name");
  });
  EXPECT_EQ(szOut, ErrorAtLine("Duplicate Pin keyword found."));
  EXPECT_EQ(cmpnt.iPinColumns, 6);
  EXPECT_EQ(columns.iRPin, 2);
  EXPECT_EQ(columns.iCPin, 0);
}

// A component left open (by an unrecognised keyword line) must not reach into the next run.
TEST(ComponentRun, RepeatsAfterAComponentWasLeftOpen) {
  TempFile first(
      "[IBIS Ver] 2.1\n[File Name] t.ibs\n[File Rev] 1.0\n[Component] C1\n[Bogus]\n[End]\n");
  TempFile second(
      "[IBIS Ver] 2.1\n[File Name] t.ibs\n[File Rev] 1.0\n[Pin] signal_name model_name\n"
      "1 S GND\n[End]\n");
  auto run = [](const TempFile &file) {
    DRV_ResetRun();
    return CaptureOutput([&] { DRV_Check21(file.Path().c_str()); });
  };
  std::string szFirst = run(first);
  std::string szSecond = run(second);
  EXPECT_NE(szSecond.find("Orphan Component keyword."), std::string::npos) << szSecond;
  EXPECT_NE(szSecond.find("Orphan data line keyword."), std::string::npos) << szSecond;
  EXPECT_EQ(run(first), szFirst);
  DRV_ResetRun();
}

}  // namespace
