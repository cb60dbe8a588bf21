// Comparisons, cursor operations, bounded copy and line reading.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "capture.h"
#include "cmn/cmn.h"

namespace {

struct NoCaseCase {
  const char *a;
  const char *b;
  size_t n;
  int iEqual;
  int iNEqual;
};

TEST(Compare, WithoutRegardToCase) {
  const NoCaseCase cases[] = {
      {"[IBIS Ver]", "[ibis ver]", 10, 1, 1},
      {"[IBIS Ver] 2.1", "[IBIS VER]", 10, 0, 1},  // only the first n count
      {"abc", "abc", 10, 1, 1},                      // both end together before n
      {"ab", "abc", 10, 0, 0},                       // one ends before the other
      {"abc", "abd", 2, 0, 1},
      {"", "", 1, 1, 1},
      {"Model", "MODEL", 5, 1, 1},
      {"a_b", "A B", 3, 0, 0},
  };
  for (const NoCaseCase &c : cases) {
    EXPECT_EQ(CMN_StrEqualNoCase(c.a, c.b), c.iEqual) << c.a << " / " << c.b;
    EXPECT_EQ(CMN_StrNEqualNoCase(c.a, c.b, c.n), c.iNEqual) << c.a << " / " << c.b;
  }
}

TEST(Compare, KeywordEqualTurnsBlanksIntoUnderscores) {
  char szText[] = "Pin Mapping";
  EXPECT_EQ(CMN_KeywordEqual("PIN_MAPPING", szText), 1);
  EXPECT_STREQ(szText, "Pin_Mapping");
}

TEST(Cursor, SkipsAndBrackets) {
  std::string szLong(300, ' ');
  szLong += "x";
  const char *p = szLong.c_str();
  CMN_SkipBlanks(p);
  EXPECT_EQ(*p, 'x');  // long runs simply work

  const char *q = "token\t rest";
  CMN_SkipToken(q);
  EXPECT_STREQ(q, "\t rest");

  const char *r = "[Model]   buf1";
  EXPECT_EQ(CMN_SkipPastBracket(r), 1);
  EXPECT_STREQ(r, "buf1");

  const char *s = "[Model buf1";
  EXPECT_EQ(CMN_SkipPastBracket(s), 0);
  EXPECT_STREQ(s, "");
}

TEST(Cursor, TakeTokenLeavesTheCursorAfterIt) {
  struct Case {
    const char *szText;
    const char *szToken;
    const char *szRest;
  };
  const Case cases[] = {
      {"V-T 1n 0.9n 1.1n", "V-T", " 1n 0.9n 1.1n"},
      {" \t C_comp\t1p", "C_comp", "\t1p"},  // blanks and tabs before the word
      {"Off_delay", "Off_delay", ""},        // the word ends the text
      {"   ", "", ""},                       // blanks only: no word
      {"", "", ""},
  };
  for (const Case &c : cases) {
    const char *p = c.szText;
    EXPECT_EQ(CMN_TakeToken(p), c.szToken) << c.szText;
    EXPECT_STREQ(p, c.szRest) << c.szText;
  }
}

TEST(Text, WordIndexComparesWholeWordsWithCase) {
  static constexpr const char *kWords[] = {"V-T", "I-T", "Vth", "Vth_min"};
  struct Case {
    const char *szWord;
    int iIndex;
  };
  const Case cases[] = {
      {"V-T", 0},
      {"I-T", 1},
      {"Vth_min", 3},
      {"Vth", 2},        // a word that begins another is itself
      {"v-t", -1},       // case counts
      {"Vt", -1},        // a part of a word is none
      {"Vth_minx", -1},  // nor is a longer word
      {"", -1},          // nor no word
  };
  for (const Case &c : cases) EXPECT_EQ(CMN_WordIndex(c.szWord, kWords), c.iIndex) << c.szWord;
}

TEST(Text, TrimRightKeepsTheFirstCharacter) {
  const std::pair<const char *, const char *> cases[] = {
      {"abc  \t", "abc"}, {"   ", " "}, {"", ""}, {"a", "a"}, {"a b ", "a b"}};
  for (const auto &[in, out] : cases) {
    std::string szBuffer = in;
    CMN_TrimRight(szBuffer.data());
    EXPECT_STREQ(szBuffer.c_str(), out) << '"' << in << '"';
  }
}

TEST(Text, StrNCopyAlwaysTerminates) {
  char szDest[6];
  CMN_StrNCopy(szDest, "abcdefgh", 5);
  EXPECT_STREQ(szDest, "abcde");
  CMN_StrNCopy(szDest, "ab", 5);
  EXPECT_STREQ(szDest, "ab");
}

// A name kept in its record compares as a block: a shorter name written over a longer one must
// leave nothing of the longer behind, and a text past the room keeps its first characters. A
// pooled name must behave the same.
template <typename NAME>
void ExpectNamesCompareByTheirCharactersOnly() {
  struct Case {
    const char *szFirst;   // assigned first
    const char *szSecond;  // then assigned over it
    const char *szStored;  // what the name then holds
  };
  const Case cases[] = {
      {"", "ab", "ab"},
      {"abcde", "ab", "ab"},
      {"abcde", "", ""},
      {"ab", "abcdefg", "abcde"},
  };
  for (const Case &c : cases) {
    NAME szName;
    szName = c.szFirst;
    szName = c.szSecond;
    const NAME szFresh = std::string_view(c.szStored);
    EXPECT_STREQ(szName.c_str(), c.szStored) << c.szFirst << " then " << c.szSecond;
    EXPECT_EQ(szName.size(), std::string_view(c.szStored).size()) << c.szSecond;
    EXPECT_TRUE(szName == szFresh) << c.szFirst << " then " << c.szSecond;
    EXPECT_TRUE(szName == std::string_view(c.szStored)) << c.szSecond;
    EXPECT_TRUE(szName == c.szStored) << c.szSecond;
    EXPECT_EQ(szName.empty(), c.szStored[0] == '\0') << c.szSecond;
  }
  // Against a text: the whole text must match, not only the characters that fit.
  NAME szName;
  szName = "abcde";
  EXPECT_FALSE(szName == std::string_view("abcdef"));
  EXPECT_FALSE(szName == std::string_view("abcd"));
  EXPECT_FALSE(szName == std::string_view("abcdx"));
  EXPECT_TRUE(szName == std::string_view("abcde"));
  EXPECT_FALSE(szName == "abcdef");
  EXPECT_FALSE(szName == "abcd");
  EXPECT_FALSE(szName == "abcdx");
  EXPECT_TRUE(szName == "abcde");
  EXPECT_FALSE(szName == "");
  szName = "ab";
  EXPECT_FALSE(szName == std::string_view("ab\0", 3));
  // A terminator inside the text ends the name there, with nothing after it.
  szName = "abcde";
  szName = std::string_view("a\0c", 3);
  EXPECT_STREQ(szName.c_str(), "a");
  EXPECT_TRUE(szName == NAME(std::string_view("a")));
  EXPECT_FALSE(szName == NAME(std::string_view("abc")));
}

TEST(Text, FixedNamesCompareByTheirCharactersOnly) {
  ExpectNamesCompareByTheirCharactersOnly<CMN_FIXSTR<5>>();
}

TEST(Text, PooledNamesCompareByTheirCharactersOnly) {
  ExpectNamesCompareByTheirCharactersOnly<CMN_POOLSTR<5>>();
}

// A pooled name's text must stay where it is while thousands more names come (callers keep the
// pointer across reading further lines), and equal texts share one number.
TEST(Text, PooledNamesKeepTheirTextAsThePoolGrows) {
  CMN_ResetRun();
  const CMN_POOLSTR<20> szFirst = std::string_view("first_bus_name");
  const char *szText = szFirst.c_str();
  std::vector<CMN_POOLSTR<20>> names;
  for (int i = 0; i < 20000; ++i) {
    char acName[16];
    std::snprintf(acName, sizeof acName, "n%d", i);
    names.emplace_back(std::string_view(acName));
  }
  EXPECT_EQ(szFirst.c_str(), szText);
  EXPECT_STREQ(szText, "first_bus_name");
  EXPECT_STREQ(names[12345].c_str(), "n12345");
  EXPECT_EQ(names[777].size(), 4u);
  EXPECT_TRUE(names[42] == CMN_POOLSTR<20>(std::string_view("n42")));
  EXPECT_FALSE(names[42] == names[43]);
  EXPECT_EQ(CMN_POOLSTR<20>(std::string_view("n42")).uiNumber, names[42].uiNumber);
  CMN_ResetRun();
  EXPECT_EQ(CMN_POOLSTR<20>(std::string_view("n42")).uiNumber, 1u);
  CMN_ResetRun();
}

TEST(Text, CaseConversionTouchesOnlyAsciiLetters) {
  char szText[] = "aZ9_\xe4";
  CMN_StrToUpper(szText);
  EXPECT_STREQ(szText, "AZ9_\xe4");
  CMN_StrToLower(szText);
  EXPECT_STREQ(szText, "az9_\xe4");
}

// Lines read from a file's bytes with a given buffer size.
std::vector<std::string> ReadAll(const std::string &szBytes, size_t uiSize) {
  TempFile temp(szBytes);
  CMN_FileHandle file;
  std::string szOpened;
  std::vector<std::string> lines;
  testing::internal::CaptureStdout();
  int iOpened = CMN_OpenFile(temp.Path().c_str(), MODE_IBS, file, szOpened);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(iOpened, 1);
  if (iOpened != 1) return lines;
  std::vector<char> buffer(uiSize);
  while (CMN_ReadLine(buffer.data(), uiSize, file.get()) != nullptr) lines.emplace_back(buffer.data());
  return lines;
}

TEST(ReadLine, Lines) {
  struct Case {
    std::string szBytes;
    size_t uiSize;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a\nb\n", 10, {"a\n", "b\n"}},
      {"a\nlast", 10, {"a\n", "last"}},                    // no final line feed
      {"a\r\nb\r\n", 10, {"a\n", "b\n"}},                  // CR LF reads as LF
      {"a\rb\n", 10, {"a\rb\n"}},                          // a lone CR stays
      {"12345678\nnext\n", 9, {"12345678", "next\n"}},     // exactly size - 1: LF discarded
      {"123456789abc\nnext\n", 9, {"12345678", "next\n"}}, // rest of an over-long line lost
      {"1234567\r\nx", 9, {"1234567\n", "x"}},             // CR LF at the edge of the buffer
      {"", 9, {}},
      {std::string("a\0b\n", 4), 9, {"a"}},                // NUL ends the C string, not the line
      {"\n\n", 9, {"\n", "\n"}},
  };
  for (const Case &c : cases) EXPECT_EQ(ReadAll(c.szBytes, c.uiSize), c.lines) << c.szBytes;
}

TEST(ReadLine, LinesLongerThanTheReadBlock) {
  std::string szBytes = std::string(CMN_READ_BLOCK + 200000, 'x') + "\nshort\n";
  std::vector<std::string> lines = ReadAll(szBytes, 1024);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(1023, 'x'));
  EXPECT_EQ(lines[1], "short\n");
}

