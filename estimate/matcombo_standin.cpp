// Stand-in: no materials yet, so the list is its "None" entry alone.
#include "estimate/matcombo_standin.h"

#include <cstdio>
#include <cstdlib>

#include "platform/controls.h"
#include "platform/window.h"
#include "shell/msgbox.h"

// Clears the list first, so repeated calls still leave a single entry. Its text begins with the
// number -1, which select_materialcombo reads back.
void fill_materialcombo(HWND combo)
{
    char line[64];
    pl_send_message(combo, CB_RESETCONTENT, 0, 0);
    snprintf(line, sizeof line, "%3d None", -1);
    pl_send_message(combo, CB_ADDSTRING, 0, (LPARAM)line);
}

void select_materialcombo(HWND combo, int material, int warn)
{
    int n = (int)pl_send_message(combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++) {
        char text[300] = "";
        pl_send_message(combo, CB_GETLBTEXT, (WPARAM)i, (LPARAM)text);
        // atoi skips the padding blanks and stops after the number, so "None" does not disturb the
        // comparison.
        if (atoi(text) == material) {
            pl_send_message(combo, CB_SETCURSEL, (WPARAM)i, 0);
            return;
        }
    }
    // Any number without an entry falls back to the first line; the message appears only when warn
    // is 1.
    pl_send_message(combo, CB_SETCURSEL, 0, 0);
    if (warn == 1) {
        char msg[64];
        snprintf(msg, sizeof msg, "WARNING: Could not find material %d.", material);
        error_box(msg);
    }
}
