// The project's stored angle, the rotation of the whole project and the
// Set Working Angle step of undo and redo.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "import/digitizer.h"
#include "model/commitmark.h"
#include "model/hlplist.h"
#include "model/inside.h"
#include "model/project.h"
#include "model/projsettings.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "model/workangle.h"
#include "project/workanglecmd.h"
#include "platform/cursor.h"
#include "services/ini.h"
#include "services/msgbox.h"
#include "services/settings.h"
#include "view/annot.h"
#include "view/redraw.h"

// Sets the working angle and, when asked, turns the whole project to it as one change that can be
// undone. apply_workingangle takes snapshots, lets rotate_committed run rotate_project inside a
// commit, takes snapshots again and adds the undo record. rotate_project walks all sections and
// annotations twice with one Turn, first to measure and then to write, since the shift must be
// known before the first point is stored. undoredo_workingangle puts snapshots back and does not
// rotate again.
double wa_dlgangle = 0.0;
int wa_dlgrotate = 0;

double ret_projectangle()
{
    if (!proj_open) return 0.0;
    double angle = 0.0;
    projset_getreal("projectangle", &angle, 0.0);
    return angle;
}

void put_projectangle(double angle)
{
    if (proj_open) projset_putreal("projectangle", angle);
}

void load_workingangle()
{
    double angle = ret_projectangle();
    set_workingangle(angle);
    if (angle != 0.0) error_box("NOTE: Project is currently rotated to a non-zero working angle.");
}

namespace {

// One walk over every stored point: pass 0 finds the lowest rotated
// coordinates, pass 1 turns, shifts and writes.
struct Turn {
    pnt centre;
    double angle;
    int pass;
    // Both start at 0, so only a negative coordinate lowers them; if none turns negative they stay
    // 0 and nothing is shifted.
    double mx, my;  // pass 0's minimum
    double sx, sy;  // pass 1's shift

    pnt turned(pnt p) const
    {
        rot_pnt(&p, &centre, angle);
        return p;
    }
    void see(pnt p)
    {
        p = turned(p);
        if (p.x < mx) mx = p.x;
        if (p.y < my) my = p.y;
    }
    pnt moved(pnt p) const
    {
        p = turned(p);
        return {p.x + sx, p.y + sy};
    }
};

// Collects the indices before turn_list rewrites records, so the writing cannot disturb the walk.
// The check against shp_count ends it even if the chain loops; an empty list gives an empty
// vector.
std::vector<int> list_indices(int list)
{
    std::vector<int> out;
    SHPREC r;
    int head = f_ret_head(list);
    if (head == -1 || f_get_rec(list, head, &r) == -1) return out;
    out.push_back(r.index);
    while ((int)out.size() <= shp_count && f_next_rec(list, &r) != -1) out.push_back(r.index);
    return out;
}

// Turns the records of one list; keep says which records are points, and
// an outline's arc centre (the record after a marker) counts only in
// pass 1.
void turn_list(Turn *t, int list)
{
    int centre_next = 0;
    for (int i : list_indices(list)) {
        SHPREC r;
        if (f_get_rec(list, i, &r) == -1) continue;
        int is_centre = centre_next;
        centre_next = 0;
        // The marker holds no point and stays as it is; the record after it is the arc's centre.
        // That centre is turned with the rest but not measured, so it may end up negative.
        if (list == SHP_OUTLINE && is_arcmarker(r.x)) {
            centre_next = 1;
            continue;
        }
        // In these lists a negative x marks a record that is not a point. Turning it would destroy
        // the mark.
        if ((list == SHP_AREAS || list == SHP_HIGHAREAS || list == SHP_CRICKETS) && r.x < 0) continue;
        if (t->pass == 0) {
            if (!is_centre) t->see({r.x, r.y});
            continue;
        }
        pnt p = t->moved({r.x, r.y});
        r.x = p.x;
        r.y = p.y;
        f_put_rec(list, i, &r);
        if (!commit_ok()) return;
    }
}

// Names are copied out first because the callers enter and leave sections while they go through
// them. The check against sec_count bounds the walk.
std::vector<std::string> section_files()
{
    std::vector<std::string> files;
    SECREC rec;
    for (int w = s_first_rec(&rec); w != -1 && (int)files.size() <= sec_count(); w = s_next_rec(&rec))
        files.push_back(rec.file);
    return files;
}

int turn_sections(Turn *t)
{
    for (const std::string &file : section_files()) {
        if (!enter_sect(0, file.c_str())) return 0;
        for (int list = SHP_OUTLINE; list <= SHP_CRICKETS && commit_ok(); list++) {
            turn_list(t, list);
            // An empty outline (the root's) has no box to follow, and the
            // recount would move its section to the staging place.
            if (t->pass == 1 && list == SHP_OUTLINE && f_ret_head(SHP_OUTLINE) != -1) update_sect_extents();
        }
        if (t->pass == 1) mark_sect_changed(1);
        // Comes before the commit check, so an entered section is also left when a write has
        // failed.
        leave_sect(0);
        if (!commit_ok()) return 0;
    }
    return 1;
}

int turn_annotations(Turn *t)
{
    // Annotations left unturned would no longer sit on the roof.
    if (d_open() < 0) {
        d_cls();
        return 0;
    }
    const int kinds[] = {ANNOT_NOTE, ANNOT_DIMENSION, ANNOT_ARROW};
    int ok = 1;
    for (int kind : kinds) {
        DIMREC r;
        for (int w = d_first_rec(&r, kind); w != -1 && ok; w = d_next_rec(&r, kind)) {
            if (t->pass == 0) {
                t->see({r.x1, r.y1});
                // A note is measured by its first point alone, though pass 1 moves both.
                if (kind != ANNOT_NOTE) t->see({r.x2, r.y2});
                continue;
            }
            pnt a = t->moved({r.x1, r.y1}), b = t->moved({r.x2, r.y2});
            r.x1 = a.x, r.y1 = a.y, r.x2 = b.x, r.y2 = b.y;
            ok = d_put_rec(r.index, &r) == 0 && commit_ok();
        }
    }
    d_cls();
    return ok;
}

}  // namespace

