// tstdata.cpp — the [Test Data] section: a record per section, linked into the container when
// its keyword starts, its sub-parameters, its golden waveforms read as the V-T tables of the
// waveform module are, the checks of each table and section when they end, and of the models
// and test loads the sections name after the scan.
#include "tstdata/tstdata.h"

#include <string_view>

#include "cmn/cmn.h"
#include "ibis/ibis.h"
#include "mdl/mdl.h"
#include "parse/parse.h"
#include "report/report.h"
#include "tstload/tstload.h"
#include "wvfrm/wvfrm.h"

namespace {

constexpr const char *kSection = "Test Data";
constexpr int kNoWave = -1;

struct TstdataState {
  TSTDATA *pCurrent = nullptr;  // the section being read, or none
  int iWave = kNoWave;          // its waveform whose table is being read, by place
  // The first section of each name in the container, for the duplicate check.
  CMN_NAMEMAP<bool> names;
};
thread_local TstdataState gTstdata;

// ORDER SEARCH: compared exactly, case included.
enum DataSub : int { DS_TEST_DATA_TYPE, DS_DRIVER_MODEL, DS_DRIVER_MODEL_INV, DS_TEST_LOAD };
struct SubEntry {
  const char *szWord;
  DataSub eSub;
};
constexpr SubEntry kSubParameters[] = {
    {"Test_data_type", DS_TEST_DATA_TYPE},
    {"Driver_model", DS_DRIVER_MODEL},
    {"Driver_model_inv", DS_DRIVER_MODEL_INV},
    {"Test_load", DS_TEST_LOAD},
};

bool IsGoldenWaveform(int iId) {
  return iId >= kGoldenWaveforms[0].eId && iId <= kGoldenWaveforms[GW_COUNT - 1].eId;
}

void SetName(const char *szText, TSTDATA &data) {
  std::string szName = TSTLOAD_ReadSectionName(szText, kSection);
  if (szName.empty()) return;
  bool bNew = false;
  gTstdata.names.Get(szName, &bNew);
  if (!bNew) RPT_ErrorAtLine(MSG_GOLDEN_NAME_REPEATED, kSection, szName.c_str());
  data.szName = std::move(szName);
}

void ParseSubParameter(const char *szText, TSTDATA &data) {
  const std::string_view szFirst = CMN_FirstField(szText, '=');
  for (const SubEntry &entry : kSubParameters) {
    if (szFirst != entry.szWord) continue;
    switch (entry.eSub) {
      case DS_TEST_DATA_TYPE:
        TSTLOAD_ReadType(szText, entry.szWord, kSection, data.szName, data.eType);
        break;
      case DS_DRIVER_MODEL:
        TSTLOAD_ReadReference(szText, entry.szWord, kSection, data.szName, data.pszDriverModel);
        break;
      case DS_DRIVER_MODEL_INV:
        TSTLOAD_ReadReference(szText, entry.szWord, kSection, data.szName, data.pszDriverModelInv);
        break;
      case DS_TEST_LOAD:
        TSTLOAD_ReadReference(szText, entry.szWord, kSection, data.szName, data.pszTestLoad);
        break;
    }
    return;
  }
  RPT_ErrorAtLine(MSG_GOLDEN_UNKNOWN_LINE, kSection);
}

void StartWaveform(int iId, const char *szText) {
  const TSTDATA_WAVE_FACTS &facts = kGoldenWaveforms[iId - kGoldenWaveforms[0].eId];
  TSTDATA *pData = gTstdata.pCurrent;
  if (pData == nullptr) {
    RPT_ErrorAtLine(MSG_GOLDEN_WAVEFORM_OUTSIDE_TEST_DATA, facts.szWord);
    return;
  }
  CMN_CheckKeywordAlone(szText, facts.szWord);
  TSTDATA_WAVEFORM &waveform = pData->waveforms.emplace_back();
  waveform.eWave = static_cast<TSTDATA_Wave>(iId - kGoldenWaveforms[0].eId);
  waveform.ulLine = PARSE_GetLineNumber();
  gTstdata.iWave = static_cast<int>(pData->waveforms.size()) - 1;
}

// A row of the open table, or a line that is none.
void ParseRow(const char *szText, TSTDATA_WAVEFORM &waveform) {
  const char *szWord = kGoldenWaveforms[waveform.eWave].szWord;
  const std::string_view szFirst = CMN_FirstField(szText, '=');
  double dValue = 0.0;
  int iIsNA = 0;
  if (!szFirst.empty() && CMN_GetValueOrNA(std::string(szFirst).c_str(), dValue, iIsNA) != 0) {
    WVFRM_AddRow(szText, waveform.points, szWord);
  } else {
    RPT_ErrorAtLine(MSG_UNKNOWN_WAVEFORM_LINE, szWord);
  }
}

// The table as the format of [Rising Waveform] asks: two rows at least, numbers at both ends.
void EndWaveform(TSTDATA_WAVEFORM &waveform) {
  waveform.points.shrink_to_fit();
  const char *szWord = kGoldenWaveforms[waveform.eWave].szWord;
  const int iLine = static_cast<int>(waveform.ulLine);
  if (waveform.points.size() < 2) {
    RPT_Error(MSG_GOLDEN_WAVEFORM_TOO_FEW_POINTS, szWord, iLine);
    return;
  }
  RNGP_CheckEndsNotNA(waveform.points, szWord, iLine);
}

void EndSection(const TSTDATA &data) {
  const char *szName = data.szName.c_str();
  if (data.eType == TT_NONE) {
    RPT_Error(MSG_GOLDEN_REQUIRED_MISSING, kSection, szName, "Test_data_type");
  }
  if (!data.pszDriverModel.has_value()) {
    RPT_Error(MSG_GOLDEN_REQUIRED_MISSING, kSection, szName, "Driver_model");
  }
  if (!data.pszTestLoad.has_value()) {
    RPT_Error(MSG_GOLDEN_REQUIRED_MISSING, kSection, szName, "Test_load");
  }
  if (data.waveforms.empty()) RPT_Error(MSG_TEST_DATA_NO_WAVEFORM, szName);
  if (data.pszDriverModelInv.has_value() && data.eType == TT_SINGLE_ENDED) {
    RPT_Error(MSG_DRIVER_MODEL_INV_SINGLE_ENDED, szName);
  }
}

}  // namespace

