/*
 * Walks through one record list of the current section and describes each stop on the prompt line,
 * with an inverting marker on points. Mouse and key messages reach pick_record or next_record,
 * which take the old marker off, move ins->cur and hand over to show_current. That one sorts the
 * record into point, arc centre or separator and calls the matching show function. The state in
 * ins lives from WM_STARTMODE to WM_ENDMODE, and messages outside that span are ignored.
 */
#include "view/inspect.h"

#include <cstdio>
#include <cstdlib>

#include "estimate/setuptables.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/workangle.h"
#include "platform/message.h"
#include "services/drawing.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "services/scale.h"
#include "view/markpnt.h"
#include "view/needsect.h"
#include "view/pick.h"
#include "view/pickmodes.h"

namespace {

struct INSPSTATE {
    int list;     // record list walked
    int objno;    // object of the current point, from 0
    int done;     // 1 once the outline's box line shows
    int marked_on;  // a marker shows at marked
    pnt marked;
    SHPREC first;  // first outline record
    SHPREC cur;    // record shown
};
INSPSTATE *ins;
// Kept outside INSPSTATE because it is needed before the state is filled and again after it is
// freed, when WM_ENDMODE looks up the button.
int ins_sub;

const int BUTTONS[4] = {0, 8, 1, 9};

bool is_marker(const SHPREC &r) { return r.x == ARC_MARKER || r.x == ARC_MARKER_ALL; }

// Drawing inverts, so the same call with the same point both shows and removes the marker;
// marked_on has to be kept in step with it.
void toggle_mark(HWND hwnd, pnt p)
{
    draw_band(hwnd, [p] { mark_pnt(p.x, p.y); });
}

void unmark(HWND hwnd)
{
    if (!ins->marked_on) return;
    toggle_mark(hwnd, ins->marked);
    ins->marked_on = 0;
}

// Does not remove an earlier marker: unmark must have run first, or the old one stays on the
// screen with its position forgotten.
void mark(HWND hwnd, const SHPREC &r)
{
    ins->marked = pnt{r.x, r.y};
    ins->marked_on = 1;
    toggle_mark(hwnd, ins->marked);
}

// The prompt line of a point: offset from the section's first point, raw
// coordinates, and length and direction of the edge from prev.
void show_point(const SHPREC &cur, const SHPREC &prev, const char *head)
{
    // Offsets and length are divided by dpsqr, while the pair in angle brackets stays as stored.
    // With a dpsqr of 10, an edge 125 long would read 12.50'. The 2 passed to the clean-up helpers
    // matches the two decimals printed.
    double a = 0.0, b = 0.0;
    wa_components(cur.x, cur.y, ins->first.x, ins->first.y, &a, &b);
    a /= dpsqr;
    b /= dpsqr;
    pnt p{prev.x, prev.y}, c{cur.x, cur.y};
    double len = ma_dist(&p, &c) / dpsqr;
    double angle = ma_angle(&p, &c);
    wa_fromworldangle(&angle);
    clear_negzero(&a, &b, 2);
    zero_angleifnolen(len, &angle, 2);
    round_angle360(&angle, 2);
    char text[PROMPT_LEN + 1];
    snprintf(text, sizeof text, "%s (%.2f,%.2f) <%.2f,%.2f> %.2f' @ %.2f\xB0", head, a, b, cur.x, cur.y, len, angle);
    prompt_set(text);
}

// A point of the walked list, not an arc centre.
void show_listpoint(HWND hwnd)
{
    // The step back is made on a copy, so ins->cur stays on the point shown.
    SHPREC prev = ins->cur;
    shp_prevpnt(ins->list, &prev);
    mark(hwnd, ins->cur);
    char head[40];
    switch (ins->list) {
    case SHP_OUTLINE: snprintf(head, sizeof head, "ROOF POINT"); break;
    case SHP_DRAINS: snprintf(head, sizeof head, "DRAIN POINT"); break;
    case SHP_CRICKETS: snprintf(head, sizeof head, "CRICKET %d: POINT", ins->objno); break;
    default: snprintf(head, sizeof head, "ITEM %d: POINT", ins->objno); break;
    }
    show_point(ins->cur, prev, head);
}

// The arc's centre record after its marker: the edge is measured from the
// arc's start, the point before the marker.
void show_arccentre(HWND hwnd, const SHPREC &markerrec)
{
    SHPREC start = markerrec;
    shp_prevpnt(SHP_OUTLINE, &start);
    mark(hwnd, ins->cur);
    char head[40];
    snprintf(head, sizeof head, "ROOF ARC %s", markerrec.y == ARC_RIGHT ? "CONCLOCK" : "CLOCK");
    show_point(ins->cur, start, head);
}

void show_separator()
{
    // A separator follows the points of its object, and show_current has already raised objno for
    // the next one, hence the minus 1: after the points of item 0, objno is 1 and the line still
    // says ITEM 0.
    const SHPREC &r = ins->cur;
    char text[PROMPT_LEN + 1];
    if (ins->list == SHP_CRICKETS) {
        snprintf(text, sizeof text, "CRICKET %d: MARKER <%.2f,%.2f> %s", ins->objno - 1, r.x, r.y,
                 inspect_crikname(r.y));
    } else {
        ITEMDEF def{};
        find_itemdef(r.attr, &def);
        snprintf(text, sizeof text, "ITEM %d: MARKER <%.2f,%.2f> %s", ins->objno - 1, r.x, r.y, def.name);
    }
    prompt_set(text);
}

// Shows ins->cur, which the walk or a pick just reached.
void show_current(HWND hwnd)
{
    if (ins->list == SHP_OUTLINE) {
        SHPREC before = ins->cur;
        if (is_marker(ins->cur)) {
            // The arc line sits on the centre record that follows.
            if (f_next_rec(SHP_OUTLINE, &ins->cur) == -1) return;
            show_arccentre(hwnd, before);
            return;
        }
        // A pick can land directly on an arc's centre, which is recognised by the marker before
        // it. The walk comes through the branch above instead, so marker and centre take one step
        // together.
        if (f_prev_rec(SHP_OUTLINE, &before) != -1 && is_marker(before)) {
            show_arccentre(hwnd, before);
            return;
        }
        show_listpoint(hwnd);
        return;
    }
    if (ins->cur.x == SEP_X) {
        ins->objno++;
        if (ins->list != SHP_DRAINS) {
            show_separator();
            return;
        }
        // A drain's separator has no line of its own: the next drain shows.
        if (f_next_rec(SHP_DRAINS, &ins->cur) == -1) {
            mode_end();
            return;
        }
        // The recursion ends because every round has moved one record further or ended the mode.
        show_current(hwnd);
        return;
    }
    show_listpoint(hwnd);
}

// Past the last record the outline gets one extra stop with the section's box, and the step after
// that ends the mode; the other lists end at once.
void next_record(HWND hwnd)
{
    if (ins->done) {
        mode_end();
        return;
    }
    unmark(hwnd);
    // The record is read again by its index before stepping on, since showing it may have read its
    // neighbours in the meantime.
    if (f_get_rec(ins->list, ins->cur.index, &ins->cur) == -1 || f_next_rec(ins->list, &ins->cur) == -1) {
        if (ins->list != SHP_OUTLINE) {
            mode_end();
            return;
        }
        ins->done = 1;
        SECREC sec{};
        find_sect(cur_section, &sec, 0);
        char text[PROMPT_LEN + 1];
        snprintf(text, sizeof text, "MIN <%.2f,%.2f> MAX <%.2f,%.2f>", sec.xmin, sec.ymin, sec.xmax, sec.ymax);
        prompt_set(text);
        return;
    }
    show_current(hwnd);
}

// Only the walked list is searched, and a click that finds nothing counts as a step forward, like
// a key press.
void pick_record(HWND hwnd, LPARAM lp)
{
    POINT p = split_lparam(lp);
    const int kinds[1] = {ins->list};
    SHPREC r{}, r2{};
    int index = 0;
    if (!find_pickobject(p.x, p.y, kinds, 1, &r, &r2, 0, &index, 0, 0, 0, 0, nullptr, nullptr)) {
        next_record(hwnd);
        return;
    }
    unmark(hwnd);
    ins->cur = r;
    // A picked point is walked on from there, the box line included.
    ins->done = 0;
    // Items and crickets are numbered on the prompt, so the count has to follow the pick; outline
    // and drain lines print no number.
    if (ins->list != SHP_OUTLINE && ins->list != SHP_DRAINS) ins->objno = index;
    show_current(hwnd);
}

// Relies on ins_sub being set already. The -1 in LISTS only holds the place of the items, whose
// list is asked for at run time.
void ins_init(void *p)
{
    INSPSTATE *st = (INSPSTATE *)p;
    static const int LISTS[4] = {SHP_OUTLINE, SHP_DRAINS, -1, SHP_CRICKETS};
    st->list = ins_sub == 2 ? ret_itemlist() : LISTS[ins_sub];
    st->marked = pnt{-1.0, -1.0};
}

// The outline needs a first record even when another list is walked, because every offset is
// measured from it.
int ins_checks(HWND, void *p)
{
    INSPSTATE *st = (INSPSTATE *)p;
    if (!need_current_section() || f_ret_head(SHP_OUTLINE) == -1 || f_ret_head(st->list) == -1) {
        mode_end();
        return 0;
    }
    return 1;
}

int ins_start(HWND hwnd, WPARAM wp)
{
    // A sub number above 3 falls back to the outline, which keeps the lookups in BUTTONS and LISTS
    // within their four entries.
    ins_sub = HIWORD(wp) <= 3 ? HIWORD(wp) : 0;
    MODESTART ms = {"mp_inspect", sizeof(INSPSTATE), 0, BUTTONS[ins_sub], ins_init, ins_checks, 3, ""};
    int r = mode_prologue(hwnd, &ms, (void **)&ins);
    if (r != MODE_RUNNING) return r == MODE_ENDED;
    f_get_rec(SHP_OUTLINE, f_ret_head(SHP_OUTLINE), &ins->first);
    f_get_rec(ins->list, f_ret_head(ins->list), &ins->cur);
    show_current(hwnd);
    return 1;
}

}  // namespace

