// Import DXF Image and Move DXF Image in the running program: the open
// dialog and the options dialog answered, the image placed in the tablet
// area, sections made from one layer's outlines, their undo step, and the
// move through the loop.
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string>
#include <strings.h>
#include <vector>

#include "import/digitizer.h"
#include "import/dxf.h"
#include "import/dxfimage.h"
#include "import/opendlg.h"
#include "import/previewwnd.h"
#include "model/project.h"
#include "model/section.h"
#include "model/undo.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/controls.h"
#include "platform/testdrv.h"
#include "services/gdiobjs.h"
#include "services/handles.h"
#include "modes/modes.h"
#include "modes/prompt.h"
#include "modes/refpnt.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "services/settings.h"
#include "modes/strips.h"
#include "modes/toolbar.h"
#include "tests/import/dxf_testutil.h"
#include "tests/support/plnrrun.h"
#include "tests/support/testenv.h"
#include "tests/support/viewrun.h"
#include "view/transform.h"

namespace {

// Drives the import and move commands of the running program as lists of steps, which run_plnr
// carries out once a test has built them all. A step sets the global answers, queues the dialog
// answers and then chooses the menu command; a following step checks the outcome in the message
// boxes, the underlay list, the section records and the view. Since steps run after the code that
// pushed them, what they share lives in file globals, in static locals or in copies captured by
// value. The later tests compare imported drawings with what ezdxf reads of the same file.
typedef std::vector<std::function<void()>> STEPS;

// Both are filled by setup: dir holds the project and the drawings written by a test, prog is the
// program folder that run passes on with a slash added. They are globals so that steps without
// captures can reach them.
std::string prog, dir;

// Gives the four corners in the order (x0, y0), (x1, y0), (x1, y1), (x0, y1); flag 1 in group 70
// closes the outline, so the first corner is not repeated. The format %g keeps six significant
// digits, so finer coordinates would be rounded.
std::string lwpoly(const char *layer, double x0, double y0, double x1, double y1)
{
    char b[400];
    snprintf(b, sizeof b,
             "  0\nLWPOLYLINE\n  8\n%s\n 70\n1\n 10\n%g\n 20\n%g\n 10\n%g\n 20\n%g\n 10\n%g\n 20\n%g\n"
             " 10\n%g\n 20\n%g\n",
             layer, x0, y0, x1, y0, x1, y1, x0, y1);
    return b;
}

// Writes one LINE on layer 0, which differs from the layer typed in the options dialog, so the
// frame built from these makes no section.
std::string line(double x0, double y0, double x1, double y1)
{
    char b[200];
    snprintf(b, sizeof b, "  0\nLINE\n  8\n0\n 10\n%g\n 20\n%g\n 11\n%g\n 21\n%g\n", x0, y0, x1, y1);
    return b;
}

// A 20 x 15 inch frame with two closed outlines on SHAPE and one elsewhere.
void write_plan(const std::string &name)
{
    std::string s = "  0\nSECTION\n  2\nENTITIES\n";
    // The frame must come first and start at (0, 0). The image is turned by 180 degrees, so this
    // smallest corner of the drawing becomes the largest corner of the world box, and move_setup
    // counts on it as the anchor of the move.
    s += line(0, 0, 20, 0) + line(20, 0, 20, 15) + line(20, 15, 0, 15) + line(0, 15, 0, 0);
    // The layer is spelled in two cases on purpose: typing "shape" has to find both outlines,
    // while the one on OTHER stays out. An import with sections therefore adds two records to the
    // project.
    s += lwpoly("SHAPE", 2, 2, 6, 6) + lwpoly("OTHER", 8, 2, 10, 4) + lwpoly("shape", 12, 2, 18, 10);
    s += "  0\nENDSEC\n  0\nEOF\n";
    std::ofstream(dir + "/" + name, std::ios::binary) << s;
}

// What the queued dialog answers will type and press. They read it when the dialog comes up, so a
// step must change it before import_step; a change then holds for later imports of the same test
// until setup puts the defaults back.
struct Answers {
    std::string name = "PLAN", scale = "1", layer = "shape";
    int open_ok = 1, options_ok = 1, autoshape = 1;
    int preview = -1;  // the preview box: -1 as it is, 0 off, 1 on
    int previewed = 0; // the preview window was up when OK was pressed
} answers;

// Answers the open dialog. A press on the preview box toggles it, so it is pressed just when its
// state differs from the one wanted; the test for -1 comes first because -1 differs from both 0
// and 1 and would cause a press. The preview window is looked for before OK or Cancel, since it is
// gone once the dialog has closed.
int answer_open(HWND dlg, int, void *)
{
    if (answers.preview >= 0 && answers.preview != (pl_is_dlg_button_checked(dlg, 150) == BST_CHECKED))
        td_dlg_press(dlg, 150);
    pl_set_dlg_item_text(dlg, 101, answers.name.c_str());
    pl_set_dlg_item_text(dlg, 201, answers.scale.c_str());
    answers.previewed = previewwindow() != nullptr;
    td_dlg_press(dlg, answers.open_ok ? 105 : 106);
    return 0;
}

// Answers the options dialog. Box 100 is brought to the wanted state and box 101 is switched off
// whatever it was, so settings left by an earlier import do not leak in. The layer is typed before
// the button that ends the dialog is pressed.
int answer_options(HWND dlg, int, void *)
{
    if (answers.autoshape != (pl_is_dlg_button_checked(dlg, 100) == BST_CHECKED)) td_dlg_press(dlg, 100);
    if (pl_is_dlg_button_checked(dlg, 101) == BST_CHECKED) td_dlg_press(dlg, 101);
    pl_set_dlg_item_text(dlg, 102, answers.layer.c_str());
    td_dlg_press(dlg, answers.options_ok ? 103 : 104);
    return 0;
}

// Runs one import with the current answers. Both answers are queued before the menu command that
// brings the dialogs up, and the message list is emptied so that the next step sees the texts of
// this import alone. The path points the dialog to dir, where the bare name PLAN stands for
// plan.dxf. A failing ASSERT leaves this function but not the step that called it.
void import_step()
{
    import_usepath = 1;
    snprintf(import_path, sizeof import_path, "%s", dir.c_str());
    td_dialog_queue_answer("OpenDlg", answer_open);
    td_dialog_queue_answer("ImportDXFDlg", answer_options);
    td_msgbox_clear();
    ASSERT_EQ(td_menu_choose(hwnd_main, 6910), 1);
}

// Prepares a fresh program folder and returns the list whose first step opens the project; tests
// append their own steps. The folder is made before write_plan, which writes into dir.
STEPS setup(const char *tag)
{
    dir = viewrun_progdir(tag, {}, &prog);
    answers = Answers();
    // The open dialog's scale outlives a run in this process (the reader's
    // tests set their own): a new program starts at 1.
    import_scale = 1.0;
    write_plan("plan.dxf");
    return {open_project_step(dir, "ROOF1")};
}

int run(const STEPS &steps) { return run_plnr(prog + "/", steps); }

// Walks the section records until the walk returns -1. The project of these tests starts with the
// one record PROJECT, so the expected sizes are one more than the number of sections made.
std::vector<std::string> section_names()
{
    std::vector<std::string> out;
    SECREC walk;
    for (int r = s_first_rec(&walk); r != -1; r = s_next_rec(&walk)) out.push_back(walk.name);
    return out;
}

// Reads in binary, so the comparison before and after an undo is byte for byte. A file that cannot
// be opened gives an empty string.
std::string file_bytes(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Usable once the project is open, as it builds the path from proj_dir and proj_name at the time
// of the call.
std::string project_file(const char *name) { return std::string(proj_dir) + proj_name + ".DIR/" + name; }

}  // namespace

TEST(DxfImportRun, CentresTheImageInTheTabletAndZoomsToIt)
{
    STEPS s = setup("dxfimport-place");
    s.push_back([] {
        answers.autoshape = 0;
        import_step();
    });
    s.push_back([] {
        EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
        EXPECT_EQ(dxf_shown, 1);
        double x0, y0, x1, y1;
        ASSERT_EQ(calc_dxfextents(&x0, &y0, &x1, &y1), 1);
        // At scale 1 an inch of the drawing is a foot, and a foot takes dpsqr world units, so the
        // 20 x 15 frame spans 20 and 15 times dpsqr.
        double sx = 20 * dpsqr, sy = 15 * dpsqr;
        EXPECT_DOUBLE_EQ(x1 - x0, sx);
        EXPECT_DOUBLE_EQ(y1 - y0, sy);
        EXPECT_DOUBLE_EQ(x0, (tablet_width - sx) / 2);
        EXPECT_DOUBLE_EQ(y0, (tablet_height - sy) / 2);
        // The same placement in plain numbers: 20 * 12.5 = 250 and (3600 - 250) / 2 = 1675; 15 *
        // 12.5 = 187.5, (3000 - 187.5) / 2 = 1406.25 and the far edge is 1406.25 + 187.5 =
        // 1593.75.
        if (dpsqr == 12.5 && tablet_width == 3600 && tablet_height == 3000) {
            EXPECT_DOUBLE_EQ(x0, 1675);
            EXPECT_DOUBLE_EQ(y1, 1593.75);
        }
        // The view holds the box with its margin on the narrower axis.
        double m = dpsqr * 3.2;
        EXPECT_LE(view_xmin, x0 - m + 1e-6);
        EXPECT_GE(view_xmax, x1 + m - 1e-6);
        EXPECT_LE(view_ymin, y0 - m + 1e-6);
        EXPECT_GE(view_ymax, y1 + m - 1e-6);
        // The window keeps the aspect of the view, so one axis fits the box and its margin exactly
        // and the other may show more. Without this line a view zoomed too far out would pass the
        // four checks above.
        EXPECT_TRUE(std::abs(view_xmin - (x0 - m)) < 1e-6 || std::abs(view_ymin - (y0 - m)) < 1e-6);
        // Drawn in the underlay colour: a pixel of the frame's left edge.
        POINT p = world_pixel(pnt{x0, (y0 + y1) / 2});
        COLORREF want = palette_rgb[importdxf] & 0xFFFFFF;
        int found = 0;
        // Looks one pixel to either side as well, because the edge may round to a neighbouring
        // pixel.
        for (int dx = -1; dx <= 1; dx++)
            if ((td_pixel(hwnd_main, p.x + dx, p.y) & 0xFFFFFF) == want) found = 1;
        EXPECT_EQ(found, 1);
        EXPECT_EQ(section_names(), std::vector<std::string>{"PROJECT"}) << import_autoshape << import_ignoreshape;  // no sections asked for
    });
    // Cancel in either dialog keeps the image where it is.
    s.push_back([] {
        answers.open_ok = 0;
        import_step();
    });
    s.push_back([] {
        EXPECT_NE(dxf_list.head, nullptr);
        // This time the open dialog is accepted and the options dialog cancelled, so the command
        // has a file name but must still leave the shown image alone.
        answers.open_ok = 1;
        answers.options_ok = 0;
        import_step();
    });
    s.push_back([] {
        EXPECT_NE(dxf_list.head, nullptr);
        EXPECT_EQ(dxf_shown, 1);
    });
    EXPECT_EQ(run(s), 0);
}

TEST(DxfImportRun, TheTypedScaleIsTheImportScaleWithThePreviewOnOrOff)
{
    // A 180 x 120 unit outline at 2 inches per foot, after an import at 1.
    static const struct Case {
        // The factor is 1 / scale: at 2 inches per foot 180 units are 90 feet, at 0.5 they are
        // 360, and at 304.8 about 0.59, as for a drawing in millimetres.
        int preview;
        const char *scale;
        double per_unit;  // feet per drawing unit
    } cases[] = {{1, "2", 0.5}, {0, "2", 0.5}, {1, "304.8", 1 / 304.8}, {1, "0.5", 2}};
    STEPS s = setup("dxfimport-scale");
    s.push_back([] {
        std::ofstream(dir + "/frame.dxf", std::ios::binary)
            << "  0\nSECTION\n  2\nENTITIES\n" + lwpoly("0", 0, 0, 180, 120) + "  0\nENDSEC\n  0\nEOF\n";
        answers.name = "FRAME";
        answers.autoshape = 0;
    });
    for (const Case &c : cases) {
        // An import at scale 1 goes before each case. If the command kept the earlier scale, or
        // one the preview had set, the size checked afterwards would be wrong.
        s.push_back([] {
            answers.scale = "1";
            answers.preview = 0;
            import_step();
        });
        // The case is captured by value: the step runs after this loop has ended.
        s.push_back([c] {
            answers.scale = c.scale;
            answers.preview = c.preview;
            import_step();
        });
        s.push_back([c] {
            EXPECT_EQ(answers.previewed, c.preview) << c.scale;
            EXPECT_EQ(previewwindow(), nullptr);
            EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
            EXPECT_DOUBLE_EQ(import_scale, atof(c.scale));
            EXPECT_DOUBLE_EQ(importdxf_scale, atof(c.scale));
            double x0, y0, x1, y1;
            ASSERT_EQ(calc_dxfextents(&x0, &y0, &x1, &y1), 1);
            // The tolerance grows with the expected span, so the same relative precision is asked
            // of a 90 foot image and of one under a foot.
            EXPECT_NEAR(x1 - x0, 180 * c.per_unit * dpsqr, 1e-9 * dpsqr * 180 * c.per_unit) << c.scale;
            EXPECT_NEAR(y1 - y0, 120 * c.per_unit * dpsqr, 1e-9 * dpsqr * 120 * c.per_unit) << c.scale;
        });
    }
    EXPECT_EQ(run(s), 0);
}

TEST(DxfImportRun, AbsurdValuesAreSkippedAndOutlinesWithoutAreaToldApart)
{
    static std::string py;
    // Static, so that the steps without captures can use it; it is assigned anew because a static
    // keeps its value when the test is repeated in one process.
    py = ezdxf_python();
    if (py.empty()) GTEST_SKIP() << "skipped: needs python3-ezdxf";
    STEPS s = setup("dxfimport-absurd");
    s.push_back([] {
        // The four skipped entities are the two lines, the circle and the outline reaching 1e200.
        // The outline of three equal points has ordinary coordinates, so it counts separately as
        // one without area, and the 4 x 4 square is the one that becomes a section.
        const char *lines = "shape = {'layer': 'SHAPE'}\n"
                            "msp.add_lwpolyline([(2, 2), (6, 2), (6, 6), (2, 6)], close=True, dxfattribs=shape)\n"
                            "msp.add_line((1e300, 0), (1.7e308, 1e300))\n"
                            "msp.add_line((nan, 0), (1, inf))\n"
                            "msp.add_circle((0, 0), 1e305, dxfattribs=shape)\n"
                            "msp.add_lwpolyline([(0, 0), (1e200, 0), (1e200, 1e200)], close=True, dxfattribs=shape)\n"
                            "msp.add_lwpolyline([(3, 3), (3, 3), (3, 3)], close=True, dxfattribs=shape)\n";
        ASSERT_EQ(ezdxf_write(py, lines, dir + "/absurd.dxf"), 1);
        answers.name = "ABSURD";
        answers.scale = "1";
        import_step();
    });
    s.push_back([] {
        // The outline without area is drawn: it is told apart from what was skipped.
        EXPECT_EQ(msgbox_texts(),
                  std::vector<std::string>({"WARNING: 4 entities were skipped: coordinates that are not numbers or lie "
                                            "too far out.",
                                            "WARNING: 1 closed outline made no roof section: it encloses no area or "
                                            "holds an arc too flat to place."}));
        // The square alone is a section, and the image is the square's
        // size (the point outline's three zero segments lie inside it).
        std::vector<std::string> names = section_names();
        // PROJECT and the section of the square.
        ASSERT_EQ(names.size(), 2u);
        double x0, y0, x1, y1;
        ASSERT_EQ(calc_dxfextents(&x0, &y0, &x1, &y1), 1);
        EXPECT_DOUBLE_EQ(x1 - x0, 4 * dpsqr);
        EXPECT_DOUBLE_EQ(y1 - y0, 4 * dpsqr);
        SECREC walk;
        // The first record is PROJECT, so the step to the next one reaches the section made from
        // the square. Its box must equal the image's box exactly, which shows that sections and
        // image were placed by the same offset.
        ASSERT_EQ(s_first_rec(&walk), 1);
        ASSERT_NE(s_next_rec(&walk), -1);
        EXPECT_DOUBLE_EQ(walk.xmin, x0);
        EXPECT_DOUBLE_EQ(walk.xmax, x1);
        EXPECT_DOUBLE_EQ(walk.ymin, y0);
        EXPECT_DOUBLE_EQ(walk.ymax, y1);
    });
    EXPECT_EQ(run(s), 0);
}

TEST(DxfImportRun, OutlinesOnTheLayerBecomeSectionsInOneUndoStep)
{
    STEPS s = setup("dxfimport-sects");
    static std::string before;
    s.push_back([] {
        // Kept before the import, so that the undo can be shown to restore the section file to the
        // same bytes and not merely to the same number of sections.
        before = file_bytes(project_file("FILE00.S80"));
        import_step();
    });
    s.push_back([] {
        EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
        std::vector<std::string> names = section_names();
        // PROJECT and two sections, from the outlines on SHAPE and shape.
        ASSERT_EQ(names.size(), 3u) << names.size() << " " << (names.empty() ? "" : names.back());
        EXPECT_STREQ(import_shapelayer, "shape");
        EXPECT_EQ(import_autoshape, 1);
        ASSERT_NE(undo_newest, nullptr);
        char label[128];
        undo_label(undo_newest->kind, undo_newest->rec, undo_newest->len, 1, label);
        EXPECT_NE(std::string(label).find("Import DXF Add Sections"), std::string::npos) << label;
        EXPECT_EQ(strcasecmp(cur_section, "FILE00"), 0);
        // A single undo must take away both sections, which shows that they form one step. The
        // command 3600 then brings both back.
        ASSERT_EQ(td_menu_choose(hwnd_main, 3500), 1);
    });
    s.push_back([] {
        EXPECT_EQ(section_names().size(), 1u);
        EXPECT_EQ(file_bytes(project_file("FILE00.S80")), before);
        ASSERT_EQ(td_menu_choose(hwnd_main, 3600), 1);
    });
    s.push_back([] { EXPECT_EQ(section_names().size(), 3u); });
    EXPECT_EQ(run(s), 0);
}

TEST(DxfImportRun, MoveFollowsTheCursorAndDropsOnAClick)
{
    STEPS s = setup("dxfimport-move");
    static double x0, y0, x1, y1;
    s.push_back([] {
        answers.autoshape = 0;
        import_step();
    });
    s.push_back([] {
        ASSERT_EQ(calc_dxfextents(&x0, &y0, &x1, &y1), 1);
        // Snapping and ortho would shift or bend the drop; with both off the image goes where the
        // cursor is.
        pointsnap_on = 0;
        ortho_on = 0;
        ASSERT_EQ(td_menu_choose(hwnd_main, 6911), 1);
    });
    s.push_back([] {
        // Right button: nothing moved.
        POINT p = world_pixel(pnt{(x0 + x1) / 2, (y0 + y1) / 2});
        td_right_click(hwnd_main, p.x, p.y);
    });
    s.push_back([] {
        double a, b, c, d;
        ASSERT_EQ(calc_dxfextents(&a, &b, &c, &d), 1);
        EXPECT_DOUBLE_EQ(a, x0);
        EXPECT_DOUBLE_EQ(b, y0);
        ASSERT_EQ(td_menu_choose(hwnd_main, 6911), 1);
    });
    s.push_back([] {
        // The image hangs on its (x1, y1) corner, so a click on the box's centre shifts it by
        // about half its size, 10 by 7.5 feet. The left edge thus has to change while the spans
        // stay.
        pnt target = {(x0 + x1) / 2, (y0 + y1) / 2};
        POINT p = world_pixel(target);
        td_mouse_move(hwnd_main, p.x, p.y);
        td_click(hwnd_main, p.x, p.y);
    });
    s.push_back([] {
        double a, b, c, d;
        ASSERT_EQ(calc_dxfextents(&a, &b, &c, &d), 1);
        // Moved as a whole: the spans stay, the box left its place.
        EXPECT_DOUBLE_EQ(c - a, x1 - x0);
        EXPECT_DOUBLE_EQ(d - b, y1 - y0);
        EXPECT_NE(a, x0);
        EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
    });
    EXPECT_EQ(run(s), 0);
}

TEST(DxfImportRun, ATruncatedPolylineIsSaidAndTheRestPlaced)
{
    STEPS s = setup("dxfimport-trunc");
    s.push_back([] {
        // An open polyline of 300 vertices: more than are kept.
        std::string d = "  0\nSECTION\n  2\nENTITIES\n  0\nLWPOLYLINE\n  8\n0\n 70\n0\n";
        // The y value alternates between 0 and 1, so each vertex is a real corner of the line and
        // cannot be dropped as lying on a straight run.
        for (int i = 0; i < 300; i++) d += " 10\n" + std::to_string(i * 0.05) + "\n 20\n" + std::to_string(i % 2) + "\n";
        d += "  0\nENDSEC\n  0\nEOF\n";
        std::ofstream(dir + "/long.dxf", std::ios::binary) << d;
        answers.name = "LONG";
        answers.autoshape = 0;
        import_step();
    });
    s.push_back([] {
        EXPECT_EQ(msgbox_texts(), std::vector<std::string>{"WARNING: Not all points on large polylines were imported!"});
        EXPECT_EQ(dxf_shown, 1);
        EXPECT_NE(dxf_list.head, nullptr);
    });
    EXPECT_EQ(run(s), 0);
}

namespace {

double bx0, by0, bx1, by1;  // the image's box when the move began

// Imports the plan without sections and starts Move DXF Image with no
// snapping: its anchor is the frame's first corner, the box's (bx1, by1).
STEPS move_setup(const char *tag)
{
    STEPS s = setup(tag);
    s.push_back([] {
        answers.autoshape = 0;
        import_step();
    });
    s.push_back([] {
        ASSERT_EQ(calc_dxfextents(&bx0, &by0, &bx1, &by1), 1);
        pointsnap_on = 0;
        ortho_on = 0;
        ASSERT_EQ(td_menu_choose(hwnd_main, 6911), 1);
    });
    s.push_back([] {
        ASSERT_EQ(cur_mode, MODE_MOVEDXF);
        // The frame's first line starts at (0, 0), the smallest corner in the drawing. After the
        // turn by 180 degrees it is the largest corner of the box, and the checks are exact
        // because no cursor position has entered yet.
        EXPECT_DOUBLE_EQ(refpnt.x, bx1);
        EXPECT_DOUBLE_EQ(refpnt.y, by1);
    });
    return s;
}

// The smaller corner of the image's box, by which the move tests measure a shift. It uses EXPECT
// because an ASSERT needs a function returning void.
pnt box_min()
{
    double a, b, c, d;
    EXPECT_EQ(calc_dxfextents(&a, &b, &c, &d), 1);
    return pnt{a, b};
}

// The lengths offered by the adjust strip, saved by its dialog answer and compared in the next
// step, when the strip has closed.
std::string h_offered, v_offered;

}  // namespace

TEST(DxfImportRun, MoveAdjustPutsTheImageAtTheTypedLengthsFromTheReference)
{
    STEPS s = move_setup("dxfimport-adjust");
    s.push_back([] {
        // The image dragged 3 ft left and 2 ft down of the reference point.
        POINT p = world_pixel(pnt{bx1 + 3 * dpsqr, by1 + 2 * dpsqr});
        td_mouse_move(hwnd_main, p.x, p.y);
        // Queued before the key A that opens the strip. The answer types at step 0 and gives 0 for
        // later ones; it keeps the offered lengths before overwriting them.
        td_dialog_queue_answer("CMDLINEDLG", [](HWND dlg, int step, void *) {
            if (step != 0) return 0;
            h_offered = td_dlg_text(dlg, STRIP_EDIT);
            v_offered = td_dlg_text(dlg, STRIP_EDIT2);
            pl_set_dlg_item_text(dlg, STRIP_EDIT, "10");
            pl_set_dlg_item_text(dlg, STRIP_EDIT2, "4.5");
            td_key(VK_RETURN);
            return 1;
        });
        td_key('A');
    });
    s.push_back([] {
        EXPECT_NE(cur_mode, MODE_MOVEDXF);
        // The offered lengths come from the cursor, which stands on a whole pixel, so 0.2 feet are
        // allowed. The typed ones do not depend on the cursor and have to be met within 1e-6 world
        // units below.
        EXPECT_NEAR(atof(h_offered.c_str()), 3, 0.2) << h_offered;
        EXPECT_NEAR(atof(v_offered.c_str()), 2, 0.2) << v_offered;
        // Exactly the typed lengths, on the side the image was dragged to.
        pnt m = box_min();
        EXPECT_NEAR(m.x - bx0, 10 * dpsqr, 1e-6);
        EXPECT_NEAR(m.y - by0, 4.5 * dpsqr, 1e-6);
        EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
    });
    EXPECT_EQ(run(s), 0);
}

TEST(DxfImportRun, MoveLocatorMakesAnotherImagePointFollowTheCursor)
{
    STEPS s = move_setup("dxfimport-locator");
    static pnt target;
    s.push_back([] { td_key('L'); });
    // The frame's opposite corner becomes the locator.
    s.push_back([] {
        EXPECT_STREQ(prompt_text, "SELECT LOCATOR POINT");
        click_world(pnt{bx0, by0});
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, MODE_MOVEDXF);
        EXPECT_STREQ(prompt_text, "POSITION DXF IMAGE    A (Adjust)    R (Reference)    L (Locator Point)");
        // The click is 4 and 3 feet beyond the locator corner, so the box's smaller corner must
        // land there. Had the image still hung on its first anchor, that corner would end up a
        // further 20 and 15 feet away.
        target = pnt{bx0 - 4 * dpsqr, by0 - 3 * dpsqr};
        click_world(target);
    });
    s.push_back([] {
        EXPECT_NE(cur_mode, MODE_MOVEDXF);
        // That corner lies under the click (within a pixel).
        pnt m = box_min();
        // World units per pixel, from the image's width in both measures. The click was rounded to
        // a whole pixel, so one and a half of them is allowed.
        double pixel = std::abs(bx1 - bx0) / std::abs(world_pixel(pnt{bx1, by0}).x - world_pixel(pnt{bx0, by0}).x);
        EXPECT_NEAR(m.x, target.x, 1.5 * pixel);
        EXPECT_NEAR(m.y, target.y, 1.5 * pixel);
    });
    EXPECT_EQ(run(s), 0);
}

