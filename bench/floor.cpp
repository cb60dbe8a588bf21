// floor.cpp — the least any checker of a file must do: read it, split every line into tokens at
// white space and convert every numeric token with strtod. The benchmark times the checker
// against this on the same file.
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char *argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <file>\n", argv[0]);
    return 1;
  }
  std::FILE *pFile = std::fopen(argv[1], "rb");
  if (pFile == nullptr) return 2;
  std::vector<char> block(1 << 16);
  std::vector<char> token;
  unsigned long ulLines = 0, ulTokens = 0, ulNumbers = 0;
  double dSum = 0.0;
  auto finishToken = [&] {
    if (token.empty()) return;
    token.push_back('\0');
    char *pEnd = nullptr;
    double d = std::strtod(token.data(), &pEnd);
    if (pEnd != token.data()) {
      ulNumbers++;
      dSum += d;
    }
    ulTokens++;
    token.clear();
  };
  size_t uiRead;
  while ((uiRead = std::fread(block.data(), 1, block.size(), pFile)) > 0) {
    for (size_t i = 0; i < uiRead; ++i) {
      char c = block[i];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        finishToken();
        if (c == '\n') ulLines++;
      } else {
        token.push_back(c);
      }
    }
  }
  finishToken();
  std::fclose(pFile);
  std::printf("%lu lines, %lu tokens, %lu numeric (sum %g)\n", ulLines, ulTokens, ulNumbers, dSum);
  return 0;
}
