// The help-line list, its snap points and the help-line record.
#include "model/hlplist.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <utility>

#include "model/arcs.h"
#include "model/fieldio.h"
#include "model/inside.h"
#include "model/reclist.h"
#include "model/records.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "platform/cursor.h"
#include "services/msgbox.h"
#include "services/scale.h"

HLPNODE *helpline_list = nullptr;

namespace {

template <class IO, class R>
void hlprec_fields(IO &io, R *rec)
{
    io.i32(rec->id);
    io.pad(4);
    io.f64(rec->p1.x);
    io.f64(rec->p1.y);
    io.f64(rec->p2.x);
    io.f64(rec->p2.y);
}

// A help line as a step of the snap points saw it.
struct LINE {
    int32_t id;
    pnt p1, p2;
};

// What a line is crossed with: a straight edge of an outline or an item
// (q[0] to q[1]), or an outline arc (start, marker, centre, end).
struct PIECE {
    int16_t section;
    bool arc;
    pnt q[4];
};

bool same_pieces(const std::vector<PIECE> &a, const std::vector<PIECE> &b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (a[i].section != b[i].section || a[i].arc != b[i].arc || memcmp(a[i].q, b[i].q, sizeof a[i].q) != 0)
            return false;
    return true;
}

// One rebuild, or one line added: its snap points are not listed but
// found, in the order they were once listed, from what it saw. The lines
// are lines[0..nall), oldest first (the list's order is the reverse);
// those from first on were considered. Crossings are computed with the
// tolerance of then.
struct STEP {
    std::shared_ptr<const std::vector<PIECE>> pieces;
    std::shared_ptr<std::vector<LINE>> lines;
    int nall = 0, first = 0;
    double tol = 0.0;
    int exact = 0;     // the geometry's exact slopes then
    // Measured at the first pick after the step, not by the step itself:
    bool ready = false;
    double size = 0.0; // the largest coordinate seen
    // Lines or edges too short to have a direction, and pairs that are
    // nearly the same line: their crossing may lie anywhere along them,
    // away from both, so they are tried wherever a pick is.
    std::vector<int> wild_lines; // ascending
    std::vector<char> wild_piece;
    std::vector<std::pair<int, int>> twin_lines;  // (considered line, line)
    std::vector<std::pair<int, int>> twin_pieces; // (piece, considered line)
};
std::vector<STEP> steps;
std::shared_ptr<std::vector<LINE>> seen; // the lines the last step saw

int memory_short()
{
    error_box("ERROR(add_helpline_pnt): Couldn't allocate memory!");
    return 0;
}

// ---- The edges of every section ----

void outline_pieces(int16_t section, std::vector<PIECE> &out)
{
    static pnt buf[200];
    int n = 0;
    SHPREC r;
    int h = f_ret_head(SHP_OUTLINE);
    if (h == -1 || f_get_rec(SHP_OUTLINE, h, &r) == -1) return;
    do {
        buf[n++] = pnt{r.x, r.y};
    } while (n < 200 && f_next_rec(SHP_OUTLINE, &r) != -1);
    if (n < 2) return;
    for (int i = 0; i < n;) {
        if (is_arcmarker(buf[i].x)) {
            i++;
            continue;
        }
        if (is_arcmarker(buf[(i + 1) % n].x)) {
            out.push_back({section, true, {buf[i], buf[(i + 1) % n], buf[(i + 2) % n], buf[(i + 3) % n]}});
            i += 3;
        } else {
            out.push_back({section, false, {buf[i], buf[(i + 1) % n], {0, 0}, {0, 0}}});
            i++;
        }
    }
}

void item_pieces(int16_t section, std::vector<PIECE> &out)
{
    static int objs[SHP_MAXOBJECTS];
    static pnt pts[SHP_MAXOBJPOINTS];
    int count = shp_polylist(SHP_AREAS, objs);
    for (int k = 0; k < count; k++) {
        int n = shp_getpoly(SHP_AREAS, pts, objs[k]);
        for (int i = 0; i + 1 < n; i++) out.push_back({section, false, {pts[i], pts[i + 1], {0, 0}, {0, 0}}});
        if (n > 2 && shp_isnotpolyline(SHP_AREAS, objs[k]))
            out.push_back({section, false, {pts[n - 1], pts[0], {0, 0}, {0, 0}}});
    }
}

// Every section's outline and items, sections in file order, each entered
// in turn (the current section comes back).
void section_pieces(std::vector<PIECE> &out)
{
    SECREC rec;
    for (int w = s_first_rec(&rec); w != -1; w = s_next_rec(&rec)) {
        if (!enter_sect(0, rec.file)) continue;
        outline_pieces(rec.index, out);
        item_pieces(rec.index, out);
        leave_sect(0);
    }
}

// ---- Where a crossing can lie ----

double biggest(const pnt &p) { return std::max(std::fabs(p.x), std::fabs(p.y)); }

double length(const pnt &a, const pnt &b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Direction (0 <= a < pi) and distance from the origin of the line a-b.
void line_form(const pnt &a, const pnt &b, double *angle, double *offset)
{
    double t = std::atan2(b.y - a.y, b.x - a.x);
    if (t < 0) t += M_PI;
    if (t >= M_PI) t -= M_PI;
    *angle = t;
    *offset = -std::sin(t) * a.x + std::cos(t) * a.y;
}

// Below this angle two lines are parallel to the arithmetic of a crossing;
// within the offset beside it they are one line to it.
const double TWIN_ANGLE = 1e-9;
double twin_offset(const STEP &s) { return 1e-6 * (1.0 + s.size); }
// How far a computed crossing may lie from the true lines.
double reach(const STEP &s, double box) { return 4.0 * s.tol + 1e-5 * (1.0 + std::max(s.size, box)); }

bool is_short(const STEP &s, const pnt &a, const pnt &b)
{
    double l = length(a, b);
    // Exactly one point is crossed exactly; a line of about no length is not.
    return l > 0.0 && l < std::max(1.0, twin_offset(s));
}

// Segment a-b passes through the box widened by r.
bool seg_near(const pnt &a, const pnt &b, const pnt &min, const pnt &max, double r)
{
    double x0 = min.x - r, y0 = min.y - r, x1 = max.x + r, y1 = max.y + r;
    double t0 = 0.0, t1 = 1.0, dx = b.x - a.x, dy = b.y - a.y;
    double p[4] = {-dx, dx, -dy, dy}, q[4] = {a.x - x0, x1 - a.x, a.y - y0, y1 - a.y};
    for (int i = 0; i < 4; i++) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0.0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

// The crossing of two straight edges is computed along the edge, or, when
// neither is level or plumb, along the slope the geometry rounds it to
// (level or nearly plumb) through its first point, inside the edge's box
// widened by the tolerance: near the box when either is.
bool edge_near(const pnt &a, const pnt &b, const pnt &min, const pnt &max, double tol, double r)
{
    if (seg_near(a, b, min, max, r)) return true;
    int kept = exact_slope;
    exact_slope = 0;
    double m = ma_slope(&a, &b);
    exact_slope = kept;
    if (a.x != b.x && m == (a.y - b.y) / (a.x - b.x)) return false;
    double x0 = std::min(a.x, b.x) - tol, x1 = std::max(a.x, b.x) + tol;
    double y0 = std::min(a.y, b.y) - tol, y1 = std::max(a.y, b.y) + tol;
    pnt e1, e2;
    if (std::fabs(m) <= 1.0) {
        e1 = {x0, a.y + m * (x0 - a.x)};
        e2 = {x1, a.y + m * (x1 - a.x)};
    } else {
        e1 = {a.x + (y0 - a.y) / m, y0};
        e2 = {a.x + (y1 - a.y) / m, y1};
    }
    return seg_near(e1, e2, min, max, r);
}

bool piece_near(const PIECE &p, const pnt &min, const pnt &max, double tol, double r)
{
    if (!p.arc) return edge_near(p.q[0], p.q[1], min, max, tol, r);
    const pnt &c = p.q[2];
    double rad = std::max(length(c, p.q[0]), length(c, p.q[3]));
    double w = rad * (1.0 + 1e-6) + r;
    return c.x - w <= max.x && min.x <= c.x + w && c.y - w <= max.y && min.y <= c.y + w;
}

// A line or edge by its direction and offset, for finding those that are
// nearly the same line.
struct FORM {
    double t, o;
    int i;
    bool piece;
};

void add_form(std::vector<FORM> &forms, int i, bool piece, const pnt &a, const pnt &b)
{
    double t, o;
    line_form(a, b, &t, &o);
    forms.push_back({t, o, i, piece});
    // Directions about 0 and pi are one: the line is also met there.
    if (t > M_PI - 2 * TWIN_ANGLE) forms.push_back({t - M_PI, -o, i, piece});
    if (t < 2 * TWIN_ANGLE) forms.push_back({t + M_PI, -o, i, piece});
}

void find_wild(STEP &s)
{
    const std::vector<LINE> &lines = *s.lines;
    const std::vector<PIECE> &pieces = *s.pieces;
    s.wild_piece.assign(pieces.size(), 0);
    for (int i = 0; i < s.nall; i++)
        if (is_short(s, lines[i].p1, lines[i].p2)) s.wild_lines.push_back(i);
    for (size_t k = 0; k < pieces.size(); k++) s.wild_piece[k] = !pieces[k].arc && is_short(s, pieces[k].q[0], pieces[k].q[1]);

    // Twins: sorted by direction, runs of nearly one direction sorted by
    // offset, neighbours within both distances paired.
    std::vector<FORM> forms;
    for (int i = 0; i < s.nall; i++)
        if (length(lines[i].p1, lines[i].p2) > 0.0) add_form(forms, i, false, lines[i].p1, lines[i].p2);
    for (size_t k = 0; k < pieces.size(); k++)
        if (!pieces[k].arc && length(pieces[k].q[0], pieces[k].q[1]) > 0.0)
            add_form(forms, (int)k, true, pieces[k].q[0], pieces[k].q[1]);
    std::sort(forms.begin(), forms.end(), [](const FORM &a, const FORM &b) { return a.t < b.t; });
    const double da = 2 * TWIN_ANGLE, dof = 2 * twin_offset(s);
    auto pair = [&](const FORM &x, const FORM &y) {
        if (!x.piece && !y.piece && x.i != y.i) {
            if (x.i >= s.first) s.twin_lines.push_back({x.i, y.i});
            if (y.i >= s.first) s.twin_lines.push_back({y.i, x.i});
        } else if (x.piece != y.piece) {
            const FORM &p = x.piece ? x : y, &h = x.piece ? y : x;
            if (h.i >= s.first) s.twin_pieces.push_back({p.i, h.i});
        }
    };
    for (size_t b = 0; b < forms.size();) {
        size_t e = b + 1;
        while (e < forms.size() && forms[e].t - forms[e - 1].t < da) e++;
        if (e - b > 1) {
            std::sort(forms.begin() + (long)b, forms.begin() + (long)e,
                      [](const FORM &x, const FORM &y) { return x.o < y.o; });
            for (size_t x = b; x < e; x++)
                for (size_t y = x + 1; y < e && forms[y].o - forms[x].o < dof; y++)
                    if (std::fabs(forms[y].t - forms[x].t) < da) pair(forms[x], forms[y]);
        }
        b = e;
    }
    std::sort(s.twin_lines.begin(), s.twin_lines.end());
    s.twin_lines.erase(std::unique(s.twin_lines.begin(), s.twin_lines.end()), s.twin_lines.end());
    std::sort(s.twin_pieces.begin(), s.twin_pieces.end());
    s.twin_pieces.erase(std::unique(s.twin_pieces.begin(), s.twin_pieces.end()), s.twin_pieces.end());
}

void measure(STEP &s)
{
    double m = 0.0;
    for (int i = 0; i < s.nall; i++) m = std::max({m, biggest((*s.lines)[i].p1), biggest((*s.lines)[i].p2)});
    for (const PIECE &p : *s.pieces)
        for (int k = 0; k < (p.arc ? 4 : 2); k++)
            if (!(p.arc && k == 1)) m = std::max(m, biggest(p.q[k]));
    s.size = m;
}

// ---- The snap points of one step, in the order they were listed ----

// The crossings of piece p with line h, in the order they were listed; n
// of them (0 to 2).
int piece_crossings(const PIECE &p, const LINE &h, pnt out[2])
{
    if (!p.arc) {
        pnt hit{0.0, 0.0};
        if (ma_dcross(&hit, &p.q[0], &p.q[1], &h.p1, &h.p2) != 1) return 0;
        out[0] = hit;
        return 1;
    }
    const pnt &start = p.q[0], &marker = p.q[1], &centre = p.q[2], &end = p.q[3];
    pnt first{0.0, 0.0}, second{0.0, 0.0};
    if (!ma_arccross(&first, &h.p1, &h.p2, &start, &centre, &end, &marker)) return 0;
    out[0] = first;
    if (ma_arccross(&second, &h.p2, &h.p1, &start, &centre, &end, &marker) && !ma_ptequal(&first, &second)) {
        out[1] = second;
        return 2;
    }
    return 1;
}

bool line_crossing(const LINE &h, const LINE &o, pnt *out)
{
    if (o.id == h.id) return false;
    pnt hit{0.0, 0.0};
    if (ma_dcross(&hit, &h.p1, &h.p2, &o.p1, &o.p2) != 1) return false;
    *out = hit;
    return true;
}

bool in_box(const pnt &p, const pnt &min, const pnt &max)
{
    return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y;
}

// The crossings are computed with the tolerance and slopes they were
// listed with.
struct TOLERANCE {
    double kept;
    int kept_exact;
    explicit TOLERANCE(const STEP &s) : kept(pick_tol), kept_exact(exact_slope)
    {
        pick_tol = s.tol;
        exact_slope = s.exact;
    }
    ~TOLERANCE()
    {
        pick_tol = kept;
        exact_slope = kept_exact;
    }
};

bool is_wild(const STEP &s, int i) { return std::binary_search(s.wild_lines.begin(), s.wild_lines.end(), i); }

// Lines and edges near a pick box, by the list of lines or edges that steps
// share: found once for all the steps of a pick.
struct NEARBY {
    std::map<const std::vector<LINE> *, std::vector<int>> lines;
    std::map<const std::vector<PIECE> *, std::vector<int>> pieces;
};

void find_nearby(const pnt &min, const pnt &max, NEARBY *out)
{
    // The widest reach and tolerance of the steps that share them.
    std::map<const std::vector<LINE> *, std::pair<double, double>> lreach;
    std::map<const std::vector<PIECE> *, std::pair<double, double>> preach;
    double box = std::max(biggest(min), biggest(max));
    for (const STEP &s : steps) {
        double r = reach(s, box);
        auto &a = lreach[s.lines.get()], &b = preach[s.pieces.get()];
        a = {std::max(a.first, s.tol), std::max(a.second, r)};
        b = {std::max(b.first, s.tol), std::max(b.second, r)};
    }
    for (const auto &lr : lreach) {
        std::vector<int> &near = out->lines[lr.first];
        for (size_t i = 0; i < lr.first->size(); i++) {
            const LINE &l = (*lr.first)[i];
            if (edge_near(l.p1, l.p2, min, max, lr.second.first, lr.second.second)) near.push_back((int)i);
        }
    }
    for (const auto &pr : preach) {
        std::vector<int> &near = out->pieces[pr.first];
        for (size_t k = 0; k < pr.first->size(); k++)
            if (piece_near((*pr.first)[k], min, max, pr.second.first, pr.second.second)) near.push_back((int)k);
    }
}

// The newest snap point of step s in the box that mode and section allow.
bool step_find(const STEP &s, const NEARBY &nearby, const pnt &min, const pnt &max, int mode, int16_t section,
               pnt *out)
{
    const std::vector<LINE> &lines = *s.lines;
    const std::vector<PIECE> &pieces = *s.pieces;
    TOLERANCE tol(s);
    // The lines near the box, oldest first. A crossing lies by the line
    // it is computed along; by the other too unless that is wild.
    std::vector<int> near;
    for (int i : nearby.lines.at(s.lines.get()))
        if (i < s.nall) near.push_back(i);

    if (mode == 1) {
        // The ends, listed last of a step: the oldest line's second end is the newest.
        for (int i = s.first; i < s.nall; i++) {
            if (in_box(lines[i].p2, min, max)) return *out = lines[i].p2, true;
            if (in_box(lines[i].p1, min, max)) return *out = lines[i].p1, true;
        }
        // Crossings of the lines considered with every line: pairs of lines
        // near the box, a wild line near it with every line, and twins.
        std::vector<std::pair<int, int>> pairs = s.twin_lines;
        for (int h : near) {
            if (h < s.first) continue;
            if (is_wild(s, h)) {
                for (int o = 0; o < s.nall; o++) pairs.push_back({h, o});
                continue;
            }
            for (int o : near)
                if (!is_wild(s, o)) pairs.push_back({h, o});
        }
        for (int o : near)
            if (is_wild(s, o))
                for (int h = s.first; h < s.nall; h++) pairs.push_back({h, o});
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        for (const auto &hp : pairs) {
            pnt c;
            if (line_crossing(lines[hp.first], lines[hp.second], &c) && in_box(c, min, max)) return *out = c, true;
        }
    }

    // Crossings with the sections' edges, the last edge's newest.
    auto wanted = [&](const PIECE &p) {
        return mode == 1 ? p.section == section : (p.section != section && p.section != -1);
    };
    std::vector<std::pair<int, int>> pairs;
    for (const auto &pl : s.twin_pieces) pairs.push_back({-pl.first, pl.second});
    std::vector<int> considered;
    for (int h : near)
        if (h >= s.first) considered.push_back(h);
    for (int k : nearby.pieces.at(s.pieces.get())) {
        if (!wanted(pieces[k])) continue;
        if (s.wild_piece[k]) {
            for (int h = s.first; h < s.nall; h++) pairs.push_back({-k, h});
        } else {
            for (int h : considered) pairs.push_back({-k, h});
        }
    }
    for (int h : considered)
        if (is_wild(s, h))
            for (size_t k = 0; k < pieces.size(); k++) pairs.push_back({-(int)k, h});
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    for (const auto &kl : pairs) {
        const PIECE &p = pieces[-kl.first];
        if (!wanted(p)) continue;
        pnt c[2];
        int n = piece_crossings(p, lines[kl.second], c);
        for (int i = n - 1; i >= 0; i--)
            if (in_box(c[i], min, max)) return *out = c[i], true;
    }
    return false;
}

// Every snap point of step s, newest first.
void step_list(const STEP &s, std::vector<HLPPNT> &out)
{
    const std::vector<LINE> &lines = *s.lines;
    const std::vector<PIECE> &pieces = *s.pieces;
    TOLERANCE tol(s);
    for (int i = s.first; i < s.nall; i++) {
        out.push_back({-1, lines[i].p2});
        out.push_back({-1, lines[i].p1});
    }
    for (int h = s.first; h < s.nall; h++)
        for (int o = 0; o < s.nall; o++) {
            pnt c;
            if (line_crossing(lines[h], lines[o], &c)) out.push_back({-1, c});
        }
    for (size_t k = pieces.size(); k-- > 0;)
        for (int h = s.first; h < s.nall; h++) {
            pnt c[2];
            int n = piece_crossings(pieces[k], lines[h], c);
            for (int i = n - 1; i >= 0; i--) out.push_back({pieces[k].section, c[i]});
        }
}

// The list as the lines stand, oldest first.
std::shared_ptr<std::vector<LINE>> lines_now()
{
    auto v = std::make_shared<std::vector<LINE>>();
    for (HLPNODE *h = helpline_list; h; h = h->next) v->push_back({h->id, h->p1, h->p2});
    std::reverse(v->begin(), v->end());
    return v;
}

// True when the list is the lines last seen with one more at its head.
bool one_added()
{
    if (!seen || !helpline_list) return false;
    size_t k = seen->size();
    HLPNODE *h = helpline_list->next;
    for (; h && k > 0; h = h->next) {
        const LINE &l = (*seen)[--k];
        if (l.id != h->id || memcmp(&l.p1, &h->p1, sizeof l.p1) != 0 || memcmp(&l.p2, &h->p2, sizeof l.p2) != 0)
            return false;
    }
    return !h && k == 0;
}

int add_step(int newest)
{
    STEP s;
    auto pieces = std::make_shared<std::vector<PIECE>>();
    section_pieces(*pieces);
    if (!steps.empty() && same_pieces(*steps.back().pieces, *pieces)) s.pieces = steps.back().pieces;
    else s.pieces = pieces;
    if (newest && one_added()) {
        HLPNODE *h = helpline_list;
        seen->push_back({h->id, h->p1, h->p2});
    } else {
        seen = lines_now();
    }
    s.lines = seen;
    s.nall = (int)seen->size();
    s.first = newest ? s.nall - 1 : 0;
    s.tol = pick_tol;
    s.exact = exact_slope;
    steps.push_back(std::move(s));
    return 1;
}

}  // namespace

void free_helplines()
{
    while (helpline_list) {
        HLPNODE *next = helpline_list->next;
        delete helpline_list;
        helpline_list = next;
    }
    steps.clear();
    seen.reset();
}

int calc_helplinepnts(int newest)
{
    if (!newest) {
        steps.clear();
        seen.reset();
    }
    if (!helpline_list) return 1;
    HCURSOR old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    int ok;
    try {
        ok = add_step(newest);
    } catch (const std::bad_alloc &) {
        ok = memory_short();
    }
    pl_set_cursor(old);
    return ok;
}

namespace {
void ready_steps()
{
    for (STEP &s : steps)
        if (!s.ready) {
            measure(s);
            find_wild(s);
            s.ready = true;
        }
}
}  // namespace

int helpline_snap_find(const pnt *min, const pnt *max, pnt *out, int mode, int16_t section)
{
    try {
        ready_steps();
        NEARBY nearby;
        find_nearby(*min, *max, &nearby);
        for (size_t k = steps.size(); k-- > 0;)
            if (step_find(steps[k], nearby, *min, *max, mode, section, out)) return 1;
    } catch (const std::bad_alloc &) {
        return memory_short();
    }
    return 0;
}

int helpline_has_snappnts()
{
    for (const STEP &s : steps)
        if (s.nall > s.first) return 1;
    return 0;
}

std::vector<HLPPNT> helpline_snaplist()
{
    std::vector<HLPPNT> out;
    ready_steps();
    for (size_t k = steps.size(); k-- > 0;) step_list(steps[k], out);
    return out;
}

FIELD_CODEC(hlprec_encode, hlprec_decode, HLPREC, hlprec_fields)
