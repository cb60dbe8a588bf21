// Layout windows of the reporter: which texts move to an indented second line.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <ostream>
#include <string>

#include "capture.h"
#include "report/report.h"

namespace {

// The severity must be SEV_ERROR or SEV_WARNING, since the printer, the test and the name
// generator take anything else for a warning.
struct LayoutCase {
  RPT_Severity eSeverity;
  bool bAtLine;
  size_t uiLength;
  bool bTwoLines;
};

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of LayoutCase.
void PrintTo(const LayoutCase &c, std::ostream *os) {
  *os << (c.eSeverity == SEV_ERROR ? "error" : "warning") << (c.bAtLine ? " at line" : "") << ", "
      << c.uiLength << " characters";
}

class LayoutWindow : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutWindow, MovesOnlyTextsInsideTheWindow) {
  const LayoutCase &c = GetParam();
  std::string szText(c.uiLength, 'x');
  std::string szOut = RPT_Layout(c.eSeverity, c.bAtLine, 7, szText);
  std::string szLabel = c.eSeverity == SEV_ERROR ? "ERROR" : "WARNING";
  std::string szHead = szLabel + (c.bAtLine ? " (line    7)" : "");
  std::string szExpected = szHead + (c.bTwoLines ? " -\n    " : " - ") + szText + "\n";
  EXPECT_EQ(szOut, szExpected);
}

// The windows follow from a width of 79 columns. The head "ERROR - " takes 8, so 71 characters fit
// and 72 do not. On the second line the indent takes 4, so 75 fit; from 76 on neither line is wide
// enough and the text stays on the first. A line number adds 12 to the head: errors then move from
// 60, warnings from 58.
INSTANTIATE_TEST_SUITE_P(
    Windows, LayoutWindow,
    ::testing::Values(LayoutCase{SEV_ERROR, false, 71, false}, LayoutCase{SEV_ERROR, false, 72, true},
                      LayoutCase{SEV_ERROR, false, 75, true}, LayoutCase{SEV_ERROR, false, 76, false},
                      LayoutCase{SEV_ERROR, true, 59, false}, LayoutCase{SEV_ERROR, true, 60, true},
                      LayoutCase{SEV_ERROR, true, 75, true}, LayoutCase{SEV_ERROR, true, 76, false},
                      LayoutCase{SEV_WARNING, true, 57, false}, LayoutCase{SEV_WARNING, true, 58, true},
                      LayoutCase{SEV_WARNING, true, 75, true}, LayoutCase{SEV_WARNING, true, 76, false},
                      LayoutCase{SEV_WARNING, false, 69, false}, LayoutCase{SEV_WARNING, false, 70, true},
                      LayoutCase{SEV_WARNING, false, 76, false}, LayoutCase{SEV_ERROR, false, 0, false},
                      LayoutCase{SEV_ERROR, true, 500, false}),
    [](const ::testing::TestParamInfo<LayoutCase> &info) {
      // Test names must be unique, so no two cases may share severity, position and length, which
      // give names such as ErrorAtLine59.
      const LayoutCase &c = info.param;
      return std::string(c.eSeverity == SEV_ERROR ? "Error" : "Warning") +
             (c.bAtLine ? "AtLine" : "") + std::to_string(c.uiLength);
    });

// An error of 73 characters would move, as its window is 72 to 75. Here the line runs to 14 + 73 =
// 87 columns unbroken.
TEST(Layout, ProgramBugsNeverMoveToASecondLine) {
  std::string szText(73, 'b');
  EXPECT_EQ(RPT_Layout(SEV_BUG, false, 0, szText), "PROGRAM BUG - " + szText + "\n");
  EXPECT_EQ(RPT_Layout(SEV_BUG, true, 12, szText), "PROGRAM BUG (line   12) - " + szText + "\n");
}

TEST(Layout, LineNumbersTakeFourColumnsOrMore) {
  EXPECT_EQ(RPT_Layout(SEV_ERROR, true, 7, "x"), "ERROR (line    7) - x\n");
  EXPECT_EQ(RPT_Layout(SEV_ERROR, true, 1234, "x"), "ERROR (line 1234) - x\n");
  EXPECT_EQ(RPT_Layout(SEV_ERROR, true, 12345, "x"), "ERROR (line 12345) - x\n");
}

TEST(Layout, LineNumbersFromZeroToTheLargest) {
  EXPECT_EQ(RPT_Layout(SEV_WARNING, true, 0, "w"), "WARNING (line    0) - w\n");
  EXPECT_EQ(RPT_Layout(SEV_BUG, true, 99999, "b"), "PROGRAM BUG (line 99999) - b\n");
  // The expected digits are 2^64 - 1, so this needs a 64-bit unsigned long.
  EXPECT_EQ(RPT_Layout(SEV_ERROR, true, ULONG_MAX, "x"), "ERROR (line 18446744073709551615) - x\n");
}

TEST(Layout, EmbeddedLineEndCountsInTheLength) {
  // 25 + 1 + 34 = 60 characters: inside the error-at-line window because of the line end.
  std::string szText = std::string("Data for unknown keyword.") + "\n" + std::string(34, 'd');
  // Without the line end the length would be 59, which stays on the first line.
  EXPECT_EQ(RPT_Layout(SEV_ERROR, true, 3, szText), "ERROR (line    3) -\n    " + szText + "\n");
}

