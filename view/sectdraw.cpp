/*
 * Draws the project's sections by walking the section tree depth first, children before the
 * section that holds them, so a parent's lines and texts land on top of theirs. draw_project
 * starts the walk and sectiontree gives each section an outline-cache slot. draw_onesection then
 * draws the outline from that slot, and the areas, items, crickets and drains from the record
 * lists of the section entered at that moment. So a section must be entered and its slot loaded
 * before it is drawn. Screen texts are recorded in the display list as they are placed. DRAW_QUIT
 * travels up from the outline through each level, which leaves its section on the way.
 */
#include "view/sectdraw.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "estimate/setuptables.h"
#include "model/arcs.h"
#include "model/multisect.h"
#include "model/outline.h"
#include "model/project.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/textcopy.h"
#include "platform/message.h"
#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "services/handles.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "services/scale.h"
#include "services/settings.h"
#include "modes/strips.h"
#include "view/clearview.h"
#include "view/drawclass.h"
#include "view/helpgrid.h"
#include "view/redraw.h"
#include "view/helplines.h"
#include "view/plotdev.h"
#include "view/screen.h"
#include "view/scrolllist.h"
#include "view/symbols.h"
#include "view/transform.h"
#include "view/underlay.h"

int item_ownslot = 0, item_lastslot = 0;

