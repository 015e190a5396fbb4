// Stand-in: no dialog yet; nothing is chosen and no column changes.
#include "shell/sschoice_standin.h"

char ss_choice[256];

int ss_cellchoice(HWND, SSDATA *) { return 0; }

void ss_columnchange(HWND, SSDATA *) {}
