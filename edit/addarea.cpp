/*
 * Runs the command that adds low areas, high areas and sumps to the section as objects of a shape
 * list. start fixes the sub-kind and its list and first tries addarea_auto, which needs no pick
 * when the drain count leaves no choice. Otherwise clicks, list walks and typed distances arrive
 * through mp_addarea and lead to a store, where store_object writes the records, draws them and
 * adds the undo step. repeat_check then prompts again or ends the mode. Messages and prompts can
 * end the mode while a handler is running, so mode_alive is tested before work on the state goes
 * on.
 */
#include "edit/addarea.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "model/pointcheck.h"
#include "edit/sectguards.h"
#include "import/planwindow.h"
#include "model/hlplist.h"
#include "model/reclist.h"
#include "model/records.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "model/workangle.h"
#include "platform/messagebox.h"
#include "platform/resource.h"
#include "services/drawing.h"
#include "modes/giline.h"
#include "modes/keystep.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "modes/panes.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "services/repeatcmds.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "modes/selectmode.h"
#include "services/settings.h"
#include "modes/strips.h"
#include "view/drawclass.h"
#include "view/pick.h"
#include "view/pickmodes.h"
#include "view/redraw.h"
#include "view/screen.h"
#include "view/sectdraw.h"
#include "view/transform.h"
#include "view/xor.h"