// Lines are cut out of read blocks; what straddles two blocks must read as if it did not.
TEST(ReadLine, LinesAcrossReadBlocks) {
  constexpr size_t kBlock = CMN_READ_BLOCK;
  struct Case {
    size_t uiPrefix;  // bytes of "a\n" lines before the tail, so the tail starts there
    std::string szTail;
    std::string szLine;  // how the tail reads
  };
  const Case cases[] = {
      {kBlock - 4, "bbb\r\nz\n", "bbb\n"},          // CR last in the block, LF first in the next
      {kBlock - 2, "b\rc\nz\n", "b\rc\n"},          // CR last in the block, a letter after it
      {kBlock - 4, "straddle\nz\n", "straddle\n"},  // a plain line over the edge
      {kBlock - 2, std::string(1200, 'q') + "\r\nz\n", std::string(1023, 'q')},
  };
  for (const Case &c : cases) {
    std::string szPrefix;
    for (size_t i = 0; i < c.uiPrefix / 2; ++i) szPrefix += "a\n";
    std::vector<std::string> lines = ReadAll(szPrefix + c.szTail, 1024);
    ASSERT_EQ(lines.size(), c.uiPrefix / 2 + 2) << c.szLine;
    EXPECT_EQ(lines[c.uiPrefix / 2 - 1], "a\n");
    EXPECT_EQ(lines[c.uiPrefix / 2], c.szLine);
    EXPECT_EQ(lines.back(), "z\n");
  }
}

