// The model section as the later checks see it: what a model holds after the scan, the name
// look-ups, and the hooks when blocks were left open or the models were released under them.
#include "mdl/mdl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "capture.h"
#include "driver/driver.h"
#include "ibis/ibis.h"
#include "parse/parse.h"

namespace {

constexpr const char *kHeader = "[IBIS Ver] 2.1\n[File Name] t.ibs\n[File Rev] 1.0\n";

// The file t.ibs, so that its header names it rightly, in a directory of its own.
class IbsFile {
 public:
  explicit IbsFile(const std::string &szContents) {
    static int iCounter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("vortanik_mdl_" + std::to_string(getpid()) + "_" + std::to_string(iCounter++));
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "t.ibs", std::ios::binary) << szContents;
  }
  ~IbsFile() { std::filesystem::remove_all(dir_); }
  IbsFile(const IbsFile &) = delete;
  IbsFile &operator=(const IbsFile &) = delete;
  std::string Path() const { return (dir_ / "t.ibs").string(); }

 private:
  std::filesystem::path dir_;
};

class Models : public ::testing::Test {
 protected:
  void SetUp() override {
    DRV_ResetRun();
    ASSERT_TRUE(IBIS_Create());
    ResetLineNumber();
  }
  void TearDown() override { DRV_ResetRun(); }

  // Scans the text as an .ibs file into the container; returns what the scan printed.
  std::string Scan(const std::string &szText) {
    IbsFile file(szText);
    return CaptureOutput([&] { PARSE_File(file.Path().c_str(), MODE_IBS); });
  }
  // Drops the container and its models and starts an empty one.
  static void FreshContainer() {
    IBIS *pIbis = nullptr;
    if (IBIS_Get(pIbis)) IBIS_Destroy(pIbis);
    ASSERT_TRUE(IBIS_Create());
  }
  static MDL *Head() {
    IBIS *pIbis = nullptr;
    MDL *pHead = nullptr;
    return IBIS_Get(pIbis) && IBIS_GetModels(pIbis, pHead) ? pHead : nullptr;
  }
  // A keyword line as the scanner hands it on in an .ibs file: end hook, start hook, line.
  static void Keyword(int iId, const char *szLine, bool bEndHook = true) {
    if (bEndHook) MDL_KeywordEnd(iId);
    if (iId == MODEL) MDL_Init();
    std::string szText = szLine;
    MDL_Parse(LINE_KEYWORD, iId, szText.data());
  }
  static void Data(int iId, const char *szLine) {
    std::string szText = szLine;
    MDL_Parse(LINE_DATA, iId, szText.data());
  }
};

TEST_F(Models, RecordHoldsWhatTheFileGives) {
  std::string szOut = Scan(std::string(kHeader) +
                           "[Model] buf\n"
                           "Model_type I/O\n"
                           "Polarity Inverting\n"
                           "Enable Active-Low\n"
                           "Vinl = 0.8V\n"
                           "Vinh=2V\n"
                           "C_comp 3p NA 4p\n"
                           "[Voltage Range] 3.3 3 3.6\n"
                           "[Pulldown]\n"
                           "-1 -1m NA -2m\n"
                           "1 1m NA 2m\n"
                           "[Ramp]\n"
                           "dV/dt_r 1/0.5n NA 1.2/0.4n\n"
                           "dV/dt_f 2/1n 1/1n 3/1n\n"
                           "R_load = 50\n"
                           "[Rising Waveform]\n"
                           "R_fixture = 50\n"
                           "V_fixture = 3.3\n"
                           "0 0 NA 0\n"
                           "1n 3.3 NA 3.3\n"
                           "[Rising Waveform]\n"
                           "R_fixture = 25\n"
                           "V_fixture = 0\n"
                           "0 0 0 0\n"
                           "1n 3.3 3 3.6\n"
                           "[End]\n");
  EXPECT_EQ(szOut.find("ERROR"), std::string::npos) << szOut;
  MDL *pMdl = Head();
  ASSERT_NE(pMdl, nullptr);
  EXPECT_EQ(pMdl->szName, "buf");
  EXPECT_EQ(pMdl->eModelType, MT_IO);
  EXPECT_EQ(pMdl->ePolarity, POL_INVERTING);
  EXPECT_EQ(pMdl->eEnable, EN_ACTIVE_LOW);
  ASSERT_TRUE(pMdl->pdVinl.has_value());
  EXPECT_EQ(*pMdl->pdVinl, 0.8);
  EXPECT_EQ(*pMdl->pdVinh, 2.0);
  ASSERT_TRUE(pMdl->pCComp.has_value());
  EXPECT_EQ(pMdl->pCComp->typ.dValue, 3e-12);
  EXPECT_EQ(pMdl->pCComp->min.iState, VAL_NA);
  EXPECT_FALSE(pMdl->pdVmeas.has_value());

  ASSERT_NE(pMdl->pPulldown, nullptr);
  const RNGP_LIST &rows = pMdl->pPulldown->rows;
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].Value(COL_FIRST), 1.0);
  EXPECT_EQ(rows[1].Value(COL_MAX), 2e-3);
  EXPECT_EQ(rows[0].State(COL_MIN), VAL_NA);
  EXPECT_EQ(rows.capacity(), rows.size());  // spare room given back when the block ended
  EXPECT_EQ(pMdl->pPullup, nullptr);

  ASSERT_NE(pMdl->pRamp, nullptr);
  const RAMP &ramp = *pMdl->pRamp;
  ASSERT_TRUE(ramp.pDvdtR.has_value());
  EXPECT_EQ(ramp.pDvdtR->typ.dt, 0.5e-9);
  EXPECT_EQ(ramp.pDvdtR->min.iState, VAL_NA);
  EXPECT_EQ(ramp.pDvdtR->max.dV, 1.2);
  EXPECT_EQ(ramp.pDvdtF->max.dV, 3.0);
  EXPECT_EQ(ramp.dRLoad, 50.0);
  EXPECT_EQ(ramp.iRLoadState, 1);

  // Both waveforms, in file order.
  ASSERT_EQ(pMdl->rising.size(), 2u);
  EXPECT_EQ(*pMdl->rising[0]->pdVFixture, 3.3);
  EXPECT_EQ(*pMdl->rising[1]->pdRFixture, 25.0);
  EXPECT_EQ(pMdl->rising[0]->points[1].State(COL_MIN), VAL_NA);
  EXPECT_EQ(pMdl->rising[1]->points[1].Value(COL_MAX), 3.6);
  EXPECT_TRUE(pMdl->falling.empty());
}

