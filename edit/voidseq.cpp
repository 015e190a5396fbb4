/*
 * Runs the mode that hangs a rectangle on the cursor and stores a child section at each placement.
 * Messages reach the handlers through mode_msgtable; a click or a typed offset goes through
 * place_at to voidsequence_store, which writes the section and returns to the enclosing one. The
 * handlers share voidseq_state, while the undo record and the rubber flag are file-wide and reset
 * by init_state. The rectangle must be hidden before anything that shapes it changes. When the
 * mode ends, end_run turns all that was stored into one undo entry.
 */
#include "edit/voidseq.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "edit/addroof.h"
#include "edit/sectguards.h"
#include "edit/typedstep.h"
#include "estimate/setuptables.h"
#include "import/planwindow.h"
#include "model/commitmark.h"
#include "model/folderlist.h"
#include "model/hlplist.h"
#include "model/lengthtext.h"
#include "model/reclist.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "model/workangle.h"
#include "platform/cursor.h"
#include "platform/window.h"
#include "services/drawing.h"
#include "modes/giline.h"
#include "modes/keystep.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "modes/panes.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "services/settings.h"
#include "modes/strips.h"
#include "view/drawclass.h"
#include "view/pickmodes.h"
#include "view/redraw.h"
#include "view/screen.h"
#include "view/transform.h"