// Lines read in place: each as the bytes kept and whether a line feed ended it. Every line is
// overwritten once read, as the scanner may write into it, so a read that reached into the next
// line shows.
std::vector<std::pair<std::string, bool>> NextLines(const std::string &szBytes, size_t uiRoom) {
  TempFile temp(szBytes);
  CMN_FileHandle file;
  std::string szOpened;
  std::vector<std::pair<std::string, bool>> lines;
  testing::internal::CaptureStdout();
  int iOpened = CMN_OpenFile(temp.Path().c_str(), MODE_IBS, file, szOpened);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(iOpened, 1);
  if (iOpened != 1) return lines;
  CMN_LINE_FACTS facts;
  while (char *pcLine = CMN_NextLine(file.get(), uiRoom, facts)) {
    EXPECT_EQ(pcLine[facts.uiStored], '\0');
    lines.emplace_back(std::string(pcLine, facts.uiStored), facts.bLineFeed);
    std::memset(pcLine, '#', facts.uiStored);
  }
  return lines;
}

TEST(NextLine, LinesInPlace) {
  using Lines = std::vector<std::pair<std::string, bool>>;
  const std::string x(CMN_READ_BLOCK, 'x');
  std::string szFullBlock;  // short lines, then a last line without line feed to the block's end
  while (szFullBlock.size() + 2 < CMN_READ_BLOCK - 4) szFullBlock += "a\n";
  const size_t uiShort = szFullBlock.size() / 2;
  szFullBlock += std::string(CMN_READ_BLOCK - szFullBlock.size(), 't');
  Lines full(uiShort, {"a", true});
  full.emplace_back(std::string(CMN_READ_BLOCK - 2 * uiShort, 't'), false);
  struct Case {
    std::string szBytes;
    size_t uiRoom;
    Lines lines;
  };
  const Case cases[] = {
      {"a\nb", 8, {{"a", true}, {"b", false}}},
      {"a\r\nb\r", 8, {{"a", true}, {"b\r", false}}},  // a CR without LF stays
      {"1234\r\n", 4, {{"1234", true}}},                // the CR was not kept
      {"123\r\n", 4, {{"123", true}}},                  // the CR was kept: dropped
      {std::string("a\0b\n", 4), 8, {{std::string("a\0b", 3), true}}},
      {"", 8, {}},
      {"\n\n", 8, {{"", true}, {"", true}}},
      {x, 1023, {{std::string(1023, 'x'), false}}},  // one line filling the block, no LF
      {x + x + x + "\r\nz\n", 1023, {{std::string(1023, 'x'), true}, {"z", true}}},
      {"y\n" + x + x, 5, {{"y", true}, {"xxxxx", false}}},  // a huge last line
      {szFullBlock, 1 << 17, full},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(NextLines(c.szBytes, c.uiRoom), c.lines) << c.szBytes.substr(0, 20);
  }
}

