/*
 * Ignores all arguments: both handlers return 0, and selectmode_abort has nothing to free.
 */
#include "shell/select_standin.h"

int mp_selectmode(HWND, UINT, WPARAM, LPARAM) { return 0; }
int mp_selectcur(HWND, UINT, WPARAM, LPARAM) { return 0; }
void selectmode_abort() {}
