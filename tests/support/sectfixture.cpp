/*
 * Builds small projects through the store's own calls, so that tests work on real records and
 * files. sectfix_newproject drops the state of the previous test, sets the folder globals and
 * creates the root; sections and objects are then added to whichever section is current. Because
 * the project lives in globals, only one can be open at a time, and sectfix_closeproject clears
 * them for the next test.
 */
#include "tests/support/sectfixture.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

#include "estimate/setuptables.h"
#include "edit/newsect.h"
#include "model/project.h"
#include "model/recfile.h"
#include "model/reclist.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "services/runstate.h"
#include "services/settings.h"
#include "tests/support/testenv.h"

std::string sectfix_newproject(const char *tag)
{
    if (!sh_abv) sh_abv = (unsigned char *)malloc(SH_ABV_SIZE);
    if (!cr_abv) cr_abv = (unsigned char *)malloc(CR_ABV_SIZE);
    // The previous store is closed and its lists freed while the folder globals still name its
    // project.
    close_storefile(0);
    free_seclist();
    free_inflist();
    sect_stack_top = -1;
    // The program loads the standard items at start; item kinds (polyline or
    // polygon) come from them.
    if (!stditem_list) init_stditems();
    // Driver mode: message boxes are answered and unanswered dialogs close.
    td_init();
    // An unanswered dialog of an earlier test leaves its quit in the queue.
    MSG m;
    while (pl_peek_message(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    td_msgbox_clear();
    std::string dir = test_tempdir(tag);
    mkdir((dir + "/PROG").c_str(), 0700);
    mkdir((dir + "/ROOF1.DIR").c_str(), 0700);
    snprintf(prog_dir, sizeof prog_dir, "%s/PROG/", dir.c_str());
    snprintf(proj_dir, sizeof proj_dir, "%s/", dir.c_str());
    snprintf(proj_name, sizeof proj_name, "ROOF1");
    snprintf(cur_section, sizeof cur_section, "FILE00");
    cur_area = cur_cricket = -1;
    proj_open = 1;
    open_storefile("FILE00", 0, 0);
    i_crt();
    s_crt();
    return dir + "/ROOF1.DIR";
}

void sectfix_closeproject()
{
    close_storefile(0);
    free_seclist();
    free_inflist();
    store_forget_reports();
    sect_stack_top = -1;
    proj_open = 0;
}

SECREC sectfix_addsection(const char *name, char kind, const std::vector<pnt> &outline)
{
    SECREC rec = {};
    // Kind '1' is passed on unchanged, '2' becomes 'I' and anything else 'R'. On failure the
    // caller gets an all-zero record.
    if (!create_section(name, kind == '1' ? '1' : (kind == '2' ? 'I' : 'R'))) return rec;
    // Each point goes in after the last record, which keeps the outline in the order given.
    for (const pnt &p : outline) addto_shplist(SHP_OUTLINE, p.x, p.y, shp_lastrec(SHP_OUTLINE), -1);
    find_sect(cur_section, &rec, 1);
    // Out of the root's staging chain, as the add command does, then placed.
    SECREC walk;
    s_get_rec(0, &walk);
    // With a chain 0, 3, 5 and a new record 3, record 0 gets next 5. The step count is bounded by
    // sec_count, so a chain that loops cannot hang the test.
    for (int steps = 0; steps < sec_count() && walk.next != -1; steps++) {
        if (walk.next == rec.index) {
            walk.next = rec.next;
            s_put_rec(walk.index, &walk);
            break;
        }
        s_get_rec(walk.next, &walk);
    }
    // Cleared only after the walk, which needs the old next to close the gap.
    rec.next = rec.child = -1;
    s_put_rec(rec.index, &rec);
    place_newsect(&rec);
    // Read again so that the returned record carries the links as stored after placing.
    find_sect(cur_section, &rec, 1);
    return rec;
}

void sectfix_addobject(int list, const std::vector<pnt> &points, int16_t type, double sepcode)
{
    EDGEPROPS e;
    edgeprops_default(&e);
    for (const pnt &p : points) addto_shplist_full(list, p.x, p.y, type, e, shp_lastrec(list), -1);
    // shp_lastrec of lists 2-4 follows the current object: none while adding.
    addto_shplist_full(list, -2.0, sepcode, type, e, shp_lastrec(list), -1);
}

void sectfix_enter(const char *file) { enter_sect(1, file); }

std::string sectfix_messages()
{
    std::string s;
    for (auto &m : td_msgbox_log()) s += m.text + "\n";
    return s;
}

void sectfix_hang(int parent, const std::vector<int> &kids)
{
    SECREC r;
    s_get_rec(parent, &r);
    // kids must hold at least one index, as the first is read unconditionally.
    r.child = (int16_t)kids[0];
    s_put_rec(parent, &r);
    for (size_t k = 0; k < kids.size(); k++) {
        s_get_rec(kids[k], &r);
        // Kids {4, 7} give record 4 the next 7 and record 7 the next -1, which ends the chain. Any
        // children a kid had are cut off below.
        r.next = (int16_t)(k + 1 < kids.size() ? kids[k + 1] : -1);
        r.child = -1;
        s_put_rec(kids[k], &r);
    }
}