TEST(DxfImportRun, MoveReferenceKeyPicksANewReferenceAndResumes)
{
    STEPS s = move_setup("dxfimport-reference");
    s.push_back([] { td_key('R'); });
    s.push_back([] {
        EXPECT_EQ(cur_mode, MODE_REFPNT);
        EXPECT_TRUE(toolbar_ispressed(0, 5));
        click_world(pnt{bx0, by0});  // a corner of the image
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, MODE_MOVEDXF);
        // Exact equality although the click came from a rounded pixel and pointsnap_on is 0: the
        // reference has to be the image's corner itself, not the place under the cursor.
        EXPECT_DOUBLE_EQ(refpnt.x, bx0);
        EXPECT_DOUBLE_EQ(refpnt.y, by0);
        // Escape ends the move, and the checks that follow show that choosing another reference
        // did not shift the image.
        td_key(VK_ESCAPE);
    });
    s.push_back([] {
        EXPECT_NE(cur_mode, MODE_MOVEDXF);
        pnt m = box_min();
        EXPECT_DOUBLE_EQ(m.x, bx0);
        EXPECT_DOUBLE_EQ(m.y, by0);
    });
    EXPECT_EQ(run(s), 0);
}

namespace {

// What answer_open_preview saw while the open dialog was up. It has to be noted there, because the
// preview window, its list and its scale are gone when the next step runs.
struct PreviewSeen {
    int window = 0, pixels = 0, own_list = 0;
    double scale = 0;
} seen;

// Turns the preview on, shows the other drawing in it, then cancels.
int answer_open_preview(HWND dlg, int, void *)
{
    if (pl_is_dlg_button_checked(dlg, 150) != BST_CHECKED) td_dlg_press(dlg, 150);
    HWND names = pl_get_dlg_item(dlg, 101);
    // The search gives -1 when SMALL is not in the list; seen.window then stays 0 and the test
    // fails there.
    LRESULT i = pl_send_message(names, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM) "SMALL");
    pl_send_message(names, CB_SETCURSEL, (WPARAM)i, 0);
    // CB_SETCURSEL does not tell the parent window of the change, so the notice that a user's
    // choice would send is sent by hand; without it the preview would not turn to SMALL.
    pl_send_message(dlg, WM_COMMAND, MAKEWPARAM(101, CBN_SELCHANGE), (LPARAM)names);
    HWND pw = previewwindow();
    seen.window = pw != nullptr && i >= 0;
    // During the preview dxf_list holds the previewed drawing, not the project's underlay of four
    // frame lines and three outlines. Exactly one node shows the exchange.
    seen.own_list = dxf_list.head != nullptr && dxf_list.head->next == nullptr;  // the one line of SMALL
    seen.scale = import_scale;
    int w = 0, h = 0;
    if (pw && td_backstore_size(pw, &w, &h))
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                seen.pixels += (td_pixel(pw, x, y) & 0xFFFFFF) == (palette_rgb[importdxf] & 0xFFFFFF);
    td_dlg_press(dlg, 106);
    return 0;
}

}  // namespace