namespace {

VOIDSEQSTATE *voidseq_state;
// The run's undo record, one for the program and reused by each run.
UNDO_SECTS voidseq_undo;
// Set by the first store when undo is on and the snapshot before the run succeeds. Once
// drop_snapshots clears it, the run goes on but leaves no undo entry.
int recording;     // the run's snapshots are being taken
int rubber_shown;  // the XOR rectangle is on the screen

void draw_rubber(HWND hwnd, VOIDSEQSTATE *st, int show)
{
    // XOR drawing toggles: a second pass over the same pixels removes the first. This test keeps a
    // repeated show or hide from flipping the picture, and erasing works only while locpnt, size
    // and locator are as they were when drawn.
    if (rubber_shown == show) return;
    draw_band(hwnd, [st] { draw_voidrect(st, 1); });
    rubber_shown = show;
}

void set_prompt(const VOIDSEQSTATE *st)
{
    char w[16], h[16], text[160];
    format_num(st->width, w, 8, 4);
    format_num(st->height, h, 8, 4);
    snprintf(text, sizeof text, "%s (%s x %s)   A (Adjust)   R (Reference)   L (Locator)   S (Size)   T (Type)",
             st->type == VOIDSEQ_INTERIOR ? "INTERIOR" : "VOID", w, h);
    prompt_set(text);
}

// The world point of a mouse message, ortho-locked and snapped from the
// reference point.
pnt mouse_point(LPARAM lp)
{
    pnt w = mouse_world(lp);
    wa_ortho(&w.x, &w.y, refpnt.x, refpnt.y);
    wa_snappnt(&w.x, &w.y, refpnt.x, refpnt.y);
    return w;
}

void show_panes(const VOIDSEQSTATE *st)
{
    show_wacomponents(st->locpnt, refpnt, 0);
    show_wacomponents(st->locpnt, st->prevpnt, 1);
}

void drop_snapshots()
{
    if (!recording) return;
    static unsigned char bytes[UNDO_SECTS_SIZE];
    undo_sects_encode(&voidseq_undo, bytes);
    delete_undofiles(36, bytes, UNDO_SECTS_SIZE);
    recording = 0;
}

void init_state(void *p)
{
    voidseq_state = (VOIDSEQSTATE *)p;
    // A count of 0 is also what makes the first store take the snapshot from before the run.
    voidseq_undo.n = 0;
    recording = 0;
    rubber_shown = 0;
}

int start_checks(HWND, void *p)
{
    VOIDSEQSTATE *st = (VOIDSEQSTATE *)p;
    SHPREC first;
    int head;
    if (!need_current_section() || sect_maxreached() || (head = f_ret_head(SHP_OUTLINE)) == -1 ||
        f_get_rec(SHP_OUTLINE, head, &first) < 0) {
        mode_end();
        return 0;
    }
    st->type = VOIDSEQ_VOID;
    st->locator = 0;
    st->width = voidseq_width;
    st->height = voidseq_height;
    // Until a rectangle is stored, the panes measure from the outline's first point.
    st->prevpnt = pnt{first.x, first.y};
    return 1;
}

int start(HWND hwnd, WPARAM)
{
    static const MODESTART ms = {"mp_voidsequence", sizeof(VOIDSEQSTATE), 0, 12, init_state, start_checks, 4,
                                 nullptr};
    int r = mode_prologue(hwnd, &ms, nullptr);
    if (r != MODE_RUNNING) return r == MODE_ENDED;
    VOIDSEQSTATE *st = voidseq_state;
    // Used when the cursor position can't be read; otherwise the snapped mouse point replaces it.
    st->locpnt = refpnt;
    POINT c;
    if (pl_get_cursor_pos(&c) && pl_screen_to_client(hwnd, &c))
        st->locpnt = mouse_point(MAKELPARAM(c.x, c.y));
    draw_rubber(hwnd, st, 1);
    set_prompt(st);
    return 1;
}

// After a click or A: with store 1 a section at the locator point; the
// rubber rectangle back and the cursor on the locator point.
void place_at(HWND hwnd, VOIDSEQSTATE *st, int store)
{
    // With store 0 nothing is written and the run simply goes on. A 0 from voidsequence_store ends
    // the run, whether the store failed or the section limit was reached.
    int stored = !store || voidsequence_store(hwnd, st);
    // The mode may have ended during the store, so st is not touched before this test.
    if (!mode_alive(st)) return;
    if (!stored) {
        mode_end();
        return;
    }
    draw_rubber(hwnd, st, 1);
    set_prompt(st);
    place_cursor(hwnd, st->locpnt.x, st->locpnt.y);
    show_panes(st);
}

void leftbutton(HWND hwnd, VOIDSEQSTATE *st, WPARAM, LPARAM lp)
{
    pnt q = mouse_point(lp);
    draw_rubber(hwnd, st, 0);
    // With point snap on only an existing point is taken.
    int taken = !pointsnap_on || pick_existingpoint(lp, &q);
    // A click that finds no existing point leaves locpnt alone; place_at then only brings the
    // rectangle back.
    if (taken) st->locpnt = q;
    place_at(hwnd, st, taken);
}

void adjust_key(HWND hwnd, VOIDSEQSTATE *st)
{
    set_prompt(st);
    draw_rubber(hwnd, st, 0);
    pnt p;
    int answer = typed_offset(hwnd, st, st->locpnt, &p);
    // Cancel ends the run. An answer of -1 means that the mode has ended already, so st must not
    // be used and the next line just returns.
    if (answer == 0) mode_end();
    if (answer != 1) return;
    st->locpnt = p;
    place_at(hwnd, st, 1);
}

void size_key(HWND hwnd, VOIDSEQSTATE *st)
{
    // The strip edits copies, so st keeps its size until the answer is known to be OK and the mode
    // is still alive.
    double w = st->width, h = st->height;
    draw_rubber(hwnd, st, 0);
    int answer = cmdline_get2nums(hwnd, "WIDTH:", "HEIGHT:", &w, &h, "ft", "ft");
    if (!mode_alive(st)) return;
    if (answer != 1) {
        mode_end();
        return;
    }
    st->width = w;
    st->height = h;
    // Written as a negated comparison so that NaN is refused as well as zero and negative values.
    // The width falls back to the setting voidseq_width, not to the one in use before the strip.
    if (!(st->width > 0.0)) {
        st->width = voidseq_width;
        error_box("WARNING: Bad Width was reset.");
        if (!mode_alive(st)) return;
    }
    if (!(st->height > 0.0)) {
        st->height = voidseq_height;
        error_box("WARNING: Bad Height was reset.");
        if (!mode_alive(st)) return;
    }
    draw_rubber(hwnd, st, 1);
    set_prompt(st);
}

void keydown(HWND hwnd, VOIDSEQSTATE *st, WPARAM wp, LPARAM)
{
    int key = (int)wp;
    switch (key) {
    case 'A':
        adjust_key(hwnd, st);
        return;
    case 'L':
        draw_rubber(hwnd, st, 0);
        // Steps through the four corners to the centre and round again: 3 gives 4, and 4 gives 0.
        // The rectangle is hidden before the step, since the corners move with the locator.
        st->locator = (st->locator + 1) % 5;
        draw_rubber(hwnd, st, 1);
        return;
    case 'R':
        refpnt_key();
        return;
    case 'S':
        size_key(hwnd, st);
        return;
    case 'T':
        draw_rubber(hwnd, st, 0);
        st->type = st->type == VOIDSEQ_VOID ? VOIDSEQ_INTERIOR : VOIDSEQ_VOID;
        draw_rubber(hwnd, st, 1);
        set_prompt(st);
        return;
    default:
        do_cmdkey(hwnd, key, refpnt.x, refpnt.y);
    }
}

void end_run()
{
    // An undo entry needs at least one stored section and a snapshot from before the run. If the
    // closing snapshot fails, those already taken are deleted and the stored sections stay without
    // undo.
    if (voidseq_undo.n > 0 && recording) {
        if (!snap_secfile(voidseq_undo.sec_after)) {
            drop_snapshots();
        } else {
            voidseq_undo.what = 3;
            static unsigned char bytes[UNDO_SECTS_SIZE];
            undo_sects_encode(&voidseq_undo, bytes);
            addto_undo(36, bytes, UNDO_SECTS_SIZE);
        }
    } else {
        drop_snapshots();
    }
    recording = 0;
    voidseq_undo.n = 0;
}

// Links rec as the last child of the encloser; 1 when written.
int link_under(const char *encloser, SECREC *rec)
{
    SECREC parent;
    return find_sect(encloser, &parent, 1) && s_append_child(&parent, rec);
}

}  // namespace

