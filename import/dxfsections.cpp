#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

#include "model/pointcheck.h"
#include "platform/files.h"
#include "import/dxf.h"
#include "import/dxfimage.h"
#include "model/commitmark.h"
#include "model/folderlist.h"
#include "model/hlplist.h"
#include "model/reclist.h"
#include "model/recfile.h"
#include "model/records.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "platform/cursor.h"
#include "platform/writegate.h"
#include "modes/giline.h"
#include "services/msgbox.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "services/runstate.h"

namespace {

// The free section file names found once for the whole command, in the
// order sections take them: the folder is not read again for every one.
struct FREEFILES {
    std::vector<std::string> names;
    size_t next = 0;
    // The next of them still free, or null when none is left (the folder
    // is then read as usual).
    const char *take()
    {
        for (; next < names.size(); next++) {
            SECREC rec;
            char shape[SEC_NAMELEN + 8], path[STORE_PATHLEN];
            struct stat st;
            snprintf(shape, sizeof shape, "%s.R80", names[next].c_str());
            if (find_sect(names[next].c_str(), &rec, 0)) continue;
            if (!proj_filepath(shape, path, sizeof path) || pl_stat(path, &st) == 0 || errno != ENOENT) continue;
            return names[next].c_str();
        }
        return nullptr;
    }
};

// One section from an outline; 1 when it was made and recorded in u.
int make_section(const DXFOUTLINE *o, const EDGEPROPS &props, UNDO_SECTS *u, int recording, FREEFILES *files)
{
    char name[SEC_NAMELEN + 1];
    next_section_name(name);
    if (!name[0]) return 0;
    cur_area = cur_cricket = -1;
    giline_setsection(name);
    if (!create_section_shown(name, 'R', files->take())) return 0;
    int placed = shp_create_shown(name);
    // After a failed write the rest would only fail again.
    for (int i = 0; i < o->count && commit_ok(); i++)
        addto_shplist_full(SHP_OUTLINE, o->points[i].x, o->points[i].y, 0, props, shp_lastrec(SHP_OUTLINE), -1);
    SECREC rec;
    if (!placed || !commit_ok() || !find_sect(cur_section, &rec, 1)) return 0;
    place_sect(&rec);
    // The shape file did not exist before: undoing the step removes it,
    // and it is snapshotted for Redo only then.
    int n = u->n;
    snprintf(u->files[n], sizeof u->files[n], "%s", cur_section);
    snprintf(u->names[n], sizeof u->names[n], "%s", name);
    u->shp[n][0] = '\0';
    if (recording) u->n = n + 1;
    return 1;
}

// The files the sections may touch: the section list, the information
// list it appends to, and the shape file of every section that could be
// made, under the names they will take.
int begin_commit(int live, FREEFILES *free_files)
{
    int outlines = 0;
    for (const DXFOUTLINE *o = dxf_sections.head; o; o = o->next) outlines++;
    int most = std::min(outlines, std::max(0, SECT_MAXRECORDS - live));
    std::unique_ptr<char[][SEC_NAMELEN + 1]> names(new char[most + 1][SEC_NAMELEN + 1]);
    int k = next_sectfiles(names.get(), most);
    std::vector<std::string> shapes;
    for (int i = 0; i < k; i++) {
        shapes.push_back(std::string(names[i]) + ".R80");
        free_files->names.push_back(names[i]);
    }
    std::vector<COMMITFILE> files = {{"FILE00.S80", COMMIT_RECORDS}, {"FILE00.I80", COMMIT_GROWS}};
    for (const std::string &f : shapes) files.push_back({f.c_str(), COMMIT_WHOLE});
    return commit_begin("Import DXF Add Sections", files.data(), (int)files.size());
}

}  // namespace

void create_dxfsections()
{
    HCURSOR old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    int n = sec_livecount();
    SECREC root;
    INFREC inf;
    EDGEPROPS props;
    edgeprops_default(&props);
    if (s_first_rec(&root) == 1 && i_get_rec(root.infindex, &inf) == INFREC_SIZE) props = inf.defedge;
    std::unique_ptr<UNDO_SECTS> u(new UNDO_SECTS());
    int recording = undo_enabled && snap_secfile(u->sec_before);
    // Every section or none: a failed write puts the project back whole.
    FREEFILES files;
    int committing = begin_commit(n, &files);
    int started = 0;
    // The section and information lists take a record after another: each
    // is opened once for all of them.
    store_hold_writes(1);
    prompt_batch(1);
    for (const DXFOUTLINE *o = dxf_sections.head; o && committing && commit_ok(); o = o->next) {
        if (n + started >= SECT_MAXRECORDS) {
            error_box("WARNING: Maximum Number of Sections has been Reached!");
            break;
        }
        if (o->count > 200) {
            error_box("WARNING: Can't add section with too many points!");
            continue;
        }
        // No negative point is stored: it could read as an arc marker.
        if (!store_pointsok(o->points, o->count)) continue;
        started++;
        make_section(o, props, u.get(), recording, &files);
    }
    prompt_batch(0);
    // The lists' records held back are written here: a write that fails
    // has said why; a close that fails is a failed write too.
    if (!store_hold_writes(0)) {
        error_box("ERROR(s_put_rec): Could not write SEC file.");
        if (committing && commit_ok()) pl_write_failed(EIO);
    }
    int stored = committing && commit_end();
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[UNDO_SECTS_SIZE]);
    if (recording) {
        u->what = 2;
        undo_sects_encode(u.get(), bytes.get());
        if (stored && u->n > 0 && snap_secfile(u->sec_after)) {
            undo_sects_encode(u.get(), bytes.get());
            addto_undo(36, bytes.get(), UNDO_SECTS_SIZE);
        } else {
            delete_undofiles(36, bytes.get(), UNDO_SECTS_SIZE);
        }
    }
    if (s_first_rec(&root) == 1) {
        enter_sect(1, root.file);
        char rname[SEC_NAMELEN + 1];
        snprintf(rname, sizeof rname, "%s", root.name);
        trim_blanks(rname);
        giline_setsection(rname);
    }
    cur_area = cur_cricket = -1;
    giline_refill();
    reset_refpnt();
    calc_helplinepnts(0);
    pl_set_cursor(old);
}
