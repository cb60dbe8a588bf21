// xchk.cpp — the cross-checks after the scan. Interim: no check is made yet.
#include "xchk/xchk.h"

int XCHK_CheckModels(MDL *) { return 0; }
int LIMCHK_CheckModels(MDL *) { return 0; }
int LIMCHK_CheckComponents(CMPNT *) { return 0; }