void voidseq_corners(const VOIDSEQSTATE *st, pnt p, pnt out[4])
{
    double w = st->width * dpsqr, h = st->height * dpsqr;
    // Along and across angles (working frame) from the locator to the centre.
    static const double steps[4][2] = {{0.0, 270.0}, {180.0, 270.0}, {180.0, 90.0}, {0.0, 90.0}};
    pnt c = p;
    if (st->locator >= 0 && st->locator < 4) {
        pnt m;
        // Two half steps lead from the locator to the centre. For locator 0 with w 10 and h 6 that
        // is 5 along angle 0, then 3 along angle 270, both in the working frame. Locator 4 skips
        // them, as p is the centre already.
        wa_polarpnt(&m, &p, w / 2.0, steps[st->locator][0]);
        wa_polarpnt(&c, &m, h / 2.0, steps[st->locator][1]);
    }
    wa_rectcorners(c, w, h, &out[0], &out[1], &out[2], &out[3]);
}

void draw_voidrect(const VOIDSEQSTATE *st, int mode)
{
    pnt c[4];
    voidseq_corners(st, st->locpnt, c);
    int xor_was = 0;
    if (mode == 1) {
        set_drawclass(DRAW_CONTRAST, 1);
        xor_was = scr_xormode(1);
    } else {
        // voidsequence_store sets edgecolor just before it draws in this mode.
        set_colorpen(st->edgecolor, 1);
    }
    for (int i = 0; i < 4; i++) scr_wline(c[i].x, c[i].y, c[(i + 1) % 4].x, c[(i + 1) % 4].y);
    if (mode == 1) scr_xormode(xor_was);
}

