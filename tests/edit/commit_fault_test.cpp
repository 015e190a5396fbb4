// Every family of writing commands run as one dispatched step, killed at
// each of its writes in turn: the project opened again is exactly as it
// was before or as the whole command left it, and the store finds nothing
// wrong in it. Then Copy and Move on a full disk: refused with the cause
// named, the project as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "crickets/criktype.h"
#include "crickets/movecrik.h"
#include "crickets/ridge.h"
#include "crickets/snubcmd.h"
#include "crickets/snubstate.h"
#include "crickets/wacricket.h"
#include "edit/addarea.h"
#include "edit/adddrain.h"
#include "edit/addpoint.h"
#include "edit/areamodes.h"
#include "edit/copyroof.h"
#include "edit/edgepropscmd.h"
#include "edit/erase.h"
#include "edit/pointadjust.h"
#include "edit/removepoint.h"
#include "edit/sectmove.h"
#include "edit/secttype.h"
#include "edit/splitroof.h"
#include "edit/stretch.h"
#include "estimate/letterscheme.h"
#include "estimate/roofprops.h"
#include "estimate/setuptables.h"
#include "model/commitmark.h"
#include "model/project.h"
#include "project/projfolder.h"
#include "model/recfile.h"
#include "model/reclist.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "project/workanglecmd.h"
#include "output/borderlist.h"
#include "output/hdrdefault.h"
#include "output/hdrlayout.h"
#include "platform/controls.h"
#include "platform/dialog_driver.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/writegate.h"
#include "shell/command.h"
#include "services/drawing.h"
#include "services/ini.h"
#include "shell/mainwnd.h"
#include "modes/modes.h"
#include "services/msgbox.h"
#include "services/progdir.h"
#include "shell/quickmenu.h"
#include "services/runstate.h"
#include "services/settings.h"
#include "modes/strips.h"
#include "tests/edit/addroof_support.h"
#include "tests/edit/fault_support.h"
#include "tests/output/hdrfile_support.h"
#include "tests/support/plnrrun.h"
#include "tests/support/sectfixture.h"
#include "tests/support/ss_support.h"
#include "tests/support/testenv.h"
#include "tests/support/writefault.h"
#include "view/dimen.h"
#include "view/helplines.h"
#include "view/hit.h"
#include "view/notes.h"
#include "view/screen.h"
#include "view/transform.h"

namespace {

std::vector<pnt> square(double x, double y, double s) { return {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}}; }

const char *step_what = "";
void name_step(char *out, int size, int) { snprintf(out, (size_t)size, "%s", step_what); }

// The command as the main window dispatches it: one step.
void dispatched(const char *what, const std::function<void()> &body)
{
    step_what = what;
    commit_scope_enter(name_step, 0);
    body();
    commit_scope_leave();
}

// The Edge Properties sheet answered with an upper-edge height of 8.
int answer_edgesheet(HWND sheet, int, void *)
{
    pl_set_dlg_item_text(td_sheet_page(sheet), 101, "8");
    td_dlg_press(sheet, IDOK);
    return 0;
}

// A choice strip answered with its first button (All, Horizontal).
int answer_firstchoice(HWND dlg, int, void *)
{
    td_dlg_press(dlg, STRIP_BUTTON);
    return 0;
}

// The records of cricket n of the current section, in order.
std::vector<SHPREC> cricket_records(int n)
{
    std::vector<SHPREC> out;
    SHPREC r;
    for (int at = shp_polystart(SHP_CRICKETS, n); at != -1 && f_get_rec(SHP_CRICKETS, at, &r) != -1; at = r.next) {
        if (r.x == SEP_X) break;
        out.push_back(r);
    }
    return out;
}

// The outline table Move and Rotate work from, for the current section.
struct Table {
    pnt t[SECTMOVE_MAXPNTS + 1];
    int n = 0;
    Table() { n = sectmove_outline(t); }
};

// Armed by a test: run once, right after a case has entered its section.
std::function<void()> on_enter;

void case_enter(const char *file)
{
    sectfix_enter(file);
    if (!on_enter) return;
    std::function<void()> f = on_enter;
    on_enter = nullptr;
    f();
}

struct Case {
    const char *what;
    std::function<void()> body;  // run with the project open, the root current
};