// Findings print what printf makes of their format and arguments, whichever way the text is
// formatted.
TEST(Report, TextsAsPrintfFormatsThem) {
  auto printf_text = [](const char *format, auto... args) {
    char acText[2048];
    std::snprintf(acText, sizeof acText, format, args...);
    return RPT_Layout(SEV_ERROR, false, 0, acText);
  };
  auto reported = [](const char *format, auto... args) {
    return CaptureOutput([&] { RPT_Report(SEV_ERROR, false, MSG_NONE, format, args...); });
  };
  const std::string szLong(1300, 'L');
  EXPECT_EQ(reported("Plain text, no conversion."), printf_text("Plain text, no conversion."));
  EXPECT_EQ(reported("100%% sure"), printf_text("100%% sure"));
  EXPECT_EQ(reported("Invalid %s Value (\"%s\")", "Typical", "2.5x"),
            printf_text("Invalid %s Value (\"%s\")", "Typical", "2.5x"));
  EXPECT_EQ(reported("%d %d %d %u %u", 0, -7, INT_MIN, 0u, UINT_MAX),
            printf_text("%d %d %d %u %u", 0, -7, INT_MIN, 0u, UINT_MAX));
  EXPECT_EQ(reported("Invalid Comment Character '%c'.", 'a'),
            printf_text("Invalid Comment Character '%c'.", 'a'));
  // Conversions with widths, precisions or other letters.
  EXPECT_EQ(reported("%5.3ensec %g %4d|%-3s|", 1.5e-9, 0.25, 12, "a"),
            printf_text("%5.3ensec %g %4d|%-3s|", 1.5e-9, 0.25, 12, "a"));
  // Texts near and over the formatting buffer.
  EXPECT_EQ(reported("Data for unknown keyword.\n%s", szLong.c_str()),
            printf_text("Data for unknown keyword.\n%s", szLong.c_str()));
  const std::string szOver(1500, 'O');
  EXPECT_EQ(reported("%s and %d", szOver.c_str(), 3), printf_text("%s and %d", szOver.c_str(), 3));
  EXPECT_EQ(reported("%s%s", szLong.c_str(), szLong.c_str()).size(),
            std::string("ERROR - ").size() + 2600 + 1);
}

TEST(Summary, CountsAndVerdict) {
  struct Case {
    RPT_COUNTS counts;
    const char *szExpected;
  };
  // Counts stand in the order bugs, errors, warnings. Zero bugs or warnings drop their line while
  // zero errors keep theirs, and the leading blank line goes when all three are zero. Warnings
  // alone still pass.
  const Case cases[] = {
      {{0, 0, 0}, "Errors  : 0\n\nFile Passed\n"},
      {{0, 0, 2}, "\nErrors  : 0\nWarnings: 2\n\nFile Passed\n"},
      {{1, 0, 0}, "\nBugs    : 1\nErrors  : 0\n\nFile Failed\n"},
      {{0, 3, 0}, "\nErrors  : 3\n\nFile Failed\n"},
      {{2, 5, 7}, "\nBugs    : 2\nErrors  : 5\nWarnings: 7\n\nFile Failed\n"},
  };
  for (const Case &c : cases) EXPECT_EQ(RPT_FormatSummary(c.counts), c.szExpected);
}

}  // namespace

namespace {

// The assertion macro prints to standard output, flushes it and aborts: run it in a child
// process whose standard output is a pipe.
TEST(Assertion, PrintsPlaceFlushesAndAborts) {
  int aiPipe[2];
  ASSERT_EQ(pipe(aiPipe), 0);
  // clang-format off
  const int iLine = __LINE__; auto fail = [] { RPT_ASSERT(1 + 1 == 3); };
  // clang-format on
  std::fflush(stdout);
  // The flush just before matters: text left in the buffer would be copied into the child and
  // reach the pipe ahead of "before".
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(aiPipe[1], STDOUT_FILENO);
    close(aiPipe[0]);
    std::fputs("before\n", stdout);  // still buffered when the assertion fails
    fail();
    // Reached only if the assertion does not abort. The child then ends here instead of running on
    // as a second test program, and the parent sees no signal.
    _exit(0);
  }
  // While the parent holds a write end, read never reports the end of the pipe and the loop below
  // would hang.
  close(aiPipe[1]);
  std::string szOut;
  char acBuffer[256];
  ssize_t n;
  while ((n = read(aiPipe[0], acBuffer, sizeof acBuffer)) > 0) szOut.append(acBuffer, n);
  close(aiPipe[0]);
  int iStatus = 0;
  // Waiting comes after reading to the end, so the child cannot block on a full pipe while the
  // parent waits for it.
  waitpid(pid, &iStatus, 0);
  EXPECT_TRUE(WIFSIGNALED(iStatus) && WTERMSIG(iStatus) == SIGABRT);
  // abort need not flush stdio, so "before" arrives reliably only if the macro flushes. iLine is
  // right only while it is set on the same source line as RPT_ASSERT.
  EXPECT_EQ(szOut, "before\nreport_test.cpp:" + std::to_string(iLine) + ":assertion failed.\n");
}

}  // namespace
