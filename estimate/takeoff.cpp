// The take-off report's walk: the order of the chosen sections and the
// quantities of each.
#include <cctype>
#include <cmath>
#include <cstring>
#include <strings.h>
#include <vector>

#include "estimate/setuptables.h"
#include "estimate/takeoff.h"
#include "model/polygon.h"
#include "model/roofarea.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "services/scale.h"

// The chosen names, the first rpt_nsections of them in use. Only the record's name is trimmed
// before comparing, so a name stored here with outer blanks matches nothing.
char rpt_sections[RPT_MAXSECTIONS][SEC_NAMELEN + 1];
int rpt_nsections;
// Non-zero gives one page for all chosen sections together, zero a page for each.
int rpt_summarize;
int rpt_allsections;

namespace {

// A marker is known by its x alone; its y gives the direction of the arc.
bool is_arcmarker(double x) { return x == ARC_MARKER || x == ARC_MARKER_ALL; }

// name trimmed of blanks and upper-cased into out (SEC_NAMELEN + 1).
void trim_upper(const char *name, char *out)
{
    while (*name == ' ') name++;
    int n = (int)strnlen(name, SEC_NAMELEN);
    while (n > 0 && name[n - 1] == ' ') n--;
    for (int i = 0; i < n; i++) out[i] = (char)toupper((unsigned char)name[i]);
    out[n] = '\0';
}

// A whole record list of the current section, head first (the walk ends
// on a damaged link by itself).
std::vector<SHPREC> read_list(int list)
{
    std::vector<SHPREC> out;
    int head = f_ret_head(list);
    SHPREC r;
    // An empty list and an unreadable first record both give an empty vector.
    if (head == -1 || f_get_rec(list, head, &r) == -1) return out;
    do out.push_back(r);
    while (f_next_rec(list, &r) != -1);
    return out;
}

// The full length is booked under each property, so an edge of 10 with two properties adds 20 to
// the property list but 10 to the type and height lists.
void add_side(const EDGESIDE &side, double len)
{
    addto_ri_edgetype_list(side.edgetype, len);
    addto_ri_edgeflashingheight_list(side.height, len);
    // Keeps a count out of range from reading past props.
    int n = side.nprops < 0 ? 0 : side.nprops > (int)EDGE_MAXPROPS ? (int)EDGE_MAXPROPS : (int)side.nprops;
    for (int i = 0; i < n; i++) addto_ri_edgeproperty_list(side.props[i], len);
}

// The outline edges of the current section, each counted with its upper
// side (and its lower side for an interior section).
void itemize_edges(char kind)
{
    std::vector<SHPREC> outl = read_list(SHP_OUTLINE);
    size_t n = outl.size();
    for (size_t i = 0; i < n;) {
        const SHPREC &p = outl[i];
        pnt pts[4];
        int count = 2;
        size_t next;
        pts[0] = {p.x, p.y};
        // The last point closes the outline: with four corners, edge 3 runs back to corner 0.
        if (i + 1 >= n) {
            pts[1] = {outl[0].x, outl[0].y};
            next = n;
        } else if (is_arcmarker(outl[i + 1].x)) {
            if (i + 2 >= n) break; // an arc without its centre
            // An arc takes a start, a marker, a centre and an end. The end is also the start of
            // the next edge, hence the step of 3; when the list stops at the centre, the arc ends
            // on the first point.
            const SHPREC &end = i + 3 < n ? outl[i + 3] : outl[0];
            pts[1] = {outl[i + 1].x, outl[i + 1].y};
            pts[2] = {outl[i + 2].x, outl[i + 2].y};
            pts[3] = {end.x, end.y};
            count = 4;
            next = i + 3;
        } else {
            pts[1] = {outl[i + 1].x, outl[i + 1].y};
            next = i + 1;
        }
        // Measured as open, since pts is a single edge: closed, a straight edge would count there
        // and back.
        double len = measure_length(pts, count, 1);
        add_side(p.edge.upper, len);
        if (kind == SECT_INTERIOR) add_side(p.edge.lower, len);
        i = next;
    }
}

void itemize_object(const std::vector<pnt> &pts, int16_t type)
{
    ITEMDEF def;
    find_itemdef(type, &def);
    int n = (int)pts.size();
    bool polygon = def.geom == ITEMGEOM_POLYGON_SUBTRACT || def.geom == ITEMGEOM_POLYGON_KEEP;
    // -1 stands for no width or height, which is how anything but a rectangle is listed.
    double width = -1.0, height = -1.0;
    pnt a, b, c, d;
    if (polygon && dpsqr != 0.0 && is_rectangle(pts.data(), n, &a, &b, &c, &d)) {
        // Drawing units over dpsqr: x values 40 apart at a dpsqr of 4 give a width of 10.
        width = std::fabs(a.x - b.x) / dpsqr;
        height = std::fabs(c.y - b.y) / dpsqr;
    }
    double linft = 0.0, sqft = 0.0;
    // A polyline is measured open and a polygon closed; other kinds keep 0 for length and area.
    if (def.geom == ITEMGEOM_POLYLINE || polygon) linft = measure_length(pts.data(), n, def.geom == ITEMGEOM_POLYLINE);
    if (polygon) {
        if (width != -1.0) {
            sqft = width * height;
        } else {
            ROOFPOLY one = {n, const_cast<pnt *>(pts.data()), nullptr};
            // When the area cannot be found the item is still listed, with area 0.
            if (!area_roof(&one, &sqft)) sqft = 0.0;
        }
    }
    addto_ri_object_list(type, width, height, linft, sqft);
}

// The items of list 2 of the current section; a type without a definition
// (the low areas' types among them) counts under the lookup's fallback.
void itemize_items()
{
    std::vector<pnt> pts;
    for (const SHPREC &r : read_list(SHP_AREAS)) {
        // A separator ends the points gathered before it and carries their type in attr. Points
        // after the last separator are not counted.
        if (r.x != SEP_X) {
            pts.push_back({r.x, r.y});
            continue;
        }
        if (!pts.empty()) itemize_object(pts, r.attr);
        pts.clear();
    }
}

}  // namespace