void TSTDATA_Init() {
  IBIS *pIbis = nullptr;
  gTstdata.iWave = kNoWave;
  if (!IBIS_Get(pIbis)) {
    gTstdata.pCurrent = nullptr;
    return;
  }
  gTstdata.pCurrent = IBIS_AddTestData(pIbis, std::make_unique<TSTDATA>());
  gTstdata.pCurrent->ulLine = PARSE_GetLineNumber();
}

void TSTDATA_Parse(int iKind, int iId, char *szText) {
  RPT_ASSERT(szText != nullptr && (iId == TEST_DATA || IsGoldenWaveform(iId)));
  TSTDATA *pData = gTstdata.pCurrent;
  if (iId == TEST_DATA) {
    // Every [Test Data] line starts a section, so its lines come here only while one is current.
    RPT_ASSERT(pData != nullptr);
    if (iKind == LINE_KEYWORD) {
      SetName(szText, *pData);
    } else if (iKind == LINE_DATA) {
      ParseSubParameter(szText, *pData);
    }
    return;
  }
  if (iKind == LINE_KEYWORD) {
    StartWaveform(iId, szText);
  } else if (iKind == LINE_DATA && pData != nullptr && gTstdata.iWave != kNoWave) {
    // The rows of a waveform outside a section were reported with its keyword.
    ParseRow(szText, pData->waveforms[static_cast<size_t>(gTstdata.iWave)]);
  }
}

void TSTDATA_KeywordEnd(int iNewId) {
  TSTDATA *pData = gTstdata.pCurrent;
  if (pData == nullptr) return;
  if (gTstdata.iWave != kNoWave) {
    EndWaveform(pData->waveforms[static_cast<size_t>(gTstdata.iWave)]);
    gTstdata.iWave = kNoWave;
  }
  if (PARSE_ContinuesGroup(iNewId, GROUP_TESTDATA)) return;
  gTstdata.pCurrent = nullptr;
  EndSection(*pData);
}

void TSTDATA_SetNext(TSTDATA *pTstdata, std::unique_ptr<TSTDATA> pNext) {
  RPT_ASSERT(pTstdata != nullptr);
  pTstdata->pNext = std::move(pNext);
}

void TSTDATA_FreeList(std::unique_ptr<TSTDATA> &pHead) {
  // Nothing may keep pointing at a released section.
  gTstdata = TstdataState();
  while (pHead != nullptr) pHead = std::move(pHead->pNext);
}

void TSTDATA_CheckAll(const TSTDATA *pHead, const MDL *pModels) {
  for (const TSTDATA *p = pHead; p != nullptr; p = p->pNext.get()) {
    const char *szName = p->szName.c_str();
    const std::pair<const std::optional<std::string> &, const char *> drivers[] = {
        {p->pszDriverModel, "Driver_model"}, {p->pszDriverModelInv, "Driver_model_inv"}};
    for (const auto &[pszModel, szWord] : drivers) {
      if (!pszModel.has_value() || pszModel->empty()) continue;
      if (pModels == nullptr || !MDL_Find(pszModel->c_str(), pModels)) {
        RPT_Error(MSG_GOLDEN_MODEL_UNDEFINED, kSection, szName, szWord, pszModel->c_str());
      }
    }
    if (!p->pszTestLoad.has_value() || p->pszTestLoad->empty()) continue;
    const TSTLOAD *pLoad = TSTLOAD_Find(*p->pszTestLoad);
    if (pLoad == nullptr) {
      RPT_Error(MSG_TEST_LOAD_UNDEFINED, szName, p->pszTestLoad->c_str());
      continue;
    }
    const char *szType = TSTLOAD_TypeName(p->eType);
    const char *szLoadType = TSTLOAD_TypeName(pLoad->eType);
    if (szType != nullptr && szLoadType != nullptr && p->eType != pLoad->eType) {
      RPT_Error(MSG_TEST_DATA_TYPE_MISMATCH, szName, szType, pLoad->szName.c_str(), szLoadType);
    }
  }
}

void TSTDATA_ResetRun() { gTstdata = TstdataState(); }
