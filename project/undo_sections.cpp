// Undo and redo of changes to the section list. The section file comes back
// from its snapshot first; shape files appear or go with their sections; the
// current section never stays on a section the restored list lacks.
#include "project/undo_sections.h"
#include "platform/files.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <vector>

#include "model/multisect.h"
#include "model/recfile.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "project/undo_shapestep.h"
#include "model/hlplist.h"
#include "edit/sectmove.h"
#include "services/drawing.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "modes/refpnt.h"
#include "services/runstate.h"
#include "view/drawclass.h"
#include "view/screen.h"
#include "view/sectdraw.h"
#include "view/symbols.h"

namespace {

int is_current(const char *file) { return strcasecmp(cur_section, file) == 0; }

void refresh_sections()
{
    giline_fillsections();
    giline_selsection();
}

// Used when the current section has just left the list: the list is filled again and PROJECT shown
// in place of the missing section.
void go_root()
{
    giline_fillsections();
    giline_showsection("PROJECT");
}

void delete_shapefile(const char *file)
{
    // The name must be a plain file name inside the project: an empty one, or one with a path
    // separator, deletes nothing.
    if (!file[0] || strpbrk(file, "/\\")) return;
    char fname[64], path[STORE_PATHLEN];
    snprintf(fname, sizeof fname, "%.20s.R80", file);
    // The name is upper-cased as in handler_files, so "file01" becomes FILE01.R80 in both places
    // and the file deleted here is the one the commit marker was told of.
    for (char *c = fname; *c; c++) *c = (char)toupper((unsigned char)*c);
    if (proj_filepath(fname, path, sizeof path)) pl_unlink(path);
}

// Each named section's outline through the editing commands' point-list
// drawing: pen -1 erases, 0 draws.
void draw_outlines_of(const char (*files)[UNDO_FILELEN], int n, int pen)
{
    if (n <= 0) return;
    begin_drawing(hwnd_main);
    draw_refpnt();
    int pushed = 0;
    for (int i = 0; i < n; i++) {
        // pushed tells enter_sect whether an earlier section in this loop was entered. A section
        // that cannot be entered is skipped, and leave_sect runs once at the end, provided at
        // least one was entered.
        if (!enter_sect(pushed, files[i])) continue;
        pushed = 1;
        undo_draw_contents(PART_OUTLINE, pen == 0);
    }
    if (pushed) leave_sect(0);
    draw_refpnt();
    end_drawing(hwnd_main);
}

int clamp_n(int32_t n) { return n < 0 ? 0 : (n > UNDO_MAXSECTS ? UNDO_MAXSECTS : n); }

}  // namespace

void undoredo_rename(const unsigned char *data, int len, int undo)
{
    if (len < UNDO_RENAME_SIZE) return;
    UNDO_RENAME r;
    undo_rename_decode(data, &r);
    const char *set = undo == 1 ? r.before : r.after;
    const char *replaced = undo == 1 ? r.after : r.before;
    SECREC rec;
    // Without the section's record nothing has been drawn or changed yet, so the step can simply
    // stop.
    if (!find_sect(r.file, &rec, 1)) return;
    begin_drawing(hwnd_main);
    draw_refpnt();
    // The label is handled once while the record still holds the replaced name and again after
    // s_put_rec. The call gets just the file, so the order decides which name it finds.
    draw_sectionname(r.file, 1);
    snprintf(rec.name, sizeof rec.name, "%s", set);
    s_put_rec(rec.index, &rec);
    // The multiple selection is kept by name and not by file, so the replaced name has to be
    // exchanged there too.
    for (int i = 0; i < multisect_count && i < MULTISECT_MAX; i++)
        if (strcasecmp(multisect_list[i], replaced) == 0) {
            snprintf(multisect_list[i], sizeof multisect_list[i], "%s", set);
            break;
        }
    if (is_current(r.file)) giline_setsection(set);
    refresh_sections();
    draw_sectionname(r.file, 0);
    draw_refpnt();
    end_drawing(hwnd_main);
}

void undoredo_addroof(const unsigned char *data, int len, int undo)
{
    if (len < UNDO_ADDROOF_SIZE) return;
    std::unique_ptr<UNDO_ADDROOF> r(new UNDO_ADDROOF);
    undo_addroof_decode(data, r.get());
    if (undo == 1) {
        int was_current = is_current(r->file);
        // Without the old section list the shape file must stay.
        if (!undoredo_secfile(r->sec_before, r->sec_after, 1)) return;
        if (was_current) go_root();
        else refresh_sections();
        unlist_section(r->name);
    } else {
        if (!undoredo_secfile(r->sec_before, r->sec_after, 0)) return;
        refresh_sections();
        mark_named_sect_changed(r->file);
    }
    mark_named_sect_changed(r->parent);
    // The record has one snapshot of the new section, so redo passes it as both the before and the
    // after state. Undo deletes the file, and does so after the section list has come back.
    if (undo == 1) delete_shapefile(r->file);
    else undoredo_shpfile(r->file, r->shp, r->shp, 0);

    begin_drawing(hwnd_main);
    draw_refpnt();
    // Undo draws the recorded outline in the background class, which blanks it; redo draws it in
    // the shape class.
    set_drawclass(undo == 1 ? DRAW_BACKGROUND : DRAW_SHAPE, 0);
    int n = r->npnts < 0 ? 0 : (r->npnts > UNDO_MAXPNTS ? UNDO_MAXPNTS : r->npnts);
    undo_outline(r->pnts, n);
    draw_refpnt();
    end_drawing(hwnd_main);
    calc_helplinepnts(0);
}

