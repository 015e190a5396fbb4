/*
 * Runs the command that draws a new section's outline as a small state machine fed by window
 * messages. start takes the dialog choices and roof properties, then waits for a corner of another
 * section (AR_CORNER) or for the start point (AR_START). Clicks and keys lead on to AR_NEXT and
 * AR_ARCMID until the outline is closed or given up. HANDLERS maps the messages to functions,
 * several of which choose their action by st->state. The state lives in one block behind
 * addroof_state, so after a call that may end the command mode_alive(st) has to be checked before
 * st is used again.
 */
#include "edit/addroof.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "edit/sectguards.h"
#include "edit/typedstep.h"
#include "estimate/ltrmanager.h"
#include "estimate/roofprops.h"
#include "estimate/secsummsheet.h"
#include "estimate/setuplists.h"
#include "estimate/setuptables.h"
#include "estimate/templates.h"
#include "estimate/title.h"
#include "import/planwindow.h"
#include "model/folderlist.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "model/workangle.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "services/handles.h"
#include "modes/keystep.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "modes/panes.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "modes/rooflistdlg.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "modes/selectmode.h"
#include "services/settings.h"
#include "modes/strips.h"
#include "view/drawclass.h"
#include "view/pick.h"
#include "view/pickmodes.h"
#include "view/screen.h"
#include "view/transform.h"

ADDROOFSTATE *addroof_state;

