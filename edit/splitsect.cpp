// The split itself: both outlines computed from the section's outline,
// every drain, object and cricket collected in full, the new section built
// and hung, the section cut, objects and sub-sections shared out. High
// areas stay with the section being split.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "edit/addroof.h"
#include "edit/newsect.h"
#include "model/pointcheck.h"
#include "edit/secttype.h"
#include "edit/splitroof.h"
#include "model/arcs.h"
#include "model/enclosing.h"
#include "model/insection.h"
#include "model/reclist.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "platform/cursor.h"
#include "services/drawing.h"
#include "services/msgbox.h"
#include "modes/refpnt.h"
#include "services/runstate.h"
#include "view/sectdraw.h"

namespace {

struct ENTRY {
    pnt p;
    int16_t attr;
    EDGEPROPS edge;
};

bool is_marker(const ENTRY &e) { return e.p.x == ARC_MARKER || e.p.x == ARC_MARKER_ALL; }

std::vector<ENTRY> read_entries(int list)
{
    std::vector<ENTRY> out;
    int head = f_ret_head(list);
    SHPREC r;
    if (head == -1 || f_get_rec(list, head, &r) == -1) return out;
    do out.push_back({{r.x, r.y}, r.attr, r.edge});
    while (f_next_rec(list, &r) != -1);
    return out;
}

// The first straight outline segment, walked from the first point, that
// holds s or e (s tested first): its start index, with f the point on it
// and g the other one. -1 when none does.
int find_cutsegment(const std::vector<ENTRY> &o, pnt s, pnt e, pnt *f, pnt *g)
{
    int n = (int)o.size();
    for (int k = 0; k < n;) {
        int next = (k + 1) % n;
        if (is_marker(o[(size_t)next])) {
            k += 3;  // the arc's own span is never cut
            continue;
        }
        for (int which = 0; which < 2; which++) {
            pnt p = which == 0 ? s : e;
            if (ma_ptonseg(&o[(size_t)k].p, &p, &o[(size_t)next].p)) {
                *f = p;
                *g = which == 0 ? e : s;
                return k;
            }
        }
        k++;
    }
    return -1;
}

// From entry k on, the start of the first straight segment holding g; -1
// when none does.
int find_gsegment(const std::vector<ENTRY> &o, int k, pnt g)
{
    int n = (int)o.size();
    for (int steps = 0; steps < n; steps++) {
        int next = (k + 1) % n;
        if (is_marker(o[(size_t)next])) {
            k = (k + 3) % n;
            steps += 2;
            continue;
        }
        if (ma_ptonseg(&o[(size_t)k].p, &g, &o[(size_t)next].p)) return k;
        k = next;
    }
    return -1;
}

// Objects of a list of two-double records: points, then a separator.
struct OBJECT {
    std::vector<ENTRY> recs;  // points and the separator last
};

std::vector<OBJECT> read_objects(int list)
{
    std::vector<OBJECT> out;
    OBJECT cur;
    for (const ENTRY &e : read_entries(list)) {
        cur.recs.push_back(e);
        if (e.p.x == SEP_X) {
            out.push_back(cur);
            cur.recs.clear();
        }
    }
    return out;
}

// Whether any point of the object lies inside the current section.
bool object_inside(const OBJECT &o)
{
    for (const ENTRY &e : o.recs)
        if (e.p.x != SEP_X && c_in_section_nochild(&e.p, 1)) return true;
    return false;
}

// Appended after the list's last record (cur_area and cur_cricket -1).
void write_entries(int list, const std::vector<ENTRY> &recs)
{
    int last = shp_lastrec(list);
    for (const ENTRY &e : recs) {
        addto_shplist_full(list, e.p.x, e.p.y, e.attr, e.edge, last, -1);
        last = shp_count - 1;
    }
}

// The objects of a list the section keeps (keep[i]) written back in order.
void rewrite_objects(int list, const std::vector<OBJECT> &objs, const std::vector<bool> &keep)
{
    shp_clearlist(list);
    std::vector<ENTRY> recs;
    for (size_t i = 0; i < objs.size(); i++)
        if (keep[i]) recs.insert(recs.end(), objs[i].recs.begin(), objs[i].recs.end());
    write_entries(list, recs);
}

void snap_into(char *name)
{
    if (undo_enabled && !snap_shpfile(name)) name[0] = 0;
}

// Children of a that lie inside b and not inside a go under b.
void split_reparent(const char *a_file, const char *b_file)
{
    SECREC a, b;
    if (!find_sect(a_file, &a, 1) || !find_sect(b_file, &b, 1)) return;
    std::vector<SECREC> kids;
    SECREC child = a;
    for (int r = s_first_child(&child); r == SECREC_SIZE && (int)kids.size() < sec_count(); r = s_next_sibling(&child))
        kids.push_back(child);
    for (const SECREC &k : kids) {
        if (sect_in_sect(&k, &b) != 1 || sect_in_sect(&k, &a) == 1) continue;
        SECREC rec;
        if (s_get_rec(k.index, &rec) != SECREC_SIZE || !sect_unlink(rec.index)) continue;
        s_get_rec(k.index, &rec);
        rec.next = -1;
        s_put_rec(rec.index, &rec);
        SECREC parent;
        if (s_get_rec(b.index, &parent) == SECREC_SIZE) s_append_child(&parent, &rec);
    }
}

}  // namespace

