/*
 * Normalises names for display, and carries a set of names into and out of a multiple-selection
 * list box. Both directions read a line through one length-checked helper, so a line too long for
 * the buffer is never matched or collected.
 */
#include "estimate/marklist.h"

#include <cctype>
#include <cstdio>
#include <strings.h>

#include "model/folderlist.h"
#include "platform/controls.h"
#include "platform/message.h"

namespace {

// Line i, or "" when it does not fit a name.
void line_text(HWND list, int i, char *text, int size)
{
    text[0] = '\0';
    // Strictly less, because the length leaves out the terminator.
    if (pl_send_message(list, LB_GETTEXTLEN, (WPARAM)i, 0) < (LRESULT)size)
        pl_send_message(list, LB_GETTEXT, (WPARAM)i, (LPARAM)text);
}

}  // namespace

void marklist_name(const char *name, char *out, int outlen)
{
    snprintf(out, (size_t)outlen, "%s", name);
    trim_blanks(out);
    for (char *c = out; *c; c++) *c = (char)toupper((unsigned char)*c);
}

void marklist_select(HWND list, const char (*names)[21], int count)
{
    int n = (int)pl_send_message(list, LB_GETCOUNT, 0, 0);
    for (int k = 0; k < count; k++)
        for (int i = 0; i < n; i++) {
            char text[64];
            line_text(list, i, text, sizeof text);
            if (text[0] && strcasecmp(text, names[k]) == 0) {
                // LB_SETSEL only adds to the selection; lines marked earlier stay marked.
                pl_send_message(list, LB_SETSEL, 1, (LPARAM)i);
                break;
            }
        }
}

int marklist_collect(HWND list, char (*out)[21], int max)
{
    int n = (int)pl_send_message(list, LB_GETCOUNT, 0, 0), got = 0;
    for (int i = 0; i < n && got < max; i++) {
        // Zero means unmarked and a negative result is an error; both are passed over.
        if (pl_send_message(list, LB_GETSEL, (WPARAM)i, 0) <= 0) continue;
        char text[64];
        line_text(list, i, text, sizeof text);
        if (text[0]) snprintf(out[got++], 21, "%s", text);
    }
    return got;
}