// The reader's facts of a line are those the scanner would find by walking the stored line:
// its length as a C string, whether that part holds a tab, where the mark first stands in it.
// Lines full of NULs, tabs, marks and carriage returns, over-long ones and ones over the edge of
// a read block, in one file; the mark changes between lines, as a comment character may.
TEST(ReadLine, FactsAreThoseOfTheStoredLine) {
  std::mt19937 rng(7);
  const char kAlphabet[] = {'a', 'b', '\t', '\0', '\r', '\n', '\n', ' ', '|', '!'};
  std::string szBytes;
  while (szBytes.size() < 2 * CMN_READ_BLOCK + 1000) {
    // Mostly short lines, now and then one past the buffer.
    const size_t uiLength = std::uniform_int_distribution<int>(0, 9)(rng) == 0 ? 1500 : 12;
    for (size_t i = 0; i < uiLength; ++i) {
      szBytes += kAlphabet[std::uniform_int_distribution<size_t>(0, sizeof kAlphabet - 1)(rng)];
    }
  }
  TempFile temp(szBytes);
  CMN_FileHandle file;
  std::string szOpened;
  testing::internal::CaptureStdout();
  ASSERT_EQ(CMN_OpenFile(temp.Path().c_str(), MODE_IBS, file, szOpened), 1);
  testing::internal::GetCapturedStdout();
  for (size_t uiSize : {size_t{1024}, size_t{7}}) {
    CMN_Rewind(file.get());
    std::vector<char> buffer(uiSize);
    CMN_LINE_FACTS facts;
    size_t uiLines = 0;
    char cMark = '|';
    while (CMN_ReadLine(buffer.data(), uiSize, file.get(), facts, cMark) != nullptr) {
      const size_t uiLength = std::strlen(buffer.data());
      ASSERT_EQ(facts.uiLength, uiLength) << "line " << uiLines << ", size " << uiSize;
      ASSERT_EQ(facts.bTab, std::memchr(buffer.data(), '\t', uiLength) != nullptr)
          << "line " << uiLines << ", size " << uiSize;
      const void *pMark = std::memchr(buffer.data(), cMark, uiLength);
      const size_t uiMarkAt =
          pMark != nullptr ? static_cast<size_t>(static_cast<const char *>(pMark) - buffer.data())
                           : uiLength;
      ASSERT_EQ(facts.uiMarkAt, uiMarkAt) << "line " << uiLines << ", size " << uiSize;
      uiLines++;
      if (uiLines % 97 == 0) cMark = cMark == '|' ? '!' : '|';
    }
    EXPECT_GT(uiLines, 10000u);
  }
}

}  // namespace