namespace {

// Highest slot handed out in the running walk.
int walk_lastslot = 0;

struct OBJECT {
    // Holds at most SHP_MAXOBJPOINTS points; walk_objects drops further ones but still hands the
    // object over at its separator.
    pnt pts[SHP_MAXOBJPOINTS];
    int count;
    int16_t type;  // item type of the separator
    int open;      // separator marks an open object
};

// An x equal to one of these values is no coordinate: the record announces an arc, and its y holds
// the direction.
bool is_marker(double x) { return x == ARC_MARKER || x == ARC_MARKER_ALL; }

// Walks the objects of a list in order; fn returns false to stop. Lists 1
// hold one point per object without separators.
template <typename F> void walk_objects(int list, F fn)
{
    // A separator ends the object before it, so points after the last separator are never handed
    // to fn. Two separators in a row give an object with count 0, which callbacks must expect.
    int head = f_ret_head(list);
    SHPREC r;
    if (head == -1 || f_get_rec(list, head, &r) == -1) return;
    // Static, so a callback must not start the same walk again or keep the reference: the next
    // object overwrites the points.
    static OBJECT obj;
    obj.count = 0;
    int guard = 0;
    do {
        // Ends the walk after 32767 records, so a list linked into a ring cannot hang the drawing.
        if (++guard > 32767) return;
        if (r.x == SEP_X) {
            obj.type = r.attr;
            obj.open = r.y == SEP_OPEN;
            if (!fn(obj)) return;
            obj.count = 0;
        } else if (list == SHP_DRAINS) {
            // No separator is needed here: each point is an object of its own and carries its type
            // in its own attr.
            obj.pts[0] = {r.x, r.y};
            obj.count = 1;
            obj.type = r.attr;
            obj.open = 0;
            if (!fn(obj)) return;
            obj.count = 0;
        } else if (obj.count < SHP_MAXOBJPOINTS) {
            obj.pts[obj.count++] = {r.x, r.y};
        }
    } while (f_next_rec(list, &r) != -1);
}

void text_on_screen(const char *text, pnt at, COLORREF colour)
{
    // The colour is set before recording, because add_scroll_str_normal is not passed one although
    // its entry keeps a text colour.
    COLORREF old = scr_settextcolor(colour);
    add_scroll_str_normal(&at, text, 0, 0);
    place_text(text, at.x, at.y, 0, 0);
    scr_settextcolor(old);
}

// Low and high areas: their point chain.
void draw_areachain(const OBJECT &o, pnt *first, pnt *second)
{
    // first becomes the upper corner of the points' box and second the lower one, neither
    // necessarily a point of the chain: (0,0), (4,1), (2,3) give first (4,3) and second (0,0). The
    // caller puts labels there. At least one point is required, as p[0] is read at once.
    set_drawclass(DRAW_LOWAREA, 1);
    const pnt *p = o.pts;
    *first = *second = p[0];
    for (int i = 1; i < o.count; i++) {
        if (p[i].x > first->x) first->x = p[i].x;
        if (p[i].y > first->y) first->y = p[i].y;
        if (p[i].x < second->x) second->x = p[i].x;
        if (p[i].y < second->y) second->y = p[i].y;
    }
    // A single point has no line to show it, so it becomes a cross of four arms; with
    // draw_pointobjectsize 2 and dpsqr 1 each arm is 1.5 long.
    if (o.count == 1) {
        double a = 0.75 * draw_pointobjectsize * dpsqr;
        pnt e[4] = {{p[0].x + a, p[0].y}, {p[0].x - a, p[0].y}, {p[0].x, p[0].y + a}, {p[0].x, p[0].y - a}};
        for (const pnt &q : e) out_line(&p[0], &q);
        return;
    }
    for (int i = 0; i + 1 < o.count; i++) out_line(&p[i], &p[i + 1]);
    // Two points are not closed, since the closing line would run back over the one just drawn.
    if (o.count >= 3 && !o.open) out_line(&p[o.count - 1], &p[0]);
}

// Ignores case and compares no more than SEC_NAMELEN characters, so longer names that agree that
// far count as equal.
bool same_name(const char *a, const char *b) { return strncasecmp(a, b, SEC_NAMELEN) == 0; }

// An item's label: its number, its abbreviation or both ("3 SK"), cut to
// fit as snprintf would; written by hand, as every item of every section
// drawn has one and the format machinery cost more than the item.
void item_label(char *out, size_t size, bool number, int n, const char *abbrev)
{
    // Large enough for the longest int (11 characters), the blank and the longest abbreviation, so
    // only the copy into out has to cut. size must be at least 1, as size - 1 would wrap round at
    // 0.
    char text[16 + sizeof(ITEMDEF::abbrev)];
    char *end = text;
    if (number) end = std::to_chars(text, text + 16, n).ptr;
    if (abbrev) {
        if (number) *end++ = ' ';
        size_t len = strnlen(abbrev, sizeof(ITEMDEF::abbrev) - 1);
        memcpy(end, abbrev, len);
        end += len;
    }
    size_t len = std::min((size_t)(end - text), size - 1);
    memcpy(out, text, len);
    out[len] = '\0';
}

// The prompt while a section is drawn, put together without the format
// machinery: it is set twice for every section.
struct PromptText {
    char text[80];
    // The text lives inside the object, so a pointer taken from a temporary is good only until the
    // end of that statement.
    const char *c_str() const { return text; }
};
PromptText prompt_text(const char *what, const char *name)
{
    PromptText t;
    strcpy_max(what, t.text, (int)sizeof t.text - 1);
    size_t a = strlen(t.text);
    // The name gets the room that what has left, so a long name is cut rather than the lead.
    strcpy_max(name, t.text + a, (int)(sizeof t.text - 1 - a));
    return t;
}

// The kind-dependent part of drawing one section whose outline is in slot.
int draw_onesection(int slot, const SECREC &rec, int e, bool items, bool nameonly)
{
    // The section must be the entered one as well as the one cached in slot, because the item,
    // cricket and drain calls take no slot and read the current lists. Quitting is noticed during
    // the outline; once that is through, the rest of the section is drawn to its end.
    set_drawclass(DRAW_SHAPE, 1);
    prompt_set(prompt_text("DRAWING SECTION ", rec.name).c_str());
    if (draw_sectionoutline(slot, rec.kind) == DRAW_QUIT) return DRAW_QUIT;
    if (e == 1) {
        set_colorpen(letter1, 1);
        plot_dev.sectname();
    }
    if (items) {
        set_drawclass(DRAW_LOWAREA, 1);
        prompt_set(prompt_text("DRAWING ITEMS OF SECTION ", rec.name).c_str());
        draw_sectionitems();
        draw_sectioncrickets();
        draw_sectiondrains();
        draw_sectionname(rec.file, 0);
    } else if (nameonly) {
        draw_sectionname(rec.file, 0);
    }
    return 0;
}

// Slots run out on very wide trees: the last slot is then shared, which
// keeps every section drawn.
int clamp_slot(int slot) { return slot < SH_SLOTS ? slot : SH_SLOTS - 1; }

}  // namespace

void (*draw_project_hook)(int clear, int mode, int a1, int a2, int a3, int multiple) = nullptr;