std::vector<Case> cases()
{
    return {
        {"Move Roof Section",
         [] {
             case_enter("FILE01");
             Table tb;
             sectmove_apply(tb.t, tb.n, 0, 1000.0, 250.0, pnt{0, 0}, 0.0, 0);
         }},
        {"Rotate Roof Section",
         [] {
             case_enter("FILE01");
             Table tb;
             sectmove_apply(tb.t, tb.n, 1, 0, 0, pnt{1250, 1250}, 90.0, 0);
         }},
        {"Copy Roof Section",
         [] {
             case_enter("FILE01");
             ar_queue_roofname("C");
             copy_roof(nullptr, 0, nullptr, nullptr);
         }},
        {"Mirror Roof Section",
         [] {
             case_enter("FILE02");
             ar_queue_roofname("M");
             pnt p1{2600, 0}, p2{2600, 100};
             copy_roof(nullptr, 1, &p1, &p2);
         }},
        {"Erase Current Roof Section",
         [] {
             case_enter("FILE01");
             erase_currentroof(nullptr);
         }},
        {"Erase All",
         [] {
             case_enter("FILE01");
             eraseall_doit(nullptr, 1, 1, 1, 1, 1, 1, 1);
         }},
        {"Rename Roof Section",
         [] {
             case_enter("FILE02");
             ar_queue_roofname("NORTH");
             rename_roof(nullptr);
         }},
        {"Auto Dimension",
         [] {
             case_enter("FILE01");
             auto_dimension_currentsection(nullptr);
         }},
        {"Split Roof Section",
         [] {
             case_enter("FILE02");
             ar_queue_roofname("S");
             UNDO_SPLITROOF u{};
             split_section(nullptr, pnt{2250, 1000}, pnt{2250, 1500}, &u);
         }},
        {"Change Section Type",
         [] {
             // The void under A made a Regular section under the root.
             case_enter("FILE03");
             sect_change(0, [] {
                 mark_parent_changed();
                 return sect_relink(3, 0, SECT_REGULAR);
             });
         }},
        {"Remove Point",
         [] {
             case_enter("FILE02");
             SHPREC first, last;
             ret_endpnts(SHP_OUTLINE, &first, &last);
             SHPREC picked = first;
             shp_nextpnt(SHP_OUTLINE, &picked);
             erasepnt_doit(nullptr, SHP_OUTLINE, picked, first, last);
         }},
        {"Add Point",
         [] {
             case_enter("FILE02");
             ADDPSTATE st{};
             st.phase = 1;
             st.list = SHP_OUTLINE;
             ret_endpnts(SHP_OUTLINE, &st.first, &st.last);
             st.picked = st.first;
             shp_nextpnt(SHP_OUTLINE, &st.picked);
             st.ins_pos = 1;
             st.p1 = pnt{st.first.x, st.first.y};
             st.p2 = pnt{st.picked.x, st.picked.y};
             st.np = pnt{(st.p1.x + st.p2.x) / 2, st.p1.y - 20};
             addpnt_store(&st);
         }},
        {"Point Adjust",
         [] {
             case_enter("FILE02");
             ADJSTATE st{};
             st.list = SHP_OUTLINE;
             SHPREC first, last;
             ret_endpnts(SHP_OUTLINE, &first, &last);
             st.first = first, st.last = last, st.picked = first;
             adjust_classify(&st);
             st.old = pnt{first.x, first.y};
             st.cur = pnt{first.x - 100, first.y - 50};
             adjust_store(&st);
         }},
        {"Stretch",
         [] {
             case_enter("FILE01");
             std::vector<STRETCHPNT> table;
             stretch_collect_tree(table, STRETCHBOX{1400, 900, 1600, 1600});
             stretch_apply(table, 150.0, 0.0);
         }},
        {"Add Drain",
         [] {
             case_enter("FILE01");
             ADDDRAINREC st{};
             st.pos = pnt{1400, 1400};
             st.drawtype = 2;
             adddrain_store(nullptr, &st);
         }},
        {"Add Low Area",
         [] {
             case_enter("FILE01");
             ADDAREAREC st{};
             st.list = 2;
             addarea_store(nullptr, &st, pnt{1100, 1100}, pnt{-1, -1});
         }},
        {"Mirror Cricket",
         [] {
             case_enter("FILE01");
             cur_cricket = 0;
             SHPREC first, last;
             ret_endpnts(SHP_CRICKETS, &first, &last);
             mirrorcrik_doit(nullptr, pnt{1000, 1100}, pnt{1500, 1100}, &last);
         }},
        // Help lines live in memory until Save writes their file.
        {"Add Help Line and Save",
         [] {
             case_enter("FILE01");
             add_helpline(pnt{900, 1200}, 30.0);
             write_helplines(0);
         }},
        {"Delete Help Line and Save",
         [] {
             case_enter("FILE01");
             delete_helpline(nullptr, 0);
             write_helplines(0);
         }},
        {"Edge Properties",
         [] {
             case_enter("FILE02");
             td_dialog_queue_answer("Edge Properties (for 4 Multiple Edges)", answer_edgesheet);
             std::unique_ptr<EDGESELSTATE> st(new EDGESELSTATE{});
             edgeprops_selectall(nullptr, st.get());
             edgeprops_apply(nullptr, st.get());
         }},
        {"Add Note",
         [] {
             case_enter("FILE01");
             DIMREC note{};
             note.kind = ANNOT_NOTE;
             note.state = DIM_LIVE;
             note.x1 = 1200, note.y1 = 800, note.x2 = 1300, note.y2 = 800;
             snprintf(note.text, sizeof note.text, "DRAIN SIDE");
             annot_store(&note, -1, 5, nullptr);
         }},
        {"Set Working Angle",
         [] {
             case_enter("FILE00");
             rotate_project(30.0);
         }},
        // Section K (FILE04) holds the areas and crickets of the rest.
        {"Extend Area",
         [] {
             case_enter("FILE04");
             cur_area = 0;
             EXTENDAREAREC st{};
             st.list = SHP_AREAS;
             st.n = shp_getpoly(SHP_AREAS, st.pts, cur_area);
             st.horizontal = 1;
             extendarea_end(nullptr, &st);
         }},
        {"Orient Area",
         [] {
             case_enter("FILE04");
             cur_area = 0;
             td_dialog_queue_answer("CMDLINEDLG", answer_firstchoice);
             orientarea_end(nullptr, 45.0, SHP_AREAS);
         }},
        {"Close Polygon",
         [] {
             case_enter("FILE04");
             cur_area = 1;
             openclosearea_doit(nullptr, SHP_AREAS);
         }},
        {"Ridge",
         [] {
             case_enter("FILE04");
             std::vector<SHPREC> r1 = cricket_records(0), r2 = cricket_records(1);
             ridge_adjust(nullptr, r1[2], r1[0], r2[0], r2[1], 0, 1);
         }},
        {"Snub",
         [] {
             case_enter("FILE04");
             SNUB2REC st{};
             st.p1 = {1140, 2300}, st.p2 = {1080, 2290}, st.p3 = {1020, 2300};
             st.p4 = {1020, 2360}, st.p5 = {1080, 2370}, st.p6 = {1140, 2360};
             acfullsnub_store(nullptr, &st, 0);
         }},
        {"Working Angle Cricket",
         [] {
             case_enter("FILE04");
             crik_widthtype = 0;
             cur_cricket = 2;
             WACRIKREC st{};
             if (!width_adjust_start(&st, 1)) return;
             begin_drawing(nullptr);
             width_adjust_apply(&st, 60.0, 0);
             end_drawing(nullptr);
         }},
        {"Move Cricket",
         [] {
             case_enter("FILE04");
             cur_cricket = 2;
             CRIKPOSREC st{};
             st.npts = shp_getpoly(SHP_CRICKETS, st.pts, cur_cricket);
             ret_endpnts(SHP_CRICKETS, &st.first, &st.last);
             st.dx = -30, st.dy = -40;
             movecrik_doit(nullptr, &st);
         }},
        {"Change Cricket Type",
         [] {
             case_enter("FILE04");
             cur_cricket = 0;
             chngcriktype_doit(nullptr);
         }},
        {"Delete Note",
         [] {
             case_enter("FILE01");
             DIMREC note{};
             d_open();
             int got = d_get_rec(0, &note);
             d_cls();
             if (got > 0) delnote_store(nullptr, &note);
         }},
    };
}

