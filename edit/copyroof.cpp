// Copy and Mirror Section: everything of the source tree is read first and,
// when mirroring, reflected, shifted clear of negative coordinates and
// checked, before the first section is made.
#include "edit/copyroof.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "edit/addroof.h"
#include "edit/newsect.h"
#include "model/pointcheck.h"
#include "edit/sectguards.h"
#include "model/hlplist.h"
#include "model/project.h"
#include "model/reclist.h"
#include "edit/roofnamedlg.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "platform/cursor.h"
#include "modes/giline.h"
#include "services/msgbox.h"
#include "services/runstate.h"
#include "view/redraw.h"

namespace {

// One record of a source list; pt says whether it is a point (not an arc
// marker or a separator).
struct SRCREC {
    pnt p;
    int16_t attr;
    EDGEPROPS edge;
    bool pt;
    bool shiftonly;  // an outline point on the axis: shifted, not reflected
};

struct SRCSECT {
    SECREC sec;
    INFREC inf;
    int parent;     // index of the parent's entry, -1 for the top
    int arealist;   // 2, or 3 when list 2 holds nothing
    std::vector<SRCREC> lists[SHP_NLISTS];
};

void read_list(int list, std::vector<SRCREC> *out)
{
    int head = f_ret_head(list);
    SHPREC r;
    if (head == -1 || f_get_rec(list, head, &r) == -1) return;
    do {
        bool sep = list == SHP_OUTLINE ? (r.x == ARC_MARKER || r.x == ARC_MARKER_ALL) : r.x == SEP_X;
        out->push_back({{r.x, r.y}, r.attr, r.edge, !sep && r.x >= 0.0, false});
    } while (f_next_rec(list, &r) != -1);
}

// The current section and, depth first, every live section inside it.
void gather(std::vector<SRCSECT> *all, int parent, int *budget)
{
    if ((*budget)-- <= 0) return;
    SRCSECT s;
    if (!find_sect(cur_section, &s.sec, 1)) return;
    infrec_default(&s.inf);
    i_get_rec(s.sec.infindex, &s.inf);
    s.parent = parent;
    for (int list : {SHP_OUTLINE, SHP_DRAINS, SHP_CRICKETS}) read_list(list, &s.lists[list]);
    s.arealist = f_ret_head(SHP_AREAS) == -1 || shp_listempty(SHP_AREAS) ? SHP_HIGHAREAS : SHP_AREAS;
    if (s.arealist == SHP_HIGHAREAS && shp_listempty(SHP_HIGHAREAS)) s.arealist = SHP_AREAS;
    read_list(s.arealist, &s.lists[s.arealist]);
    int me = (int)all->size();
    all->push_back(s);
    std::vector<SECREC> kids;
    SECREC child = s.sec;
    for (int r = s_first_child(&child); r == SECREC_SIZE && (int)kids.size() < sec_count(); r = s_next_sibling(&child))
        kids.push_back(child);
    for (const SECREC &k : kids) {
        if (!enter_sect(0, k.file)) continue;
        gather(all, me, budget);
        leave_sect(0);
    }
}

// Each object's points in reverse order, its separator after them, and a
// one-point area's orientation reflected; 0 after a message.
int mirror_areas(std::vector<SRCREC> *recs, const MIRAXIS &ax)
{
    std::vector<SRCREC> out;
    size_t start = 0;
    for (size_t i = 0; i <= recs->size(); i++) {
        if (i < recs->size() && (*recs)[i].pt) continue;
        std::vector<SRCREC> obj(recs->begin() + (long)start, recs->begin() + (long)i);
        for (auto it = obj.rbegin(); it != obj.rend(); ++it) {
            SRCREC r = *it;
            if (!mir_pnt(&r.p, ax.m, ax.c, ax.a)) return 0;
            out.push_back(r);
        }
        if (i == recs->size()) break;
        SRCREC sep = (*recs)[i];
        if (obj.size() == 1 && sep.p.y != SEP_CLOSED && sep.p.y != SEP_OPEN) sep.p.y = mir_angle(sep.p.y, ax.a);
        out.push_back(sep);
        start = i + 1;
    }
    *recs = out;
    return 1;
}

// Every list of every section reflected, then shifted so that nothing is
// negative; 0 after a message.
int mirror_all(std::vector<SRCSECT> *all, const MIRAXIS &ax)
{
    double xneg = 0.0, yneg = 0.0;
    for (SRCSECT &s : *all) {
        for (SRCREC &r : s.lists[SHP_OUTLINE]) {
            if (r.p.x == ARC_MARKER || r.p.x == ARC_MARKER_ALL) r.p.y = r.p.y == ARC_LEFT ? ARC_RIGHT : ARC_LEFT;
            else if (ma_ptequal(&r.p, &ax.p1) || ma_ptequal(&r.p, &ax.p2)) r.shiftonly = true;
            else if (r.pt && !mir_pnt(&r.p, ax.m, ax.c, ax.a)) return 0;
        }
        for (int list : {SHP_DRAINS, SHP_CRICKETS})
            for (SRCREC &r : s.lists[list])
                if (r.pt && !mir_pnt(&r.p, ax.m, ax.c, ax.a)) return 0;
        if (!mirror_areas(&s.lists[s.arealist], ax)) return 0;
        for (const auto &l : s.lists)
            for (const SRCREC &r : l) {
                if (!r.pt) continue;
                if (-r.p.x > xneg) xneg = -r.p.x;
                if (-r.p.y > yneg) yneg = -r.p.y;
            }
    }
    double sx = xneg > 0.0 ? xneg + 100.0 : 0.0, sy = yneg > 0.0 ? yneg + 100.0 : 0.0;
    for (SRCSECT &s : *all)
        for (auto &l : s.lists)
            for (SRCREC &r : l)
                if (r.pt) r.p = pnt{r.p.x + sx, r.p.y + sy};
    return 1;
}

int points_ok(const std::vector<SRCSECT> &all)
{
    std::vector<pnt> pts;
    for (const SRCSECT &s : all)
        for (const auto &l : s.lists)
            for (const SRCREC &r : l)
                if (r.pt) pts.push_back(r.p);
    return store_pointsok(pts.data(), (int)pts.size());
}

// Appends one record after the list's last, with the item type and edge
// properties it had; the new record's index.
int append(int list, int last, const SRCREC &r)
{
    addto_shplist_full(list, r.p.x, r.p.y, r.attr, r.edge, last, -1);
    return shp_count - 1;
}

// The copy of one gathered section, made current; 0 when it was not made.
int copy_sect(HWND hwnd, const SRCSECT &s, const char *name, int parent_index)
{
    if (!make_file(hwnd, name)) return 0;
    if (!shp_create()) return 0;
    int last = -1;
    for (const SRCREC &r : s.lists[SHP_OUTLINE]) last = append(SHP_OUTLINE, last, r);
    SECREC rec;
    if (!find_sect(cur_section, &rec, 1)) return 0;
    rec.kind = s.sec.kind;
    s_put_rec(rec.index, &rec);
    if (parent_index < 0) {
        place_newsect(&rec);
    } else {
        SECREC up;
        if (s_get_rec(parent_index, &up) == SECREC_SIZE) s_append_child(&up, &rec);
    }
    find_sect(cur_section, &rec, 0);
    i_put_rec(rec.infindex, &s.inf);
    for (int list : {(int)SHP_DRAINS, s.arealist, (int)SHP_CRICKETS}) {
        last = -1;
        for (const SRCREC &r : s.lists[list]) last = append(list, last, r);
    }
    crik_cache_valid = 0;
    return 1;
}

}  // namespace