TEST_F(Models, RepeatedTableReplacesTheFirst) {
  std::string szOut = Scan(std::string(kHeader) +
                           "[Model] buf\nModel_type Output\nC_comp 1p 1p 1p\n"
                           "[Voltage Range] 3.3 3 3.6\n"
                           "[Pullup]\n-1 1m 1m 1m\n"
                           "[Pullup]\n-2 2m 2m 2m\n0 0 0 0\n2 -2m -2m -2m\n"
                           "[Ramp]\ndV/dt_r 1/1n 1/1n 1/1n\ndV/dt_f 1/1n 1/1n 1/1n\n"
                           "[End]\n");
  EXPECT_EQ(szOut.substr(szOut.find("ERROR")),
            "ERROR - Require at least 2 Voltage Points for Pullup Beginning at Line 8\n"
            "ERROR (line   10) - Pullup Already Defined\n");
  MDL *pMdl = Head();
  ASSERT_NE(pMdl, nullptr);
  ASSERT_NE(pMdl->pPullup, nullptr);
  ASSERT_EQ(pMdl->pPullup->rows.size(), 3u);
  EXPECT_EQ(pMdl->pPullup->rows[0].Value(COL_FIRST), -2.0);
}

TEST_F(Models, FindAnswersForTheListItIsGiven) {
  Scan(std::string(kHeader) +
       "[Model] a\nModel_type Input\n"
       "[Model] b\nModel_type Input\n"
       "[Model] abcdefghijklmnopqrstuvwxyz\nModel_type Input\n"
       "[End]\n");
  MDL *pHead = Head();
  ASSERT_NE(pHead, nullptr);
  const MDL *pB = pHead->pNext.get();
  ASSERT_NE(pB, nullptr);
  struct Case {
    const char *szName;
    const MDL *pFirst;
    int iFound;
  };
  const Case cases[] = {
      {"a", pHead, 1},
      {"b", pHead, 1},
      {"B", pHead, 0},                     // case matters
      {"abcdefghijklmnopqrst", pHead, 1},  // as stored, cut to 20 characters
      {"abcdefghijklmnopqrstuvwxyz", pHead, 0},
      {"", pHead, 0},
      {"a", pB, 1},
      {"abcdefghijklmnopqrst", pB, 0},  // the list from b on holds only b and a
  };
  for (const Case &c : cases) {
    EXPECT_EQ(MDL_Find(c.szName, c.pFirst), c.iFound) << c.szName;
  }

  // A model put into the container by other means is found too, and counts for duplicates.
  IBIS *pIbis = nullptr;
  ASSERT_TRUE(IBIS_Get(pIbis));
  auto pOther = std::make_unique<MDL>();
  pOther->szName = "other";
  MDL *pNewHead = IBIS_AddModel(pIbis, std::move(pOther));
  EXPECT_EQ(MDL_Find("other", pNewHead), 1);
  EXPECT_EQ(MDL_Find("a", pNewHead), 1);
  EXPECT_EQ(CaptureFindings([] { Keyword(MODEL, "[Model] other", false); }),
            "ERROR (line    0) - Model Name Previously Defined (\"other\")\n");
  EXPECT_EQ(MDL_Find("b", Head()), 1);

  // After the container is gone, a new one knows none of the old names.
  IBIS_Destroy(pIbis);
  ASSERT_TRUE(IBIS_Create());
  Scan(std::string(kHeader) + "[Model] c\nModel_type Input\n[End]\n");
  EXPECT_EQ(MDL_Find("c", Head()), 1);
  EXPECT_EQ(MDL_Find("a", Head()), 0);
  EXPECT_EQ(MDL_Find("other", Head()), 0);
}