TEST(DxfImportRun, TheOpenDialogsPreviewLeavesTheProjectsUnderlayAlone)
{
    STEPS s = setup("dxfimport-preview");
    static const DXFENT *head;
    static double box[4], scale;
    s.push_back([] {
        std::ofstream(dir + "/small.dxf", std::ios::binary) << "  0\nSECTION\n  2\nENTITIES\n" + line(0, 0, 30, 30) +
                                                                   "  0\nENDSEC\n  0\nEOF\n";
        answers.autoshape = 0;
        import_step();
    });
    s.push_back([] {
        // The address of the first node is kept, not its content: finding the same address after
        // Cancel shows that the project's own list was put back and not read again from the file.
        head = dxf_list.head;
        ASSERT_EQ(calc_dxfextents(&box[0], &box[1], &box[2], &box[3]), 1);
        scale = import_scale;
        td_dialog_queue_answer("OpenDlg", answer_open_preview);
        ASSERT_EQ(td_menu_choose(hwnd_main, 6910), 1);
    });
    s.push_back([] {
        EXPECT_EQ(seen.window, 1);
        EXPECT_EQ(seen.own_list, 1);
        EXPECT_EQ(seen.scale, 12.0);
        EXPECT_GT(seen.pixels, 50);  // the line across the preview
        EXPECT_EQ(previewwindow(), nullptr);
        // The project's underlay as it was, shown and drawn.
        EXPECT_EQ(dxf_list.head, head);
        double now[4];
        ASSERT_EQ(calc_dxfextents(&now[0], &now[1], &now[2], &now[3]), 1);
        // Compared without tolerance, since the coordinates should not have been recalculated at
        // all.
        for (int i = 0; i < 4; i++) EXPECT_EQ(now[i], box[i]);
        EXPECT_EQ(import_scale, scale);
        EXPECT_EQ(dxf_shown, 1);
        EXPECT_EQ(msgbox_texts(), std::vector<std::string>{});
    });
    EXPECT_EQ(run(s), 0);
}

