// Package models as the component checks see them: look-ups by name, pin positions and the
// pin-name walk, the duplicate-name check, and the search of package files beside the .ibs file.
#include "pkgmdl/pkgmdl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "capture.h"
#include "driver/driver.h"
#include "ibis/ibis.h"
#include "parse/keywords.h"

namespace {

namespace fs = std::filesystem;

// A directory of its own under the temporary directory, removed with everything in it.
class TempDir {
 public:
  // The process id keeps test programs that run at the same time apart, and the counter keeps
  // apart two directories of one test, such as dir and elsewhere in the search test.
  TempDir() {
    static int iCounter = 0;
    path_ = fs::temp_directory_path() /
            ("vortanik_pkg_" + std::to_string(getpid()) + "_" + std::to_string(iCounter++));
    fs::create_directories(path_);
  }
  // The error_code overload is used because a destructor must not throw; a directory that cannot
  // be removed is left behind without failing the test.
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  // A copy would hold the same path, and whichever object died first would remove the directory
  // under the other.
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;
  // An existing file is replaced, which lets a loop rewrite t.pkg for each case. Binary mode keeps
  // the line ends as given, and the stream closes on return, so the contents can be read by the
  // next statement.
  void Write(const std::string &szName, const std::string &szContents) const {
    std::ofstream out(path_ / szName, std::ios::binary);
    out << szContents;
  }
  std::string Path() const { return path_.string(); }
  // The slash is part of the prefix because callers append a file name, or a further directory,
  // directly to it.
  std::string Prefix() const { return path_.string() + "/"; }

 private:
  fs::path path_;
};

// Runs the body with another working directory.
template <typename F>
void InDirectory(const std::string &szDir, F &&body) {
  // The working directory belongs to the whole process, so it has to be put back before later code
  // opens files by relative names.
  fs::path previous = fs::current_path();
  fs::current_path(szDir);
  body();
  fs::current_path(previous);
}

// The pin count is text and independent of the names, so a test can claim 5000000000 pins or give
// more names than it claims. No [End] is added, so several models can be joined into one file
// before the caller closes it.
std::string PackageModel(const std::string &szName, const std::string &szPins = "2",
                         const std::vector<std::string> &names = {"1", "2"}) {
  std::string szText =
      "[Define Package Model] " + szName + "\n[Number of Pins] " + szPins + "\n[Pin Numbers]\n";
  for (const std::string &szPin : names) szText += szPin + "\n";
  return szText;
}

class PackageModels : public ::testing::Test {
 protected:
  // The reset drops what an earlier test left, and only then is the container created: PKGMDL_Init
  // reports a program bug when there is none, as the test of inconsistent calls shows.
  void SetUp() override {
    DRV_ResetRun();
    IBIS_Create();
  }
  void TearDown() override { DRV_ResetRun(); }