int split_crossesarc(const pnt *l1, const pnt *l2, const pnt *s, const pnt *e)
{
    std::vector<ENTRY> o = read_entries(SHP_OUTLINE);
    int n = (int)o.size();
    for (int k = 0; k + 1 < n; k++) {
        if (!is_marker(o[(size_t)k + 1]) || k + 2 >= n) continue;
        pnt start = o[(size_t)k].p, marker = o[(size_t)k + 1].p, centre = o[(size_t)k + 2].p;
        pnt end = k + 3 < n ? o[(size_t)k + 3].p : o[0].p;
        for (int from = 0; from < 2; from++) {
            pnt hit;
            const pnt *a = from == 0 ? l1 : l2, *b = from == 0 ? l2 : l1;
            if (!ma_arccross(&hit, a, b, &start, &centre, &end, &marker)) continue;
            if (ma_ptinsegbox(s, &hit, e) == 1 && !ma_ptequal(&hit, &start) && !ma_ptequal(&hit, &end)) return 1;
        }
    }
    return 0;
}

int split_section(HWND hwnd, pnt s, pnt e, UNDO_SPLITROOF *u)
{
    char file[SEC_NAMELEN + 1];
    snprintf(file, sizeof file, "%s", cur_section);
    SECREC sec;
    if (!find_sect(file, &sec, 1)) return 0;
    INFREC inf;
    infrec_default(&inf);
    i_get_rec(sec.infindex, &inf);
    EDGEPROPS def = inf.defedge;

    // Everything of the section, read before anything changes.
    std::vector<ENTRY> o = read_entries(SHP_OUTLINE);
    pnt f, g;
    int kf = find_cutsegment(o, s, e, &f, &g);
    int n = (int)o.size();
    int kg = kf < 0 ? -1 : find_gsegment(o, (kf + 1) % n, g);
    if (kf < 0 || kg < 0) {
        error_box("ERROR(split_section): Could not find the cut on the outline.");
        return 0;
    }
    std::vector<ENTRY> newline, cutline;
    newline.push_back({f, 0, o[(size_t)kf].edge});
    for (int k = (kf + 1) % n;; k = (k + 1) % n) {
        newline.push_back(o[(size_t)k]);
        if (k == kg) break;
    }
    newline.push_back({g, 0, def});
    ENTRY gkeep = {g, 0, o[(size_t)kg].edge};
    cutline.push_back(gkeep);
    for (int k = (kg + 1) % n;; k = (k + 1) % n) {
        cutline.push_back(o[(size_t)k]);
        if (k == kf) break;
    }
    cutline.push_back({f, 0, def});
    // The section keeps its first point first when it still has it.
    for (size_t i = 1; i < cutline.size(); i++)
        if (memcmp(&cutline[i].p, &o[0].p, sizeof(pnt)) == 0 && !is_marker(cutline[i])) {
            std::rotate(cutline.begin(), cutline.begin() + (long)i, cutline.end());
            break;
        }
    std::vector<pnt> pts;
    for (const auto *line : {&newline, &cutline})
        for (const ENTRY &x : *line) pts.push_back(x.p);
    if (!store_pointsok(pts.data(), (int)pts.size())) return 0;
    std::vector<ENTRY> drains = read_entries(SHP_DRAINS);
    // High areas are not shared out: they all stay with the section.
    int arealist = ret_itemlist();
    std::vector<OBJECT> areas = read_objects(arealist), crickets = read_objects(SHP_CRICKETS);
    snap_into(u->shp_before);

    if (!make_file(hwnd, nullptr)) {
        enter_sect(1, file);
        return 0;
    }
    cur_area = cur_cricket = -1;
    HCURSOR old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    begin_drawing(hwnd);
    draw_refpnt();
    draw_sectionname(file, 1);
    end_drawing(hwnd);

    // The new section.
    SECREC made;
    find_sect(cur_section, &made, 1);
    shp_create();
    write_entries(SHP_OUTLINE, newline);
    find_sect(cur_section, &made, 1);
    made.kind = sec.kind;
    s_put_rec(made.index, &made);
    place_newsect(&made);
    // The new section keeps the project's roof properties it was made with.
    std::vector<ENTRY> taken;
    for (const ENTRY &d : drains)
        if (d.p.x >= 0.0 && c_in_section_nochild(&d.p, 1)) taken.push_back(d);
    write_entries(SHP_DRAINS, taken);
    std::vector<bool> to_new_areas, to_new_criks;
    for (const OBJECT &ob : areas) to_new_areas.push_back(object_inside(ob));
    for (const OBJECT &ob : crickets) to_new_criks.push_back(object_inside(ob));
    rewrite_objects(arealist, areas, to_new_areas);
    rewrite_objects(SHP_CRICKETS, crickets, to_new_criks);
    crik_cache_valid = 0;
    snap_into(u->shp_new);
    snprintf(u->newfile, sizeof u->newfile, "%s", cur_section);
    snprintf(u->newname, sizeof u->newname, "%s", made.name);
    begin_drawing(hwnd);
    draw_sectiontree(0, 0, 3, 0, 5, 0, 0);
    draw_sectionname(cur_section, 0);
    end_drawing(hwnd);
    SECREC child = sec;
    if (s_first_child(&child) == SECREC_SIZE) error_box("WARNING: Interior/Void sections themselves will not be split.");

    // The section cut.
    enter_sect(1, file);
    cur_area = cur_cricket = -1;
    // The new outline goes in before the old records leave: an empty
    // outline would take the section out of the tree.
    std::vector<int> old_recs;
    {
        int head = f_ret_head(SHP_OUTLINE);
        SHPREC r;
        if (head != -1 && f_get_rec(SHP_OUTLINE, head, &r) != -1) do
                old_recs.push_back(r.index);
            while (f_next_rec(SHP_OUTLINE, &r) != -1);
    }
    write_entries(SHP_OUTLINE, cutline);
    for (int index : old_recs) shp_delete(SHP_OUTLINE, index);
    update_sect_extents();
    std::vector<ENTRY> kept;
    for (const ENTRY &d : drains)
        if (d.p.x < 0.0 || c_in_section_nochild(&d.p, 1)) kept.push_back(d);
    shp_clearlist(SHP_DRAINS);
    write_entries(SHP_DRAINS, kept);
    // An object goes only when the new section received it and none of
    // its points is left here; a separator without points goes too.
    std::vector<bool> keep_areas, keep_criks;
    for (size_t i = 0; i < areas.size(); i++)
        keep_areas.push_back(areas[i].recs.size() > 1 && (!to_new_areas[i] || object_inside(areas[i])));
    for (size_t i = 0; i < crickets.size(); i++)
        keep_criks.push_back(crickets[i].recs.size() > 1 && (!to_new_criks[i] || object_inside(crickets[i])));
    rewrite_objects(arealist, areas, keep_areas);
    rewrite_objects(SHP_CRICKETS, crickets, keep_criks);
    crik_cache_valid = 0;
    snap_into(u->shp_after);
    snprintf(u->file, sizeof u->file, "%s", file);
    begin_drawing(hwnd);
    draw_sectiontree(0, 0, 3, 0, 5, 0, 0);
    draw_sectionname(file, 0);
    draw_refpnt();
    end_drawing(hwnd);
    split_reparent(file, u->newfile);
    pl_set_cursor(old);
    return 1;
}