int draw_project(int clear, int mode, int a1, int a2, int a3, int multiple)
{
    if (draw_project_hook) draw_project_hook(clear, mode, a1, a2, a3, multiple);
    rearm_quitdrawing();
    set_fullredraw(0);
    // Emptied before anything is drawn, so that the list holds the strokes of this redraw and not
    // those of the last one as well.
    free_scrolllist();
    // A local object, so that culling is switched off again on each way out, also when the user
    // quits.
    struct Cull {
        Cull() { scr_cull(1); }
        ~Cull() { scr_cull(0); }
    } cull;
    SECREC cur;
    find_sect(cur_section, &cur, 1);
    if (clear == '1') clear_view();
    if (helpgrid_visible) draw_helpgrid();
    if (dxf_shown && draw_dxfimage_hook) draw_dxfimage_hook(0, 0, 0, 1);
    if (show_outlines == 1) draw_outlines();
    if (show_helplines) draw_helplines(1);

    // A copy, because entering sections moves cur_section while the starting name is still needed
    // for the comparisons below.
    char start[SEC_NAMELEN + 1];
    snprintf(start, sizeof start, "%s", cur_section);
    if (!enter_sect(0, start)) return 0;
    // The order changes here: a3 is passed as c and a2 as k, so swapping them would alter which
    // sections are marked changed and which names appear.
    if (draw_sectiontree(0, a1, mode, a3, a2, multiple, 0) == DRAW_QUIT) {
        leave_sect(0);
        return DRAW_QUIT;
    }
    // The sections of the multiple list are drawn as further trees, except when the drawing
    // started at FILE00.
    if (strcasecmp(start, "FILE00") != 0) {
        for (int i = 0; i < multisect_count && i < MULTISECT_MAX; i++) {
            const SEC_LIST *found = nullptr;
            for (const SEC_LIST *n = sec_list; n; n = n->next)
                if (!(n->rec.flags & SEC_DELETED) && same_name(n->rec.name, multisect_list[i])) {
                    found = n;
                    break;
                }
            if (!found || strcasecmp(found->rec.file, start) == 0) continue;
            // A section below another listed one, or below the starting one, has been or will be
            // drawn by that tree. With a parent and its child both listed, the child is passed
            // over here and comes with the parent.
            if (in_multiplesections(found->rec.name, 1, cur.name)) continue;
            SECREC rec = found->rec;
            // With 1 the section takes the place of the one entered before, without a new level,
            // so the single leave_sect after the loop is enough for the whole chain.
            if (!enter_sect(1, rec.file)) continue;
            if (draw_sectiontree(0, a1, mode, a3, a2, multiple, 0) == DRAW_QUIT) {
                leave_sect(0);
                return DRAW_QUIT;
            }
            crik_cache_valid = 0;
        }
    }
    leave_sect(0);
    return 0;
}

namespace {
// Nesting of draw_sectiontree; 0 means that the next call is the outermost one and starts the slot
// count anew.
int walk_depth = 0;
int sectiontree(int slot, int b, int mode, int c, int k, int d, int e);
}  // namespace

void draw_outlinecache(HWND hwnd)
{
    begin_drawing(hwnd);
    draw_refpnt();
    // With mode 3 and k 5 a childless void section below still gets its name, while a void that
    // heads its own walk gets none. d 0 and mode 3 also keep the walk from marking sections as
    // changed.
    draw_sectiontree(0, 0, 3, 0, 5, 0, 0);
    draw_refpnt();
    end_drawing(hwnd);
}

int draw_sectiontree(int slot, int b, int mode, int c, int k, int d, int e)
{
    // Reset by the outermost call only: the inner calls must go on raising the same mark, from
    // which their parent learns which slots are taken.
    if (walk_depth == 0) walk_lastslot = clamp_slot(slot);
    walk_depth++;
    int r = sectiontree(slot, b, mode, c, k, d, e);
    walk_depth--;
    return r;
}