namespace {

ADDAREAREC *addarea_state;
// Hands the sub-kind from start to init_state, which receives nothing but the new state.
int starting_sub;
int store_refused;  // the last store met a point below 0 and wrote nothing

// Stands for no second label point; draw_areanumber tests for exactly these values.
const pnt NOPNT = {-1.0, -1.0};

// High kinds share the logic of the low ones: 13 becomes 3. The sump's 20 stays 20 and so falls to
// the default cases.
int base_of(int sub) { return sub >= 10 && sub <= 14 ? sub - 10 : sub; }
bool between_points(const ADDAREAREC *st) { return base_of(st->sub) == 4; }

// The button of the sub-kind, which the command pressed.
int button_of(int sub) { return sub == 20 ? 8 : base_of(sub); }

void limit_message() { error_box(areas_limittext()); }

void band(HWND hwnd, ADDAREAREC *st)
{
    // An XORed line disappears when it is drawn again with the same ends, and banded flips to keep
    // track. The ends must therefore not change while banded is 1, or the old line stays on the
    // screen.
    draw_band(hwnd, [st] { xor_line(st->first.x, st->first.y, st->second.x, st->second.y, 0); });
    st->banded ^= 1;
}

void hide_band(HWND hwnd, ADDAREAREC *st)
{
    if (st->banded) band(hwnd, st);
}

void init_state(void *p)
{
    ADDAREAREC *st = (ADDAREAREC *)p;
    st->sub = starting_sub;
    // Codes 10 to 14 go to the high list; the rest, the sump included, go to the low list.
    st->list = starting_sub >= 10 && starting_sub <= 14 ? SHP_HIGHAREAS : SHP_AREAS;
    addarea_state = st;
}

int start_checks(HWND, void *p)
{
    ADDAREAREC *st = (ADDAREAREC *)p;
    if (!start_needsection(0)) return 0;
    // A section holds low or high areas but not both, so one list is refused while the other has
    // entries. The three refusals from here on end the mode themselves before returning 0.
    if (st->list == SHP_HIGHAREAS && !shp_listempty(SHP_AREAS)) {
        error_box("WARNING: Only low areas may be defined for this section.");
        mode_end();
        return 0;
    }
    if (st->list == SHP_AREAS && !shp_listempty(SHP_HIGHAREAS)) {
        error_box("WARNING: Only high areas may be defined for this section.");
        mode_end();
        return 0;
    }
    if (shp_polycount(st->list) >= ADDAREA_MAXAREAS) {
        limit_message();
        mode_end();
        return 0;
    }
    return 1;
}

// After a stored area: the next one, the limit or the end.
void repeat_check(ADDAREAREC *st, int kind)
{
    // The store's messages may have ended the mode.
    if (!mode_alive(st)) return;
    // kind is the base number, so a high kind repeats under the same setting as its low
    // counterpart; the sump passes 20.
    if (!is_repeatcmd(MODE_ADDAREA, kind)) {
        mode_end();
        return;
    }
    if (shp_polycount(st->list) >= ADDAREA_MAXAREAS) {
        limit_message();
        mode_end();
        return;
    }
    addarea_prompt(st);
}

// The record under the cursor in the section's list (mode 0 points, 1
// edges with their arc records).
int pick(LPARAM lp, int list, int mode, SHPREC *r1, SHPREC *r2, SHPREC *marker, SHPREC *centre)
{
    const int kinds[1] = {list};
    POINT p = split_lparam(lp);
    int index = -1;
    // leftbutton reads -2.0 or -3.0 in marker.x as the sign of an arc edge, so a value left over
    // from earlier must not survive here.
    marker->x = 0.0;
    return find_pickobject(p.x, p.y, kinds, 1, r1, r2, mode, &index, 0, 0, 0, mode, marker, centre);
}

pnt free_point(LPARAM lp, bool *found)
{
    pnt w = mouse_world(lp);
    wa_ortho(&w.x, &w.y, refpnt.x, refpnt.y);
    wa_snappnt(&w.x, &w.y, refpnt.x, refpnt.y);
    *found = true;
    // With point snap on, a click that finds no existing point clears found, and leftbutton then
    // ignores the click.
    if (pointsnap_on) *found = pick_existingpoint(lp, &w) != 0;
    return w;
}

void second_prompt(HWND hwnd, ADDAREAREC *st)
{
    st->step = 1;
    // Both ends are still the same point, so the line has no length, but drawing it sets banded
    // and lets later moves hide and redraw in pairs.
    band(hwnd, st);
    set_drawcursor(4);
    prompt_set("INPUT SECOND POINT     A (Adjust)     R (Reference)");
}

void store_between(HWND hwnd, ADDAREAREC *st)
{
    hide_band(hwnd, st);
    // repeat_check tests for a live mode itself; the refusal path has to do it here. A refused
    // pair starts over from the first point.
    if (addarea_store(hwnd, st, st->first, st->second)) repeat_check(st, 4);
    else if (mode_alive(st)) addarea_prompt(st);
}

// A drain, corner or edge taken by a click or a walk.
void take(HWND hwnd, ADDAREAREC *st, const SHPREC &r1, const SHPREC &r2, int isarc, const SHPREC &marker,
          const SHPREC &centre)
{
    pnt a{r1.x, r1.y}, b{r2.x, r2.y};
    int base = base_of(st->sub);
    if (st->sub == 20) {
        set_drawcursor(1);
        // addarea_sump returns 0 for Cancel and for a refused store alike. Clearing the flag first
        // lets it tell the two apart, since store_object sets it when the points fail
        // store_pointsok.
        store_refused = 0;
        if (!addarea_sump(hwnd, st, a)) {
            if (!mode_alive(st)) return;
            // A refused sump leaves the command waiting; Cancel ends it.
            if (store_refused) addarea_prompt(st);
            else mode_end();
            return;
        }
        repeat_check(st, 20);
        return;
    }
    // The first drain waits in the state; the second arrives at step 1 and goes on to
    // addarea_store below.
    if (base == 1 && st->step == 0) {
        st->first = a;
        st->step = 1;
        prompt_set("SELECT SECOND DRAIN (F2 to walk thru list)");
        return;
    }
    // r1 and r2 are the ends of the arc. A straight edge skips this branch and is stored as two
    // points.
    if (base == 3 && isarc) {
        if (!addarea_lowarc(hwnd, st, a, pnt{centre.x, centre.y}, b, pnt{marker.x, marker.y})) {
            if (mode_alive(st)) mode_end();
            return;
        }
        repeat_check(st, 3);
        return;
    }
    // A refusal does not reset step, so a between-drains pick keeps its first drain and waits for
    // another second one.
    if (!addarea_store(hwnd, st, a, b)) return;
    repeat_check(st, base);
}

void leftbutton(HWND hwnd, ADDAREAREC *st, LPARAM lp)
{
    if (between_points(st)) {
        bool found;
        pnt w = free_point(lp, &found);
        if (!found) return;
        if (st->step == 0) {
            st->first = st->second = w;
            second_prompt(hwnd, st);
        } else {
            // The band is erased by drawing the same line again, so it has to go before second
            // changes.
            hide_band(hwnd, st);
            st->second = w;
            store_between(hwnd, st);
        }
        return;
    }
    SHPREC r1{}, r2{}, marker{}, centre{};
    int base = base_of(st->sub);
    // Corners and edges are picked from the outline, the drain kinds and the sump from the drain
    // list.
    int list = base == 2 || base == 3 ? SHP_OUTLINE : SHP_DRAINS;
    if (!pick(lp, list, base == 3 ? 1 : 0, &r1, &r2, &marker, &centre)) return;
    take(hwnd, st, r1, r2, marker.x == -2.0 || marker.x == -3.0, marker, centre);
}

void selectdone(HWND hwnd, ADDAREAREC *st, WPARAM wp)
{
    // Other results leave the command waiting at its present step.
    if (LOWORD(wp) != 1) return;
    SHPREC r1{}, r2{}, marker{}, centre{};
    selectmode_getfirst(&r1);
    int isarc = 0;
    // For the other kinds r2 stays zero, which does no harm because addarea_store reads its last
    // argument for edges alone.
    if (base_of(st->sub) == 3) {
        selectmode_getsecond(&r2);
        isarc = selectmode_getarc(&centre, &marker);
    }
    take(hwnd, st, r1, r2, isarc, marker, centre);
}

void adjust(HWND hwnd, ADDAREAREC *st)
{
    // The point being placed is adjusted: the first at step 0, the moving end at step 1. Both are
    // measured from refpnt, not from each other.
    pnt cur = st->step == 0 ? st->first : st->second;
    double along, across;
    wa_components(cur.x, cur.y, refpnt.x, refpnt.y, &along, &across);
    // The prompt shows unsigned feet, dpsqr being drawing units per foot: at 10 units a foot, a
    // component of -25 shows as 2.5. Because the sign is lost, cur is passed to wa_offsetpnt
    // together with the typed lengths.
    double h = fabs(along) / dpsqr, v = fabs(across) / dpsqr;
    if (st->step == 0) set_drawcursor(1);
    else hide_band(hwnd, st);
    int ok = cmdline_get2nums(hwnd, "HORIZONTAL:", "VERTICAL:", &h, &v, "ft", "ft") == 1;
    if (!mode_alive(st)) return;
    // Cancel drops the whole command at either step instead of going back to the pick.
    if (!ok) {
        mode_end();
        return;
    }
    pnt p;
    wa_offsetpnt(cur.x, cur.y, refpnt.x, refpnt.y, h, v, &p.x, &p.y);
    if (st->step == 0) {
        st->first = st->second = p;
        show_wacomponents(p, refpnt, 0);
        show_wacomponents(p, refpnt, 1);
        second_prompt(hwnd, st);
    } else {
        st->second = p;
        store_between(hwnd, st);
    }
}

void keydown(HWND hwnd, ADDAREAREC *st, int key)
{
    // Free points have no list to walk, so for them F2 falls through to do_cmdkey.
    if (key == VK_F2 && !between_points(st)) {
        int base = base_of(st->sub);
        if (base == 2) selectmode_start(WALK_OUTLINE, 0, 0);
        else if (base == 3) selectmode_start(WALK_OUTLINE, 1, 1);
        else selectmode_start(WALK_DRAINS, 0, 0);
        return;
    }
    if (between_points(st) && key == 'A') {
        adjust(hwnd, st);
        return;
    }
    if (between_points(st) && key == 'R') {
        refpnt_key();
        return;
    }
    if (between_points(st)) do_cmdkey(hwnd, key, refpnt.x, refpnt.y);
    else do_cmdkey(hwnd, key, 0.0, 0.0);
}

void mousemove(HWND hwnd, ADDAREAREC *st, LPARAM lp)
{
    pnt w = mouse_world(lp);
    if (between_points(st)) {
        wa_ortho(&w.x, &w.y, refpnt.x, refpnt.y);
        wa_snappnt(&w.x, &w.y, refpnt.x, refpnt.y);
        if (st->step == 0) {
            // Until the first click both ends follow the cursor, so pressing A starts from its
            // last position.
            st->first = st->second = w;
            show_wacomponents(w, refpnt, 0);
            show_wacomponents(w, refpnt, 1);
        } else {
            hide_band(hwnd, st);
            st->second = w;
            band(hwnd, st);
            show_wacomponents(w, refpnt, 0);
            // Once there is a first point, this component is measured from it, while the other
            // still refers to refpnt.
            show_wacomponents(w, st->first, 1);
        }
    }
    track_planwindow(w.x, w.y);
}

int start(HWND hwnd, WPARAM wp)
{
    int sub = (int16_t)HIWORD(wp);
    MODESTART ms = {"mp_addarea", sizeof(ADDAREAREC), 0, button_of(sub), init_state, start_checks, 0, nullptr};
    starting_sub = sub;
    if (mode_prologue(hwnd, &ms, nullptr) != MODE_RUNNING) return 1;
    ADDAREAREC *st = addarea_state;
    // A return of 1 covers placed and declined alike. A message may already have ended the mode,
    // and WM_ENDMODE then cleared addarea_state, so mode_end must not run a second time.
    if (addarea_auto(hwnd, st)) {
        if (cur_mode == MODE_ADDAREA && addarea_state) mode_end();
        return 1;
    }
    addarea_prompt(st);
    return 1;
}

// The object's points, one record each after the list's last, then its
// separator.
void append(int list, const pnt *pts, int n, double sep)
{
    // shp_lastrec is asked anew for each record because the one just added is now the last.
    for (int i = 0; i < n; i++) addto_shplist(list, pts[i].x, pts[i].y, shp_lastrec(list), -1);
    addto_shplist(list, SEP_X, sep, shp_lastrec(list), -1);
}

}  // namespace