int voidsequence_name(const VOIDSEQSTATE *st, char *out)
{
    char letter = st->type == VOIDSEQ_INTERIOR ? 'I' : 'V';
    char base[SEC_NAMELEN + 1] = "";
    SECREC cur;
    // If the current section isn't found, the base stays empty and the names start at V1 or I1.
    if (find_sect(cur_section, &cur, 0)) snprintf(base, sizeof base, "%s", cur.name);
    trim_blanks(base);
    for (char *c = base; *c; c++) *c = (char)toupper((unsigned char)*c);
    size_t len = strlen(base);
    struct {
        int from, to;
        // Each range is tried only if base, letter and digits stay within 20 characters. A base of
        // 17 characters can take 1 to 99 (17 + 1 + 2 = 20) but not 100 and up. The first unused
        // number wins, so a gap is filled: with BV1 and BV3 present the next void is BV2. When no
        // number is left, next_section_name supplies the name.
        bool fits;
    } ranges[] = {{1, 9, len < 19}, {10, 99, len < 18}, {100, 499, len <= 16}};
    for (const auto &r : ranges) {
        if (!r.fits) continue;
        for (int n = r.from; n <= r.to; n++) {
            std::string name = base + std::string(1, letter) + std::to_string(n);
            if (!section_exists(name.c_str())) {
                memcpy(out, name.c_str(), name.size() + 1);
                return 1;
            }
        }
    }
    next_section_name(out);
    return 1;
}

int voidsequence_store(HWND hwnd, VOIDSEQSTATE *st)
{
    pnt c[4];
    voidseq_corners(st, st->locpnt, c);
    // The working angle may turn the rectangle, so the lowest x and the lowest y can come from
    // different corners.
    pnt low = c[0];
    for (int i = 1; i < 4; i++) {
        low.x = std::fmin(low.x, c[i].x);
        low.y = std::fmin(low.y, c[i].y);
    }
    // A refused point stores nothing but returns 1, so the run goes on.
    if (!addroof_pointok(low)) return 1;

    HCURSOR old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    SECREC root;
    INFREC inf;
    // The root section's record supplies the default edge for the outline; if it can't be read,
    // the built-in defaults serve.
    if (s_first_rec(&root) != 1 || i_get_rec(root.infindex, &inf) != INFREC_SIZE) infrec_default(&inf);
    EDGETYPEDEF def;
    find_edgetype(inf.defedge.upper.edgetype, &def);
    st->edgecolor = def.color;
    begin_drawing(hwnd);
    draw_refpnt();
    draw_voidrect(st, 0);
    draw_refpnt();
    end_drawing(hwnd);

    // Taken before any record changes, and only while nothing is stored yet, so one snapshot
    // covers the whole run.
    if (voidseq_undo.n == 0) recording = undo_enabled && snap_secfile(voidseq_undo.sec_before);
    char name[SEC_NAMELEN + 1];
    voidsequence_name(st, name);
    char encloser[SEC_NAMELEN + 1], encname[SEC_NAMELEN + 1] = "";
    // Copied because create_section makes the new section current, and the encloser is needed
    // afterwards for linking and for going back.
    snprintf(encloser, sizeof encloser, "%s", cur_section);
    SECREC enc;
    if (find_sect(encloser, &enc, 0)) snprintf(encname, sizeof encname, "%s", enc.name);
    trim_blanks(encname);
    int keep_area = cur_area, keep_cricket = cur_cricket;
    cur_area = cur_cricket = -1;

    // The new section's files change together or not at all.
    char file[SEC_NAMELEN + 1], shape[SEC_NAMELEN + 8];
    // Without a free file name the commit covers just the two record files, and its count below
    // drops from 3 to 2.
    if (!next_sectfile(file)) file[0] = '\0';
    snprintf(shape, sizeof shape, "%s.R80", file);
    COMMITFILE files[] = {{"FILE00.S80", COMMIT_RECORDS}, {"FILE00.I80", COMMIT_GROWS}, {shape, COMMIT_WHOLE}};
    int stored = 0;
    if (commit_begin("Add Sequence of Voids/Interiors", files, file[0] ? 3 : 2)) {
        int made = create_section(name, st->type == VOIDSEQ_INTERIOR ? 'I' : '1');
        int placed = made && shp_create();
        // Each corner is added after the last record, which keeps the outline in corner order; the
        // first failure stops the loop.
        for (int i = 0; i < 4 && placed && commit_ok(); i++)
            addto_shplist_full(SHP_OUTLINE, c[i].x, c[i].y, 0, inf.defedge, shp_lastrec(SHP_OUTLINE), -1);
        SECREC rec;
        // The new section is linked under its encloser only after its outline is complete.
        if (placed && commit_ok() && find_sect(cur_section, &rec, 1)) placed = link_under(encloser, &rec);
        if (!placed || !commit_ok()) {
            // A failure with its own message: the half-made section goes.
            if (commit_ok()) commit_cancel();
            else commit_end();
        } else if (commit_end()) {
            stored = 1;
        }
    }
    if (stored) {
        int k = voidseq_undo.n;
        // cur_section still names the new section here, so this must come before enter_sect
        // returns to the encloser. The count is raised last, when the slot is filled.
        snprintf(voidseq_undo.files[k], UNDO_FILELEN, "%s", cur_section);
        snprintf(voidseq_undo.names[k], UNDO_FILELEN, "%s", name);
        voidseq_undo.shp[k][0] = '\0';
        // If one shape snapshot fails, the undo of the whole run is given up, but the section
        // stays.
        if (recording && !snap_shpfile(voidseq_undo.shp[k])) drop_snapshots();
        voidseq_undo.n = k + 1;
    }
    // The encloser stays the section the run works in.
    enter_sect(1, encloser);
    giline_setsection(encname);
    cur_area = keep_area;
    cur_cricket = keep_cricket;
    if (stored) mark_sect_changed(1);
    calc_helplinepnts(0);
    giline_fillsections();
    giline_selsection();
    if (stored) st->prevpnt = st->locpnt;
    pl_set_cursor(old);
    request_redraw(0, 0);
    // Both a failed store and a reached limit give 0, and place_at ends the run on either.
    if (!stored) return 0;
    return sect_maxreached() ? 0 : 1;
}