void mirror_axis(const pnt *p1, const pnt *p2, MIRAXIS *ax)
{
    ax->p1 = *p1;
    ax->p2 = *p2;
    // The slope is taken as it is: snapped to level or plumb it would
    // mirror about another line than the one picked.
    if (p1->x == p2->x) {
        ax->m = 0.0;
        ax->c = p1->x;
        ax->a = p1->y >= p2->y ? 180.0 : 0.0;
    } else {
        ax->m = (p1->y - p2->y) / (p1->x - p2->x);
        ax->c = p1->y - ax->m * p1->x;
        ax->a = ma_mod360(ma_angle(p1, p2) + 90.0);
    }
}

int mir_pnt(pnt *p, double m, double c, double a)
{
    if (p->x < 0.0) {
        error_box("ERROR(mir_pnt): pnt is negative.");
        return 0;
    }
    if (a == 0.0 || a == 180.0) {
        p->x = 2.0 * c - p->x;
        return 1;
    }
    // The exact foot of the perpendicular from p on y = m x + c.
    double fx = (p->x + m * (p->y - c)) / (1.0 + m * m);
    double fy = m * fx + c;
    if (!std::isfinite(fx) || !std::isfinite(fy)) {
        error_box("ERROR(mir_pnt): ma_dpoint failed.");
        return 0;
    }
    *p = pnt{2.0 * fx - p->x, 2.0 * fy - p->y};
    return 1;
}