void addarea_prompt(ADDAREAREC *st)
{
    cur_area = -1;
    giline_selitem();
    // Puts the command back to a first pick, so a drain or point kept from an earlier round is not
    // paired with the next one.
    st->step = 0;
    const char *text;
    switch (base_of(st->sub)) {
    case 1: text = "SELECT FIRST DRAIN (F2 to walk thru list)"; break;
    case 2: text = "SELECT ROOF SECTION CORNER (F2 to walk thru list)"; break;
    case 3: text = "SELECT ROOF SECTION EDGE (F2 to walk thru list)"; break;
    case 4: text = "INPUT FIRST POINT     A (Adjust)     R (Reference)"; break;
    default: text = "SELECT DRAIN (F2 to walk thru list)"; break;
    }
    set_drawcursor(between_points(st) ? 4 : 3);
    prompt_set(text);
}

int addarea_auto(HWND hwnd, ADDAREAREC *st)
{
    int base = base_of(st->sub);
    // Corners, edges and free points need a pick whatever the section holds.
    if (base != 0 && base != 1 && st->sub != 20) return 0;
    cur_area = -1;
    giline_selitem();
    st->step = 0;
    int want = base == 1 ? 2 : 1;
    pnt drains[2];
    int n = 0;
    SHPREC r;
    for (int h = f_get_rec(SHP_DRAINS, f_ret_head(SHP_DRAINS), &r); h != -1; h = f_next_rec(SHP_DRAINS, &r)) {
        if (r.x < 0.0) continue;
        // One drain more than wanted means the user has a choice, so the command must ask: for a
        // between-drains area, the third drain ends the search. The test also keeps drains within
        // its two entries.
        if (n == want) return 0;
        drains[n++] = pnt{r.x, r.y};
    }
    if (n != want) return 0;
    if (st->sub == 20) {
        // The result is ignored, so a cancelled or refused sump ends the command here, whereas
        // take prompts again after a refusal.
        addarea_sump(hwnd, st, drains[0]);
        return 1;
    }
    // An equal area asks first.
    int polys = shp_polycount(st->list);
    bool equal = false;
    for (int i = 0; i < polys && !equal; i++) {
        pnt pts[SHP_MAXOBJPOINTS];
        int k = shp_getpoly(st->list, pts, i);
        // The point count has to match as well, so a longer object that begins at the same drain
        // does not count. Two drains match in either order, as both orders give the same area.
        if (want == 1) equal = k == 1 && ma_ptequal(&pts[0], &drains[0]);
        else
            equal = k == 2 && ((ma_ptequal(&pts[0], &drains[0]) && ma_ptequal(&pts[1], &drains[1])) ||
                               (ma_ptequal(&pts[0], &drains[1]) && ma_ptequal(&pts[1], &drains[0])));
    }
    if (equal) {
        bool high = st->list == SHP_HIGHAREAS;
        char caption[64], text[100];
        snprintf(caption, sizeof caption, "Add %s Area %s", high ? "High" : "Low",
                 want == 1 ? "on Drain" : "Between Drains");
        snprintf(text, sizeof text, "WARNING: %s Area already exists %s.  Still want to add?", high ? "High" : "Low",
                 want == 1 ? "on drain" : "between drains");
        int answer = pl_message_box(nullptr, text, caption, MB_YESNO | MB_DEFBUTTON2 | MB_TASKMODAL);
        // Declining returns 1, so start ends the command instead of asking for a pick.
        if (answer != IDYES || !mode_alive(st)) return 1;
    }
    st->first = drains[0];
    addarea_store(hwnd, st, want == 1 ? drains[0] : drains[1], NOPNT);
    return 1;
}

