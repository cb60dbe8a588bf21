// ver.cpp — the run's IBIS version and the findings on items newer than it.
#include "ver/ver.h"

#include <cstring>

#include "report/report.h"

namespace {

thread_local VER_Id geCurrent = VER_2_1;

}  // namespace

VER_Id VER_Current() { return geCurrent; }

const VER_RULES &VER_Rules() { return kVersions[geCurrent]; }

bool VER_Newer() { return geCurrent != VER_2_1; }

void VER_SetCurrent(VER_Id eVersion) {
  RPT_ASSERT(eVersion >= VER_2_1 && eVersion < VER_COUNT);
  geCurrent = eVersion;
}

VER_Id VER_FromText(const char *szText) {
  RPT_ASSERT(szText != nullptr);
  if (std::strcmp(szText, "2.0") == 0) return VER_2_1;
  for (int i = VER_2_1; i < VER_COUNT; ++i) {
    if (std::strcmp(szText, kVersions[i].szName) == 0) return static_cast<VER_Id>(i);
  }
  return VER_COUNT;
}

const char *VER_Name(VER_Id eVersion) {
  RPT_ASSERT(eVersion >= VER_2_1 && eVersion < VER_COUNT);
  return kVersions[eVersion].szName;
}

bool VER_AllowKeyword(VER_Id eSince, const char *szItem) {
  RPT_ASSERT(szItem != nullptr);
  if (eSince <= geCurrent) return true;
  RPT_ErrorAtLine(MSG_KEYWORD_NEEDS_LATER_VERSION, szItem, VER_Name(eSince), VER_Name(geCurrent));
  return false;
}

bool VER_AllowItem(VER_Id eSince, const char *szItem) {
  RPT_ASSERT(szItem != nullptr);
  if (eSince <= geCurrent) return true;
  RPT_ErrorAtLine(MSG_ITEM_NEEDS_LATER_VERSION, szItem, VER_Name(eSince), VER_Name(geCurrent));
  return false;
}

void VER_ResetRun() { geCurrent = VER_2_1; }