namespace {

// Slots follow the walk. A root in 0 with children A and B, where A has two leaves, puts A in 1,
// its leaves in 2 and 3, and B in 4. A then publishes slots 1 to 3 for splitting its items, and
// the root 0 to 4.
int sectiontree(int slot, int b, int mode, int c, int k, int d, int e)
{
    slot = clamp_slot(slot);
    int next = slot + 1;
    // Anything but 1 keeps the section itself from being drawn at the end; its children are walked
    // all the same.
    int own = cache_section(slot);
    SECREC rec;
    if (!find_sect(cur_section, &rec, 1)) return 0;
    // Either the changed flag or the four arguments all being 1 marks each section reached by the
    // walk as changed.
    bool clearbit = d == 1 || (mode == 1 && b == 1 && k == 1 && c == 1);
    if (clearbit) mark_sect_changed(0);

    if (rec.child != -1) {
        SECREC child;
        if (s_get_rec(rec.child, &child) == SECREC_SIZE && enter_sect(0, child.file)) {
            for (;;) {
                int cs = clamp_slot(next);
                if (cs > walk_lastslot) walk_lastslot = cs;
                if (clearbit) mark_sect_changed(0);
                cache_section(cs);
                // A leaf has no descendants, so its own slot is also the last one.
                item_ownslot = item_lastslot = cache_curslot = cs;
                if (child.child != -1) {
                    if (draw_sectiontree(cs, b, mode, c, k, d, e) == DRAW_QUIT) {
                        leave_sect(0);
                        return DRAW_QUIT;
                    }
                    // The subtree may have used many slots; the next sibling must start after the
                    // highest of them, or it would overwrite outlines the parent still needs.
                    next = walk_lastslot;
                } else {
                    bool items = child.kind != SECT_VOID;
                    if (draw_onesection(cs, child, e, items, !items && mode == 3) == DRAW_QUIT) {
                        leave_sect(0);
                        return DRAW_QUIT;
                    }
                }
                next += 1;
                if (child.next == -1) break;
                SECREC sib;
                // Siblings replace each other on one level, so one leave_sect returns to the
                // parent. A sibling that cannot be read or entered ends the row, but the parent is
                // still drawn.
                if (s_get_rec(child.next, &sib) != SECREC_SIZE || !enter_sect(1, sib.file)) break;
                child = sib;
            }
            leave_sect(0);
        }
    }
    // By now the children's level has been left, so the record lists read below are the section's
    // own again.
    if (own == 1) {
        item_ownslot = cache_curslot = slot;
        // next stands one past the last slot used; without children it is slot + 1, which makes
        // the last slot the section's own.
        item_lastslot = clamp_slot(next - 1);
        bool items = rec.kind != SECT_VOID;
        // The walk may have reloaded the slot when slots ran out.
        if (slot == SH_SLOTS - 1) cache_section(slot);
        if (draw_onesection(slot, rec, e, items, !items && k != 3 && k != 5) == DRAW_QUIT) return DRAW_QUIT;
    }
    return 0;
}

}  // namespace

int draw_sectionoutline(int slot, char kind)
{
    pnt prev, p;
    EDGEPROPS pprops, props;
    cache_firstpnt(&prev, &pprops, slot);
    pnt first = prev;
    EDGEPROPS firstprops = pprops;
    int done = 0;
    // Each edge takes its types from its starting point, so pprops belongs to the edge being drawn
    // and props to the one after it.
    while (!done && cache_nextpnt(&p, &props, slot) != -1) {
        EDGETYPEDEF upper, lower;
        find_edgetype(pprops.upper.edgetype, &upper);
        find_edgetype(pprops.lower.edgetype, &lower);
        set_colorpen(upper.color, 1);
        pnt anchor, nextprev = p;
        EDGEPROPS nextprops = props;
        if (!is_marker(p.x)) {
            out_line(&prev, &p);
            anchor = {(prev.x + p.x) / 2, (prev.y + p.y) / 2};
        } else {
            // An arc takes three cached points in a row: the marker, the centre and the end.
            pnt marker = p, centre, end;
            EDGEPROPS endprops;
            if (cache_nextpnt(&centre, nullptr, slot) == -1) break;
            if (cache_nextpnt(&end, &endprops, slot) == -1) {
                // When the points run out after the centre, the arc is the closing edge: it ends
                // at the first point and the loop stops.
                end = first;
                endprops = firstprops;
                done = 1;
            }
            draw_arc3pnt(&marker, &prev, &centre, &end);
            // The direction in the marker's y decides which of the two arcs between the ends is
            // meant, and so on which side the label lands.
            arc_midpnt(&anchor, prev, centre, end, marker_dir(marker.y) == 3);
            nextprev = end;
            nextprops = endprops;
        }
        char label[120] = "";
        bool hasup = pprops.upper.edgetype != -1, haslow = pprops.lower.edgetype != -1;
        // Interior sections show both types. With RF above and WL below the label reads "RF, WL";
        // with the lower type alone it is ", WL", the comma telling that the upper one is absent.
        // Other kinds show the upper type or nothing.
        if (kind == SECT_INTERIOR) {
            if (hasup && haslow) snprintf(label, sizeof label, "%s, %s", upper.abbrev, lower.abbrev);
            else if (hasup) snprintf(label, sizeof label, "%s", upper.abbrev);
            else if (haslow) snprintf(label, sizeof label, ", %s", lower.abbrev);
        } else if (hasup) {
            snprintf(label, sizeof label, "%s", upper.abbrev);
        }
        if (label[0]) {
            if (output_device == OUT_SCREEN) {
                if (show_edgeabbrev == 1) text_on_screen(label, anchor, ret_colorref(hasup ? upper.color : lower.color));
            } else if (plot_edge == 1) {
                plot_dev.labelstr(label, anchor.x, anchor.y, edge_fontsize, edge_font);
            }
        }
        prev = nextprev;
        pprops = nextprops;
        // Asked after each edge, which is cheap, as most calls in quick succession return on the
        // time test alone.
        if (check_quitdrawing() == 1) return DRAW_QUIT;
    }
    return 0;
}

