/*
 * Walks the user through the points, edges or annotations of a list, marking the current one in
 * the drawing, and keeps the accepted one for the caller. selectmode_start stores the request and
 * sends WM_STARTSELECT; start_walk then allocates the walk state, next_item steps it, and accept
 * or quit removes the markers and ends it through send_done. send_done frees the state before it
 * sends WM_SELECTDONE, so the getters read separate result variables that outlive the walk.
 */
#include "modes/selectmode.h"

#include <cstring>
#include <new>
#include <strings.h>

#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "services/handles.h"
#include "services/messages.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "modes/prompt.h"
#include "modes/rooflistdlg.h"
#include "services/runstate.h"
#include "view/hit.h"
#include "view/markpnt.h"
#include "view/transform.h"


namespace {

// leading is the current point. In a walk over edges trailing is the other end, one step behind
// it. closed is 0 when no edge leads from the last point back to the first, and othersect is 1
// while a section entered for the walk must still be left.
struct WALKSTATE {
    int32_t kind, edges, othersect, closed, wholearcs;
    SHPREC leading, trailing, first, last;
    DIMREC annotation;
};

WALKSTATE *walk;
// The request waits here until WM_STARTSELECT copies it into walk.
int start_kind, start_edges, start_wholearcs;
SHPREC result_first, result_second, arc_marker, arc_centre;
int arc_flag;
DIMREC result_annot;

bool is_annot(int kind) { return kind >= WALK_DIMS && kind <= WALK_ARROWS; }
// These x values mark a record of the outline as an arc marker instead of a point.
bool is_marker(const SHPREC &r) { return r.x == -2.0 || r.x == -3.0; }
int list_of(int kind) { return kind; }

// The record after r in its list, or first after the last; separators of
// lists 1-4 are not points and are passed over.
SHPREC plain_next(const SHPREC &r)
{
    int list = list_of(walk->kind);
    SHPREC cur = r;
    // The count bounds the loop, so a chain that never reaches last still ends, at first.
    for (int guard = 0; guard <= shp_count; guard++) {
        // Tested before reading on, so a separator behind last is not reached.
        if (cur.index == walk->last.index) return walk->first;
        SHPREC n;
        if (f_get_rec(list, cur.index, &n) == -1 || f_next_rec(list, &n) == -1) return walk->first;
        cur = n;
        if (list != 0 && cur.x == SEP_X) continue;
        return cur;
    }
    return walk->first;
}

// The next point of the walk: an outline arc marker leads to its centre,
// and with whole arcs on past the centre to the arc's end.
SHPREC advance(const SHPREC &r)
{
    SHPREC n = plain_next(r);
    // With the records P, marker, centre, Q, a step from P gives the centre, or Q when whole arcs
    // are walked.
    if (walk->kind == WALK_OUTLINE && is_marker(n)) {
        n = plain_next(n);
        if (walk->wholearcs) n = plain_next(n);
    }
    return n;
}

bool several_points() { return walk->first.index != walk->last.index; }

// Shows the markers of the current point, edge or annotation; a second
// call removes them.
void mark_current()
{
    begin_drawing(hwnd_main);
    if (is_annot(walk->kind)) {
        mark_pnt(walk->annotation.x1, walk->annotation.y1);
        if (walk->kind != WALK_NOTES) mark_pnt(walk->annotation.x2, walk->annotation.y2);
    } else {
        mark_pnt(walk->leading.x, walk->leading.y);
        if (walk->edges && several_points()) mark_pnt(walk->trailing.x, walk->trailing.y);
    }
    end_drawing(hwnd_main);
}

void send_done(HWND hwnd, int accepted)
{
    // All is torn down before the message goes out, so its receiver can start another walk at
    // once: mp_selectmode starts one only while walk is null.
    if (walk) {
        if (walk->othersect) leave_sect(0);
        delete walk;
        walk = nullptr;
    }
    pl_release_capture();
    selectmode_on = 0;
    pl_send_message(hwnd, WM_SELECTDONE, accepted, 0);
}

const char *annot_prompt(int kind)
{
    return kind == WALK_DIMS    ? "<TAB> next dimension    <ENTER> Accept    <ESC> Quit"
           : kind == WALK_NOTES ? "<TAB> next note    <ENTER> Accept    <ESC> Quit"
                                : "<TAB> next arrow    <ENTER> Accept    <ESC> Quit";
}

// Kind 6: the user names the section; 0 when the choice was cancelled or
// the name is unknown.
int enter_othersect(HWND hwnd)
{
    enable_toolwindows(0, 1);
    int ok = rooflistdlg_run(hwnd, 2);
    enable_toolwindows(1, 1);
    if (ok != 1) return 0;
    char name[SEC_NAMELEN + 1] = "";
    ret_rooflist_name(name);
    SECREC r;
    // The two calls report success differently: s_first_rec with 1, s_next_rec with 0.
    int found = s_first_rec(&r) == 1;
    while (found && strcasecmp(r.name, name) != 0) found = s_next_rec(&r) == 0;
    if (!found || !enter_sect(0, r.file)) return 0;
    // From here on this is an ordinary outline walk; the flag makes send_done or selectmode_abort
    // leave the section again.
    walk->othersect = 1;
    walk->kind = WALK_OUTLINE;
    return 1;
}

int start_walk(HWND hwnd)
{
    walk = new (std::nothrow) WALKSTATE();
    if (!walk) {
        error_box("ERROR(mp_selectmode): Could not allocate memory!");
        send_done(hwnd, 0);
        return 0;
    }
    walk->kind = start_kind;
    walk->edges = start_edges;
    walk->wholearcs = start_wholearcs;
    walk->othersect = 0;
    walk->closed = 1;
    if (is_annot(walk->kind)) {
        set_drawcursor(1);
        pl_set_capture(hwnd);
        // The annotation kinds count from 0 here, so 7, 8 and 9 become 0, 1 and 2. Without any
        // record of the kind the walk ends as not accepted.
        if (d_first_rec(&walk->annotation, walk->kind - WALK_DIMS) == -1) {
            send_done(hwnd, 0);
            return 0;
        }
        mark_current();
        prompt_set(annot_prompt(walk->kind));
        return 1;
    }
    if (walk->kind == WALK_OTHERSECT && !enter_othersect(hwnd)) {
        // Ends as any walk does, with nothing captured yet.
        send_done(hwnd, 0);
        return 0;
    }
    // Kind 6 has become 0 by now, so this turns away values such as 5 that name no list.
    if (walk->kind < WALK_OUTLINE || walk->kind > WALK_CRICKET) {
        send_done(hwnd, 0);
        return 0;
    }
    set_drawcursor(1);
    pl_set_capture(hwnd);
    int list = list_of(walk->kind);
    // Kinds 2 to 4 need a current item, high area or cricket to walk around; outline and drains do
    // not.
    bool need_cur = walk->kind >= WALK_AREA;
    int cur = walk->kind == WALK_CRICKET ? cur_cricket : cur_area;
    if (f_ret_head(list) < 0 || (need_cur && cur == -1) || ret_endpnts(list, &walk->first, &walk->last) != 0) {
        send_done(hwnd, 0);
        return 0;
    }
    // A drains list ends with a separator: its last point is before it.
    if (list != 0 && walk->last.x == SEP_X) {
        SHPREC r = walk->last;
        if (f_get_rec(list, r.index, &r) != -1 && f_prev_rec(list, &r) != -1) walk->last = r;
    }
    if (walk->edges) {
        // An open polyline has no edge from its last point to its first, which next_item must know
        // when it wraps.
        if (walk->kind == WALK_AREA || walk->kind == WALK_HIGHAREA) walk->closed = shp_isnotpolyline(list, cur_area);
        prompt_set("<TAB> next edge    <ENTER> Accept    <ESC> Quit");
        if (several_points()) {
            // The first edge runs from the first point to the one after it, with leading ahead.
            walk->trailing = walk->first;
            walk->leading = advance(walk->first);
        } else {
            walk->leading = walk->first;
        }
    } else {
        prompt_set("<TAB> next point    <ENTER> Accept    <ESC> Quit");
        walk->leading = walk->first;
    }
    mark_current();
    return 1;
}

void next_item()
{
    // Removes the old markers, so it must run before the position changes; the call after the step
    // draws the new ones.
    mark_current();
    if (is_annot(walk->kind)) {
        int kind = walk->kind - WALK_DIMS;
        if (d_next_rec(&walk->annotation, kind) == -1) d_first_rec(&walk->annotation, kind);
        mark_current();
        return;
    }
    walk->leading = advance(walk->leading);
    if (walk->edges && several_points()) {
        // An open line A, B, C has the edges AB and BC. From BC leading wraps to A, which would
        // give the edge CA, so the walk goes back to AB instead.
        if (!walk->closed && walk->leading.index == walk->first.index) {
            walk->trailing = walk->first;
            walk->leading = advance(walk->first);
        } else {
            walk->trailing = advance(walk->trailing);
        }
    }
    mark_current();
}

void accept(HWND hwnd)
{
    // The markers go first, while walk still holds their positions; send_done frees it.
    mark_current();
    if (is_annot(walk->kind)) {
        copy_dimrec(&result_annot, &walk->annotation);
        send_done(hwnd, 1);
        return;
    }
    result_first = walk->leading;
    // The second record is the trailing end, so it comes before the first in walking order. A lone
    // point serves as both.
    if (walk->edges) result_second = several_points() ? walk->trailing : walk->leading;
    if (walk->kind == WALK_OUTLINE && walk->wholearcs && walk->edges && several_points()) {
        SHPREC m;
        // The list is read directly here because advance skips the marker. With the records P,
        // marker, centre, Q, the accepted edge has trailing P and leading Q, and the two records
        // after P are the ones kept.
        if (f_get_rec(0, walk->trailing.index, &m) != -1 && f_next_rec(0, &m) != -1 && is_marker(m)) {
            SHPREC c = m;
            if (f_next_rec(0, &c) != -1) {
                arc_flag = 1;
                arc_marker = m;
                arc_centre = c;
            }
        }
    }
    send_done(hwnd, 1);
}

void quit(HWND hwnd)
{
    mark_current();
    send_done(hwnd, 0);
}

void track_mouse(LPARAM lp)
{
    double x, y;
    screentoworld(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), &x, &y);
    follow_planwindow(x, y);
}

}  // namespace