// The view the drawing of the commands works in.
void set_view()
{
    draw_left = 0, draw_top = 0, draw_right = 1000, draw_bottom = 1000;
    view_xmax = 3000, view_ymax = 3000, view_xmin = 0, view_ymin = 0;
    double xmax = 3000, ymax = 3000, xmin = 0, ymin = 0;
    set_worldwindow(&xmax, &ymax, &xmin, &ymin);
}

// A project of two sections, A with a void inside it and a drain, an item
// and a cricket in it, and a help line.
void make_project(FaultProject *f, const char *tag, std::map<std::string, std::string> *pristine)
{
    fp_setup(f, tag);
    f->open();
    set_view();
    undo_enabled = 1;
    sectfix_addsection("A", '0', square(1000, 1000, 500));
    sectfix_addobject(SHP_DRAINS, {{1100, 1100}}, 2, -2.0);
    sectfix_addobject(SHP_AREAS, {{1200, 1200}, {1250, 1200}, {1250, 1250}}, 17, -3.0);
    sectfix_addobject(SHP_CRICKETS, {{1300, 1010}, {1350, 1060}, {1400, 1010}}, 0, -6.0);
    sectfix_addsection("B", '0', square(2000, 1000, 500));
    sectfix_addsection("AV", '0', square(1050, 1300, 100));
    sectfix_hang(0, {1, 2});
    sectfix_hang(1, {3});
    SECREC v;
    s_get_rec(3, &v);
    v.kind = SECT_VOID;
    s_put_rec(3, &v);
    add_helpline(pnt{1000, 900}, 0.0);
    // K: a one-point area and a triangle; two Long crickets meeting at a
    // point, a Full cricket; and a note.
    sectfix_addsection("K", '0', square(1000, 2000, 500));
    sectfix_addobject(SHP_AREAS, {{1050, 2450}}, 17, -2.0);
    sectfix_addobject(SHP_AREAS, {{1050, 2100}, {1100, 2100}, {1100, 2150}}, 17, -3.0);
    sectfix_addobject(SHP_CRICKETS, {{1200, 2050}, {1350, 2100}, {1400, 2050}}, 0, -4.0);
    sectfix_addobject(SHP_CRICKETS, {{1200, 2050}, {1200, 2250}, {1250, 2200}}, 0, -4.0);
    sectfix_addobject(SHP_CRICKETS, {{1250, 2400}, {1350, 2350}, {1450, 2400}, {1350, 2450}}, 0, -6.0);
    sectfix_hang(0, {1, 2, 4});
    sectfix_hang(1, {3});
    DIMREC note{};
    note.kind = ANNOT_NOTE;
    note.state = DIM_LIVE;
    note.x1 = 1100, note.y1 = 700, note.x2 = 1200, note.y2 = 700;
    snprintf(note.text, sizeof note.text, "EAST");
    annot_put(&note, -1);
    f->close();
    *pristine = wf_folder(f->proj);
}