TEST(DxfImportRun, WithPointSnapAClickAwayFromProjectPointsLeavesTheImageFloating)
{
    STEPS s = move_setup("dxfimport-float");
    s.push_back([] {
        // Switched on after the move has begun without snapping. A drop then needs a project point
        // near the click, and none is there, so the mode goes on and the box stays put.
        pointsnap_on = 1;
        // Inside the frame: nothing of the project there (the underlay's own
        // points do not count for a drop).
        click_world(pnt{(bx0 + bx1) / 2 + 1, (by0 + by1) / 2 + 1});
    });
    s.push_back([] {
        EXPECT_EQ(cur_mode, MODE_MOVEDXF);
        pnt m = box_min();
        EXPECT_DOUBLE_EQ(m.x, bx0);
        EXPECT_DOUBLE_EQ(m.y, by0);
        // Put back before the move is left, so that this global setting does not reach later
        // steps.
        pointsnap_on = 0;
        td_key(VK_ESCAPE);
    });
    s.push_back([] { EXPECT_NE(cur_mode, MODE_MOVEDXF); });
    EXPECT_EQ(run(s), 0);
}

namespace {

// A drawing as drawing programs write them, made by ezdxf, imported through
// the command, with the import's messages and the roof sections it makes.
struct REALCASE {
    const char *name;  // the file, NAME.dxf
    const char *lines; // python lines on doc and msp; the drawing is saved after them
    // The expected texts, one per message box and in order; an empty list means that the import
    // must say nothing.
    std::vector<std::string> messages;
    int sections;
};

const std::vector<REALCASE> &real_cases()
{
    // The cases run in this order in one project, and the order matters: BINARY must leave the
    // image of PAPER, so the case before it has to leave something shown. The counts follow from
    // the lines: MESH has 3 INSERT, 2 mesh POLYLINE and 1 MTEXT, in all 6; KINDS has 4 INSERT, 2
    // MTEXT and one each of SPLINE, SOLID and HATCH, in all 9, the last being the 1 other kind.
    static const std::vector<REALCASE> cases = {
        {"LONG",
         "import math\n"
         "msp.add_lwpolyline([(20 + 10 * math.cos(i * math.pi / 125), 20 + 10 * math.sin(i * math.pi / 125))\n"
         "                    for i in range(250)], close=True, dxfattribs={'layer': 'SHAPE'})\n"
         "msp.add_lwpolyline([(0, 0), (4, 0), (4, 4), (0, 4)], close=True, dxfattribs={'layer': 'SHAPE'})\n",
         {"WARNING: Not all points on large polylines were imported! 1 closed outline made no roof section: a "
          "section is made only from an outline of at most 199 points."},
         1},
        {"MESH",
         "pf = msp.add_polyface()\n"
         "pf.append_face([(10, 10), (12, 10), (12, 12)])\n"
         "pf.append_face([(12, 12), (10, 12), (10, 10)])\n"
         "pm = msp.add_polymesh(size=(2, 2))\n"
         "for m in range(2):\n"
         "    for n in range(2):\n"
         "        pm.set_mesh_vertex((m, n), (20 + m, 20 + n, 1))\n"
         "msp.add_line((10, 10), (15, 12))\n"
         "doc.blocks.new('B').add_line((0, 0), (1, 1))\n"
         "for i in range(3):\n"
         "    msp.add_blockref('B', (i, 0))\n"
         "msp.add_mtext('note')\n",
         {"WARNING: The drawing also holds 6 entities of kinds not imported: INSERT, POLYLINE (mesh), MTEXT."},
         0},
        {"MIRRORED",
         "down = {'extrusion': (0, 0, -1)}\n"
         "msp.add_line((0, 0), (10, 0), dxfattribs=down)\n"
         "msp.add_arc((5, 5), 2, 10, 100, dxfattribs=down)\n"
         "msp.add_circle((3, 4), 1.5, dxfattribs=down)\n"
         "msp.add_text('MIRROR', dxfattribs=dict(down, insert=(3, 4), height=0.5, rotation=30))\n"
         "msp.add_lwpolyline([(1, 1, 0, 0, 0.5), (4, 1, 0, 0, -0.25), (4, 3), (1, 3)], close=True, dxfattribs=down)\n"
         "msp.add_polyline2d([(6, 1, 0.3), (8, 1, 0), (8, 3, 0)], format='xyb', dxfattribs=down)\n"
         "msp.add_lwpolyline([(-2, -2), (-6, -2), (-6, -5)], close=True, dxfattribs=dict(down, layer='SHAPE'))\n"
         "msp.add_circle((0, 0), 1, dxfattribs={'extrusion': (1, 0, 0)})\n"
         "msp.add_arc((0, 0), 1, 0, 90, dxfattribs={'extrusion': (0.6, 0, 0.8)})\n",
         {"WARNING: 2 entities were skipped: they lie on a tilted plane (an extrusion direction neither up nor down)."},
         1},
        {"PAPER",
         "msp.add_line((1, 1), (3, 2))\n"
         "doc.layout('Layout1').add_line((0, 0), (300, 200))\n"
         "doc.layout('Layout1').add_circle((5, 5), 1)\n",
         {"WARNING: The drawing also holds 2 entities in paper space (a sheet layout), which is not imported."},
         0},
        {"BINARY",
         "import functools\n"
         "msp.add_line((0, 0), (50, 50))\n"
         "doc.saveas = functools.partial(doc.saveas, fmt='bin')\n",
         {"Sorry, the file is a binary DXF file, which Import DXF Image does not read. Save it as an ASCII DXF file "
          "and import that."},
         0},
        {"UTF8",
         "doc = ezdxf.new('R2018')\n"
         "msp = doc.modelspace()\n"
         "msp.add_text('ROTATE 30\\u00b0', dxfattribs={'insert': (0, 0), 'height': 1})\n"
         "msp.add_text('Gr\\u00fc\\u00dfe \\u2013 \\u20ac5 \\u0416 \\U0001F600',\n"
         "             dxfattribs={'insert': (0, 2), 'height': 1})\n",
         {},
         0},
        {"CP1250",
         "doc = ezdxf.new('R2000')\n"
         "doc.encoding = 'cp1250'\n"
         "msp = doc.modelspace()\n"
         "msp.add_text('\\u0141\\u00f3d\\u017a \\u017elu\\u0165', dxfattribs={'insert': (0, 0), 'height': 1})\n",
         {},
         0},
        {"INSERTS",
         "doc.blocks.new('B').add_line((0, 0), (1, 1))\n"
         "for i in range(3):\n"
         "    msp.add_blockref('B', (i * 2, 0))\n",
         {"WARNING: No entities were imported. The drawing holds 3 entities of kinds not imported: INSERT."},
         0},
        {"KINDS",
         "doc.blocks.new('B').add_line((0, 0), (1, 1))\n"
         "for i in range(4):\n"
         "    msp.add_blockref('B', (i * 2, 0))\n"
         "msp.add_mtext('a')\n"
         "msp.add_mtext('b')\n"
         "msp.add_spline([(0, 0), (1, 2), (3, 1), (4, 4)])\n"
         "msp.add_solid([(0, 0), (1, 0), (0, 1)])\n"
         "h = msp.add_hatch()\n"
         "h.paths.add_polyline_path([(0, 0), (1, 0), (1, 1)])\n"
         "doc.layout('Layout1').add_line((0, 0), (3, 3))\n",
         {"WARNING: No entities were imported. The drawing holds 9 entities of kinds not imported: INSERT, MTEXT, "
          "SPLINE, SOLID and 1 other kind; 1 entity in paper space (a sheet layout), which is not imported."},
         0},
    };
    return cases;
}

// The difference of two angles in degrees the shorter way round. For 359.5 and 0.5 the plain
// difference is 359, and the smaller of 359 and 360 - 359 is 1. Without this, equal directions
// written as 0 and 360 would fail.
double angle_off(double a, double b)
{
    double d = std::fmod(std::fabs(a - b), 360.0);
    return std::fmin(d, 360.0 - d);
}

// Turns pairs of hex digits into bytes: "4869" gives "Hi". The reference holds texts in this form
// so that blanks in them do not split the field; a digit left over at the end is ignored.
std::string unhex(const std::string &h)
{
    std::string out;
    for (size_t i = 0; i + 1 < h.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16)));
    return out;
}

