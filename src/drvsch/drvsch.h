// drvsch.h — a model's [Driver Schedule] (IBIS 3.0 and later): the models that make the stages
// of a multi-staged driver, each with the delays after the stimulus's rising and falling edges
// at which it turns on and off.
#pragma once

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "cmn/cmn.h"

struct MDL;

// ORDER DELAYS: the four delay columns after the model name, in the order of the table.
enum DRVSCH_Delay : int { DS_RISE_ON, DS_RISE_OFF, DS_FALL_ON, DS_FALL_OFF, DS_COUNT };

inline constexpr const char *kDriverScheduleDelays[] = {"Rise_on_dly", "Rise_off_dly",
                                                        "Fall_on_dly", "Fall_off_dly"};
static_assert(std::size(kDriverScheduleDelays) == DS_COUNT, "one word per delay column");

// One row: a scheduled model and its four delays (VAL_GIVEN, VAL_NA, or VAL_ABSENT for a column
// missing or not read).
struct DRVSCH_ROW {
  std::string szModel;  // at most the version's model-name limit
  double adDelay[DS_COUNT] = {0.0, 0.0, 0.0, 0.0};
  std::uint8_t aiState[DS_COUNT] = {VAL_ABSENT, VAL_ABSENT, VAL_ABSENT, VAL_ABSENT};
  unsigned long ulLine = 0;

  bool Given(int iDelay) const { return aiState[iDelay] == VAL_GIVEN; }
};

struct DRVSCH {
  std::vector<DRVSCH_ROW> rows;  // file order
  unsigned long ulLine = 0;      // the line of its keyword
};

// Keyword line of [Driver Schedule] in the model szModelName of type eModelType: a schedule
// already in the slot is reported and replaced. The new schedule becomes the open one.
void DRVSCH_Init(const char *szText, std::unique_ptr<DRVSCH> &pSlot, const char *szModelName,
                 int eModelType);
// One row of the open schedule: the model, its delays and the combination they make.
void DRVSCH_Parse(const char *szText, DRVSCH *pSchedule);
// End of the block: a schedule lists at least one model. A schedule that is not the open one
// gets nothing.
void DRVSCH_KeywordEnd(const DRVSCH *pSchedule, const char *szModelName);

// After the scan: every scheduled model is a [Model] of the file of a type that drives, and has
// no schedule of its own (a schedule never names its own model either), so no schedule leads
// to another; the top-level model gives its golden waveforms. Models newest first, as the
// container keeps them; each one's rows in file order.
void DRVSCH_CheckAll(const MDL *pModels);

// Forgets the open schedule without its end checks: its model has ended or is going.
void DRVSCH_Forget();

// Module state back to its program-start values.
void DRVSCH_ResetRun();