int sect_notproject(const SECREC *rec) { return strcasecmp(rec->name, "PROJECT") != 0; }

// Sums straight and arc edges over dpsqr. open 1 leaves out the edge from the last point to the
// first: three points give two edges open and three closed. The indexes wrap, so a closed ring may
// also end in an arc.
double measure_length(const pnt *points, int count, int open)
{
    // Also keeps the remainder and the divisions below from a zero divisor.
    if (count <= 0 || dpsqr == 0.0) return 0.0;
    double len = 0.0;
    for (int i = 0; i < count;) {
        const pnt &p = points[i];
        const pnt &q = points[(i + 1) % count];
        if (!is_arcmarker(q.x)) {
            if (!(open == 1 && i == count - 1)) len += ma_dist(&p, &q) / dpsqr;
            i += 1;
            continue;
        }
        const pnt &centre = points[(i + 2) % count];
        const pnt &end = points[(i + 3) % count];
        double radius = ma_dist(&centre, &p);
        double a = ma_angle(&centre, &p), b = ma_angle(&centre, &end);
        // The turn from start to end in the marker's direction. The added 360 keeps the difference
        // from going negative: with a 30 and b 300, ARC_LEFT gives 90 and the other way 270.
        double sweep = q.y == ARC_LEFT ? ma_mod360(a + 360.0 - b) : ma_mod360(b + 360.0 - a);
        // The swept share of the circumference: radius 10 and sweep 90 give about 15.71 before
        // dpsqr.
        len += radius * 6.283185306 * sweep / 360.0 / dpsqr;
        i += 3;
    }
    return len;
}

// Adds one section to the running lists and totals. The caller must have entered the section and
// reset the lists.
void itemize_section(SECREC *rec)
{
    INFREC inf;
    memset(&inf, 0, sizeof inf);
    // -1 means no material. It is set before the read because 0 is a valid id, and a record that
    // cannot be read must not count as that material.
    for (INFINSUL &l : inf.ins) l.mat = -1;
    inf.sys_mat = inf.deck_mat = inf.subst_mat = -1;
    i_get_rec(rec->infindex, &inf);
    rpt_totals.sections++;

    int ok = 0;
    double rect_sqft = 0.0;
    ROOFPOLY *polys = area_getroofpnts(&ok, &rect_sqft);
    if (ok == 1 && polys) {
        rpt_totals.perimeter += measure_length(polys->points, polys->count, 0);
        double area;
        if (area_roof(polys, &area)) {
            double net = area - rect_sqft;
            rpt_totals.net_area += net;
            // Every list gets the same net area, since the layers lie over the same roof; sums of
            // different lists are not to be added together.
            addto_ri_system_list(inf.sys_mat, net);
            addto_ri_deck_list(inf.deck_mat, net);
            addto_ri_underlayment_list(inf.subst_mat, net);
            bool tapered = false;
            for (const INFINSUL &l : inf.ins) {
                addto_ri_insulation_list(l.mat, l.thick, net);
                // Noted once however many layers are tapered, so net is added a single time below.
                if ((l.flags & 0x01) && l.mat != -1) tapered = true;
            }
            if (tapered) rpt_totals.tapered += net;
        }
    }
    free_roofpnts(polys);
    for (const INFINSUL &l : inf.ins)
        if ((l.flags & 0x02) && l.mat != -1) rpt_totals.crickets = 1;

    // The section's own outline, then its direct children's.
    SECREC visit;
    if (s_get_rec(rec->index, &visit) != -1) {
        bool first = true;
        // Bounds the walk by the number of records, so that a loop among damaged siblings ends.
        int steps = 0;
        do {
            // Each section's outline is read from its own file. The enter and leave calls must
            // balance, so that itemize_items below reads the caller's section again.
            if (rpt_firstvisit(visit.index) && enter_sect(0, visit.file)) {
                itemize_edges(visit.kind);
                leave_sect(0);
            }
            // The first round goes down to the first child and later ones along its siblings, so
            // grandchildren are not counted.
            if (first) {
                first = false;
                if (s_first_child(&visit) == -1) break;
            } else if (s_next_sibling(&visit) == -1) {
                break;
            }
        } while (++steps <= sec_count());
    }
    // Items are taken from the section itself, not from its children.
    itemize_items();
}