void draw_areanumber(pnt p, pnt q, int list)
{
    char text[16];
    // The count less one is the zero-based index of the newest object, so the first area shows 0.
    // The object must already be in the list when this runs.
    snprintf(text, sizeof text, "%d", shp_polycount(list) - 1);
    pnt at = p;
    // With p at (2, 4) and q at (6, 10) the number goes to (4, 7).
    if (!(q.x == -1.0 && q.y == -1.0)) at = pnt{(p.x + q.x) / 2.0, (p.y + q.y) / 2.0};
    COLORREF old = scr_settextcolor(ret_colorref(lowarea));
    place_text(text, at.x, at.y, 0, 0);
    scr_settextcolor(old);
}

// Writes the object and its undo step: the points drawn as an open (sep
// -3.0) or closed chain in the low-area pen, the number at label and
// label2. The other list is emptied first.
static int store_object(HWND hwnd, ADDAREAREC *st, const pnt *pts, int n, double sep, pnt label, pnt label2,
                        int undokind, int sumpcount)
{
    // Tested before anything changes, so a refusal leaves both lists and the undo steps untouched.
    if (!store_pointsok(pts, n)) {
        store_refused = 1;
        return 0;
    }
    set_drawcursor(1);
    std::unique_ptr<UNDOSHP> shp(new UNDOSHP());
    // The snapshot comes before the other list is cleared, so the undo step covers that loss too.
    int recording = undo_enabled && snap_shpfile(shp->before);
    shp_clearlist(st->list == SHP_AREAS ? SHP_HIGHAREAS : SHP_AREAS);
    cur_area = -1;
    append(st->list, pts, n, sep);
    begin_drawing(hwnd);
    draw_refpnt();
    set_drawclass(DRAW_LOWAREA, 1);
    for (int i = 1; i < n; i++) scr_wline(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y);
    // With two points a closing line would just run back over the one already drawn.
    if (n > 2 && sep == SEP_CLOSED) scr_wline(pts[n - 1].x, pts[n - 1].y, pts[0].x, pts[0].y);
    draw_areanumber(label, label2, st->list);
    draw_refpnt();
    end_drawing(hwnd);
    giline_fillitems();
    mark_sect_changed(1);
    if (n > 1) calc_helplinepnts(0);
    if (recording) {
        snprintf(shp->file, sizeof shp->file, "%s", cur_section);
        int after = snap_shpfile(shp->after);
        if (undokind == 2) {
            UNDO_ADDAREA u{};
            u.shp = *shp;
            u.what = st->sub;
            u.shape = sumpcount;
            // A single-point area leaves these slots zero; larger ones fill at most four.
            for (int i = 0; i < 4 && i < n && n > 1; i++) u.p[i] = pts[i];
            unsigned char bytes[UNDO_ADDAREA_SIZE];
            undo_addarea_encode(&u, bytes);
            // Without the second snapshot the step is not added, and the same encoded bytes go to
            // delete_undofiles instead.
            if (after) addto_undo(2, bytes, UNDO_ADDAREA_SIZE);
            else delete_undofiles(2, bytes, UNDO_ADDAREA_SIZE);
        } else {
            std::unique_ptr<UNDO_OBJ> u(new UNDO_OBJ());
            u->type = 0;
            u->shp = *shp;
            u->object = 1;
            u->state = -3;
            u->n = n;
            for (int i = 0; i < n && i < UNDO_OBJPNTS; i++) u->pts[i] = pts[i];
            std::unique_ptr<unsigned char[]> bytes(new unsigned char[UNDO_OBJ_SIZE]);
            undo_obj_encode(u.get(), bytes.get());
            if (after) addto_undo(9, bytes.get(), UNDO_OBJ_SIZE);
            else delete_undofiles(9, bytes.get(), UNDO_OBJ_SIZE);
        }
    }
    set_fullredraw(1);
    request_redraw(0, 0);
    return 1;
}

