// The generated project of the drawing benchmarks: n square sections side
// by side under the root, made as the program makes them, each with 20
// items of every kind, and the view of a W x H output showing them all.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "edit/addroof.h"
#include "model/commitmark.h"
#include "model/outline.h"
#include "model/recfile.h"
#include "model/reclist.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "platform/testdrv.h"
#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/support/qtapp.h"
#include "tests/support/sectfixture.h"
#include "view/redraw.h"
#include "view/transform.h"

const int COLS = 40;  // sections per row, 100 x 100 world units each

inline void gen_add(int list, double x, double y, int attr)
{
    EDGEPROPS props;
    edgeprops_default(&props);
    props.upper.edgetype = -1;
    addto_shplist_full(list, x, y, attr, props, shp_lastrec(list), -1);
}

const int GEN_ITEMS = 20;                          // area items per section
const int GEN_OUTLINE_RECS = 4;                    // records of an outline
const int GEN_AREA_RECS = GEN_ITEMS * 5;           // 4 points and a separator each

// One section made as Add Roof Section makes it, in one commit: a new
// section file through the store, its outline, its place in the tree and
// its information record; then its items. Past the numbers the program
// hands out, the section gets the next number as its file name by the same
// path, so that the benchmarks can look past the program's limit.
inline int gen_section(int i)
{
    char name[SEC_NAMELEN + 1], file[SEC_NAMELEN + 1], shape[SEC_NAMELEN + 8];
    snprintf(name, sizeof name, "S%04d", i);
    int numbered = next_sectfile(file);
    if (!numbered) snprintf(file, sizeof file, "FILE%d", i + 1);
    snprintf(shape, sizeof shape, "%s.R80", file);
    COMMITFILE files[] = {{"FILE00.S80", COMMIT_WHOLE}, {"FILE00.I80", COMMIT_GROWS}, {shape, COMMIT_WHOLE}};
    if (!commit_begin("Add Section", files, 3)) return 0;
    int made = numbered ? create_section(name, 'R') : create_section_file(file, name, 'R');
    if (!made || !shp_create()) {
        commit_cancel();
        return 0;
    }
    double x0 = 100.0 * (i % COLS) + 100, y0 = 100.0 * (i / COLS) + 100;
    gen_add(SHP_OUTLINE, x0 + 95, y0 + 5, 0);
    gen_add(SHP_OUTLINE, x0 + 5, y0 + 5, 0);
    gen_add(SHP_OUTLINE, x0 + 5, y0 + 95, 0);
    gen_add(SHP_OUTLINE, x0 + 95, y0 + 95, 0);
    SECREC rec;
    if (!find_sect(cur_section, &rec, 1) || !place_sect(&rec)) {
        commit_cancel();
        return 0;
    }
    if (find_sect(cur_section, &rec, 1)) i_put_rec(rec.infindex, &newsect_inf);
    mark_parent_changed();
    for (int k = 0; k < GEN_ITEMS; k++) {
        double x = x0 + 10 + 20 * (k % 4), y = y0 + 10 + 18 * (k / 4);
        int type = 2 + k;  // point items, area items, joints
        gen_add(SHP_AREAS, x + 8, y, 0);
        gen_add(SHP_AREAS, x, y, 0);
        gen_add(SHP_AREAS, x, y + 8, 0);
        gen_add(SHP_AREAS, x + 8, y + 8, 0);
        gen_add(SHP_AREAS, SEP_X, SEP_CLOSED, type);
    }
    return commit_end();
}

// Records in one list of the current section's shape file (an outline's
// list closes on its head).
inline int gen_listcount(int list)
{
    int count = 0, head = f_ret_head(list);
    SHPREC r;
    for (int at = head; at != -1 && count <= MAX_STORE_RECORDS; at = r.next, count++) {
        if (f_get_rec(list, at, &r) < 0) return -1;
        if (r.next == head) return count + 1;
    }
    return count;
}