int draw_sectionitems()
{
    int list = SHP_AREAS;
    bool any = false;
    // This walk only finds out whether the list holds an object, so it stops at the first.
    walk_objects(SHP_AREAS, [&](const OBJECT &) {
        any = true;
        return false;
    });
    if (!any) list = SHP_HIGHAREAS;
    int n = 0;
    walk_objects(list, [&](const OBJECT &o) {
        // High areas are treated as type 0 whatever their separator says, and so are drawn as a
        // plain chain.
        int16_t type = list == SHP_AREAS ? o.type : 0;
        pnt first = {0, 0}, second = {0, 0};
        if (o.count > 0) {
            ITEMDEF def;
            find_itemdef(type, &def);
            if (type == 0 || type == 1) draw_areachain(o, &first, &second);
            else draw_itemsymbol_as(def, o.pts, o.count, type, PENMODE_ITEMCOLOR, &first, &second);
            char label[80] = "";
            // The two devices differ: the screen puts number and abbreviation, as switched on, at
            // first, while a plot puts the abbreviation alone at second.
            if (output_device == OUT_SCREEN) {
                item_label(label, sizeof label, show_itemlabel == 1, n, show_itemabbrev == 1 ? def.abbrev : nullptr);
                if (label[0]) text_on_screen(label, first, ret_colorref(def.color));
            } else if (plot_item == 1) {
                plot_dev.labelstr(def.abbrev, second.x, second.y, item_fontsize, item_font);
            }
        }
        // Empty objects are counted too, so a label's number stays the object's position in its
        // list.
        n++;
        return n < SHP_MAXOBJECTS;
    });
    return list;
}

void draw_sectiondrains()
{
    walk_objects(SHP_DRAINS, [](const OBJECT &o) {
        set_drawclass(DRAW_DRAIN, 1);
        draw_itemsymbol(o.pts, 1, o.type, PENMODE_ITEMCOLOR, nullptr, nullptr);
        return true;
    });
}

void draw_sectioncrickets()
{
    walk_objects(SHP_CRICKETS, [](const OBJECT &o) {
        set_drawclass(DRAW_CRICKET, 1);
        for (int i = 0; i < o.count && o.count > 1; i++) {
            // Two points give one line, three or more a closed figure: with three the lines are
            // 0-1, 1-2 and 2-0. A single point draws nothing.
            if (i + 1 == o.count && o.count < 3) break;
            out_line(&o.pts[i], &o.pts[(i + 1) % o.count]);
        }
        return true;
    });
}