// The image and the sections made, against what ezdxf reads of the drawing
// (world units: the drawing turned by 180 degrees, scaled, and placed by
// the offset its first node shows).
void expect_like_ezdxf(const std::string &py, const std::string &path, const std::vector<SECREC> &made,
                       const std::string &layer = "shape")
{
    std::string out = path + ".ref";
    // The script gets the drawing, the result file, the reader's vertex limit and the layer, so it
    // can apply the same limit and layer choice. The layer is quoted for the shell.
    std::string cmd = py + " " + PLNR_SOURCE_DIR + "/tests/scripts/dxf_import_ref.py " + path + " " + out + " " +
                      std::to_string(DXF_MAXVERTS) + " '" + layer + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream ref(out);
    // World units per drawing unit, for example 12.5 / 1 = 12.5. The offset stays 0 until the
    // first node has been read.
    double k = dpsqr / import_scale, dx = 0, dy = 0;
    // Allows 1e-7 of a drawing unit plus 1e-7 of the value itself. With k = 12.5 and a wanted 1250
    // that is 1e-7 * 12.5 * 101, about 0.00013.
    auto near = [k](double got, double want) { EXPECT_NEAR(got, want, 1e-7 * k * (1.0 + std::fabs(want / k))); };
    const DXFENT *e = dxf_list.head;
    std::vector<SECREC> want_sects;
    int n = 0;
    for (std::string line; std::getline(ref, line);) {
        std::istringstream in(line);
        char kind;
        double a, b;
        in >> kind >> a >> b;
        if (kind == 'S') {
            double c, d;
            in >> c >> d;
            SECREC s{};
            // The turn by 180 degrees swaps the sides: the larger drawing x becomes the smaller
            // world x. A box from 2 to 6 at k = 12.5 goes from -75 to -25 before the offset. The
            // offset has to be known here, so the reference must list a section after the first
            // entity.
            s.xmin = -c * k + dx, s.ymin = -d * k + dy, s.xmax = -a * k + dx, s.ymax = -b * k + dy;
            want_sects.push_back(s);
            continue;
        }
        SCOPED_TRACE(line);
        ASSERT_NE(e, nullptr);
        // Indexed by the node's type, so the letters must stand in the order of the values of
        // DXF_LINE, DXF_POINT, DXF_CIRCLE, DXF_ARC and DXF_TEXT.
        static const char kinds[] = {'L', 'P', 'C', 'A', 'T'};
        ASSERT_EQ(kinds[e->type], kind);
        // The import centres the image, so the offset cannot be known from the drawing alone. The
        // first node yields it, and the positions of all later nodes and sections are then held
        // against it.
        if (n++ == 0) dx = e->x1 + a * k, dy = e->y1 + b * k;
        near(e->x1, -a * k + dx);
        near(e->y1, -b * k + dy);
        double c = 0, d = 0;
        if (kind == 'L') {
            in >> c >> d;
            near(e->x2, -c * k + dx);
            near(e->y2, -d * k + dy);
        } else if (kind == 'C' || kind == 'A') {
            in >> c;
            // A radius is a length, so it is scaled but neither negated nor shifted; the same goes
            // for the text height below.
            near(e->x2, c * k);
            if (kind == 'A') {
                double a1, a2;
                in >> a1 >> a2;
                EXPECT_LT(angle_off(e->angle1, a1), 1e-6);
                EXPECT_LT(angle_off(e->angle2, a2), 1e-6);
            }
        } else if (kind == 'T') {
            std::string hex;
            in >> c >> d >> hex;
            near(e->x2, c * k);
            EXPECT_LT(angle_off(e->y2, d), 1e-6);
            EXPECT_EQ(std::string(e->text), unhex(hex));
        }
        e = e->next;
    }
    // The reference has run out, so the list must have too. The opposite case, a list that is too
    // short, stops at the check for a null node inside the loop.
    EXPECT_EQ(e, nullptr) << "more nodes than ezdxf reads";
    ASSERT_EQ(made.size(), want_sects.size());
    // Both sides are sorted by their left edge, so the order in which the sections were made does
    // not matter when they are compared pair by pair.
    auto by_x = [](const SECREC &p, const SECREC &q) { return p.xmin < q.xmin; };
    std::vector<SECREC> got = made;
    std::sort(got.begin(), got.end(), by_x);
    std::sort(want_sects.begin(), want_sects.end(), by_x);
    for (size_t i = 0; i < got.size(); i++) {
        near(got[i].xmin, want_sects[i].xmin);
        near(got[i].ymin, want_sects[i].ymin);
        near(got[i].xmax, want_sects[i].xmax);
        near(got[i].ymax, want_sects[i].ymax);
    }
}