int rotate_project(double angle)
{
    if (!proj_open) return 0;
    Turn t{{tablet_width / 2, tablet_height / 2}, angle, 0, 0.0, 0.0, 0.0, 0.0};
    if (!turn_sections(&t) || !turn_annotations(&t)) return 0;
    t.pass = 1;
    // The lowest point lands at 100: a minimum of -250 gives a shift of 350.
    t.sx = t.mx < 0 ? std::fabs(t.mx) + 100 : 0.0;
    t.sy = t.my < 0 ? std::fabs(t.my) + 100 : 0.0;
    if (!turn_sections(&t) || !turn_annotations(&t)) return 0;
    // Help lines are turned in memory, and only once the files' points are written. They are not
    // measured in pass 0, so the shift does not allow for them.
    for (HLPNODE *l = helpline_list; l; l = l->next) {
        l->p1 = t.moved(l->p1);
        l->p2 = t.moved(l->p2);
    }
    calc_helplinepnts(0);
    return 1;
}

namespace {

std::string shape_name(const char *file)
{
    std::string f = std::string(file) + ".R80";
    for (char &c : f) c = (char)toupper((unsigned char)c);
    return f;
}

// Every section's file name, box and shape-file snapshot, the annotation
// and help-line snapshots, into the before (after 0) or after half.
void snap_project(UNDO_WORKANGLE *u, int after)
{
    int n = 0;
    for (const std::string &file : section_files()) {
        // A section that is skipped does not advance n, so the entries stay packed. Both halves
        // share files[n], which relies on the sections coming in the same order before and after.
        if (n >= UNDO_MAXSECTS || !enter_sect(0, file.c_str())) continue;
        snprintf(u->files[n], UNDO_FILELEN, "%s", file.c_str());
        double (*box)[UNDO_MAXSECTS] = after ? u->box_after : u->box_before;
        undo_getextents(&box[0][n], &box[1][n], &box[2][n], &box[3][n]);
        snap_shpfile(after ? u->shp_after[n] : u->shp_before[n]);
        leave_sect(0);
        n++;
    }
    u->n = n;
    snap_dimenfile(after ? u->dim_after : u->dim_before);
    snap_helplines(after ? u->hlp_after : u->hlp_before);
}

// The files a rotation rewrites, kept whole by the commit marker.
std::vector<std::string> rotated_files()
{
    std::vector<std::string> names = {"FILE00.S80", "DIMEN.D80", "SETTINGS.G80"};
    for (const std::string &file : section_files()) names.push_back(shape_name(file.c_str()));
    return names;
}

// Rotates by angle and stores the new project angle as one change: 1, or
// 0 after a message with every file and help line as before.
int rotate_committed(double angle, double new_projangle)
{
    std::vector<std::string> names = rotated_files();
    std::vector<COMMITFILE> files;
    // The entries point into the strings of names, which must stay alive and unchanged until the
    // commit is over.
    for (const std::string &s : names) files.push_back({s.c_str(), COMMIT_WHOLE});
    // The commit covers files only, so the help lines in memory need their own copy to go back to.
    std::vector<std::pair<pnt, pnt>> lines;
    for (HLPNODE *l = helpline_list; l; l = l->next) lines.push_back({l->p1, l->p2});
    if (!commit_begin("Set Working Angle", files.data(), (int)files.size())) return 0;
    int ok = rotate_project(angle);
    // Stored inside the commit, so the project angle and the turned points are kept or dropped
    // together.
    if (ok) put_projectangle(new_projangle);
    if (!ok) {
        if (commit_ok()) {
            // Stopped without a failed write (a section could not be
            // entered, and said so): nothing of it is kept.
            commit_cancel();
        } else {
            commit_end();
        }
    } else {
        // The commit can still fail at its end, so its result decides whether the help lines go
        // back.
        ok = commit_end();
    }
    if (!ok) {
        size_t k = 0;
        for (HLPNODE *l = helpline_list; l && k < lines.size(); l = l->next, k++) {
            l->p1 = lines[k].first;
            l->p2 = lines[k].second;
        }
        calc_helplinepnts(0);
    }
    return ok;
}

}  // namespace