namespace {

void ended(HWND, VOIDSEQSTATE *, WPARAM, LPARAM)
{
    // Runs however the mode ends, so sections stored before a Cancel or a right click still get
    // their undo entry.
    end_run();
    rubber_shown = 0;
    mode_release(voidseq_state, 0, 12);
}

void moved(HWND hwnd, VOIDSEQSTATE *st, WPARAM, LPARAM lp)
{
    pnt q = mouse_point(lp);
    track_planwindow(q.x, q.y);
    // Hidden at the old locpnt before the new one is set, or the XOR pass would miss the old
    // lines.
    draw_rubber(hwnd, st, 0);
    st->locpnt = q;
    draw_rubber(hwnd, st, 1);
    show_panes(st);
}

void rightbutton(HWND hwnd, VOIDSEQSTATE *st, WPARAM, LPARAM)
{
    draw_rubber(hwnd, st, 0);
    mode_end();
}

void resumed(HWND, VOIDSEQSTATE *, WPARAM, LPARAM) { set_drawcursor(4); }

void redrawn(HWND hwnd, VOIDSEQSTATE *st, WPARAM, LPARAM)
{
    // The repaint took the rectangle away.
    rubber_shown = 0;
    draw_rubber(hwnd, st, 1);
}

const MODEMSG<VOIDSEQSTATE> HANDLERS[] = {
    {WM_ENDMODE, ended},   {WM_MOUSEMOVE, moved},    {WM_LBUTTONDOWN, leftbutton}, {WM_RBUTTONDOWN, rightbutton},
    {WM_KEYDOWN, keydown}, {WM_RESUMEMODE, resumed}, {WM_REDRAWMODE, redrawn},
};

}  // namespace

int mp_voidsequence(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    return mode_msgtable(voidseq_state, start, HANDLERS, hwnd, msg, wp, lp);
}