// Whole records, PROJECT included. Callers take them before and after an import and tell the new
// ones by their file.
std::vector<SECREC> sections_now()
{
    std::vector<SECREC> out;
    SECREC walk;
    for (int r = s_first_rec(&walk); r != -1; r = s_next_rec(&walk)) out.push_back(walk);
    return out;
}

}  // namespace

// Each case through Import DXF Image with sections from the layer "shape":
// the messages say what was left out and why, the image holds what ezdxf
// reads of the model space, and only whole outlines become sections. A
// binary file leaves the image shown before it.
TEST(DxfImportRun, DrawingsAsDrawingProgramsWriteThemImportAsEzdxfReadsThem)
{
    static std::string py;
    py = ezdxf_python();
    if (py.empty()) GTEST_SKIP() << "skipped: needs python3-ezdxf";
    STEPS s = setup("dxfimport-real");
    static std::vector<SECREC> before;
    static std::vector<std::string> shown;
    s.push_back([] {
        std::vector<std::pair<std::string, std::string>> drawings;
        for (const REALCASE &c : real_cases()) drawings.push_back({c.lines, dir + "/" + c.name + ".dxf"});
        ASSERT_EQ(ezdxf_write(py, drawings), 1);
    });
    for (const REALCASE &c : real_cases()) {
        s.push_back([c] {
            // Taken in the step that starts the import, because the sections of earlier cases stay
            // in the project and must not count for this one.
            before = sections_now();
            shown = dxf_dumplist();
            answers.name = c.name;
            import_step();
        });
        s.push_back([c] {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(msgbox_texts(), c.messages);
            std::vector<SECREC> now = sections_now(), made;
            for (const SECREC &r : now) {
                int old = 0;
                // A record is old if its file was there before; names and positions in the walk
                // are not relied on.
                for (const SECREC &b : before) old |= strcmp(b.file, r.file) == 0;
                if (!old) made.push_back(r);
            }
            EXPECT_EQ((int)made.size(), c.sections);
            // The refused file must leave the list as it was, so it is held against the dump taken
            // before the import. The comparison with ezdxf is left out by the return, as the list
            // still shows another drawing.
            if (std::string(c.name) == "BINARY") {
                EXPECT_EQ(dxf_dumplist(), shown);
                EXPECT_FALSE(shown.empty());
                EXPECT_EQ(dxf_shown, 1);
                return;
            }
            expect_like_ezdxf(py, dir + "/" + c.name + ".dxf", made);
        });
    }
    EXPECT_EQ(run(s), 0);
}

