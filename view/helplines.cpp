// Help lines: their file, their drawing, their picking and their changes.
#include "view/helplines.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "model/project.h"
#include "model/recfile.h"
#include "model/undo.h"
#include "platform/files.h"
#include "services/drawing.h"
#include "services/msgbox.h"
#include "modes/refpnt.h"
#include "view/clip.h"
#include "view/drawclass.h"
#include "view/pick.h"
#include "view/redraw.h"
#include "view/screen.h"
#include "view/scrolllist.h"

int show_helplines = 0;
int helplines_unreadable = 0;

namespace {

const char FILE_NAME[] = "HELPLINE.E80";

// The file as it is spelled in the folder, or as the program names it.
std::string file_path()
{
    char path[STORE_PATHLEN];
    if (!proj_filepath(FILE_NAME, path, sizeof path)) return std::string();
    std::string found;
    if (pl_find_path(path, &found)) return found;
    return path;
}

// Records the change; 0 when its after-snapshot failed (said so, the step
// refused, the snapshots dropped): the caller takes the change back.
int record(UNDO_HELPLINE *rec)
{
    int ok = snap_helplines(rec->after);
    unsigned char bytes[UNDO_HELPLINE_SIZE];
    undo_helpline_encode(rec, bytes);
    if (ok) addto_undo(32, bytes, UNDO_HELPLINE_SIZE);
    else delete_undofiles(32, bytes, UNDO_HELPLINE_SIZE);
    return ok;
}

}  // namespace

int read_helplines()
{
    if (!proj_open) return 0;
    free_helplines();
    helplines_unreadable = 0;
    char path[STORE_PATHLEN];
    std::string found, data;
    // Only a missing file means the project has none.
    if (!proj_filepath(FILE_NAME, path, sizeof path) || !pl_find_path(path, &found)) {
        calc_helplinepnts(0);
        return 1;
    }
    if (!pl_read_file(found, &data)) {
        helplines_unreadable = 1;
        char text[STORE_PATHLEN + 80];
        snprintf(text, sizeof text, "ERROR(read_helplines): Could not read the help lines file %s; it is left as it is.",
                 found.c_str());
        error_box(text);
        return 1;
    }
    HLPNODE *tail = nullptr;
    // A torn last record counts as one dropped.
    int dropped = data.size() % HLPREC_SIZE != 0;
    for (size_t off = 0; off + HLPREC_SIZE <= data.size(); off += HLPREC_SIZE) {
        HLPREC rec;
        hlprec_decode((const unsigned char *)data.data() + off, &rec);
        if (!std::isfinite(rec.p1.x) || !std::isfinite(rec.p1.y) || !std::isfinite(rec.p2.x) ||
            !std::isfinite(rec.p2.y)) {
            dropped++;
            continue;
        }
        HLPNODE *h = new (std::nothrow) HLPNODE;
        if (!h) {
            error_box("ERROR(read_helplines): Couldn't allocate memory!");
            break;
        }
        *h = HLPNODE{rec.id, rec.p1, rec.p2, nullptr};
        if (tail) tail->next = h;
        else helpline_list = h;
        tail = h;
    }
    // The file is written again without them: the user is told once.
    if (dropped) {
        char text[160];
        snprintf(text, sizeof text, "WARNING: %s held %d damaged help line record%s; %s dropped.", FILE_NAME, dropped,
                 dropped == 1 ? "" : "s", dropped == 1 ? "it was" : "they were");
        error_box(text);
    }
    calc_helplinepnts(0);
    return 1;
}

int write_helplines(int free)
{
    if (!proj_open) {
        if (free) free_helplines();
        return 0;
    }
    int ok = 0;
    char path[STORE_PATHLEN];
    std::string found;
    // Closing a project that never had help lines leaves no empty file
    // behind; Save always stores the list, empty or not.
    int nothing = free && !helpline_list &&
                  (!proj_filepath(FILE_NAME, path, sizeof path) || !pl_find_path(path, &found));
    if (nothing) ok = 1;
    if (!helplines_unreadable && !nothing) {
        std::vector<unsigned char> bytes;
        for (HLPNODE *h = helpline_list; h; h = h->next) {
            HLPREC rec{h->id, h->p1, h->p2};
            size_t off = bytes.size();
            bytes.resize(off + HLPREC_SIZE);
            hlprec_encode(&rec, bytes.data() + off);
        }
        std::string target = file_path(), error;
        ok = !target.empty() && pl_replace_file(target, bytes.data(), bytes.size(), &error, PL_REPLACE_PRIVATE);
        if (!ok) {
            // The new file is a temporary beside the old one: when it could
            // not be made, nothing was opened for writing.
            if (target.empty() || error.rfind("Could not create", 0) == 0)
                error_box("ERROR(write_helplines): Could not open help lines file.");
            else
                error_box("ERROR(write_helplines): Could not write help lines file.");
        }
    }
    if (free) free_helplines();
    return ok;
}

int add_helpline(pnt p, double angle)
{
    HLPNODE *h = new (std::nothrow) HLPNODE;
    if (!h) {
        error_box("ERROR(add_helpline): Couldn't allocate memory!");
        return 0;
    }
    UNDO_HELPLINE rec = {};
    // The list lives in memory: a change that cannot be recorded is not
    // made at all, since its step's put-back does not reach it.
    if (undo_enabled && !snap_helplines(rec.before)) {
        delete h;
        return 0;
    }
    h->id = helpline_list ? helpline_list->id + 1 : 0;
    h->p1 = p;
    ma_rayend(&p, angle, &h->p2);
    h->next = helpline_list;
    helpline_list = h;
    rec.what = 0;
    rec.p1 = h->p1;
    rec.p2 = h->p2;
    show_helplines = 1;
    calc_helplinepnts(1);
    int kept = !undo_enabled || record(&rec);
    if (!kept) {
        helpline_list = h->next;
        delete h;
        calc_helplinepnts(0);
    }
    set_fullredraw(1);
    request_redraw(0, 0);
    return kept;
}