int addarea_store(HWND hwnd, ADDAREAREC *st, pnt a, pnt b)
{
    pnt pts[2];
    int n = 1;
    // Between points, both arguments are ignored in favour of the state's own pair; between
    // drains, a is the second drain.
    switch (base_of(st->sub)) {
    case 1: pts[0] = st->first; pts[1] = a; n = 2; break;
    case 3: pts[0] = a; pts[1] = b; n = 2; break;
    case 4: pts[0] = st->first; pts[1] = st->second; n = 2; break;
    default: pts[0] = a; break;
    }
    return store_object(hwnd, st, pts, n, SEP_CLOSED, pts[0], n == 2 ? pts[1] : NOPNT, 2, 0);
}

int addarea_sump(HWND hwnd, ADDAREAREC *st, pnt drain)
{
    // These are copies, so typed sizes apply to this sump and are not written back to the settings
    // here.
    double w = sumpwidth, h = sumpheight;
    pnt c1, c2, c3, c4;
    if (sumpprompt == 1) {
        wa_rectcorners(drain, w * dpsqr, h * dpsqr, &c1, &c2, &c3, &c4);
        // The outline is XORed once before the prompt and once after it with the same corners.
        // They may be recomputed from the typed sizes only when it is off the screen.
        draw_band(hwnd, [&] { xor_quad(c1, c2, c3, c4); });
        int ok = cmdline_get2nums(hwnd, "WIDTH:", "HEIGHT:", &w, &h, "ft", "ft") == 1;
        draw_band(hwnd, [&] { xor_quad(c1, c2, c3, c4); });
        if (!ok || !mode_alive(st)) return 0;
    }
    wa_rectcorners(drain, w * dpsqr, h * dpsqr, &c1, &c2, &c3, &c4);
    pnt pts[4];
    int n;
    pnt l1 = c1, l2 = c2;
    // A size of zero collapses the rectangle: 4 by 0 gives the line c1-c2, 0 by 4 the line c1-c4,
    // and 0 by 0 the drain as a single point. l1 and l2 place the number, which for a full
    // rectangle lands in the middle of the side c1-c2.
    if (w != 0.0 && h != 0.0) {
        pts[0] = c1, pts[1] = c2, pts[2] = c3, pts[3] = c4;
        n = 4;
    } else if (w != 0.0) {
        pts[0] = c1, pts[1] = c2;
        n = 2;
    } else if (h != 0.0) {
        pts[0] = c1, pts[1] = c4;
        l2 = c4;
        n = 2;
    } else {
        pts[0] = drain;
        l1 = drain;
        l2 = NOPNT;
        n = 1;
    }
    return store_object(hwnd, st, pts, n, SEP_CLOSED, l1, l2, 2, n);
}