namespace {

// A drawing of the fixtures as it arrives, imported through the command
// with sections from the layer typed.
struct ARRIVED {
    const char *file;   // in tests/fixtures/dxf
    const char *layer;  // typed in the options, Windows-1252
    std::vector<std::string> messages;
    // How many sections this import alone adds to the project.
    int sections;
    int like_ezdxf;  // ezdxf reads it: the image and sections as it reads them
};

const std::vector<ARRIVED> &arrived_cases()
{
    // The literal of the escapes case is split after \xe4 because a hex escape takes as many hex
    // digits as follow, and the c of "cher" would be read as one. In the layer_case literal the
    // letters after the escapes are no hex digits, so it needs no split.
    static const std::vector<ARRIVED> cases = {
        {"cut_entities", "shape",
         {"WARNING: The file ends before its drawing does: it was cut short, and only the 3 entities before the cut "
          "were imported."},
         1, 0},
        {"cut_first", "shape",
         {"WARNING: No entities were imported. The file ends before its drawing does: it was cut short before its "
          "first entity ended."},
         0, 0},
        {"cut_header", "shape",
         {"WARNING: No entities were imported. The file ends before its drawing does: it was cut short before its "
          "ENTITIES section."},
         0, 0},
        {"closed_repeat", "shape", {}, 2, 1},
        {"ring_199", "shape", {}, 2, 1},
        {"escapes", "d\xe4" "cher", {}, 1, 1},
        {"layer_case", "\x9cil-de-b\x9cuf", {}, 1, 1},
        {"bom_r2018", "shape", {}, 0, 0},
        {"bom_noheader", "shape", {}, 0, 0},
        {"not_numbers", "shape",
         {"WARNING: 2 entities were skipped: coordinates that are not numbers or lie too far out."}, 0, 0},
    };
    return cases;
}

}  // namespace