void draw_sectionname(const char *file, int erase)
{
    if (output_device != OUT_SCREEN) return;
    SECREC rec;
    if (!find_sect(file, &rec, 1)) return;
    // The name is centred on the middle of the section's box, which for an L-shaped section can
    // lie outside its outline.
    pnt at = {(rec.xmin + rec.xmax) / 2, (rec.ymin + rec.ymax) / 2};
    // The font goes into both contexts before the text is placed, and what was selected before is
    // put back afterwards. Either context may be null and is then left out.
    HGDIOBJ oldw = draw_hdc ? pl_select_object(draw_hdc, name_font) : nullptr;
    HGDIOBJ oldb = back_hdc ? pl_select_object(back_hdc, name_font) : nullptr;
    // With erase 1 the same text is written in the screen colour.
    COLORREF old = scr_settextcolor(ret_colorref(erase == 1 ? screen : letter1));
    add_scroll_str_normal(&at, rec.name, 1, 1);
    place_text(rec.name, at.x, at.y, 1, 0);
    scr_settextcolor(old);
    if (draw_hdc && oldw) pl_select_object(draw_hdc, oldw);
    if (back_hdc && oldb) pl_select_object(back_hdc, oldb);
}

void draw_outlines()
{
    if (!proj_open || output_device != OUT_SCREEN) return;
    set_drawclass(DRAW_OUTLINES, 1);
    // Opens the level in which the loop then swaps one section for the next; the leave_sect at the
    // end closes it.
    if (!fd_push(cur_section)) return;
    for (const SEC_LIST *n = sec_list; n; n = n->next) {
        // The first entry of the list is passed over, as are deleted sections.
        if (n == sec_list || (n->rec.flags & SEC_DELETED)) continue;
        SECREC rec = n->rec;
        if (!enter_sect(1, rec.file)) continue;
        // Set again in each round, so that the outline does not depend on what the previous
        // section's symbols left behind.
        set_drawclass(DRAW_OUTLINES, 1);
        int head = f_ret_head(SHP_OUTLINE);
        SHPREC r;
        if (head != -1 && f_get_rec(SHP_OUTLINE, head, &r) != -1) {
            pnt first = {r.x, r.y}, prev = first;
            while (f_next_rec(SHP_OUTLINE, &r) != -1) {
                pnt p = {r.x, r.y};
                if (is_marker(r.x)) {
                    pnt marker = p, centre, end = first;
                    if (f_next_rec(SHP_OUTLINE, &r) == -1) break;
                    centre = {r.x, r.y};
                    bool last = f_next_rec(SHP_OUTLINE, &r) == -1;
                    // Without an end point the arc closes on the first point; prev then equals
                    // first, and no closing line is added below.
                    if (!last) end = {r.x, r.y};
                    draw_arc3pnt(&marker, &prev, &centre, &end);
                    prev = end;
                    if (last) break;
                    continue;
                }
                out_line(&prev, &p);
                prev = p;
            }
            // Closes an outline whose last point differs from its first: (0,0), (4,0), (4,3) still
            // needs the line from (4,3) back to (0,0).
            if (!(prev.x == first.x && prev.y == first.y)) out_line(&prev, &first);
        }
        pnt at = {(rec.xmin + rec.xmax) / 2, (rec.ymin + rec.ymax) / 2};
        HGDIOBJ oldw = draw_hdc ? pl_select_object(draw_hdc, name_font) : nullptr;
        HGDIOBJ oldb = back_hdc ? pl_select_object(back_hdc, name_font) : nullptr;
        COLORREF old = scr_settextcolor(ret_colorref(outlines));
        add_scroll_str_normal(&at, rec.name, 1, 1);
        place_text(rec.name, at.x, at.y, 1, 0);
        scr_settextcolor(old);
        if (draw_hdc && oldw) pl_select_object(draw_hdc, oldw);
        if (back_hdc && oldb) pl_select_object(back_hdc, oldb);
        walk_objects(SHP_AREAS, [](const OBJECT &o) {
            if (o.count > 0) draw_itemsymbol(o.pts, o.count, o.type, PENMODE_OUTLINES, nullptr, nullptr);
            return true;
        });
    }
    leave_sect(0);
}

int in_multiplesections(const char *name, int also, const char *other)
{
    // Climbs from the named section through its ancestors and returns 1 at the first that is in
    // the multiple list, or that is called other when also is 1. The section's own name is not
    // tested, and an unknown name gives 0.
    const SEC_LIST *self = nullptr;
    for (const SEC_LIST *n = sec_list; n; n = n->next)
        if (!(n->rec.flags & SEC_DELETED) && same_name(n->rec.name, name)) {
            self = n;
            break;
        }
    if (!self) return 0;
    int index = self->rec.index;
    SECREC up;
    // steps is counted up by both loops together, so damaged links that run in a circle end the
    // search with 0.
    for (int steps = 0; steps <= sec_count(); steps++) {
        int r = s_find_parent(index, &up);
        // A result of 1 hands back a record from which the search must go on, 0 the parent itself;
        // anything else means there is none.
        while (r == 1 && steps++ <= sec_count()) {
            index = up.index;
            r = s_find_parent(index, &up);
        }
        if (r != 0) return 0;
        for (int i = 0; i < multisect_count && i < MULTISECT_MAX; i++)
            if (same_name(up.name, multisect_list[i])) return 1;
        if (also == 1 && other && same_name(up.name, other)) return 1;
        index = up.index;
    }
    return 0;
}