void selectmode_start(int kind, int edges, int wholearcs)
{
    start_kind = kind;
    start_edges = edges;
    start_wholearcs = wholearcs;
    // Without this a straight edge would report the arc of an earlier walk.
    arc_flag = 0;
    selectmode_on = 1;
    if (hwnd_main) pl_send_message(hwnd_main, WM_STARTSELECT, 0, 0);
}

void selectmode_getfirst(SHPREC *rec) { *rec = result_first; }
pnt selectmode_firstpoint() { return pnt{result_first.x, result_first.y}; }
void selectmode_getsecond(SHPREC *rec) { *rec = result_second; }

int selectmode_getarc(SHPREC *mid, SHPREC *marker)
{
    // mid and marker stay as they were when the accepted edge is no arc.
    if (!arc_flag) return 0;
    *mid = arc_centre;
    *marker = arc_marker;
    return 1;
}

void selectmode_getannot(DIMREC *rec) { *rec = result_annot; }

int mp_selectmode(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // A start message during a walk is ignored, so the running state is neither replaced nor lost.
    if (msg == WM_STARTSELECT) return walk ? 1 : start_walk(hwnd);
    if (!walk) return 1;
    switch (msg) {
    // The left button steps on like Tab and the right one quits like Esc; accepting takes Enter.
    case WM_LBUTTONDOWN:
        next_item();
        break;
    case WM_RBUTTONDOWN:
        quit(hwnd);
        break;
    case WM_MOUSEMOVE:
        track_mouse(lp);
        break;
    case WM_KEYDOWN:
        if (wp == VK_TAB) next_item();
        else if (wp == VK_RETURN) accept(hwnd);
        else if (wp == VK_ESCAPE) quit(hwnd);
        break;
    }
    return 1;
}

// Unlike send_done this sends no message, and it leaves the capture and the markers alone.
void selectmode_abort()
{
    if (!walk) return;
    if (walk->othersect) leave_sect(0);
    delete walk;
    walk = nullptr;
}
