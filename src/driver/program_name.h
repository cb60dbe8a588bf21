// program_name.h — the name the program's usage line shows for argv[0].
#pragma once

#include <cstring>

// After the last separator ("\" or "/"), cut at the last period. Modifies the text it is given,
// which must not be null.
inline char *DRV_ProgramName(char *szArgv0) {
  char *szName = szArgv0;
  for (char *p = szArgv0; *p != '\0'; ++p) {
    if (*p == '\\' || *p == '/') szName = p + 1;
  }
  char *pPeriod = std::strrchr(szName, '.');
  if (pPeriod != nullptr) *pPeriod = '\0';
  return szName;
}