void place_text(const char *text, double x, double y, int centre, int plot)
{
    // On the screen plot has no influence; on other devices the text appears only with plot 1, and
    // centre is ignored there.
    if (output_device == OUT_SCREEN) {
        // measuring a text is most of what drawing it costs
        if (scr_text_unseen(x, y, text)) return;
        if (centre) centertext(&x, &y, text);
        scr_wmoveto(x, y);
        scr_textatpos(text);
    } else if (plot == 1) {
        plot_dev.notetext(text, x, y);
    }
}

namespace {
// The queue is looked at when QUIT_LOOK_MS have passed since the last
// look: a look costs more than drawing a small section.
const double QUIT_LOOK_MS = 20.0;
// Means something only while looked is true.
std::chrono::steady_clock::time_point last_look;
bool looked = false;
// A count rather than a flag, so that a nested look does not end the pause of the outer one.
int paused = 0;
}  // namespace

void rearm_quitdrawing() { looked = false; }

int drawing_paused() { return paused > 0; }

int check_quitdrawing()
{
    if (output_device != OUT_SCREEN) return 0;
    auto now = std::chrono::steady_clock::now();
    // With a look at 100 ms, a call at 112 ms returns here and one at 121 ms looks again.
    if (looked && std::chrono::duration<double, std::milli>(now - last_look).count() < QUIT_LOOK_MS) return 0;
    looked = true;
    last_look = now;
    // Counts the pause down on each return below, also while the question is still being answered
    // in between.
    struct Pause {
        Pause() { paused++; }
        ~Pause() { paused--; }
    } pause;
    // Only a waiting Shift+Esc is taken from the queue: other keys stay
    // for the program, and the check waits behind them. Shift's own
    // key-downs carry nothing but its state.
    MSG msg;
    while (pl_peek_message(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE)) {
        // Shift's key-down has to go, or it would stay at the front and hide the Esc behind it.
        if (msg.wParam == VK_SHIFT) {
            pl_peek_message(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE);
            continue;
        }
        // A state of 0 or more means Shift is not held down; such an Esc stays in the queue like
        // any other key.
        if (msg.wParam != VK_ESCAPE || pl_get_async_key_state(VK_SHIFT) >= 0) return 0;
        pl_peek_message(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE);
        const char *const captions[2] = {"&Yes", "&No"};
        // The first caption has index 0, so only Yes gives 1.
        int quit = cmdline_choice(hwnd_main, "QUIT DRAWING?", captions, 2) == 0 ? 1 : 0;
        scr_cull_again();
        return quit;
    }
    return 0;
}

void draw_objectpolyline(int list, int n, int mode)
{
    // Only the two area lists can hold open chains; objects of other lists are always closed.
    int closed = list == SHP_AREAS || list == SHP_HIGHAREAS ? shp_isnotpolyline(list, n) : 1;
    // mode is compared with the character '1', so the number 1 takes the background class like any
    // other value.
    if (mode != '1') set_drawclass(DRAW_BACKGROUND, 1);
    else set_drawclass(list == SHP_AREAS || list == SHP_HIGHAREAS ? DRAW_LOWAREA : DRAW_CRICKET, 1);
    // Drawn with XOR off, so lines overwrite what lies beneath; the former mode is put back at the
    // end.
    int was = scr_xormode(0);
    static pnt pts[SHP_MAXOBJPOINTS];
    int count = shp_getpoly(list, pts, n);
    for (int i = 0; i < count; i++) {
        if (i + 1 == count && !closed) break;
        // The remainder leads the last point back to the first. With no points the loop does not
        // run, so there is no division by zero.
        const pnt &a = pts[i], &b = pts[(i + 1) % count];
        scr_wline(a.x, a.y, b.x, b.y);
    }
    scr_xormode(was);
}