int delete_helpline(HWND, int id)
{
    HLPNODE **link = &helpline_list;
    while (*link && (*link)->id != id) link = &(*link)->next;
    if (!*link) return 0;
    UNDO_HELPLINE rec = {};
    if (undo_enabled && !snap_helplines(rec.before)) return 0;
    HLPNODE *h = *link;
    *link = h->next;
    rec.what = 1;
    rec.p1 = h->p1;
    rec.p2 = h->p2;
    calc_helplinepnts(0);
    set_fullredraw(1);
    int kept = !undo_enabled || record(&rec);
    if (kept) {
        delete h;
    } else {
        *link = h;
        calc_helplinepnts(0);
    }
    request_redraw(0, 0);
    return kept;
}

int erase_helplines(HWND hwnd)
{
    if (!proj_open) {
        error_box("No Project is Currently Open.");
        return 0;
    }
    begin_drawing(hwnd);
    draw_refpnt();
    draw_helplines(0);
    draw_refpnt();
    end_drawing(hwnd);
    free_helplines();
    set_fullredraw(1);
    return 1;
}

void draw_helpline_framed(HWND hwnd, int draw, pnt p1, pnt p2)
{
    begin_drawing(hwnd);
    draw_refpnt();
    set_drawclass(draw == 1 ? DRAW_HELPLINE : DRAW_BACKGROUND, 1);
    draw_helpline(p1, p2);
    draw_refpnt();
    end_drawing(hwnd);
}

void draw_helplines(int draw)
{
    set_drawclass(draw == 1 ? DRAW_HELPLINE : DRAW_BACKGROUND, 1);
    for (HLPNODE *h = helpline_list; h; h = h->next) draw_helpline(h->p1, h->p2);
}

void draw_helpline(pnt p1, pnt p2)
{
    add_scroll_line(&p1, &p2);
    pnt a, b;
    if (clip_toview(p1.x, p1.y, p2.x, p2.y, &a, &b)) scr_wline(a.x, a.y, b.x, b.y);
}

int find_helplinepnt(const pnt *min, const pnt *max, pnt *out, int mode, int16_t section)
{
    if (!show_helplines) return 0;
    return helpline_snap_find(min, max, out, mode, section);
}

int pick_helpline(const pnt *min, const pnt *max, int *id, pnt *p1, pnt *p2)
{
    if (!show_helplines) return 0;
    for (HLPNODE *h = helpline_list; h; h = h->next) {
        if (!seg_inbox(&h->p1, &h->p2, min, max, 1)) continue;
        *id = h->id;
        *p1 = h->p1;
        *p2 = h->p2;
        return 1;
    }
    return 0;
}

namespace {

// The direction of an edge away from the crossing x, on the side picked.
double away_from(pnt x, pnt e1, pnt e2, pnt picked)
{
    if (ma_ptequal(&x, &e1)) return ma_angle(&e1, &e2);
    if (ma_ptequal(&x, &e2)) return ma_angle(&e2, &e1);
    return ma_samedir(ma_angle(&x, &picked), ma_angle(&e1, &e2)) ? ma_angle(&e1, &e2) : ma_angle(&e2, &e1);
}

}  // namespace

int helpline_bisector(pnt a1, pnt a2, pnt pa, pnt b1, pnt b2, pnt pb, pnt *out1, pnt *out2)
{
    if (ma_ptequal(&a1, &a2) || ma_ptequal(&b1, &b2)) return 0;
    double ma = ma_slope(&a1, &a2), ca = ma_intercept(&a1, ma);
    double mb = ma_slope(&b1, &b2), cb = ma_intercept(&b1, mb);
    double m, c;
    if (std::fabs(ma - mb) <= 0.00005) {
        pnt mid{(a1.x + b1.x) / 2.0, (a1.y + b1.y) / 2.0};
        m = ma;
        c = ma_intercept(&mid, m);
    } else {
        pnt x{0.0, 0.0};
        ma_dpoint(&x, ma, ca, mb, cb);
        m = ma_angleslope(ma_midangle(away_from(x, a1, a2, pa), away_from(x, b1, b2, pb)));
        c = ma_intercept(&x, m);
    }
    // The drawing limits' sides in order: y = 0, x = 0, y = 10000, x = 15000.
    static const pnt corners[4][2] = {
        {{0.0, 0.0}, {15000.0, 0.0}}, {{0.0, 0.0}, {0.0, 10000.0}},
        {{0.0, 10000.0}, {15000.0, 10000.0}}, {{15000.0, 0.0}, {15000.0, 10000.0}}};
    pnt found[2];
    int n = 0;
    for (int k = 0; k < 4 && n < 2; k++) {
        const pnt &s1 = corners[k][0], &s2 = corners[k][1];
        double ms = ma_slope(&s1, &s2), cs = ma_intercept(&s1, ms);
        if (ms == m) continue;
        pnt q{0.0, 0.0};
        ma_dpoint(&q, m, c, ms, cs);
        bool horizontal = k % 2 == 0;
        if (horizontal) {
            q.y = s1.y;
            if (q.x < 0.0 || q.x > 15000.0) continue;
        } else {
            q.x = s1.x;
            if (q.y < 0.0 || q.y > 10000.0) continue;
        }
        // A line through a corner meets two sides there: one point.
        if (n == 1 && ma_ptequal(&found[0], &q)) continue;
        found[n++] = q;
    }
    if (n != 2) return 0;
    *out1 = found[0];
    *out2 = found[1];
    return 1;
}