// Files as they arrive: cut short, closed twice over, with escaped
// characters, a byte-order mark, decimal commas, layers in another case.
// Each says what it lost, once, and makes the sections its outlines are.
TEST(DxfImportRun, DrawingsAsTheyArriveImportWholeOrSayWhatWasKept)
{
    static std::string py;
    // An empty result does not skip this test: messages and section counts are checked without
    // ezdxf, and just the comparison at the end of a case is left out.
    py = ezdxf_python();
    STEPS s = setup("dxfimport-arrived");
    static std::vector<SECREC> before;
    for (const ARRIVED &c : arrived_cases()) {
        s.push_back([c] {
            std::string name = std::string(c.file) + ".dxf";
            // The fixture is copied into dir, where the import looks for it and where
            // expect_like_ezdxf can write its result file beside the drawing.
            std::ofstream(dir + "/" + name, std::ios::binary) << file_bytes(fixture_path(("dxf/" + name).c_str()));
            before = sections_now();
            answers.name = c.file;
            // Set for each case, since the layer typed for the case before would otherwise still
            // stand in the answers.
            answers.layer = c.layer;
            import_step();
        });
        s.push_back([c] {
            SCOPED_TRACE(c.file);
            EXPECT_EQ(msgbox_texts(), c.messages);
            std::vector<SECREC> made;
            for (const SECREC &r : sections_now()) {
                int old = 0;
                for (const SECREC &b : before) old |= strcmp(b.file, r.file) == 0;
                if (!old) made.push_back(r);
            }
            EXPECT_EQ((int)made.size(), c.sections);
            // The layer goes along because the script has to pick the outlines on the same layer
            // as the import did.
            if (c.like_ezdxf && !py.empty()) expect_like_ezdxf(py, dir + "/" + c.file + ".dxf", made, c.layer);
        });
    }
    EXPECT_EQ(run(s), 0);
}
