// Package-model matrices and their rows: how wide each new row is, where values are stored,
// the banded-wrap switch, the program-bug answers of the matrix queries, and the column texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capture.h"
#include "driver/driver.h"
#include "ibis/ibis.h"
#include "mtx/mtx.h"
#include "parse/keywords.h"
#include "pkgmdl/pkgmdl.h"

namespace {

// Package-model matrices are built here by calling the MTX, ROW and PKGMDL functions with short
// texts, and their row widths and stored values are then read back. The usual order is to create
// the matrix, set its bandwidth if it is banded, add a row and then give that row its data.
// MTX_Create also makes the new matrix the one being read, which the queries without a matrix
// argument answer for and which a wrapping row switches. Tests that store data through a matrix
// first start a package model, so that the pin names of their rows are known.
class Matrices : public ::testing::Test {
 protected:
  // The parser modules keep state between calls, so every test begins with a reset run and a new
  // container, and TearDown resets again for the test that follows.
  void SetUp() override {
    DRV_ResetRun();
    IBIS_Create();
  }
  void TearDown() override { DRV_ResetRun(); }

  // Makes a package model current with the given [Pin Numbers] names, so rows find their pins.
  static void StartPackageModel(const std::vector<std::string> &pins) {
    // The lines go in the order of a file: model name, pin count, then the names as data. The
    // count comes from the list itself, so the two agree. What is printed on the way is dropped.
    CaptureOutput([&] {
      PKGMDL_Init();
      Keyword(DEFINE_PACKAGE_MODEL, "[Define Package Model] P");
      Keyword(NUMBER_OF_PINS, "[Number of Pins] " + std::to_string(pins.size()));
      Keyword(PIN_NUMBERS, "[Pin Numbers]");
      for (const std::string &szPin : pins) Data(szPin);
    });
  }
  // The line is taken by value because the parser wants a writable buffer, which a string literal
  // cannot give.
  static void Keyword(int iId, std::string szLine) {
    PKGMDL_Parse(LINE_KEYWORD, iId, szLine.data());
  }
  static void Data(std::string szLine) { PKGMDL_Parse(LINE_DATA, PIN_NUMBERS, szLine.data()); }