// Walks the tree, parents before children, and gathers the chosen names in that order. rec is a
// copy because the child and sibling calls move it. The outermost call must have depth 0: it
// resets the counters and stores the result.
void collect_rptsections(SECREC rec, int depth)
{
    // Shared by all levels of the recursion. The result is built apart because rpt_sections is
    // still searched meanwhile.
    static char ordered[RPT_MAXSECTIONS][SEC_NAMELEN + 1];
    static int nordered, visits;
    if (depth == 0) nordered = visits = 0;
    // A damaged tree with a loop ends once every record was met.
    if (++visits > sec_count() || depth > RPT_MAXSECTIONS) return;
    // The root and void sections are not listed, but their children are still visited.
    if (depth > 0 && rec.kind != SECT_VOID) {
        char name[SEC_NAMELEN + 1];
        trim_upper(rec.name, name);
        for (int i = 0; i < rpt_nsections; i++)
            if (strcasecmp(name, rpt_sections[i]) == 0) {
                if (nordered < RPT_MAXSECTIONS) memcpy(ordered[nordered++], rpt_sections[i], SEC_NAMELEN + 1);
                break;
            }
    }
    if (s_first_child(&rec) != -1) {
        do collect_rptsections(rec, depth + 1);
        while (visits <= sec_count() && s_next_sibling(&rec) != -1);
    }
    if (depth == 0) {
        // Names that met no section drop out here: with D, X and A chosen and a tree holding A,
        // then D, the result is A, D.
        memcpy(rpt_sections, ordered, sizeof ordered[0] * (size_t)nordered);
        rpt_nsections = nordered;
    }
}

// Puts the selection in tree order before the report is made; without any record it becomes empty.
void sort_rptselection()
{
    SECREC root;
    if (rpt_nsections > RPT_MAXSECTIONS) rpt_nsections = RPT_MAXSECTIONS;
    if (s_first_rec(&root) == -1) {
        rpt_nsections = 0;
        return;
    }
    collect_rptsections(root, 0);
}

// A summary resets the lists once and writes one page under the root record. Otherwise the lists
// are reset, filled, written and freed for each section in turn.
void itemize_rptsections(FILE *report)
{
    SECREC root;
    if (s_first_rec(&root) == -1) return;
    if (rpt_summarize) reset_rilists();
    for (int i = 0; i < rpt_nsections; i++) {
        // Each name is searched from the root again, since s_next_rec moves rec.
        SECREC rec = root;
        bool found = false;
        do {
            char name[SEC_NAMELEN + 1];
            trim_upper(rec.name, name);
            found = strcasecmp(name, rpt_sections[i]) == 0 && sect_notproject(&rec) && rec.kind != SECT_VOID;
        } while (!found && s_next_rec(&rec) != -1);
        // A name that is not found, or a section that cannot be entered, is passed over without a
        // page.
        if (!found || !enter_sect(0, rec.file)) continue;
        if (!rpt_summarize) reset_rilists();
        itemize_section(&rec);
        if (!rpt_summarize) {
            write_rptpage(report, &rec);
            free_rilists();
        }
        leave_sect(0);
    }
    if (rpt_summarize) {
        write_rptpage(report, &root);
        free_rilists();
    }
}