double mir_angle(double angle, double a)
{
    // The axis runs at a + 90: a direction at angle turns to twice that
    // minus angle. Reflecting the angle itself needs no helper point, which
    // could fall below zero where the item itself does not.
    double r = std::fmod(2.0 * a + 180.0 - angle, 360.0);
    return r < 0.0 ? r + 360.0 : r;
}

int unique_sectname(const char *parent, const char *source, const char *base, char *out)
{
    size_t lp = strlen(parent), ls = strlen(source), lb = strlen(base);
    if (strncasecmp(source, parent, lp) == 0 && ls - lp + lb <= SEC_NAMELEN) {
        snprintf(out, SEC_NAMELEN + 1, "%s%s", base, source + lp);
        if (!section_exists(out)) return 1;
    }
    const struct {
        size_t below;
        int from, to;
    } ranges[] = {{20, 1, 9}, {19, 10, 99}, {18, 100, 499}};
    for (const auto &r : ranges) {
        if (lb >= r.below) continue;
        for (int k = r.from; k <= r.to; k++) {
            snprintf(out, SEC_NAMELEN + 1, "%s%d", base, k);
            if (!section_exists(out)) return 1;
        }
    }
    next_section_name(out);
    return 1;
}

int copy_roof(HWND hwnd, int mirror, const pnt *p1, const pnt *p2)
{
    if (!need_project()) return 0;
    if (!need_current_section() || sect_maxreached()) return 0;
    HCURSOR old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    std::vector<SRCSECT> all;
    int budget = sec_count() + 1;
    gather(&all, -1, &budget);
    MIRAXIS ax{};
    if (mirror && p1 && p2) mirror_axis(p1, p2, &ax);
    int ok = !all.empty() && (!mirror || (p1 && p2 && mirror_all(&all, ax))) && points_ok(all);
    pl_set_cursor(old);
    if (!ok) return 0;

    int saved_area = cur_area, saved_cricket = cur_cricket;
    std::unique_ptr<UNDO_SECTS> u(new UNDO_SECTS());
    int recording = undo_enabled && snap_secfile(u->sec_before);
    std::vector<int> made(all.size(), -1);
    char base[SEC_NAMELEN + 1] = "";
    for (size_t i = 0; i < all.size(); i++) {
        const SRCSECT &s = all[i];
        if (i > 0 && made[(size_t)s.parent] < 0) continue;
        // The limit reached part-way: the copies made so far stand.
        if (sect_maxreached()) break;
        cur_area = cur_cricket = -1;
        char name[SEC_NAMELEN + 1];
        if (i > 0) unique_sectname(all[(size_t)s.parent].sec.name, s.sec.name, base, name);
        if (!copy_sect(hwnd, s, i > 0 ? name : nullptr, i > 0 ? made[(size_t)s.parent] : -1)) {
            if (i > 0) continue;
            cur_area = saved_area;
            cur_cricket = saved_cricket;
            if (recording) {
                std::unique_ptr<unsigned char[]> bytes(new unsigned char[UNDO_SECTS_SIZE]);
                undo_sects_encode(u.get(), bytes.get());
                delete_undofiles(36, bytes.get(), UNDO_SECTS_SIZE);
            }
            return 0;
        }
        if (i == 0) ret_roofname(base);
        SECREC rec;
        find_sect(cur_section, &rec, 0);
        made[i] = rec.index;
        if (recording && u->n < UNDO_MAXSECTS) {
            int k = u->n++;
            snprintf(u->files[k], UNDO_FILELEN, "%s", cur_section);
            snprintf(u->names[k], UNDO_FILELEN, "%s", rec.name);
            snap_shpfile(u->shp[k]);
        }
    }
    old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    SECREC top;
    if (s_get_rec(made[0], &top) == SECREC_SIZE) {
        enter_sect(1, top.file);
        giline_setsection(top.name);
    }
    cur_area = cur_cricket = -1;
    giline_refill();
    calc_helplinepnts(0);
    if (recording) {
        u->what = mirror ? 1 : 0;
        std::unique_ptr<unsigned char[]> bytes(new unsigned char[UNDO_SECTS_SIZE]);
        int after = snap_secfile(u->sec_after);
        undo_sects_encode(u.get(), bytes.get());
        if (after) addto_undo(36, bytes.get(), UNDO_SECTS_SIZE);
        else delete_undofiles(36, bytes.get(), UNDO_SECTS_SIZE);
    }
    pl_set_cursor(old);
    request_redraw(0, 0);
    return 1;
}
