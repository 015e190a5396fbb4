/*
 * Gates that run before an edit is stored: a result of 1 lets the caller go on, 0 stops it, and
 * the user has by then seen a message or answered a question. items_startok chains the room left
 * in the item list and the consent to lose high areas, in that order, so a full list is refused
 * without asking anything.
 */
#include "model/pointcheck.h"

#include <cstdio>

#include "model/reclist.h"
#include "model/records.h"
#include "model/shapefile.h"
#include "platform/messagebox.h"
#include "platform/resource.h"
#include "services/msgbox.h"

int store_pointsok(const pnt *pts, int n)
{
    for (int i = 0; i < n; i++) {
        const pnt &p = pts[i];
        if (p.x == -2.0 || p.x == -3.0) continue;
        // A NaN coordinate fails these comparisons and so ends in the refusal too.
        if (p.x >= 0.0 && p.y >= 0.0) continue;
        error_box("Sorry, negative point not accepted.");
        return 0;
    }
    return 1;
}

int highareas_consent(const char *caption)
{
    SHPREC rec;
    int haspoint = 0;
    for (int r = f_get_rec(SHP_HIGHAREAS, f_ret_head(SHP_HIGHAREAS), &rec); r != -1;
         r = f_next_rec(SHP_HIGHAREAS, &rec)) {
        if (rec.x != -2.0) {
            haspoint = 1;
            break;
        }
    }
    if (!haspoint) return 1;
    return pl_message_box(nullptr, "WARNING: High areas in this section will be removed.  Still want to add?",
                          caption, MB_YESNO | MB_DEFBUTTON2 | MB_TASKMODAL) == IDYES;
}

void items_limitmessage()
{
    char text[80];
    snprintf(text, sizeof text, "WARNING: Only %d Items Allowed.", ITEMS_MAXOBJECTS);
    error_box(text);
}

int items_startok(int cmd)
{
    if (shp_polycount(SHP_AREAS) >= ITEMS_MAXOBJECTS) {
        items_limitmessage();
        return 0;
    }
    char caption[128] = "";
    pl_load_string(cmd, caption, sizeof caption);
    return highareas_consent(caption);
}

const char *areas_limittext()
{
    // Static because callers get a pointer to it; each call writes the text anew.
    static char text[64];
    snprintf(text, sizeof text, "WARNING: Only %d Areas Allowed.", SHP_MAXOBJECTS);
    return text;
}