// The project opened as the next run would, and walked with the store's
// own readers: the messages of the open and of the walk (none expected but
// the recovery notice), and a line for every live section the tree does not
// reach.
std::string open_and_walk(FaultProject &f)
{
    td_msgbox_clear();
    f.open();
    set_view();
    std::string problems;
    std::vector<int> reached;
    std::function<void(SECREC, int)> walk = [&](SECREC r, int depth) {
        if (depth > 20) return;
        reached.push_back(r.index);
        if (!enter_sect(0, r.file)) problems += std::string("cannot enter ") + r.file + "\n";
        else leave_sect(0);
        SECREC c = r;
        for (int k = s_first_child(&c); k == SECREC_SIZE; k = s_next_sibling(&c)) walk(c, depth + 1);
    };
    SECREC root;
    if (s_first_rec(&root) != -1) walk(root, 0);
    for (SEC_LIST *n = sec_list; n; n = n->next) {
        if (n->rec.flags & SEC_DELETED) continue;
        bool seen = false;
        for (int i : reached) seen |= i == n->rec.index;
        if (!seen) problems += std::string("not in the tree: ") + n->rec.name + "\n";
    }
    f.close();
    return fp_messages() + problems;
}

}  // namespace

// One family a case, so that each stays well inside the time of one test.
class CommitKill : public ::testing::TestWithParam<int> {};