  // Scans the text as the .ibs file "a.ibs" of the directory; returns what was printed.
  static std::string ScanIbs(const TempDir &dir, const std::string &szText) {
    dir.Write("a.ibs", szText);
    // The container is not reset here, so a second scan within a test puts its records in front of
    // those of the first.
    return CaptureOutput([&] { PARSE_File((dir.Prefix() + "a.ibs").c_str(), MODE_IBS); });
  }
  // Asked for anew at each use, because every scanned package model changes the head. Null means
  // no container or no package model.
  static PKGMDL *Head() {
    IBIS *pIbis = nullptr;
    PKGMDL *pHead = nullptr;
    if (IBIS_Get(pIbis)) IBIS_GetPackageModels(pIbis, pHead);
    return pHead;
  }
  static std::vector<std::string> Walk(const char *szName) {
    std::vector<std::string> pins;
    const char *szPin = nullptr;
    // Only the first call passes bRestart as 1; the later ones continue from a position that the
    // walk keeps between calls.
    for (int bRestart = 1; PKGMDL_NextPinNumber(Head(), szName, bRestart, szPin); bRestart = 0) {
      pins.push_back(szPin);
      // A walk that never ended would hang the test; this stops it after 11 names, more than any
      // table here holds.
      if (pins.size() > 10) break;
    }
    return pins;
  }
};

TEST_F(PackageModels, FindGivesTheNewestOfTheNameFromTheGivenRecordOn) {
  TempDir dir;
  // Records are prepended, so the list reads A, B, A from the newest to the oldest. The digits in
  // pA3, pB2 and pA1 give the order of scanning.
  ScanIbs(dir, PackageModel("A") + PackageModel("B") + PackageModel("A") + "[End]\n");
  PKGMDL *pA3 = Head();
  PKGMDL *pB2 = pA3->pNext.get();
  PKGMDL *pA1 = pB2->pNext.get();
  PKGMDL *pFound = nullptr;
  ASSERT_EQ(PKGMDL_Find(pA3, "A", &pFound), 1);
  EXPECT_EQ(pFound, pA3);
  // The search starts at the given record and goes towards older ones, so from pB2 the newer pA3
  // is out of reach and pA1 is the answer.
  ASSERT_EQ(PKGMDL_Find(pB2, "A", &pFound), 1);
  EXPECT_EQ(pFound, pA1);
  EXPECT_EQ(PKGMDL_Find(pA3, "a"), 0);  // names are compared exactly
  EXPECT_EQ(PKGMDL_Find(pA3, "C"), 0);
  EXPECT_EQ(PKGMDL_Find(nullptr, "A"), 0);

  // Records prepended later (as a package file's are) are found too.
  ScanIbs(dir, PackageModel("C") + PackageModel("B") + "[End]\n");
  // The list now reads B, C, A, B, A. Prepending does not move the older records, so pB2 is still
  // valid and a search from it still finds itself, but not the newer C.
  ASSERT_EQ(PKGMDL_Find(Head(), "B", &pFound), 1);
  EXPECT_EQ(pFound, Head());
  ASSERT_EQ(PKGMDL_Find(Head(), "C", &pFound), 1);
  EXPECT_EQ(pFound, Head()->pNext.get());
  ASSERT_EQ(PKGMDL_Find(pB2, "B", &pFound), 1);
  EXPECT_EQ(pFound, pB2);
  EXPECT_EQ(PKGMDL_Find(pB2, "C"), 0);
}

TEST_F(PackageModels, FindWorksOnAListBuiltByHandAndAfterTheListIsReplaced) {
  // The second round builds an equal list after the first is destroyed, possibly at the same
  // addresses, so an answer remembered from the old list would show up as a wrong pointer.
  for (int iRound = 0; iRound < 2; ++iRound) {
    std::unique_ptr<PKGMDL> pHead;
    for (const char *szName : {"x", "y", "x"}) {
      auto pNew = std::make_unique<PKGMDL>();
      pNew->szName = szName;
      // The old head is handed over to the new record before the new record becomes the head; the
      // finished list is x, y, x with the last one built in front.
      PKGMDL_SetNext(pNew.get(), std::move(pHead));
      pHead = std::move(pNew);
    }
    PKGMDL *pFound = nullptr;
    ASSERT_EQ(PKGMDL_Find(pHead.get(), "y", &pFound), 1);
    EXPECT_EQ(pFound, pHead->pNext.get());
    ASSERT_EQ(PKGMDL_Find(pHead->pNext.get(), "x", &pFound), 1);
    EXPECT_EQ(pFound, pHead->pNext->pNext.get());
    PKGMDL_Destroy(pHead);
  }
}

TEST_F(PackageModels, PinIndexIsTheFirstSlotOfTheNameInTheCurrentPackageModel) {
  // The line is taken by value because PKGMDL_Parse wants a writable buffer, which a string
  // literal cannot give.
  auto keyword = [](int iId, std::string szLine) {
    PKGMDL_Parse(LINE_KEYWORD, iId, szLine.data());
  };
  auto data = [](std::string szLine) { PKGMDL_Parse(LINE_DATA, PIN_NUMBERS, szLine.data()); };
  // Starts at a value no look-up returns, so the zero expected below proves that a failed look-up
  // writes its output.
  unsigned uiIndex = 99;
  CaptureOutput([&] {
    PKGMDL_Init();
    keyword(DEFINE_PACKAGE_MODEL, "[Define Package Model] P");
    keyword(NUMBER_OF_PINS, "[Number of Pins] 3");
    keyword(PIN_NUMBERS, "[Pin Numbers]");
  });
  EXPECT_EQ(PKGMDL_GetPinIndex("a", uiIndex), 0);  // no slots yet
  EXPECT_EQ(uiIndex, 0u);
  // The names fill slots 1, 2 and 3. Slots count from one, so "a" answers 1 and not 3, and 0 is
  // left to mean that the name is not there.
  CaptureOutput([&] {
    data("a");
    data("b");
    data("a");
  });
  const std::pair<const char *, unsigned> cases[] = {{"a", 1}, {"b", 2}, {"c", 0}, {"A", 0}};
  for (const auto &[szPin, uiExpected] : cases) {
    EXPECT_EQ(PKGMDL_GetPinIndex(szPin, uiIndex), uiExpected != 0) << szPin;
    EXPECT_EQ(uiIndex, uiExpected) << szPin;
  }
  CaptureOutput([&] { PKGMDL_KeywordEnd(END); });
  EXPECT_EQ(PKGMDL_GetPinIndex("a", uiIndex), 0);  // no package model is current any more
}

// Rows usually ask for the names in the list's order; asked in any order, and with names that
// repeat, every answer is still the first slot of the name.
TEST_F(PackageModels, PinIndexInAnyOrderOfQuestions) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::pair<const char *, unsigned>> questions;
  };
  // The questions go forwards, step back, and ask for a missing name in between. In the second
  // list "a" fills slots 1 and 3: a search that merely went on from "b" in slot 2 would answer 3,
  // where 1 is expected.
  const Case cases[] = {
      {{"1", "2", "3", "4"},
       {{"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"2", 2}, {"3", 3}, {"1", 1}, {"5", 0}, {"4", 4}}},
      {{"a", "b", "a", "c"}, {{"a", 1}, {"b", 2}, {"a", 1}, {"c", 4}, {"b", 2}, {"a", 1}}},
  };
  for (const Case &c : cases) {
    // No [Define Package Model] line is sent; PKGMDL_Init, a pin count and the names are enough
    // for the look-up. Each case starts with its own PKGMDL_Init, so the slots of the case before
    // do not count.
    CaptureOutput([&] {
      PKGMDL_Init();
      std::string szLine = "[Number of Pins] " + std::to_string(c.names.size());
      PKGMDL_Parse(LINE_KEYWORD, NUMBER_OF_PINS, szLine.data());
      std::string szKeyword = "[Pin Numbers]";
      PKGMDL_Parse(LINE_KEYWORD, PIN_NUMBERS, szKeyword.data());
      for (std::string szName : c.names) PKGMDL_Parse(LINE_DATA, PIN_NUMBERS, szName.data());
    });
    for (const auto &[szPin, uiExpected] : c.questions) {
      unsigned uiIndex = 99;
      EXPECT_EQ(PKGMDL_GetPinIndex(szPin, uiIndex), uiExpected != 0) << szPin;
      EXPECT_EQ(uiIndex, uiExpected) << szPin;
    }
  }
}

TEST_F(PackageModels, PinWalkYieldsTheFilledSlotsUpToThePinCount) {
  TempDir dir;
  // The walk ends at the smaller of the claimed count and the names given: Short claims 3 but has
  // 2, Over claims 2 and loses "r", and Zero yields nothing although it names "z".
  ScanIbs(dir, PackageModel("Full", "2", {"u", "v"}) + PackageModel("Short", "3", {"x", "y"}) +
                   PackageModel("Over", "2", {"p", "q", "r"}) + PackageModel("None", "4", {}) +
                   PackageModel("Zero", "0", {"z"}) + "[End]\n");
  EXPECT_EQ(Walk("Full"), (std::vector<std::string>{"u", "v"}));
  EXPECT_EQ(Walk("Short"), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(Walk("Over"), (std::vector<std::string>{"p", "q"}));
  EXPECT_EQ(Walk("None"), std::vector<std::string>{});
  EXPECT_EQ(Walk("Zero"), std::vector<std::string>{});
  EXPECT_EQ(Walk("Absent"), std::vector<std::string>{});

  // Past the end the walk keeps answering nothing.
  Walk("Full");
  const char *szPin = nullptr;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(PKGMDL_NextPinNumber(Head(), "Full", 0, szPin), 0);
}

TEST_F(PackageModels, PinCountBeyond32BitsSaturatesAndCostsOnlyTheNamesGiven) {
  TempDir dir;
  // 5000000000 is above 4294967295, the largest 32-bit value, so the count stops there. The list
  // of names still has one entry: storage follows the names read and not the count claimed.
  std::string szOut = ScanIbs(dir, PackageModel("Big", "5000000000", {"1"}) + "[End]\n");
  ASSERT_NE(Head(), nullptr);
  EXPECT_EQ(Head()->uiNumberOfPins, UINT32_MAX);
  EXPECT_EQ(Head()->uiPinSlots, UINT32_MAX);
  EXPECT_EQ(Head()->ppszPinNumbers.size(), 1u);
  EXPECT_NE(szOut.find("Number of Pins <4294967295> not the same as count of Pin Numbers names "
                       "found <1>."),
            std::string::npos);
}

TEST_F(PackageModels, DuplicateNamesAreReportedOncePerPairInListOrder) {
  TempDir dir;
  // From the newest on the list reads C, A, B, A, B, A. Three records named A make three pairs and
  // two named B make one, hence four lines; C is unique and adds none.
  ScanIbs(dir, PackageModel("A") + PackageModel("B") + PackageModel("A") + PackageModel("B") +
                   PackageModel("A") + PackageModel("C") + "[End]\n");
  std::string szOut = CaptureFindings([&] { PKGMDL_CheckAll(Head()); });
  auto line = [](const char *szName) {
    return std::string("ERROR - Define_Package_Model '") + szName +
           "' is duplicated within the .ibs file.\n";
  };
  // Newest first: the last A has two earlier ones, the last B one, the middle A one.
  EXPECT_EQ(szOut, line("A") + line("A") + line("B") + line("A"));
}

// Calls the scanner never makes: each is a program bug naming this module.
TEST_F(PackageModels, InconsistentCallsReportProgramBugsWithTheModuleName) {
  auto bug = [](const std::string &szOut, const char *szText) {
    const std::string szStart = "PROGRAM BUG (line    0) - pkgmdl:";
    const std::string szEnd = std::string(":") + szText + "\n";
    // The text between start and end is not compared, only required to be there. The size test
    // comes first, so the two parts cannot overlap and the subtraction below cannot wrap.
    return szOut.size() > szStart.size() + szEnd.size() && szOut.rfind(szStart, 0) == 0 &&
           szOut.compare(szOut.size() - szEnd.size(), szEnd.size(), szEnd) == 0;
  };
  char acKeyword[] = "[Pin] 1";
  char acData[] = "1";
  CaptureOutput([] { PKGMDL_Init(); });
  EXPECT_TRUE(bug(CaptureFindings([&] { PKGMDL_Parse(LINE_KEYWORD, KEY_PIN, acKeyword); }),
                  "Illegal keyword."));
  EXPECT_TRUE(bug(CaptureFindings([&] { PKGMDL_Parse(LINE_NONE, PIN_NUMBERS, acData); }),
                  "Illegal line type received."));
  // Takes away the container that SetUp created. This has to come last, because the checks above
  // need a PKGMDL_Init that succeeds.
  IBIS_ResetRun();
  EXPECT_TRUE(bug(CaptureFindings([] { PKGMDL_Init(); }), "PKGMDL_Init unable to get IBIS?"));
}

// ---------------------------------------------------------------------------------------------
// Package files

const std::string kQfp = "[Define Package Model] QFP\n[End]\n";

TEST_F(PackageModels, ListingKeepsRegularVisiblePkgFilesInByteOrderWithTheirCase) {
  TempDir dir;
  // All files have the same contents, so only the name can decide. Names that begin with a dot are
  // left out, even ".pkg" itself.
  for (const char *szName :
       {"b.pkg", "A.PKG", "a.pkg", "c.Pkg", "notes.txt", "pkg", "x.pkgs", ".pkg", ".hidden.pkg"}) {
    dir.Write(szName, kQfp);
  }
  // Has a fitting name but is a directory, so it must not be listed.
  fs::create_directory(dir.Path() + "/sub.pkg");
  std::vector<std::string> names;
  EXPECT_EQ(PKGMDL_ListPkgFiles(dir.Prefix(), names), 1);
  // In byte order capitals come before small letters, so "A.PKG" precedes "a.pkg"; a comparison
  // that ignored case would leave these two without a fixed order.
  EXPECT_EQ(names, (std::vector<std::string>{"A.PKG", "a.pkg", "b.pkg", "c.Pkg"}));

  // A failed listing must also clear the vector, or names from an earlier directory would pass for
  // its result.
  names = {"left over"};
  EXPECT_EQ(PKGMDL_ListPkgFiles(dir.Prefix() + "missing/", names), 0);
  EXPECT_TRUE(names.empty());

  // An empty prefix stands for the working directory.
  InDirectory(dir.Path(), [&] { EXPECT_EQ(PKGMDL_ListPkgFiles("", names), 1); });
  EXPECT_EQ(names.size(), 4u);
}

TEST_F(PackageModels, DefineLineIsRecognisedInFourSpellingsAndByTheNamesBeginning) {
  struct Case {
    const char *szLine;
    int iDefines;
  };
  const std::string szLongLine = std::string(80, 'x') + "[Define Package Model] QFP";
  // The keyword takes 22 characters and the blanks 60, so the name would begin at character 83,
  // past the 80 that are read. Both strings must outlive the cases, which keep only pointers into
  // them.
  const std::string szFarName = "[Define Package Model]" + std::string(60, ' ') + "QFP";
  const Case cases[] = {
      {"[Define Package Model] QFP", 1},
      {"[define package model] QFP", 1},
      {"[DEFINE PACKAGE_MODEL] QFP", 1},
      {"[Define_Package Model] QFP", 1},
      {"[define_package_model]QFP", 1},
      {"   [Define Package Model] QFP", 1},  // leading blanks are skipped
      {"[Define Package Model] QFP100", 1},  // only the wanted name's length counts
      {"[Define Package Model] QFP | a comment", 1},
      {"[Define Package Model] qfp", 0},  // the name is compared exactly
      {"[Define Package Model] QF", 0},
      {"[Define  Package Model] QFP", 0},
      {"[Define\tPackage Model] QFP", 0},
      {"[Define Package Model ] QFP", 0},
      {"|[Define Package Model] QFP", 0},
      {"[Define Package Model]", 0},
      {szLongLine.c_str(), 0},  // the rest of a line beyond 80 characters is not read
      {szFarName.c_str(), 0},
  };
  TempDir dir;
  ScanIbs(dir, "");  // the directory prefix now names dir
  for (const Case &c : cases) {
    // The [OEM] line puts the definition on the second line, so looking at the first line alone
    // would not find it.
    dir.Write("t.pkg", std::string("[OEM] x\n") + c.szLine + "\n");
    int iResult = -1;
    std::string szOut = CaptureOutput([&] { iResult = PKGMDL_FileDefines("t.pkg", "QFP"); });
    EXPECT_EQ(iResult, c.iDefines) << c.szLine;
    EXPECT_EQ(szOut, "") << c.szLine;
  }
  // Definitions of other names before the wanted one must not end the search of the file.
  dir.Write("t.pkg", PackageModel("X") + PackageModel("Y") + PackageModel("QFP"));
  EXPECT_EQ(PKGMDL_FileDefines("t.pkg", "QFP"), 1);
}

TEST_F(PackageModels, SearchScansEveryDefiningFileInOrderFromTheIbsFilesDirectory) {
  TempDir dir;
  TempDir elsewhere;
  ScanIbs(dir, "");
  // Written before a.pkg, so that the order of creation differs from the order by name expected
  // below.
  dir.Write("b.pkg", PackageModel("QFP") + "[End]\n");
  dir.Write("a.pkg", PackageModel("X") + PackageModel("QFP") + "[End]\n");
  dir.Write("c.pkg", PackageModel("OTHER") + "[End]\n");
  elsewhere.Write("d.pkg", PackageModel("QFP") + "[End]\n");

  int iResult = -1;
  std::string szOut;
  // The working directory holds d.pkg, which also defines QFP; only a search in the directory of
  // the .ibs file leaves it out.
  InDirectory(elsewhere.Path(),
              [&] { szOut = CaptureOutput([&] { iResult = PKGMDL_SearchPkgFiles("QFP"); }); });
  EXPECT_EQ(iResult, 1);
  size_t uiA = szOut.find("\nChecking a.pkg for IBIS 2.1 Compatibility...\n\n");
  size_t uiB = szOut.find("\nChecking b.pkg for IBIS 2.1 Compatibility...\n\n");
  ASSERT_NE(uiA, std::string::npos) << szOut;
  ASSERT_NE(uiB, std::string::npos) << szOut;
  EXPECT_LT(uiA, uiB);
  EXPECT_EQ(szOut.find("c.pkg"), std::string::npos);
  EXPECT_EQ(szOut.find("d.pkg"), std::string::npos);

  // Every package model of the scanned files is in the container, newest first.
  std::vector<std::string> names;
  for (PKGMDL *p = Head(); p != nullptr; p = p->pNext.get()) names.push_back(p->szName);
  // a.pkg is scanned first and adds X and then QFP, and b.pkg adds its QFP in front of them.
  EXPECT_EQ(names, (std::vector<std::string>{"QFP", "QFP", "X"}));

  szOut = CaptureOutput([&] { iResult = PKGMDL_SearchPkgFiles("NOPE"); });
  EXPECT_EQ(iResult, 0);
  EXPECT_EQ(szOut, "");
}

TEST_F(PackageModels, SearchOfADirectoryThatCannotBeListedFindsNothingQuietly) {
  TempDir dir;
  // Gives the search a directory that does not exist; what the scan itself prints about the
  // missing file is dropped here.
  CaptureOutput([&] { PARSE_File((dir.Prefix() + "missing/a.ibs").c_str(), MODE_IBS); });
  int iResult = -1;
  EXPECT_EQ(CaptureOutput([&] { iResult = PKGMDL_SearchPkgFiles("QFP"); }), "");
  EXPECT_EQ(iResult, 0);
}

}  // namespace
