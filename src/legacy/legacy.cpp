// legacy.cpp — entry of the IBIS 1.x checker (its checks are not built yet).
#include "legacy/legacy.h"

void LEGACY_Main(int, char *[]) {}