TEST_P(CommitKill, EveryWriteKilledLeavesBeforeOrAfter)
{
    FaultProject f;
    std::map<std::string, std::string> pristine;
    make_project(&f, "cmtkill", &pristine);
    ASSERT_EQ(open_and_walk(f), "");
    auto open = [&f] {
        f.open();
        set_view();
        undo_enabled = 1;
        td_msgbox_autoanswer(1);
    };
    {
        const Case c = cases()[(size_t)GetParam()];
        SCOPED_TRACE(c.what);
        wf_put_folder(f.proj, pristine);
        auto act = [&c] { dispatched(c.what, c.body); };
        ASSERT_EQ(wf_child(open, act, 0), 0);
        EXPECT_EQ(wf_folder(f.proj).count(commit_marker_name), 0u);
        // As the next run finds it: opened and closed once.
        ASSERT_EQ(open_and_walk(f), "");
        auto complete = wf_folder(f.proj);
        ASSERT_TRUE(complete != pristine) << "the command changed nothing";
        auto reopen = [&f] { return open_and_walk(f); };
        FPKILLS k = fp_kill_each_write(f, pristine, pristine, complete, open, act, reopen, 400, c.what);
        printf("[ kill table ] %-28s %3d kill points, %3d undone at the next open\n", c.what, k.kills, k.recovered);
        EXPECT_TRUE(k.ended);
        EXPECT_GT(k.kills, 1);
        EXPECT_GT(k.recovered, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Families, CommitKill, ::testing::Range(0, 31));

namespace {

// One step on a disk that holds budget more bytes: done whole, or refused
// with the cause named and the project as it was, on disk and in memory.
void whole_or_refused(FaultProject &f, const std::map<std::string, std::string> &pristine, const Case &c,
                      long budget, int *refused)
{
    SCOPED_TRACE(std::string(c.what) + " budget " + std::to_string(budget));
    wf_put_folder(f.proj, pristine);
    f.open();
    set_view();
    undo_enabled = 1;
    free_undolist();
    int sections = sec_count();
    td_msgbox_clear();
    wf_disk_full_after(budget);
    dispatched(c.what, c.body);
    wf_clear();
    std::string msgs = fp_messages();
    bool changed_in_memory = sec_count() != sections;
    f.close();
    auto now = wf_folder(f.proj);
    if (msgs.find("disk full") != std::string::npos) {
        (*refused)++;
        EXPECT_TRUE(now == pristine) << msgs;
        EXPECT_FALSE(changed_in_memory);
        EXPECT_EQ(undo_count, 0);
        // The cause once, not the store's echoes of each write refused.
        EXPECT_EQ(msgs.rfind("Sorry, " + std::string(c.what), 0), 0u) << msgs;
        EXPECT_EQ(std::count(msgs.begin(), msgs.end(), '\n'), 1) << msgs;
    } else {
        EXPECT_EQ(msgs.find("Could not"), std::string::npos) << msgs;
        EXPECT_TRUE(now != pristine);
    }
    EXPECT_EQ(now.count(commit_marker_name), 0u);
    EXPECT_EQ(open_and_walk(f), "");
}

}  // namespace

TEST(CommitFault, CopyAndMoveOnAFullDiskAreRefusedWithTheCause)
{
    FaultProject f;
    std::map<std::string, std::string> pristine;
    make_project(&f, "cmtfull", &pristine);
    for (const Case &c : cases()) {
        if (strcmp(c.what, "Copy Roof Section") != 0 && strcmp(c.what, "Move Roof Section") != 0) continue;
        int refused = 0, budgets = 0;
        for (long budget : {0L, 100L, 1000L, 2000L, 3000L, 4000L, 6000L, 9000L, 14000L, 400000L}) {
            whole_or_refused(f, pristine, c, budget, &refused);
            budgets++;
        }
        EXPECT_GE(refused, 3) << c.what;
        EXPECT_LT(refused, budgets) << c.what;
    }
}

// A write failure outside the project that refuses nothing (a snapshot
// refuses its change itself) does not stop the change: what the store said
// about it is shown when the step ends.
TEST(CommitFault, AStepThatIsNotRefusedShowsTheStoreMessagesItHeld)
{
    td_msgbox_autoanswer(IDOK);
    td_msgbox_clear();
    dispatched("Probe", [] {
        pl_write_failed(ENOSPC);
        error_box("ERROR(probe): Could not copy X to the undo folder (disk full).");
        EXPECT_EQ(fp_messages(), "");
    });
    EXPECT_EQ(fp_messages(), "ERROR(probe): Could not copy X to the undo folder (disk full).\n");
}

namespace {

// The commands of the table that snapshot the shape file of the section
// they work in, and the file removed under each: that section's, or, for
// Move and Rotate, that of the void inside A, snapshotted after A was
// moved and written; for Move, also swapped for a link to a file outside.
struct GoneCase {
    const char *what;
    const char *victim;  // null: the current section's shape file
    bool link = false;
};

const GoneCase gone_cases[] = {
    {"Move Roof Section", nullptr}, {"Move Roof Section", "FILE03.R80"},
    {"Move Roof Section", nullptr, true}, {"Move Roof Section", "FILE03.R80", true},
    {"Rotate Roof Section", nullptr}, {"Rotate Roof Section", "FILE03.R80"},
    {"Erase All", nullptr}, {"Split Roof Section", nullptr}, {"Remove Point", nullptr},
    {"Add Point", nullptr}, {"Point Adjust", nullptr}, {"Stretch", nullptr}, {"Add Drain", nullptr},
    {"Add Low Area", nullptr}, {"Mirror Cricket", nullptr}, {"Edge Properties", nullptr},
    {"Extend Area", nullptr}, {"Orient Area", nullptr}, {"Close Polygon", nullptr}, {"Ridge", nullptr},
    {"Snub", nullptr}, {"Working Angle Cricket", nullptr}, {"Move Cricket", nullptr},
    {"Change Cricket Type", nullptr},
};

}  // namespace

// Another program removes a shape file while a command runs: after the
// section was entered (the store holds it), before the command snapshots
// it. The command is refused whole: every other project file byte for byte
// as it was, no undo step, the cause and the refusal said.
TEST(CommitFault, AShapeFileRemovedMidCommandRefusesTheCommandWhole)
{
    FaultProject f;
    std::map<std::string, std::string> pristine;
    make_project(&f, "cmtgone", &pristine);
    std::string outside = f.dir + "OUTSIDE.R80";
    int tried = 0;
    for (const GoneCase &g : gone_cases)
        for (const Case &c : cases()) {
            if (strcmp(c.what, g.what) != 0) continue;
            tried++;
            std::string victim = g.victim ? g.victim : "";
            SCOPED_TRACE(std::string(c.what) + " " + victim + (g.link ? " link" : ""));
            const std::string theirs = "another program's bytes";
            FILE *out = fopen(outside.c_str(), "wb");
            ASSERT_NE(out, nullptr);
            fputs(theirs.c_str(), out);
            fclose(out);
            wf_put_folder(f.proj, pristine);
            f.open();
            set_view();
            undo_enabled = 1;
            free_undolist();
            td_msgbox_clear();
            on_enter = [&] {
                if (victim.empty()) victim = std::string(cur_section) + ".R80";
                unlink((f.proj + "/" + victim).c_str());
                if (g.link) symlink(outside.c_str(), (f.proj + "/" + victim).c_str());
            };
            dispatched(c.what, c.body);
            on_enter = nullptr;
            std::string msgs = fp_messages();
            EXPECT_EQ(undo_count, 0);
            f.close();
            ASSERT_EQ(pristine.count(victim), 1u);
            auto expected = pristine;
            expected.erase(victim);
            // The link (or nothing) under the name, the rest as it was.
            struct stat st;
            EXPECT_EQ(lstat((f.proj + "/" + victim).c_str(), &st) == 0 && S_ISLNK(st.st_mode), g.link);
            unlink((f.proj + "/" + victim).c_str());
            EXPECT_TRUE(wf_folder(f.proj) == expected) << msgs;
            std::string now;
            EXPECT_TRUE(pl_read_file(outside, &now));
            EXPECT_EQ(now, theirs);
            if (!g.link) {
                EXPECT_NE(msgs.find("Could not copy " + victim + " to the undo folder (No such file or directory)."),
                          std::string::npos)
                    << msgs;
            }
            EXPECT_NE(msgs.find("Sorry, " + std::string(c.what) + " could not be "), std::string::npos) << msgs;
            EXPECT_NE(msgs.find("the project was left as it was."), std::string::npos) << msgs;
            // Stopped there: nothing it went on to do has a word to say.
            EXPECT_EQ(msgs.find("WARNING"), std::string::npos) << msgs;
        }
    EXPECT_EQ(tried, (int)(sizeof gone_cases / sizeof gone_cases[0]));
}

namespace {

std::string watched_marker;
int watched_writes = 0, unmarked_writes = 0;

// Every write to a project file, and whether the marker lay beside it.
void watch_writes(int op, int fd)
{
    if (op != STORE_IO_WRITE || std::string(rec_path(fd)).find(".DIR/") == std::string::npos) return;
    watched_writes++;
    struct stat s;
    if (stat(watched_marker.c_str(), &s) != 0) unmarked_writes++;
}

// Section B, 8 by 4 ft, added as the user types it.
void section_b(ArRun &t)
{
    t.start("B");
    t.key('R', "num:8");
    t.key('U', "num:4");
    t.key('L', "num:8");
    t.key('Q', "choose:&Sloped");
}

bool marker_there()
{
    struct stat s;
    return stat(watched_marker.c_str(), &s) == 0;
}

}  // namespace

// The real main window and loop: a mode step (Move, its typed offset) and
// a command body (Erase Current Roof Section) each write under the marker,
// and the marker is gone when the message that ran them returns.
TEST(CommitFault, TheMainWindowCommitsEachModeStepAndCommand)
{
    ArRun t("cmtwindow");
    section_b(t);
    struct Seen {
        int writes = 0, unmarked = 0;
        bool marker_after = true;
    } move, erase;
    t.r.steps.push_back([&] {
        watched_marker = t.r.proj + commit_marker_name;
        watched_writes = unmarked_writes = 0;
        store_io_hook = watch_writes;
        td_menu_choose(hwnd_main, 3003);
    });
    t.r.steps.push_back([&] {
        ar_queue_strip("two:2|0");
        ar_key('A');
    });
    t.r.steps.push_back([&] {
        move = {watched_writes, unmarked_writes, marker_there()};
        watched_writes = unmarked_writes = 0;
        td_menu_choose(hwnd_main, 4000);
    });
    t.r.steps.push_back([&] {
        erase = {watched_writes, unmarked_writes, marker_there()};
        store_io_hook = nullptr;
    });
    ASSERT_EQ(ar_run(t.r), 0);
    store_io_hook = nullptr;
    EXPECT_GT(move.writes, 3);
    EXPECT_EQ(move.unmarked, 0);
    EXPECT_FALSE(move.marker_after);
    EXPECT_GT(erase.writes, 1);
    EXPECT_EQ(erase.unmarked, 0);
    EXPECT_FALSE(erase.marker_after);
}

// Commands that write as they start, over a modal strip or question (Open/
// Close and Extend Area, Change Cricket Type), started from the real main
// window: every write under the marker, the marker gone once the command
// message returns.
TEST(CommitFault, TheMainWindowCommitsCommandsThatWriteAsTheyStart)
{
    ArRun t("cmtstart");
    section_b(t);
    t.r.steps.push_back([&] {
        sectfix_addobject(SHP_AREAS, {t.at(1, 1), t.at(2, 1), t.at(2, 2)}, 17, -3.0);
        sectfix_addobject(SHP_AREAS, {t.at(4, 2)}, 17, -2.0);
        sectfix_addobject(SHP_CRICKETS, {t.at(5, 0.5), t.at(6.5, 1), t.at(7, 0.5)}, 0, -4.0);
        crik_cache_valid = 0;
        td_msgbox_autoanswer(IDOK);
    });
    struct Cmd {
        const char *what;
        int mode, area, cricket;
        const char *strip;
        int writes = 0, unmarked = 0;
        bool marker_after = true;
    };
    std::vector<Cmd> cmds = {{"Open/Close Area", MODE_OPENCLOSEAREA, 0, -1, nullptr},
                             {"Extend Area", MODE_EXTENDAREA, 1, -1, "choose:&Horizontal"},
                             {"Change Cricket Type", MODE_CHNGCRIKTYPE, -1, 0, nullptr}};
    for (Cmd &c : cmds) {
        t.r.steps.push_back([&] {
            cur_area = c.area;
            cur_cricket = c.cricket;
            watched_marker = t.r.proj + commit_marker_name;
            watched_writes = unmarked_writes = 0;
            store_io_hook = watch_writes;
            if (c.strip) ar_queue_strip(c.strip);
            pl_post_message(hwnd_main, WM_COMMAND, (WPARAM)command_for_mode(c.mode, 0), 0);
        });
        t.r.steps.push_back([&] {
            c.writes = watched_writes, c.unmarked = unmarked_writes, c.marker_after = marker_there();
            store_io_hook = nullptr;
        });
    }
    ASSERT_EQ(ar_run(t.r), 0);
    store_io_hook = nullptr;
    for (const Cmd &c : cmds) {
        SCOPED_TRACE(c.what);
        EXPECT_GT(c.writes, 0);
        EXPECT_EQ(c.unmarked, 0);
        EXPECT_FALSE(c.marker_after);
    }
    EXPECT_EQ(ar_messages(), std::vector<std::string>{"About to change normal cricket 0 to a Tandem Pre-Cut cricket."});
}

namespace {

// A command on files of the program folder, which no project marker holds.
struct ProgCase {
    const char *what;
    std::function<void()> prepare;  // the files it finds, made before the table
    std::function<void()> body;
};

// The Roof Properties sheet of a template: an upper-edge height of 8, OK.
int answer_template(HWND sheet, int step, void *)
{
    if (step == 0) {
        td_sheet_select(sheet, 1);
        return 1;
    }
    return answer_edgesheet(sheet, step, nullptr);
}

int cancel_sheet(HWND sheet, int, void *)
{
    td_dlg_press(sheet, IDCANCEL);
    return 0;
}

// The default header layout: the name places of two elements moved, OK.
int answer_header(HWND sheet, int, void *)
{
    if (SSDATA *a = data_of(sheet)) {
        snprintf(a->cells[0][2], 7, "1111");
        snprintf(a->cells[1][2], 7, "2222");
    }
    td_dlg_press(sheet, IDOK);
    return 0;
}

void scheme(const char *name, const char *panel, double tmin)
{
    snprintf(ltr_name, sizeof ltr_name, "%s", name);
    if (!read_letterinfo()) return;
    append_ltrpanel(panel, "", tmin, tmin + 1, 0, 0.125);
    write_letterinfo();
    free_ltrpanels();
}

std::vector<ProgCase> prog_cases()
{
    return {
        {"Save Letter Scheme", [] { scheme("ROOFA", "A", 0); }, [] { scheme("ROOFA", "B", 1); }},
        // An estimate meeting a scheme that is not there makes it with the
        // defaults.
        {"Open a Missing Letter Scheme", [] {},
         [] {
             if (open_storefile("ROOFB", 5, 1) >= 0) close_storefile(5);
         }},
        {"Save Template",
         [] {
             int fd = crt_defaultinf("SHOP");
             if (fd >= 0) rec_close(fd);
         },
         [] {
             snprintf(cur_template, sizeof cur_template, "SHOP");
             td_dialog_queue_answer("Setup Default Template: SHOP", answer_template);
             roofprops_fn(nullptr, 1);
         }},
        // The sheet of a new template makes its file with the defaults.
        {"Open a New Template", [] {},
         [] {
             snprintf(cur_template, sizeof cur_template, "NEWT");
             td_dialog_queue_answer("Setup Default Template: NEWT", cancel_sheet);
             roofprops_fn(nullptr, 1);
         }},
        {"Save Border",
         [] {
             current_border = 0;
             readin_borderlist();
             addto_borderlist(next_borderid(), 0, 0, 11000, 0);
             writeout_borderlist();
             free_borderlist();
         },
         [] {
             readin_borderlist();
             addto_borderlist(next_borderid(), 0, 8500, 11000, 8500);
             writeout_borderlist();
             free_borderlist();
         }},
        {"Quick Menu Defaults",
         [] {
             write_ini(prog_dir, {"[SETTINGS]", "screen=1"});
             ini_forget();
         },
         [] {
             build_quickmenu(1);
             destroy_quickmenu();
         }},
        {"Save Standard Items",
         [] {
             write_ini(prog_dir, {"[SETTINGS]", "screen=1"});
             ini_forget();
         },
         [] {
             init_stditems();
             for (ITEMDEF *p = stditem_list; p; p = p->next) p->color = 4;
             save_stditems();
             free_stditems();
         }},
        {"Save Default Header",
         [] {
             register_spreadsheet_class();
             header_plotsize = 0;
             std::vector<HDRREC> recs(15);
             for (int i = 0; i < 15; i++) default_hdrrec(i, &recs[(size_t)i]);
             write_hdrfile(std::string(prog_dir) + "DEFMULT.H80", recs);
         },
         [] {
             td_dialog_queue_answer("Setup Default Header Layout", answer_header);
             hdrlayout_fn(nullptr, 1, -1);
         }},
    };
}

}  // namespace

// Each file such a command changes is whole at every write killed: the one
// it found or the one it leaves, once the next start has swept the
// temporaries of replaced files.
class ProgFileKill : public ::testing::TestWithParam<int> {};

TEST_P(ProgFileKill, EveryWriteKilledLeavesEachFileBeforeOrAfter)
{
    FaultProject f;
    fp_setup(&f, "progkill");
    const std::string prog = prog_dir;
    const ProgCase c = prog_cases()[(size_t)GetParam()];
    SCOPED_TRACE(c.what);
    snprintf(plot_printer, sizeof plot_printer, "PDF file,PDF,FILE:");
    c.prepare();
    ASSERT_EQ(fp_messages(), "");
    const auto pristine = wf_folder(prog);
    auto setup = [] { td_msgbox_clear(); };
    // A message in the complete run fails its child.
    auto act = [&c] {
        c.body();
        if (!fp_messages().empty()) _exit(3);
    };
    ASSERT_EQ(wf_child(setup, act, 0), 0);
    remove_stale_temps(prog.c_str());
    const auto complete = wf_folder(prog);
    ASSERT_TRUE(complete != pristine) << "the command changed nothing";
    int kills = 0;
    long n = 1;
    for (; n < 100; n++) {
        wf_put_folder(prog, pristine);
        int r = wf_child(setup, c.body, n);
        ASSERT_GE(r, 0) << "write " << n;
        if (r == 0) break;
        kills++;
        remove_stale_temps(prog.c_str());
        auto now = wf_folder(prog);
        EXPECT_TRUE(now == pristine || now == complete) << "write " << n;
    }
    printf("[ kill table ] %-28s %3d kill points\n", c.what, kills);
    EXPECT_LT(n, 100);
    EXPECT_GT(kills, 0);
}

INSTANTIATE_TEST_SUITE_P(ProgramFolder, ProgFileKill, ::testing::Range(0, 8));