namespace {

const char START_PROMPT[] = "ENTER SECTION START POINT     A (Adjust)";

// The point 95 % of the way across the view, where a new outline starts
// when no corner of another section is asked for.
pnt view95()
{
    // With view_xmin 200 and view_xmax 1200 the x becomes 200 + 0.95 * 1000 = 1150.
    pnt p{view_xmin + 0.95 * (view_xmax - view_xmin), view_ymin + 0.95 * (view_ymax - view_ymin)};
    round_double(&p.x);
    round_double(&p.y);
    return p;
}

void move_refpnt(HWND hwnd, pnt p)
{
    begin_drawing(hwnd);
    set_refpnt(p.x, p.y);
    end_drawing(hwnd);
}

// Enters AR_START with an empty outline. The cursor is put on the reference point, so callers move
// that point first.
void to_startpoint(HWND hwnd, ADDROOFSTATE *st)
{
    set_drawcursor(4);
    st->state = AR_START;
    st->count = 0;
    prompt_set(START_PROMPT);
    place_cursor(hwnd, refpnt.x, refpnt.y);
}

// The first outline point, which also becomes the reference point.
void take_startpoint(HWND hwnd, ADDROOFSTATE *st, pnt p)
{
    begin_drawing(hwnd);
    set_refpnt(p.x, p.y);
    st->pts[0] = p;
    // The rubber point pts[count] must hold a value before the band is drawn. It starts equal to
    // the first point, so the first band has no length.
    st->pts[1] = p;
    st->count = 1;
    // The band is XOR drawn, so from here on it stays on the screen exactly once: drawing it again
    // with unchanged points erases it.
    addroof_band(st);
    end_drawing(hwnd);
    addroof_panes(st);
    st->state = AR_NEXT;
    addroof_nextprompt();
}

// The general pick of a click with point snap on (everywhere 0: the
// outline of the entered section only): 1 with the point.
int pick_point(LPARAM lp, int everywhere, pnt *out)
{
    // With everywhere set the pick is left to pick_existingpoint; otherwise the search below is
    // limited to outline shapes.
    if (everywhere) return pick_existingpoint(lp, out);
    static const int OUTLINE[1] = {SHP_OUTLINE};
    POINT p = split_lparam(lp);
    SHPREC r1{}, r2{};
    int index = -1;
    int hit = find_pickobject(p.x, p.y, OUTLINE, 1, &r1, &r2, 0, &index, 0, 0, 0, 0, nullptr, nullptr);
    if (hit) *out = pnt{r1.x, r1.y};
    return hit;
}

// The start point under the cursor: snapped to the reference point unless
// the first point ignores the snap.
pnt start_point(ADDROOFSTATE *st, pnt w)
{
    if (!st->ignoresnap) wa_snappnt(&w.x, &w.y, refpnt.x, refpnt.y);
    return w;
}

// Measured from the last fixed entry, so count must be at least 1.
pnt next_point(ADDROOFSTATE *st, pnt w) { return wa_placepnt(w, st->pts[st->count - 1], st->polar); }

void free_state()
{
    // The point table lies in the same block, so this one call releases both.
    mode_free(addroof_state);
    addroof_state = nullptr;
}

// The use-reference choice of AddRoofDlg, taken after the menus are greyed.
int chosen_useref;

// The state record and its point table are one block.
void init_state(void *p)
{
    ADDROOFSTATE *st = (ADDROOFSTATE *)p;
    // The table starts right behind the struct; start asks for a block large enough for both.
    st->pts = (pnt *)(st + 1);
    st->state = AR_START;
    // CLOSE_ASK is -1, while 0 would mean CLOSE_SLOPED, so the preset has to be set explicitly.
    st->preset = CLOSE_ASK;
    addroof_state = st;
}

// The section limit, AddRoofDlg and the new section's roof properties.
int start_checks(HWND hwnd, void *p)
{
    // Returns 1 to go on and 0 when the command is over. Paths that find the command still alive
    // call mode_end first; the others return at once because st may no longer be used.
    ADDROOFSTATE *st = (ADDROOFSTATE *)p;
    if (sect_maxreached()) {
        mode_end();
        return 0;
    }
    // The command can be ended while the dialog is open, hence the mode_alive test before its
    // result is looked at.
    intptr_t r = modal_dialog("AddRoofDlg", hwnd, AddRoofDlgProc, 0);
    pl_update_window(hwnd);
    if (!mode_alive(st)) return 0;
    if (r != 1) {
        mode_end();
        return 0;
    }
    char name[SEC_NAMELEN + 1];
    int type = 0, ignoresnap = 0;
    chosen_useref = 0;
    ret_addroof_choices(name, &type, &chosen_useref, &ignoresnap);
    st->ignoresnap = ignoresnap;
    if (section_exists(name)) {
        char text[80];
        snprintf(text, sizeof text, "Roof section %s already exists!", name);
        error_box(text);
        if (mode_alive(st)) mode_end();
        return 0;
    }

    // The new section starts with the project's roof properties.
    SECREC root;
    // The first section record is the root; its info record must be read at full size, or the new
    // section would start from incomplete properties.
    if (s_first_rec(&root) != 1 || i_get_rec(root.infindex, &newsect_inf) != INFREC_SIZE) {
        mode_end();
        return 0;
    }
    // Kind and name are set before roofprops_fn runs. newsect_inf keeps the result until
    // addroof_commit writes it to the new section's info record.
    newsect_kind = type;
    snprintf(newsect_name, sizeof newsect_name, "%s", name);
    help_context = 352;
    enable_toolwindows(0);
    int ok = roofprops_fn(hwnd, 2);
    // Enabled again before any of the tests below, so no return can leave the tool windows
    // disabled.
    enable_toolwindows(1);
    help_context = 100;
    if (!mode_alive(st)) return 0;
    if (!ok) {
        mode_end();
        return 0;
    }
    // The default edge is copied into the state: addroof_commit stores the outline entries with
    // it, and its type gives the colour in which fixed edges are drawn.
    st->defedge = newsect_inf.defedge;
    EDGETYPEDEF def;
    find_edgetype(st->defedge.upper.edgetype, &def);
    st->edgecolor = def.color;
    return 1;
}

int start(HWND hwnd, WPARAM)
{
    // The table has ADDROOF_MAXPOINTS + 1 = 201 entries: with 200 fixed points, indexes 0 to 199,
    // the rubber point still needs index 200.
    static const MODESTART ms = {"mp_addroof", sizeof(ADDROOFSTATE) + (ADDROOF_MAXPOINTS + 1) * sizeof(pnt),
                                 -2, 0, init_state, start_checks, 0, nullptr};
    int r = mode_prologue(hwnd, &ms, nullptr);
    // Not running means there is no state to work with; the result is 1 when the command ended in
    // the prologue, else 0.
    if (r != MODE_RUNNING) return r == MODE_ENDED;
    ADDROOFSTATE *st = addroof_state;
    int useref = chosen_useref;
    if (useref) {
        enable_toolwindows(0);
        int chosen = rooflistdlg_run(hwnd, 1);
        enable_toolwindows(1);
        // From here useref means that the chosen section has really been entered. A cancelled
        // list, an unknown name or a failed enter_sect leaves it 0, and the start falls back to
        // the default point.
        useref = 0;
        if (chosen) {
            char refname[32];
            ret_rooflist_name(refname);
            SECREC rec;
            for (int w = s_first_rec(&rec); w != -1; w = s_next_rec(&rec)) {
                char have[SEC_NAMELEN + 1];
                // Blanks are trimmed from a copy of the stored name before the comparison, which
                // ignores case.
                snprintf(have, sizeof have, "%s", rec.name);
                trim_blanks(have);
                if (strcasecmp(have, refname) == 0) {
                    // Every way out of AR_CORNER has to undo this with leave_sect(0): a picked
                    // corner, the right button, a finished selection or the end of the command.
                    useref = enter_sect(0, rec.file);
                    break;
                }
            }
        }
        if (useref) {
            set_drawcursor(3);
            st->state = AR_CORNER;
            prompt_set("SELECT CORNER (F2 to walk thru list)");
            return 1;
        }
    }
    move_refpnt(hwnd, view95());
    to_startpoint(hwnd, st);
    return 1;
}

void mousemove(HWND hwnd, ADDROOFSTATE *st, WPARAM, LPARAM lp)
{
    pnt w = mouse_world(lp);
    switch (st->state) {
    case AR_CORNER:
        track_planwindow(w.x, w.y);
        break;
    case AR_START:
        // While AR_START lasts, pts[0] follows the mouse with count still 0; state1key starts the
        // typed offset from it.
        st->pts[0] = start_point(st, w);
        track_planwindow(st->pts[0].x, st->pts[0].y);
        show_wacomponents(st->pts[0], refpnt, 0);
        show_wacomponents(st->pts[0], refpnt, 1);
        break;
    case AR_NEXT: {
        pnt q = next_point(st, w);
        track_planwindow(q.x, q.y);
        begin_drawing(hwnd);
        // The old band is erased with the old rubber point, then the point changes and the new
        // band is drawn. Changing the point first would leave the old line on the screen.
        addroof_band(st);
        st->pts[st->count] = q;
        addroof_band(st);
        end_drawing(hwnd);
        addroof_panes(st);
        break;
    }
    case AR_ARCMID:
        addroof_state3move(hwnd, st, w);
        break;
    }
}

void leftbutton(HWND hwnd, ADDROOFSTATE *st, WPARAM wp, LPARAM lp)
{
    pnt q;
    switch (st->state) {
    case AR_CORNER:
        // A click that hits no corner leaves the step as it is.
        if (!pick_point(lp, 0, &q)) return;
        leave_sect(0);
        move_refpnt(hwnd, q);
        to_startpoint(hwnd, st);
        return;
    case AR_START:
        // With point snap on the click must hit an existing point; a miss is ignored and does not
        // fall back to the mouse position.
        if (pointsnap_on) {
            if (!pick_point(lp, 1, &q)) return;
        } else {
            q = start_point(st, mouse_world(lp));
        }
        if (!addroof_pointok(q)) return;
        take_startpoint(hwnd, st, q);
        return;
    case AR_NEXT:
        if (pointsnap_on) {
            if (!pick_point(lp, 1, &q)) return;
        } else {
            q = next_point(st, mouse_world(lp));
        }
        if (wp & MK_SHIFT) {
            // An arc adds three entries: marker, centre and end. From 197 entries it fills the
            // table exactly to 200; from 198 it would need 201.
            if (st->count > ADDROOF_ARCLIMIT) {
                error_box("Adding an arc would exceed the maximum number of points.");
                return;
            }
            addroof_shiftclick(hwnd, st, q);
            return;
        }
        if (!addroof_pointok(q)) return;
        begin_drawing(hwnd);
        // The band goes first, while its two ends are still the entries it was drawn with; below,
        // count moves on and the band starts at the new point.
        addroof_band(st);
        draw_refpnt();
        set_colorpen(st->edgecolor, 1);
        scr_wline(st->pts[st->count - 1].x, st->pts[st->count - 1].y, q.x, q.y);
        draw_refpnt();
        st->pts[st->count++] = q;
        // The new rubber point starts on the point just fixed. When count has reached 200 this
        // writes the spare last entry.
        st->pts[st->count] = q;
        addroof_band(st);
        end_drawing(hwnd);
        addroof_panes(st);
        if (st->count >= ADDROOF_MAXPOINTS) {
            error_box("Maximum number of points has been reached.");
            // A full table forces the closing choices, unless the command ended while the message
            // was up.
            if (mode_alive(st)) addroof_close(hwnd, st);
        }
        return;
    case AR_ARCMID: {
        pnt w = mouse_world(lp);
        // Here a missed pick is no obstacle: the mouse position is used, since the middle is moved
        // onto the chord's bisector anyway.
        if (pointsnap_on && pick_point(lp, 1, &q)) w = q;
        addroof_state3click(hwnd, st, w);
        return;
    }
    }
}

void rightbutton(HWND hwnd, ADDROOFSTATE *st, WPARAM, LPARAM)
{
    switch (st->state) {
    case AR_CORNER:
        // Gives up the corner choice but not the command, which goes on from the default start
        // point.
        leave_sect(0);
        move_refpnt(hwnd, view95());
        to_startpoint(hwnd, st);
        return;
    case AR_START:
        mode_end();
        return;
    case AR_NEXT:
        addroof_close(hwnd, st);
        return;
    case AR_ARCMID:
        // The rubber arc is not part of the stored outline, so it is erased on its own before the
        // outline, and both before the state goes.
        draw_band(hwnd, [st] { addroof_drawarc(st, 1); });
        addroof_eraseoutline(hwnd, st);
        mode_end();
        return;
    }
}

void state1key(HWND hwnd, ADDROOFSTATE *st, int key)
{
    if (key != 'A') {
        // Stepping the first point ignores the snap as its mouse point does.
        int keep = snapval;
        // snapval is shared by the whole program, so it is zero just for this one call and is put
        // back right after it.
        if (st->ignoresnap) snapval = 0;
        do_cmdkey(hwnd, key, refpnt.x, refpnt.y);
        snapval = keep;
        return;
    }
    pnt p;
    int answer = typed_offset(hwnd, st, st->pts[0], &p);
    // After mode_end st may be gone. The next test returns for any answer but 1 before st is
    // touched.
    if (answer == 0) mode_end();
    if (answer != 1 || !addroof_pointok(p)) return;
    take_startpoint(hwnd, st, p);
    place_cursor(hwnd, p.x, p.y);
}

void selectdone(HWND hwnd, ADDROOFSTATE *st, WPARAM wp)
{
    leave_sect(0);
    // The default point stands in when the selection ended without a choice, that is with a low
    // word other than 1.
    pnt p = view95();
    if (LOWORD(wp) == 1) {
        SHPREC rec;
        selectmode_getfirst(&rec);
        p = pnt{rec.x, rec.y};
    }
    move_refpnt(hwnd, p);
    to_startpoint(hwnd, st);
}

}  // namespace

