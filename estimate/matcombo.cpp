/*
 * Fills a combo with numbered materials and later finds an entry again by the number at the start
 * of its text. The text is the only link between entry and material, so both functions depend on
 * the number coming first.
 */
#include <cstdio>

#include "estimate/materials.h"
#include "platform/controls.h"
#include "platform/window.h"
#include "services/msgbox.h"

void fill_materialcombo(HWND combo)
{
    pl_send_message(combo, CB_RESETCONTENT, 0, 0);
    char text[40];
    // Added before the file is opened, so the list has its "None" entry even when no materials can
    // be read.
    std::snprintf(text, sizeof text, "%3d None", -1);
    pl_send_message(combo, CB_ADDSTRING, 0, (LPARAM)text);
    if (!m_open_read()) return;
    MATREC rec;
    for (int ok = m_first_rec(&rec); ok; ok = m_next_rec(&rec)) {
        std::snprintf(text, sizeof text, "%3d %s", rec.number, rec.name);
        pl_send_message(combo, CB_ADDSTRING, 0, (LPARAM)text);
    }
    m_cls();
}

void select_materialcombo(HWND combo, int material, int warn)
{
    int n = (int)pl_send_message(combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++) {
        char text[300] = "";
        if ((int)pl_send_message(combo, CB_GETLBTEXTLEN, (WPARAM)i, 0) >= (int)sizeof text) continue;
        pl_send_message(combo, CB_GETLBTEXT, (WPARAM)i, (LPARAM)text);
        int number;
        char name[300];
        // One converted field is enough: a material with a blank name still matches by number.
        if (std::sscanf(text, "%d %299s", &number, name) >= 1 && number == material) {
            pl_send_message(combo, CB_SETCURSEL, (WPARAM)i, 0);
            return;
        }
    }
    // Index 0 is the "None" entry. Material -1 matches it in the loop and so gives no warning.
    pl_send_message(combo, CB_SETCURSEL, 0, 0);
    if (warn == 1) {
        char msg[80];
        std::snprintf(msg, sizeof msg, "WARNING: Could not find material %d.", material);
        error_box(msg);
    }
}