void apply_workingangle(int reset)
{
    HCURSOR cursor = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    double old_wa = working_angle, old_pa = ret_projectangle();
    int rotate = reset || wa_dlgrotate == 1;
    double new_wa = reset ? 0.0 : wa_dlgangle;
    double new_pa = rotate ? new_wa : old_pa;
    // A failed allocation costs only the undo record; the angle is still applied.
    std::unique_ptr<UNDO_WORKANGLE> u(new (std::nothrow) UNDO_WORKANGLE());
    int ok = 1;
    if (rotate) {
        // Turns by the difference from the stored project angle, not from the working angle: from
        // 30 to 45 gives 15, from 45 to 30 gives 345, and a reset from 30 gives 330.
        double by = reset ? ma_mod360(360 - old_pa) : ma_mod360(new_wa - old_pa + 360);
        if (u && undo_enabled) snap_project(u.get(), 0);
        ok = rotate_committed(by, new_pa);
        if (ok && u && undo_enabled) snap_project(u.get(), 1);
    }
    if (ok) {
        set_workingangle(new_wa);
        if (u) {
            u->rotated = rotate;
            u->wa_before = old_wa;
            u->wa_after = new_wa;
            u->pa_before = old_pa;
            u->pa_after = new_pa;
            std::vector<unsigned char> bytes(UNDO_WORKANGLE_SIZE);
            undo_workangle_encode(u.get(), bytes.data());
            addto_undo(40, bytes.data(), (int)bytes.size());
        }
    } else if (u) {
        // The rotation failed, so no undo record will refer to the snapshots already taken; the
        // encoded record tells delete_undofiles which they are.
        std::vector<unsigned char> bytes(UNDO_WORKANGLE_SIZE);
        u->rotated = 1;
        undo_workangle_encode(u.get(), bytes.data());
        delete_undofiles(40, bytes.data(), (int)bytes.size());
    }
    pl_set_cursor(cursor);
    // autoredraw is forced on for this one request and then put back to the user's setting.
    int saved = autoredraw;
    autoredraw = 1;
    request_redraw(0, 0);
    autoredraw = saved;
}

void undoredo_workingangle(const unsigned char *rec, int len, int undo)
{
    if (len < UNDO_WORKANGLE_SIZE) return;
    std::unique_ptr<UNDO_WORKANGLE> u(new (std::nothrow) UNDO_WORKANGLE);
    if (!u) return;
    undo_workangle_decode(rec, u.get());
    set_workingangle(undo == 1 ? u->wa_before : u->wa_after);
    // Without a rotation only the working angle changed, and the record has no files to put back.
    if (u->rotated != 1) return;
    put_projectangle(undo == 1 ? u->pa_before : u->pa_after);
    // n comes from the stored record and indexes fixed arrays, so it is held between 0 and
    // UNDO_MAXSECTS.
    int n = u->n < 0 ? 0 : (u->n > UNDO_MAXSECTS ? UNDO_MAXSECTS : u->n);
    for (int i = 0; i < n; i++) undoredo_shpfile(u->files[i], u->shp_before[i], u->shp_after[i], undo);
    for (int i = 0; i < n; i++) {
        // Undo takes the boxes from before the rotation, redo those from after; they are set as
        // stored, not worked out from the points.
        double(*box)[UNDO_MAXSECTS] = undo == 1 ? u->box_before : u->box_after;
        undo_setextents(u->files[i], box[0][i], box[1][i], box[2][i], box[3][i]);
    }
    for (int i = 0; i < n; i++) mark_named_sect_changed(u->files[i]);
    undoredo_dimenfile(u->dim_before, u->dim_after, undo);
    undoredo_helplinesfile(u->hlp_before, u->hlp_after, undo);
    calc_helplinepnts(0);
}