// The codes are small whole numbers, which a double holds exactly, so comparing with == is enough.
// Each tandem code is its single counterpart less 50: Quarter is -2 and Tandem Quarter -52.
const char *inspect_crikname(double sepy)
{
    static const struct {
        double code;
        const char *name;
    } NAMES[] = {
        {-2.0, "Quarter"},         {-4.0, "Long"},          {-5.0, "Wide"},
        {-6.0, "Full"},            {-7.0, "Four Sided"},    {-10.0, "Full Snub"},
        {-11.0, "Wide Snub"},      {-12.0, "Quarter Snub"}, {-13.0, "Long Snub"},
        {-52.0, "Tandem Quarter"}, {-54.0, "Tandem Long"},  {-55.0, "Tandem Wide"},
        {-56.0, "Tandem Full"},    {-57.0, "Tandem Four Sided"}, {-60.0, "Tandem Full Snub"},
        {-61.0, "Tandem Wide Snub"}, {-62.0, "Tandem Quarter Snub"}, {-63.0, "Tandem Long Snub"},
    };
    for (const auto &n : NAMES)
        if (n.code == sepy) return n.name;
    return "UNKNOWN CRICKET TYPE";
}

int mp_inspect(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_STARTMODE) return ins_start(hwnd, wp);
    if (msg == WM_ENDMODE) {
        mode_free(ins);
        ins = nullptr;
        mode_finish(0, BUTTONS[ins_sub]);
        return 1;
    }
    if (!ins) return 1;
    switch (msg) {
    case WM_MOUSEMOVE: track_planmouse(lp); break;
    case WM_LBUTTONDOWN: pick_record(hwnd, lp); break;
    case WM_KEYDOWN:
        if (wp != VK_ESCAPE) {
            next_record(hwnd);
            break;
        }
        [[fallthrough]];
    case WM_RBUTTONDOWN:
        // The marker is taken off while ins still holds its position; WM_ENDMODE frees the state
        // without drawing.
        unmark(hwnd);
        mode_end();
        break;
    case WM_REDRAWMODE:
        // The view was drawn afresh without the marker.
        if (ins->marked_on) toggle_mark(hwnd, ins->marked);
        break;
    }
    return 1;
}
