// The project preview: the entries read from a project's files, the empty
// and header-only cases, the window's picture and the view it borrows.
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "estimate/setuptables.h"
#include "import/opendlg.h"
#include "import/previewwnd.h"
#include "model/header.h"
#include "model/preview.h"
#include "model/records.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/gdiobjs.h"
#include "services/handles.h"
#include "services/settings.h"
#include "project/search.h"
#include "tests/support/freshstate.h"
#include "tests/support/qtapp.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "tests/view/view_support.h"
#include "view/transform.h"

namespace {

// Writes MULT.H80 into the folder: two leading bytes, then one record of HDRREC_SIZE bytes per
// value. The first byte holds the last record's index, not the number of records, so four values
// store 3. The list must hold at least one value, because the subtraction would wrap on an empty
// one.
void write_header(const std::string &dir, std::vector<std::string> values)
{
    // The buffer starts zeroed, so the second leading byte stays 0 without being written.
    std::string bytes(2 + values.size() * HDRREC_SIZE, '\0');
    bytes[0] = (char)(values.size() - 1);
    for (size_t i = 0; i < values.size(); i++) {
        HDRREC rec = {};
        rec.index = (int16_t)i;
        rec.cont = '0';
        // Longer values are cut to the field and stay terminated.
        snprintf(rec.value, sizeof rec.value, "%s", values[i].c_str());
        // Record i begins at 2 + i * HDRREC_SIZE; the encoder turns the struct into its file form
        // there.
        hdrrec_encode(&rec, (unsigned char *)&bytes[2 + i * HDRREC_SIZE]);
    }
    FILE *f = fopen((dir + "/MULT.H80").c_str(), "wb");
    // A fatal assertion leaves only the function it stands in and needs a void return type, so the
    // caller goes on after a failure here.
    ASSERT_TRUE(f);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// A section with an arc in its outline, an item of each shape, a drain and
// a cricket; the project's folder.
std::string fixture_project(const char *tag)
{
    std::string dir = sectfix_newproject(tag);
    // The marker pair is not a point. It makes the next two points an arc's middle and end: from
    // 1400,1000 around 1400,1150 to 1400,1300. The middle lies halfway along the 300-long chord,
    // so this is a half circle of radius 150. The last corner is not joined to the first here; the
    // preview adds that edge.
    sectfix_addsection("A", '0', {{1000, 1000}, {1400, 1000}, {ARC_MARKER, ARC_LEFT}, {1400, 1150}, {1400, 1300},
                                  {1000, 1300}});
    sectfix_addobject(SHP_AREAS, {{1100, 1100}}, 10, SEP_CLOSED);                               // point item
    sectfix_addobject(SHP_AREAS, {{1200, 1100}, {1300, 1100}, {1300, 1200}}, 17, SEP_CLOSED);   // curb
    sectfix_addobject(SHP_HIGHAREAS, {{1050, 1250}, {1150, 1250}, {1150, 1280}}, 24, SEP_OPEN); // joint
    sectfix_addobject(SHP_DRAINS, {{1250, 1250}}, 2, SEP_CLOSED);
    sectfix_addobject(SHP_CRICKETS, {{1010, 1010}, {1390, 1010}, {1200, 1100}, {1200, 1020}}, 0, -6.0);
    sectfix_closeproject();
    // Four values are written although the preview tests read back only the first three header
    // lines.
    write_header(dir, {"Alpha School", "Main Street 1", "Smith Architects", "not shown"});
    return dir;
}

// Turns an entry into one line of text, so that a whole list can be compared at once and a
// mismatch is readable. A line prints two points, a mark one, and an arc its start, end and middle
// in that order, followed by its direction. The colour comes last as c and a number.
std::string entry_text(const PREVIEWENT &e)
{
    char buf[200];
    // Stored points carry PREVIEW_SHIFT; taking it off gives back the coordinates the fixture was
    // drawn with.
    auto x = [](double v) { return v - PREVIEW_SHIFT; };
    if (e.kind == PREVIEW_LINE)
        snprintf(buf, sizeof buf, "line %g,%g %g,%g c%d", x(e.pts[0].x), x(e.pts[0].y), x(e.pts[1].x),
                 x(e.pts[1].y), e.colour);
    else if (e.kind == PREVIEW_MARK)
        snprintf(buf, sizeof buf, "mark %g,%g c%d", x(e.pts[0].x), x(e.pts[0].y), e.colour);
    else
        snprintf(buf, sizeof buf, "arc %g,%g %g,%g %g,%g d%d c%d", x(e.pts[0].x), x(e.pts[0].y), x(e.pts[1].x),
                 x(e.pts[1].y), x(e.pts[2].x), x(e.pts[2].y), e.direction, e.colour);
    return buf;
}

// Sets up the shared state the preview depends on and puts the changed settings back afterwards.
// The preview, its window and its settings are globals, so without this one test's window or
// colours would leak into the next.
class Preview : public ::testing::Test {
protected:
    int keep_none, keep_screen, keep_show;
    void SetUp() override
    {
        fresh_state();
        view_objects_once();
        // The window class is registered once per process, while SetUp runs before each test,
        // hence the static flag.
        static bool registered = false;
        if (!registered) register_previewwindow();
        registered = true;
        keep_none = noneedgetype, keep_screen = screen, keep_show = preview_show;
        // Outline edges are drawn in this colour, which is the c5 in the expected entries.
        noneedgetype = 5;
        screen = 1;
        init_stditems();
        // Message boxes are answered automatically so that none can hold up the run. Clearing the
        // log makes the check in TearDown cover this test alone.
        td_msgbox_autoanswer(1);
        td_msgbox_clear();
    }
    void TearDown() override
    {
        // TearDown also runs after a fatal assertion, so a window left open by a test that stopped
        // early goes away here, before the settings are restored.
        destroy_previewwindow();
        noneedgetype = keep_none, screen = keep_screen, preview_show = keep_show;
        // No test of this fixture may cause a message box.
        EXPECT_TRUE(td_msgbox_log().empty());
    }
};

}  // namespace

// Calls the two readers directly, with no window, and compares the global preview with what the
// fixture drew.
TEST_F(Preview, EntriesOfAProject)
{
    std::string dir = fixture_project("preview-entries");
    // The entries live in a global list, so it is emptied before reading.
    free_previewlist();
    preview_readheader(dir.c_str());
    preview_readsections(dir.c_str());
    EXPECT_STREQ(preview.header[0], "Alpha School");
    EXPECT_STREQ(preview.header[1], "Main Street 1");
    EXPECT_STREQ(preview.header[2], "Smith Architects");
    // Ten entries are expected: four for the outline, including the closing edge back to
    // 1000,1000, one mark for the single-point item, three lines for the closed curb and two for
    // the open joint, which gets no closing line.
    std::vector<std::string> got;
    for (const PREVIEWENT &e : preview.entries) got.push_back(entry_text(e));
    // outlines in the colour of "no edge type", items in theirs; drains and
    // crickets are not shown
    const std::vector<std::string> want = {
        "line 1000,1000 1400,1000 c5",
        "arc 1400,1000 1400,1300 1400,1150 d3 c5",
        "line 1400,1300 1000,1300 c5",
        "line 1000,1300 1000,1000 c5",
        "mark 1100,1100 c8",
        "line 1200,1100 1300,1100 c8",
        "line 1300,1100 1300,1200 c8",
        "line 1300,1200 1200,1100 c8",
        "line 1050,1250 1150,1250 c8",
        "line 1150,1250 1150,1280 c8",
    };
    EXPECT_EQ(got, want);
    // The extents are compared as they stand, without taking off PREVIEW_SHIFT as entry_text does
    // for the points.
    ASSERT_TRUE(preview.have_extents);
    EXPECT_EQ(preview.xmin, 1000);
    EXPECT_EQ(preview.ymin, 1000);
    EXPECT_EQ(preview.ymax, 1300);
    // the arc's half circle reaches 150 beyond its chord on one side
    EXPECT_TRUE(preview.xmax == 1550 || preview.xmax == 1400) << preview.xmax;
}

// Puts two damaged section files beside the intact FILE01.R80. The readers must come to an end and
// still deliver the good section.
TEST_F(Preview, DamagedFilesAreReadWithinTheirRecords)
{
    std::string dir = fixture_project("preview-damaged");
    // a shape file cut short and one whose list runs in a circle
    std::string bytes = read_file_bytes(dir + "/FILE01.R80");
    // The offsets below assume 512 leading bytes and records of 232 bytes. The file must go past
    // 512 + 3 * 232 = 1208 bytes, which also guarantees that record 1 exists to be changed.
    ASSERT_GT(bytes.size(), 512u + 232 * 3);
    FILE *f = fopen((dir + "/FILE02.R80").c_str(), "wb");
    // The copy ends 17 bytes into the fourth record, so the last read comes up short in the middle
    // of a record.
    fwrite(bytes.data(), 1, 512 + 232 * 3 + 17, f);
    fclose(f);
    std::string loop = bytes;
    // The link is the two bytes at 224 and 225 of a record; for record 1 these are file bytes 968
    // and 969.
    loop[512 + 232 * 1 + 224] = 0;  // record 1 points back to record 0
    loop[512 + 232 * 1 + 225] = 0;
    f = fopen((dir + "/FILE03.R80").c_str(), "wb");
    fwrite(loop.data(), 1, loop.size(), f);
    fclose(f);
    free_previewlist();
    preview_readsections(dir.c_str());
    // The upper bound is loose on purpose: it only has to show that the circular list was not
    // followed again and again. The lower bound is the ten entries of the intact file.
    EXPECT_LT(preview.entries.size(), 400u);
    EXPECT_GE(preview.entries.size(), 10u);
}

// Follows one window through its life: empty, given an unknown name, showing a project, then
// closed. Drawing the preview borrows the global view and drawing area, so these get odd values
// first and are checked again after the close.
TEST_F(Preview, WindowShowsTheProjectAndGivesTheViewBack)
{
    std::string dir = fixture_project("preview-window");
    // Only the project's own folder name is cut off, so the separator before it stays at the end
    // of the folder.
    std::string folder = dir.substr(0, dir.size() - strlen("ROOF1.DIR"));
    td_init();
    // the main view as some command left it
    view_xmax = 5000, view_ymax = 4000, view_xmin = 200, view_ymin = 300;
    draw_left = 3, draw_top = 4, draw_right = 500, draw_bottom = 400;
    // The order is xmax, ymax, xmin, ymin, as the values read back at the end confirm.
    double w1[4] = {5000, 4000, 200, 300};
    set_worldwindow(&w1[0], &w1[1], &w1[2], &w1[3]);
    // The placement is set before the window is created, and the same size is expected back after
    // it is closed.
    preview_x = 40, preview_y = 50, preview_width = 260, preview_height = 240;
    HWND pw = create_previewwindow(nullptr, 0);
    ASSERT_TRUE(pw);
    // Lets the pending messages run, painting among them, before anything is looked at.
    td_run_until_idle();
    char title[100];
    pl_get_window_text(pw, title, sizeof title);
    EXPECT_STREQ(title, "Preview:");
    // a name that does not exist: an empty preview
    preview_load(folder.c_str(), "NOSUCH");
    pl_get_window_text(pw, title, sizeof title);
    EXPECT_STREQ(title, "Preview:");
    EXPECT_TRUE(preview.entries.empty());
    preview_load(folder.c_str(), "ROOF1");
    td_run_until_idle();
    pl_get_window_text(pw, title, sizeof title);
    EXPECT_STREQ(title, "Preview: ROOF1");
    // The same ten entries as in EntriesOfAProject, this time reached through the project's name.
    EXPECT_EQ(preview.entries.size(), 10u);
    std::string png = test_tempdir("preview") + "/preview_roof1.png";
    ASSERT_TRUE(td_save_png(pw, png.c_str()));
    std::string ref = fixture_path("preview/roof1.png");
    // The AE metric counts differing pixels and is printed on the error stream, hence the
    // redirection; null: throws the difference picture away. Equal pictures print 0.
    std::string cmd = "compare -metric AE '" + png + "' '" + ref + "' null: 2>&1";
    // Where the compare tool is not installed the picture is not checked, and the rest of the test
    // still runs.
    if (std::system("command -v compare >/dev/null") == 0) {
        FILE *p = popen(cmd.c_str(), "r");
        // Starts empty, so a command that could not be started or printed nothing fails the
        // comparison with 0.
        char out[64] = "";
        if (p) {
            if (!fgets(out, sizeof out, p)) out[0] = '\0';
            pclose(p);
        }
        EXPECT_STREQ(out, "0") << "the picture differs from " << ref;
    }
    // closed by its frame: the setting follows, the view is as it was
    preview_show = 1;
    pl_send_message(pw, WM_CLOSE, 0, 0);
    td_run_until_idle();
    EXPECT_FALSE(previewwindow());
    EXPECT_EQ(preview_show, 0);
    EXPECT_EQ(view_xmax, 5000);
    EXPECT_EQ(view_ymin, 300);
    EXPECT_EQ(draw_left, 3);
    EXPECT_EQ(draw_bottom, 400);
    VIEWWIN now;
    // The world window is read back through its getter as well, because the view variables alone
    // would not show that the transform was restored.
    get_worldwindow(&now);
    EXPECT_EQ(now.xmax, 5000);
    EXPECT_EQ(now.ymax, 4000);
    EXPECT_EQ(now.xmin, 200);
    EXPECT_EQ(now.ymin, 300);
    // its placement is kept
    EXPECT_EQ(preview_width, 260);
    EXPECT_EQ(preview_height, 240);
}

// With no section the entry list is empty and have_extents stays false. An empty header value
// keeps its place, so the third line does not move up.
TEST_F(Preview, HeaderOnlyProject)
{
    std::string dir = sectfix_newproject("preview-header");
    sectfix_closeproject();
    write_header(dir, {"Only Text", "", "Third"});
    free_previewlist();
    preview_readheader(dir.c_str());
    preview_readsections(dir.c_str());
    EXPECT_TRUE(preview.entries.empty());
    EXPECT_FALSE(preview.have_extents);
    EXPECT_STREQ(preview.header[0], "Only Text");
    EXPECT_STREQ(preview.header[1], "");
    EXPECT_STREQ(preview.header[2], "Third");
}

namespace {

// Filled in while the dialog is open and checked after it has ended, when its controls can no
// longer be asked.
struct BoxRun {
    bool made = false, unchecked = false;
};

// Answers the search dialog from inside its modal run. Only step 0 acts; later steps return at
// once.
int close_preview(HWND dlg, int step, void *ctx)
{
    if (step) return 0;
    BoxRun *r = (BoxRun *)ctx;
    r->made = previewwindow() != nullptr;
    // The close is sent, not posted, so it has been handled before the check box is read on the
    // next line.
    if (previewwindow()) pl_send_message(previewwindow(), WM_CLOSE, 0, 0);
    r->unchecked = pl_is_dlg_button_checked(dlg, 113) == BST_UNCHECKED;
    // Ends the dialog; searchdlg_run then returns 0.
    td_dlg_press(dlg, 112);
    return 0;
}

}  // namespace

TEST_F(Preview, ClosingItUnchecksTheSearchDialogsBox)
{
    td_init();
    preview_show = 1;
    BoxRun r;
    // The answer has to be queued before the run, which does not return until the dialog ends.
    td_dialog_queue_answer("ProjSearchDlg", close_preview, &r);
    EXPECT_EQ(searchdlg_run(nullptr), 0);
    EXPECT_TRUE(r.made);
    EXPECT_TRUE(r.unchecked);
    EXPECT_EQ(preview_show, 0);
    EXPECT_FALSE(previewwindow());
}

namespace {

// Holds the preview's title at three moments of the dialog, for checking once it has ended.
struct OpenRun {
    std::string first, selected, reshown;
    bool gone_when_off = false;
};

// Returns a distinct text when there is no window, so a missing preview cannot be taken for one
// with an empty title.
std::string preview_title()
{
    char t[100] = "";
    if (previewwindow()) pl_get_window_text(previewwindow(), t, sizeof t);
    return previewwindow() ? t : "(none)";
}

int open_with_preview(HWND dlg, int step, void *ctx)
{
    if (step) return 0;
    OpenRun *r = (OpenRun *)ctx;
    r->first = preview_title();
    HWND names = td_dlg_item(dlg, 101);
    // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand; without it
    // the dialog would not learn of the new name.
    pl_send_message(names, CB_SETCURSEL, 0, 0);
    pl_send_message(dlg, WM_COMMAND, MAKEWPARAM(101, CBN_SELCHANGE), (LPARAM)names);
    r->selected = preview_title();
    // Button 150 switches the preview off here and on again below. The second time the title must
    // name ROOF1 with no new selection.
    td_dlg_press(dlg, 150);
    r->gone_when_off = previewwindow() == nullptr && preview_show == 0;
    td_dlg_press(dlg, 150);
    r->reshown = preview_title();
    td_dlg_press(dlg, 106);
    return 0;
}

}  // namespace

TEST_F(Preview, OpenDialogPreviewsTheSelectedName)
{
    std::string dir = fixture_project("preview-opendlg");
    // Here the separator is cut off too, unlike in the window test.
    std::string folder = dir.substr(0, dir.size() - strlen("/ROOF1.DIR"));
    int usepath = projects_usepath;
    // A copy is needed because the buffer itself is overwritten two lines below.
    std::string path = projects_path;
    projects_usepath = 1;
    snprintf(projects_path, sizeof projects_path, "%s", folder.c_str());
    td_init();
    preview_show = 1;
    OpenRun r;
    td_dialog_queue_answer("OpenDlg", open_with_preview, &r);
    EXPECT_EQ(opendlg_run(nullptr, OPENDLG_OPEN), 0);
    projects_usepath = usepath;
    snprintf(projects_path, sizeof projects_path, "%s", path.c_str());
    EXPECT_EQ(r.first, "Preview:");
    EXPECT_EQ(r.selected, "Preview: ROOF1");
    EXPECT_TRUE(r.gone_when_off);
    EXPECT_EQ(r.reshown, "Preview: ROOF1");
    EXPECT_FALSE(previewwindow());
    // Ending the dialog takes the window away but leaves the setting on, while closing the window
    // by its frame turns the setting off.
    EXPECT_EQ(preview_show, 1);
}