// Empty when the open project is what build_project(n) makes: n sections
// under the root, each with its shape file in the folder holding its
// outline and its items, and no message box raised since it was begun;
// else what is wrong. The root is current again afterwards.
inline std::string project_fault(int n)
{
    char text[200];
    for (auto &m : td_msgbox_log())
        if (!m.text.empty()) return "message box: " + m.text;
    if (sec_livecount() != n + 1) {
        snprintf(text, sizeof text, "%d sections, not %d", sec_livecount() - 1, n);
        return text;
    }
    std::string fault;
    SECREC rec;
    int seen = 0;
    for (int ok = s_first_rec(&rec) == 1 && s_next_rec(&rec) == 0; ok && fault.empty(); ok = s_next_rec(&rec) == 0) {
        seen++;
        char shape[SEC_NAMELEN + 8], path[STORE_PATHLEN];
        snprintf(shape, sizeof shape, "%s.R80", rec.file);
        struct stat st;
        if (!proj_filepath(shape, path, sizeof path) || stat(path, &st) != 0) {
            fault = std::string("no shape file ") + shape;
            break;
        }
        if (!enter_sect(1, rec.file)) {
            fault = std::string("cannot open ") + shape;
            break;
        }
        int outline = gen_listcount(SHP_OUTLINE), areas = gen_listcount(SHP_AREAS);
        if (outline != GEN_OUTLINE_RECS || areas != GEN_AREA_RECS) {
            snprintf(text, sizeof text, "%s holds %d outline and %d item records", shape, outline, areas);
            fault = text;
        }
    }
    enter_sect(1, "FILE00");
    sect_stack_top = -1;
    if (fault.empty() && seen != n) {
        snprintf(text, sizeof text, "%d sections walked, not %d", seen, n);
        fault = text;
    }
    for (auto &m : td_msgbox_log())
        if (fault.empty() && !m.text.empty()) fault = "message box: " + m.text;
    return fault;
}

// The root's saved view, from the origin to (xmax, ymax), made the view
// window and stored in "FILE00.R80" as the program stores it, in one
// commit: a project opened again shows it without a word. The root is
// current. 1, or 0 when the commit failed.
inline int gen_saveview(double xmax, double ymax)
{
    COMMITFILE root[] = {{"FILE00.R80", COMMIT_WHOLE}};
    if (!commit_begin("View", root, 1)) return 0;
    view_xmin = view_ymin = 0;
    view_xmax = xmax;
    view_ymax = ymax;
    f_put_view(0, view_xmax, view_ymax);
    f_put_view(1, view_xmin, view_ymin);
    return commit_end();
}

inline void build_project(int n, int W, int H)
{
    // In memory-backed storage where there is one: every section made syncs
    // its files, as the program does, and a disk's syncs would make building
    // a thousand sections take minutes. The files are read the same way.
    const char *was = getenv("TMPDIR");
    std::string kept = was ? was : "";
    struct stat shm;
    if (stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode) && access("/dev/shm", W_OK) == 0)
        setenv("TMPDIR", "/dev/shm", 1);
    sectfix_newproject("bench-redraw");
    if (was) setenv("TMPDIR", kept.c_str(), 1);
    else unsetenv("TMPDIR");
    for (int i = 0; i < n; i++)
        if (!gen_section(i)) break;
    enter_sect(1, "FILE00");
    sect_stack_top = -1;
    store_sync_changed();
    draw_left = draw_top = 0;
    draw_right = W;
    draw_bottom = H;
    double xmax = 100.0 * COLS + 200;
    gen_saveview(xmax, xmax * H / W);
}

// The drawing objects, the back buffer and the scale, once.
inline void setup_objects(int W, int H)
{
    static bool done = false;
    if (done) return;
    done = true;
    ensure_gui_app();
    td_msgbox_autoanswer(1);
    line_thickness = 2;
    create_brushes();
    create_thinpens();
    create_thickpens();
    create_uifonts();
    back_bitmap = pl_create_compatible_bitmap(nullptr, W, H);
    if (!sh_abv) sh_abv = (unsigned char *)malloc(SH_ABV_SIZE);
    if (!cr_abv) cr_abv = (unsigned char *)malloc(CR_ABV_SIZE);
    dpsqr = 5.0;
    pick_tol = 0.5;
    autoredraw = 1;
    show_notes = show_dimensions = show_arrows = 0;
}

// Builds the project of n sections once (again when n changes) and says
// what is wrong with it, empty when it is whole.
inline std::string prepare_project(int n, int W, int H)
{
    static int built = -1;
    setup_objects(W, H);
    if (built != n) {
        build_project(n, W, H);
        built = n;
    }
    std::string fault = project_fault(n);
    if (fault.empty()) td_msgbox_clear();
    return fault;
}