void undoredo_sectype(const unsigned char *data, int len, int undo)
{
    if (len < UNDO_SECTYPE_SIZE) return;
    UNDO_SECTYPE r;
    undo_sectype_decode(data, &r);
    // The type lives in the section file alone, so no shape file is restored; the redraw that
    // apply_undo requests shows the result.
    undoredo_secfile(r.sec_before, r.sec_after, undo);
}

namespace {

// Kinds 34 and 36: remove is 1 when the step takes the sections away.
void sections_gone_or_back(const UNDO_SECTS *r, int remove, int undo)
{
    int n = clamp_n(r->n);
    if (remove) {
        // The outlines are blanked while the sections are still listed and their shape files
        // exist, as enter_sect has to find them.
        draw_outlines_of(r->files, n, -1);
        // Stopping here keeps the shape files: the list still names these sections, and deleting
        // the files would leave them without a shape.
        if (!undoredo_secfile(r->sec_before, r->sec_after, undo)) return;
        int was_current = 0;
        for (int i = 0; i < n; i++) was_current |= is_current(r->files[i]);
        if (was_current) go_root();
        else refresh_sections();
        for (int i = 0; i < n; i++) unlist_section(r->names[i]);
        for (int i = 0; i < n; i++) delete_shapefile(r->files[i]);
    } else {
        if (!undoredo_secfile(r->sec_before, r->sec_after, undo)) return;
        refresh_sections();
        // The same snapshot stands on both sides, so the fixed 1 restores the same file whether
        // the step is an undo or a redo.
        for (int i = 0; i < n; i++) undoredo_shpfile(r->files[i], r->shp[i], r->shp[i], 1);
        for (int i = 0; i < n; i++) {
            mark_named_sect_changed(r->files[i]);
            mark_named_parent_changed(r->files[i]);
        }
        draw_outlines_of(r->files, n, 0);
    }
    calc_helplinepnts(0);
}

}  // namespace

void undoredo_eraseroof(const unsigned char *data, int len, int undo)
{
    if (len < UNDO_SECTS_SIZE) return;
    std::unique_ptr<UNDO_SECTS> r(new UNDO_SECTS);
    undo_sects_decode(data, r.get());
    // Redoing an erase removes the sections and undoing it returns them; undoredo_addroofs passes
    // the opposite flag for the same record layout.
    sections_gone_or_back(r.get(), undo != 1, undo);
}

void undoredo_addroofs(const unsigned char *data, int len, int undo)
{
    if (len < UNDO_SECTS_SIZE) return;
    std::unique_ptr<UNDO_SECTS> r(new UNDO_SECTS);
    undo_sects_decode(data, r.get());
    sections_gone_or_back(r.get(), undo == 1, undo);
}

int addroofs_keep_made(unsigned char *rec, int len)
{
    if (len < UNDO_SECTS_SIZE) return 1;
    std::unique_ptr<UNDO_SECTS> r(new UNDO_SECTS);
    undo_sects_decode(rec, r.get());
    int n = clamp_n(r->n), taken = 0;
    std::vector<int> made;
    // A section that already has a snapshot name is left out, so undoing the step again after a
    // redo takes no second snapshot.
    for (int i = 0; i < n; i++)
        if (!r->shp[i][0]) made.push_back(i);
    if (made.empty()) return 1;
    for (int i : made) {
        if (!snap_sectshape(r->files[i], r->shp[i])) break;
        taken++;
    }
    // It is all or nothing. If the second of three snapshots fails, taken is 1, that one file is
    // removed, and the record is not rewritten, so a later attempt starts from the same state.
    if (taken < (int)made.size()) {
        for (int k = 0; k < taken; k++) pl_unlink((std::string(undo_dir) + "/" + r->shp[made[k]]).c_str());
        return 0;
    }
    // The names go back into the caller's own bytes, because undoredo_addroofs decodes that record
    // afresh when the step is redone.
    undo_sects_encode(r.get(), rec);
    return 1;
}

void undoredo_splitroof(const unsigned char *data, int len, int undo)
{
    if (len < UNDO_SPLITROOF_SIZE) return;
    UNDO_SPLITROOF r;
    undo_splitroof_decode(data, &r);
    char both[2][UNDO_FILELEN];
    snprintf(both[0], UNDO_FILELEN, "%s", r.file);
    snprintf(both[1], UNDO_FILELEN, "%s", r.newfile);

    // Blanking covers the sections that exist now: both parts before an undo, the first alone
    // before a redo. The last drawing takes the opposite count.
    draw_outlines_of(both, undo == 1 ? 2 : 1, -1);
    if (!undoredo_secfile(r.sec_before, r.sec_after, undo)) return;
    if (undo == 1) {
        if (is_current(r.newfile)) go_root();
        else refresh_sections();
        unlist_section(r.newname);
        undoredo_shpfile(r.file, r.shp_before, r.shp_after, 1);
        delete_shapefile(r.newfile);
    } else {
        refresh_sections();
        undoredo_shpfile(r.file, r.shp_before, r.shp_after, 0);
        undoredo_shpfile(r.newfile, r.shp_new, r.shp_new, 0);
    }
    // cur_area and cur_cricket refer to the items and crickets of the shape file just replaced, so
    // both are cleared before the lists are filled and selected again.
    if (is_current(r.file)) {
        cur_area = cur_cricket = -1;
        giline_fillitems();
        giline_fillcrickets();
        giline_selitem();
        giline_selcricket();
    }
    mark_named_sect_changed(r.file);
    if (undo != 1) mark_named_sect_changed(r.newfile);
    draw_outlines_of(both, undo == 1 ? 1 : 2, 0);
    calc_helplinepnts(0);
}