namespace {

void ended(HWND, ADDROOFSTATE *st, WPARAM, LPARAM)
{
    // Ended while a corner of another section was being chosen.
    if (st->state == AR_CORNER) leave_sect(0);
    // st is dead after this line, so the state test that leaves the entered section comes before
    // it.
    free_state();
    mode_finish(-2, 0);
}

void keydown(HWND hwnd, ADDROOFSTATE *st, WPARAM wp, LPARAM)
{
    int key = (int)wp;
    switch (st->state) {
    case AR_CORNER:
        // The walk through the list reports back with WM_SELECTDONE, which chosen handles while
        // the step is still AR_CORNER.
        if (key == VK_F2) selectmode_start(0, 0, 0);
        else do_cmdkey(hwnd, key, 0.0, 0.0);
        break;
    case AR_START: state1key(hwnd, st, key); break;
    case AR_NEXT: addroof_state2key(hwnd, st, key); break;
    case AR_ARCMID: addroof_state3key(hwnd, st, key); break;
    }
}

void chosen(HWND hwnd, ADDROOFSTATE *st, WPARAM wp, LPARAM)
{
    if (st->state == AR_CORNER) selectdone(hwnd, st, wp);
}

void resumed(HWND, ADDROOFSTATE *st, WPARAM, LPARAM)
{
    // Corner picking uses drawing cursor 3, set in start, so it is left alone here.
    if (st->state != AR_CORNER) set_drawcursor(4);
}

void redrawn(HWND hwnd, ADDROOFSTATE *st, WPARAM, LPARAM)
{
    // In the two earlier steps nothing of the outline has been drawn yet.
    if (st->state != AR_NEXT && st->state != AR_ARCMID) return;
    addroof_drawoutline(hwnd, st);
    begin_drawing(hwnd);
    // A repaint has wiped the rubber line or arc too. Drawing it once restores the state in which
    // the next mouse move can erase it.
    if (st->state == AR_NEXT) addroof_band(st);
    else addroof_drawarc(st, 1);
    end_drawing(hwnd);
}

const MODEMSG<ADDROOFSTATE> HANDLERS[] = {
    {WM_ENDMODE, ended},   {WM_MOUSEMOVE, mousemove}, {WM_LBUTTONDOWN, leftbutton}, {WM_RBUTTONDOWN, rightbutton},
    {WM_KEYDOWN, keydown}, {WM_SELECTDONE, chosen},   {WM_RESUMEMODE, resumed},     {WM_REDRAWMODE, redrawn},
};

}  // namespace

int mp_addroof(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    return mode_msgtable(addroof_state, start, HANDLERS, hwnd, msg, wp, lp);
}