int addarea_storerun(HWND hwnd, ADDAREAREC *st, const pnt *pts, int n)
{
    // Needs at least two points, because the number is placed between the first two. The open
    // separator keeps the last point from being joined to the first.
    return store_object(hwnd, st, pts, n, SEP_OPEN, pts[0], pts[1], 9, n);
}

int mp_addarea(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // Handled before the state test because no state exists yet; other messages without a state
    // are answered with 1.
    if (msg == WM_STARTMODE) return start(hwnd, wp);
    ADDAREAREC *st = addarea_state;
    if (!st) return 1;
    switch (msg) {
    case WM_ENDMODE: {
        // Read before mode_free because it depends on st; hiding the band needs st as well.
        int button = button_of(st->sub);
        hide_band(hwnd, st);
        mode_free(st);
        addarea_state = nullptr;
        mode_finish(0, button);
        break;
    }
    case WM_MOUSEMOVE: mousemove(hwnd, st, lp); break;
    case WM_LBUTTONDOWN: leftbutton(hwnd, st, lp); break;
    case WM_RBUTTONDOWN:
        hide_band(hwnd, st);
        mode_end();
        break;
    case WM_KEYDOWN: keydown(hwnd, st, (int)wp); break;
    case WM_SELECTDONE: selectdone(hwnd, st, wp); break;
    case WM_REDRAWMODE:
        if (between_points(st) && st->step == 1) {
            // The redraw has already wiped the band, so banded is cleared by hand. Calling
            // hide_band here would XOR a stray line onto the screen.
            st->banded = 0;
            band(hwnd, st);
        }
        break;
    case WM_RESUMEMODE:
        if (between_points(st)) set_drawcursor(4);
        break;
    }
    return 1;
}