  // These are the slots each row has room for, in row order, not the number of values stored in
  // it.
  static std::vector<unsigned> Widths(const MTX &mtx) {
    std::vector<unsigned> widths;
    for (const ROW &row : mtx.rows.rows) widths.push_back(row.uiColumnCount);
    return widths;
  }
  // The filled slots of a row, as "slot=value" words.
  static std::string Entries(const MTX &mtx, size_t uiRow) {
    std::string szOut;
    // Rows and slots count from 1, but the vector counts from 0, hence uiRow - 1; the row must
    // exist. At most 16 slots are listed, which is enough for the small matrices compared this
    // way.
    for (unsigned j = 1; j <= mtx.rows.rows[uiRow - 1].uiColumnCount && j <= 16; ++j) {
      double dValue = 0.0;
      // A result of 0 marks an empty slot, which is left out. A sparse row with columns 1 and 4
      // filled reads "1=0.100000 4=0.400000".
      if (ROW_GetEntry(mtx.rows, uiRow, j, dValue)) {
        if (!szOut.empty()) szOut += ' ';
        szOut += std::to_string(j) + "=" + std::to_string(dValue);
      }
    }
    return szOut;
  }
};

TEST_F(Matrices, RowWidthFollowsTypeRowCountAndBandwidth) {
  struct Case {
    MTX_TYPE eType;
    unsigned uiRowCount;
    unsigned uiBandwidth;
    int iRowsOffered;
    std::vector<unsigned> widths;
  };
  // A full row r has rows - r + 1 slots. A banded row has bandwidth + 1, cut to that same
  // remainder: with 6 rows and bandwidth 2, rows 1 to 4 get 3, row 5 gets 2, row 6 gets 1 and a
  // seventh is refused. A wrapped band is not cut at the end, and its eighth row is the one
  // refused.
  const Case cases[] = {
      {MTX_FULL, 4, 0, 5, {4, 3, 2, 1}},
      {MTX_BANDED, 6, 2, 7, {3, 3, 3, 3, 2, 1}},
      {MTX_BANDED, 4, 0, 5, {1, 1, 1, 1}},
      {MTX_BANDED, 3, 3, 4, {3, 2, 1}},                   // a bandwidth not below the row count
      {MTX_BANDED_WRAP, 6, 2, 8, {3, 3, 3, 3, 3, 3, 3}},  // one row more than pins
      {MTX_SPARSE, 3, 0, 4, {3, 3, 3, 3}},
      {MTX_SPARSE, 0, 0, 2, {}},
      {MTX_UNKNOWN, 3, 0, 2, {}},
  };
  for (const Case &c : cases) {
    MTX mtx;
    mtx.eMatrixType = c.eType;
    mtx.uiRowCount = c.uiRowCount;
    mtx.uiBandwidth = c.uiBandwidth;
    // Whatever the calls print is dropped, since only the resulting widths are compared.
    CaptureOutput([&] {
      for (int i = 0; i < c.iRowsOffered; ++i) MTX_AddRow(mtx, "1");
    });
    EXPECT_EQ(Widths(mtx), c.widths)
        << "type " << c.eType << ", rows " << c.uiRowCount << ", bandwidth " << c.uiBandwidth;
  }
}

// The value store hands back every value at its position, across the growing blocks and the
// fixed ones after them.
TEST(RowStore, EveryPositionReadsItsValue) {
  ROW_STORE<unsigned> store;
  EXPECT_TRUE(store.empty());
  const unsigned kCount = 300000;  // past the doubling blocks and into the fixed ones
  // The values are all different and never 0, so a slot left at zero or read from the wrong place
  // shows up. The largest is 2099994, well within an unsigned.
  for (unsigned i = 0; i < kCount; ++i) store.push_back(i * 7 + 1);
  EXPECT_EQ(store.size(), kCount);
  EXPECT_FALSE(store.empty());
  // Mismatches are counted and checked once, so a broken store gives one failure and not up to
  // 300000.
  unsigned uiWrong = 0;
  for (unsigned i = 0; i < kCount; ++i) uiWrong += store[i] != i * 7 + 1;
  EXPECT_EQ(uiWrong, 0u);
}

// Row data splits at blanks and tabs only, however long the line.
TEST_F(Matrices, RowDataTokensAtBlanksAndTabsOnly) {
  // With 300 pins the first row of a full matrix has 300 slots, just enough for the 300 values of
  // the long line.
  std::vector<std::string> pins;
  for (int k = 1; k <= 300; ++k) pins.push_back(std::to_string(k));
  StartPackageModel(pins);
  std::unique_ptr<MTX> pMtx;
  std::string szLong;
  // A tab followed by a blank must count as one break between values, otherwise empty tokens would
  // appear.
  for (int k = 0; k < 300; ++k) szLong += "2.5n\t ";  // 1800 characters
  std::string szOut = CaptureFindings([&] {
    MTX_Create(pMtx, "Full_matrix", 300);
    MTX_AddRow(*pMtx, "1");
    MTX_AddRowData(*pMtx, szLong.c_str());
  });
  EXPECT_EQ(szOut, "");
  EXPECT_EQ(pMtx->rows.rows[0].uiFilled, 300u);
  double dValue = 0.0;
  ASSERT_EQ(ROW_GetEntry(pMtx->rows, 1, 300, dValue), 1);
  // The comparison is exact, so the expected value is worked out by the same multiplication; the
  // literal 2.5e-9 may differ in its last bit.
  EXPECT_EQ(dValue, 2.5 * 1e-9);  // the number times its scale factor

  // A vertical tab is no separator: standing alone it is a token, and no number.
  szOut = CaptureFindings([&] {
    MTX_AddRow(*pMtx, "2");
    MTX_AddRowData(*pMtx, "1 \v 2");
  });
  EXPECT_EQ(szOut, "ERROR (line    0) - Unable to convert row data.\n");
  // The 1 was stored before the bad token ended the line, and the 2 after it was not.
  EXPECT_EQ(pMtx->rows.rows[1].uiFilled, 1u);
  MTX_ResetRun();
}

TEST_F(Matrices, QueriesOfTheMatrixBeingReadReportProgramBugs) {
  enum Setup { NONE, FULL, BANDED, WRAP };
  struct Case {
    Setup eSetup;
    // A plain function pointer, so the lambdas below may capture nothing and keep their output
    // variable to themselves.
    int (*pfnCall)();
    int iResult;
    const char *szOutput;
  };
  auto rows = [] {
    unsigned u = 0;
    return MTX_GetRowCount(u);
  };
  auto bandwidth = [] {
    unsigned u = 0;
    return MTX_GetBandwidth(u);
  };
  // A result of 0 means either "not wrapped" or "cannot tell"; only the printed text separates the
  // BANDED case from the FULL one.
  auto isWrap = [] { return MTX_IsBandedWrap(); };
  auto setWrap = [] { return MTX_SetBandedWrap(3); };
  const Case cases[] = {
      {NONE, rows, 0, "PROGRAM BUG (line    0) - gpMtx is NULL, cannot determine row count.\n"},
      {NONE, bandwidth, 0,
       "PROGRAM BUG (line    0) - gpMtx is NULL, cannot determine bandwidth.\n"},
      {NONE, isWrap, 0,
       "PROGRAM BUG (line    0) - gpMtx is NULL, cannot determine banded wrap type.\n"},
      {NONE, setWrap, 0,
       "PROGRAM BUG (line    0) - gpMtx is NULL, cannot reset banded wrap type.\n"},
      {FULL, rows, 1, ""},
      {FULL, bandwidth, 0,
       "PROGRAM BUG (line    0) - gpMtx is not banded type, cannot determine bandwidth.\n"},
      {FULL, isWrap, 0,
       "PROGRAM BUG (line    0) - gpMtx->eMatrixType is not a banded type, cannot determine "
       "banded wrap type.\n"},
      {FULL, setWrap, 0,
       "PROGRAM BUG (line    0) - gpMtx->eMatrixType is not a banded type, cannot reset banded "
       "wrap type.\n"},
      {BANDED, isWrap, 0, ""},
      {BANDED, setWrap, 1, ""},
      {WRAP, isWrap, 1, ""},
      {WRAP, setWrap, 0, "PROGRAM BUG (line    0) - gpMtx->eMatrixType is alreaded banded wrap\n"},
  };
  for (const Case &c : cases) {
    std::unique_ptr<MTX> pSlot;
    if (c.eSetup != NONE) {
      // The findings of the setup are captured and dropped here, so szOut below holds the text of
      // the query alone.
      CaptureFindings(
          [&] { MTX_Create(pSlot, c.eSetup == FULL ? "Full_matrix" : "Banded_matrix", 6); });
      // The type is set by hand, which spares the rows and data that would otherwise cause the
      // switch. The queries see it because they look at this same matrix.
      if (c.eSetup == WRAP) pSlot->eMatrixType = MTX_BANDED_WRAP;
    }
    int iResult = -1;
    std::string szOut = CaptureFindings([&] { iResult = c.pfnCall(); });
    EXPECT_EQ(iResult, c.iResult) << c.eSetup << " " << c.szOutput;
    EXPECT_EQ(szOut, c.szOutput);
    // The reset comes while pSlot still owns the matrix, which is freed at the end of this pass.
    MTX_ResetRun();
  }
}

TEST_F(Matrices, WrappingRowSwitchesToBandedWrapAndWidensEveryRow) {
  StartPackageModel({"1", "2", "3", "4", "5", "6"});
  std::unique_ptr<MTX> pMtx;
  std::string szOut = CaptureFindings([&] {
    MTX_Create(pMtx, "Banded_matrix", 6);
    // The bandwidth has to be set before the first row, because the width of a row is fixed from
    // it when the row is added.
    MTX_SetBandwidth(*pMtx, "2");
    for (int k = 1; k <= 4; ++k) {
      MTX_AddRow(*pMtx, std::to_string(k).c_str());
      MTX_AddRowData(*pMtx, "1\t2 3");  // tabs separate values too
    }
    // Row 5 of 6 starts with 2 slots. The values 5 and 6 fill them, coming from separate data
    // lines, and 7 has to circle back to the first pin, which makes the matrix a wrapped one.
    MTX_AddRow(*pMtx, "5");
    MTX_AddRowData(*pMtx, "5");
    MTX_AddRowData(*pMtx, "6 7");
  });
  EXPECT_EQ(szOut, "");
  EXPECT_EQ(pMtx->eMatrixType, MTX_BANDED_WRAP);
  EXPECT_EQ(Widths(*pMtx), (std::vector<unsigned>{3, 3, 3, 3, 3}));
  EXPECT_EQ(Entries(*pMtx, 1), "1=1.000000 2=2.000000 3=3.000000");
  EXPECT_EQ(Entries(*pMtx, 5), "1=5.000000 2=6.000000 3=7.000000");

  // A row added after the switch gets the full 3 slots at once, where a plain band would leave row
  // 6 with 1.
  szOut = CaptureFindings([&] { MTX_AddRow(*pMtx, "6"); });
  EXPECT_EQ(szOut, "");
  EXPECT_EQ(Widths(*pMtx).back(), 3u);
}

TEST_F(Matrices, WrapOverTheLimitDropsTheValueAndKeepsTheWidths) {
  StartPackageModel({"1", "2", "3", "4", "5", "6"});
  std::unique_ptr<MTX> pMtx;
  std::string szOut = CaptureFindings([&] {
    MTX_Create(pMtx, "Banded_matrix", 6);
    MTX_SetBandwidth(*pMtx, "3");
    // With bandwidth 3 the widths are 4, 4, 4, 3 and 2, so the third value for row 5 would have to
    // wrap. For 6 pins the wrap limit is 2, and the widening is refused.
    for (int k = 1; k <= 5; ++k) MTX_AddRow(*pMtx, std::to_string(k).c_str());
    MTX_AddRowData(*pMtx, "1 2 3 4");
  });
  EXPECT_EQ(szOut,
            "ERROR (line    0) -\n"
            "    Bandwidth for this Banded, circle-back matrix exceeds the limit of 2.\n");
  // The type has changed although the rows were not widened, so the type alone does not tell how
  // wide they are. The values 3 and 4 are dropped with a single finding.
  EXPECT_EQ(pMtx->eMatrixType, MTX_BANDED_WRAP);
  EXPECT_EQ(Widths(*pMtx), (std::vector<unsigned>{4, 4, 4, 3, 2}));
  EXPECT_EQ(Entries(*pMtx, 5), "1=1.000000 2=2.000000");
}

// The switch widens the matrix being read; a row of another matrix that is full stays full.
TEST_F(Matrices, FullRowOutsideTheMatrixBeingReadTakesNoMoreValues) {
  StartPackageModel({"1", "2", "3", "4", "5", "6"});
  std::unique_ptr<MTX> pFirst;
  std::unique_ptr<MTX> pSecond;
  std::string szOut = CaptureFindings([&] {
    MTX_Create(pFirst, "Banded_matrix", 6);
    MTX_SetBandwidth(*pFirst, "2");
    for (int k = 1; k <= 5; ++k) MTX_AddRow(*pFirst, std::to_string(k).c_str());
    // Creating the second matrix makes it the one being read, while the rows stay in the first.
    MTX_Create(pSecond, "Banded_matrix", 6);
    MTX_SetBandwidth(*pSecond, "2");
  });
  szOut = CaptureFindings([&] { MTX_AddRowData(*pFirst, "1 2 3"); });
  EXPECT_EQ(szOut, "ERROR (line    0) - Only 2 columns of data allowed for this Row .\n");
  EXPECT_EQ(Entries(*pFirst, 5), "1=1.000000 2=2.000000");
  EXPECT_EQ(pFirst->rows.rows.back().uiColumnCount, 2u);
  // The third value was meant for the first matrix, yet the switch went to the one being read.
  EXPECT_EQ(pSecond->eMatrixType, MTX_BANDED_WRAP);
}

TEST_F(Matrices, SparseEntriesLandInTheirColumnsAndDuplicatesAreCaughtPerRow) {
  StartPackageModel({"1", "2", "3", "4"});
  std::unique_ptr<MTX> pMtx;
  std::string szOut = CaptureFindings([&] {
    MTX_Create(pMtx, "Sparse_matrix", 4);
    MTX_AddRow(*pMtx, "1");
    // Each line gives a column and a value, in any column order. The second entry for column 4 is
    // refused and 0.4 stays.
    MTX_AddRowData(*pMtx, "4 0.4");
    MTX_AddRowData(*pMtx, "1 0.1");
    MTX_AddRowData(*pMtx, "4 9");
  });
  EXPECT_EQ(szOut, "ERROR (line    0) - Duplicate Row column index 4.\n");
  EXPECT_EQ(Entries(*pMtx, 1), "1=0.100000 4=0.400000");

  // A later row may use the same columns.
  szOut = CaptureFindings([&] {
    MTX_AddRow(*pMtx, "2");
    MTX_AddRowData(*pMtx, "4 0.5");
    MTX_AddRowData(*pMtx, "2 0.2");
  });
  EXPECT_EQ(szOut, "");
  EXPECT_EQ(Entries(*pMtx, 2), "2=0.200000 4=0.500000");

  // Rows of another matrix in between do not hide this row's entries.
  std::unique_ptr<MTX> pOther;
  CaptureOutput([&] {
    MTX_Create(pOther, "Sparse_matrix", 4);
    MTX_AddRow(*pOther, "1");
    MTX_AddRowData(*pOther, "3 1");
  });
  // Column 4 is still known as used in row 2, and column 3 is still free there although the other
  // matrix has used its own. The two findings come from the first and the last line.
  szOut = CaptureFindings([&] {
    MTX_AddRowData(*pMtx, "4 0.6");
    MTX_AddRowData(*pMtx, "3 0.3");
    MTX_AddRowData(*pOther, "3 2");
  });
  EXPECT_EQ(szOut,
            "ERROR (line    0) - Duplicate Row column index 4.\n"
            "ERROR (line    0) - Duplicate Row column index 3.\n");
  EXPECT_EQ(Entries(*pMtx, 2), "2=0.200000 3=0.300000 4=0.500000");
}

// Every stored value is read back from its row and slot, in rows past several groups of the
// row list, rows that keep fewer values than their slots among them, and empty ones.
TEST_F(Matrices, EveryEntryReadsBackFromItsRowAcrossRowGroups) {
  constexpr unsigned kPins = 200;
  std::vector<std::string> pins;
  for (unsigned k = 1; k <= kPins; ++k) pins.push_back(std::to_string(k));
  StartPackageModel(pins);
  for (const char *szType : {"Full_matrix", "Sparse_matrix"}) {
    const bool bSparse = szType[0] == 'S';
    std::unique_ptr<MTX> pMtx;
    // Row r (1-based) holds r % 5 values: in its first slots (full, as many as the row has) or
    // in every third column from its own (sparse); value 1000 r + slot.
    CaptureOutput([&] {
      MTX_Create(pMtx, szType, kPins);
      for (unsigned r = 1; r <= kPins; ++r) {
        MTX_AddRow(*pMtx, pins[r - 1].c_str());
        // Rows 5, 10 and so on get no value at all, which puts empty rows between filled ones.
        for (unsigned k = 0; k < r % 5; ++k) {
          const unsigned uiSlot = bSparse ? r + 3 * k : k + 1;
          // Near the end a row runs out of slots: full row 199 has room for 2 of its 4 values, and
          // sparse row 199 stops after column 199 because 202 is past the last pin.
          if (uiSlot > (bSparse ? kPins : kPins - r + 1)) break;
          // The value names its own place: row 7, slot 2 holds 7002. Slots end at 200, so no two
          // places share a value.
          const std::string szValue = std::to_string(1000 * r + uiSlot);
          MTX_AddRowData(*pMtx,
                         (bSparse ? std::to_string(uiSlot) + " " + szValue : szValue).c_str());
        }
      }
    });
    ASSERT_EQ(pMtx->rows.rows.size(), kPins) << szType;
    unsigned uiWrong = 0;
    for (unsigned r = 1; r <= kPins; ++r) {
      for (unsigned uiSlot = 1; uiSlot <= kPins; ++uiSlot) {
        // This repeats the filling rule from the reading side: sparse row 3 must hold columns 3, 6
        // and 9. The test uiSlot >= r has to come first, because the unsigned difference would
        // wrap round below r.
        const bool bFilled = bSparse
                                 ? uiSlot >= r && (uiSlot - r) % 3 == 0 && (uiSlot - r) / 3 < r % 5
                                 : uiSlot <= r % 5 && uiSlot <= kPins - r + 1;
        double dValue = -1.0;
        const int iFound = ROW_GetEntry(pMtx->rows, r, uiSlot, dValue);
        // The value is compared only where a slot should be filled; for an empty one the result 0
        // is enough.
        if (iFound != (bFilled ? 1 : 0) || (bFilled && dValue != 1000.0 * r + uiSlot)) {
          uiWrong++;
        }
      }
    }
    EXPECT_EQ(uiWrong, 0u) << szType;
    MTX_ResetRun();
  }
}

TEST_F(Matrices, ColumnCheckNamesTheCountWithItsPlural) {
  struct Case {
    unsigned uiFilled;
    const char *szOutput;
  };
  // Only a count of 1 takes the singular "column"; 0 and 2 both take "columns".
  const Case cases[] = {
      {0,
       "ERROR (line    0) - Expected 3 columns of Row data for [Row] 7 in Matrix ending "
       "previous to this line, found 0 columns.\n"},
      {1,
       "ERROR (line    0) - Expected 3 columns of Row data for [Row] 7 in Matrix ending "
       "previous to this line, found 1 column.\n"},
      {2,
       "ERROR (line    0) - Expected 3 columns of Row data for [Row] 7 in Matrix ending "
       "previous to this line, found 2 columns.\n"},
      {3, ""},
  };
  for (const Case &c : cases) {
    // A row list works without a matrix around it. The row is the first in the list but is called
    // 7, and the finding uses the name.
    ROW_LIST list;
    CaptureOutput([&] {
      ROW_Add(list, 3, "7");
      for (unsigned i = 0; i < c.uiFilled; ++i) ROW_AddFullData(list, "1");
    });
    EXPECT_EQ(CaptureFindings([&] { ROW_CheckColumns(list, 1); }), c.szOutput);
  }
}

}  // namespace