// A model left open at the end of the .ibs file (an unrecognised keyword line ran no end hook)
// meets the keyword lines of a package file, which reach only the end hook: each of them closes
// the open block again, with its findings, until one outside the model group ends the model.
// A waveform's own end forgets the waveform, so its findings come once. After the model's end,
// an end hook finds nothing open.
TEST_F(Models, BlockLeftOpenIsClosedAtEveryEndHookUntilTheModelEnds) {
  struct Case {
    int iId;
    const char *szKeyword;  // the keyword whose block is left open; none: the [Model] block
    const char *szData;
    const char *szClose;  // findings of each end hook that closes the open block
    int iCloses;          // of the three end hooks, how many give them
  };
  const Case cases[] = {
      {PULLDOWN, "[Pulldown]", "0 0 0 0",
       "ERROR - Require at least 2 Voltage Points for Pulldown Beginning at Line 0\n", 3},
      {KEY_RAMP, "[Ramp]", "dV/dt_r 1/1n 1/1n 1/1n",
       "ERROR - dV/dt_f Not Defined For Ramp Beginning on Line 0\n", 3},
      {RISING_WAVEFORM, "[Rising Waveform]", "0 0 0 0",
       "ERROR - R_fixture Not Defined For Rising Waveform Beginning on Line 0\n"
       "ERROR - V_fixture Not Defined For Rising Waveform Beginning on Line 0\n"
       "ERROR - Require at least 2 Data Points for Rising Waveform Beginning at Line 0\n",
       1},
      {MODEL, nullptr, nullptr, "ERROR - Model 'm': C_comp Not Defined\n", 3},
  };
  const std::string szReferences =
      "ERROR - Model 'm': Pullup Reference Required when No Voltage Range is Specified\n"
      "ERROR -\n    Model 'm': Pulldown Reference Required when No Voltage Range is Specified\n"
      "ERROR - Model 'm': POWER Clamp Reference Required when No Voltage Range is Specified\n"
      "ERROR -\n    Model 'm': GND Clamp Reference Required when No Voltage Range is Specified\n";
  for (const Case &c : cases) {
    FreshContainer();
    std::string szOpen = CaptureFindings([&] {
      Keyword(MODEL, "[Model] m", false);
      Data(MODEL, "Model_type Output");
      if (c.szKeyword != nullptr) {
        Keyword(c.iId, c.szKeyword);
        Data(c.iId, c.szData);
      }
    });
    EXPECT_EQ(szOpen, c.szKeyword != nullptr ? "ERROR - Model 'm': C_comp Not Defined\n" : "")
        << c.iId;
    std::string szCloses = CaptureFindings([] {
      MDL_KeywordEnd(PULLUP);
      MDL_KeywordEnd(GND_CLAMP);
      MDL_KeywordEnd(END);
      MDL_KeywordEnd(END);
    });
    std::string szExpected;
    for (int i = 0; i < c.iCloses; ++i) szExpected += c.szClose;
    szExpected += szReferences;
    if (c.iId != KEY_RAMP) szExpected += "ERROR - Model 'm': Ramp Not Defined\n";
    EXPECT_EQ(szCloses, szExpected) << c.iId;
  }
}

TEST_F(Models, ReleasedModelsLeaveNothingOpen) {
  const int aiIds[] = {PULLDOWN, KEY_RAMP, FALLING_WAVEFORM};
  const char *const aszKeywords[] = {"[Pulldown]", "[Ramp]", "[Falling Waveform]"};
  const char *const aszData[] = {"0 0 0 0", "dV/dt_r 1/1n 1/1n 1/1n", "0 0 0 0"};
  for (int i = 0; i < 3; ++i) {
    ResetLineNumber();
    CaptureOutput([&] {
      Keyword(MODEL, "[Model] m", false);
      Keyword(aiIds[i], aszKeywords[i]);
      Data(aiIds[i], aszData[i]);
    });
    FreshContainer();
    // Nothing refers to the released model any more: the hooks see no model and no block.
    EXPECT_EQ(CaptureFindings([&] {
                MDL_KeywordEnd(aiIds[i]);
                MDL_KeywordEnd(END);
                WVFRM_Parse("1n 0 0 0", "Falling Waveform");
                WVFRM_KeywordEnd("Falling");
                Keyword(aiIds[i], aszKeywords[i]);
                Data(aiIds[i], aszData[i]);
              }),
              "ERROR (line    0) - Orphan Model keyword.\n"
              "ERROR (line    0) - Orphan data line keyword.\n")
        << aszKeywords[i];
    EXPECT_EQ(Head(), nullptr);
  }
}

}  // namespace
