// The Drawing Options dialog "DrawDlg", the annotation switches and the
// fixed options of a full redraw.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "import/dxf.h"
#include "import/planimage.h"
#include "import/plandraw.h"
#include "edit/sectmove.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/gdi.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/drawopts.h"
#include "services/handles.h"
#include "services/gdiobjs.h"
#include "services/settings.h"
#include "tests/support/qtapp.h"
#include "view/helpgrid.h"
#include "view/redraw.h"
#include "view/helplines.h"
#include "import/dxfimage.h"

namespace {

// Every value the dialog shows and stores.
struct OPTIONS {
    // The fields are filled by position in current(), answer() and the tests' tables, so a new or
    // moved field has to change in all of them at once. The width is the line thickness itself,
    // not a list index.
    int itemabbrev, itemlabel, edgeabbrev, dxf, plan, notes, dims, arrows, helplines, grid, outlines, refpnt, width;
    double pointsize;
};

OPTIONS current()
{
    return {show_itemabbrev, show_itemlabel, show_edgeabbrev, dxf_shown, plan_shown,  show_notes,    show_dimensions,
            show_arrows,     show_helplines, helpgrid_visible, show_outlines, show_refpnt, line_thickness, draw_pointobjectsize};
}

// Writes the settings only. Pens already made keep their old width until delete_thickpens and
// create_thickpens run.
void apply(const OPTIONS &o)
{
    show_itemabbrev = o.itemabbrev;
    show_itemlabel = o.itemlabel;
    show_edgeabbrev = o.edgeabbrev;
    dxf_shown = o.dxf;
    plan_shown = o.plan;
    show_notes = o.notes;
    show_dimensions = o.dims;
    show_arrows = o.arrows;
    show_helplines = o.helplines;
    helpgrid_visible = o.grid;
    show_outlines = o.outlines;
    show_refpnt = o.refpnt;
    line_thickness = o.width;
    draw_pointobjectsize = o.pointsize;
}

// Leaves out the point size, which is no int, so callers compare that on its own.
std::vector<int> ints(const OPTIONS &o)
{
    return {o.itemabbrev, o.itemlabel, o.edgeabbrev, o.dxf,      o.plan,   o.notes, o.dims,
            o.arrows,     o.helplines, o.grid,       o.outlines, o.refpnt, o.width};
}

// 102 is missing because it is the size edit field; 112 and 113 are the two combo boxes. The
// greyed list comes out in this order.
const int SWITCHES[] = {100, 101, 103, 104, 105, 106, 107, 108, 109, 110, 111};

// Brought down to 1 or 0 so that it compares directly with the stored settings.
int checked(HWND dlg, int id) { return pl_is_dlg_button_checked(dlg, id) == BST_CHECKED ? 1 : 0; }
int enabled(HWND dlg, int id) { return pl_is_window_enabled(td_dlg_item(dlg, id)) ? 1 : 0; }
int cursel(HWND dlg, int id) { return (int)pl_send_dlg_item_message(dlg, id, CB_GETCURSEL, 0, 0); }

// What the dialog showed, then the user's changes.
struct DlgRun {
    // Its point size stays 0.0; what the edit field showed is kept as text in size_text.
    OPTIONS shown{};
    std::string size_text;
    std::vector<std::string> refpnt_items, width_items;
    std::vector<int> greyed;
    // Changes: every enabled switch pressed, this size typed, these choices.
    bool flip = true;
    // Null leaves the size alone, and the dialog then ends in step 0 already.
    const char *type_size = nullptr;
    // -1 leaves a combo box as it is. The first is a list index, the second a line width counted
    // from 1.
    int refpnt = -1, width = -1;
    int finish = DRAWDLG_OK;
    int first_none = -1, first_dims = -1;
};

std::vector<std::string> items(HWND dlg, int id)
{
    std::vector<std::string> v;
    int n = (int)pl_send_dlg_item_message(dlg, id, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++) {
        char t[80] = "";
        // The message carries no buffer length, so an entry has to fit in 79 characters and its
        // terminator.
        pl_send_dlg_item_message(dlg, id, CB_GETLBTEXT, (WPARAM)i, (LPARAM)t);
        v.push_back(t);
    }
    return v;
}

void choose(HWND dlg, int id, int index)
{
    // Setting the selection from code does not notify the dialog, so the change message a user's
    // choice would cause is sent by hand afterwards.
    pl_send_dlg_item_message(dlg, id, CB_SETCURSEL, (WPARAM)index, 0);
    pl_send_message(dlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)td_dlg_item(dlg, id));
}

// Step 0 reads and changes; a typed size is handled at the next idle, when
// step 1 ends the dialog.
int answer(HWND dlg, int step, void *ctx)
{
    // The caller's DlgRun is used until the dialog has ended, so it has to outlive drawdlg_run.
    DlgRun *r = (DlgRun *)ctx;
    if (step > 0) {
        td_dlg_press(dlg, r->finish);
        return 0;
    }
    // Read before anything below touches the controls. The width list starts at 1, so index 3 is
    // stored here as width 4.
    r->shown = {checked(dlg, 100), checked(dlg, 101), checked(dlg, 103), checked(dlg, 104),
                checked(dlg, 105), checked(dlg, 106), checked(dlg, 107), checked(dlg, 108),
                checked(dlg, 109), checked(dlg, 110), checked(dlg, 111), cursel(dlg, 112),
                cursel(dlg, 113) + 1, 0.0};
    r->size_text = td_dlg_text(dlg, 102);
    r->refpnt_items = items(dlg, 112);
    r->width_items = items(dlg, 113);
    for (int id : SWITCHES)
        if (!enabled(dlg, id)) r->greyed.push_back(id);
    // first_checked over the three annotation boxes.
    for (int id : {106, 107, 108}) pl_check_dlg_button(dlg, id, BST_UNCHECKED);
    // With none of 106 to 108 checked the tests expect 109, the end of the range, which is not
    // itself one of the boxes.
    r->first_none = first_checked(dlg, 106, 109);
    pl_check_dlg_button(dlg, 107, BST_CHECKED);
    pl_check_dlg_button(dlg, 108, BST_CHECKED);
    r->first_dims = first_checked(dlg, 106, 109);
    // Back to what was shown, then the user's presses.
    for (int id : {106, 107, 108}) pl_check_dlg_button(dlg, id, BST_UNCHECKED);
    // The presses below toggle, so they have to start from the shown state: a box shown checked
    // but left cleared would end at 1 instead of 0.
    if (r->shown.notes) pl_check_dlg_button(dlg, 106, BST_CHECKED);
    if (r->shown.dims) pl_check_dlg_button(dlg, 107, BST_CHECKED);
    if (r->shown.arrows) pl_check_dlg_button(dlg, 108, BST_CHECKED);
    // Greyed switches are pressed as well; NothingToShowGreysItsSwitchAndLeavesIt relies on those
    // presses changing nothing.
    if (r->flip)
        for (int id : SWITCHES) td_dlg_press(dlg, id);
    if (r->refpnt >= 0) choose(dlg, 112, r->refpnt);
    // Width 7 is the entry at index 6.
    if (r->width >= 0) choose(dlg, 113, r->width - 1);
    if (r->type_size) {
        // Typing names no control, so the edit field needs the focus first. Selecting its whole
        // text makes the typed size replace the old one rather than join it.
        pl_set_focus(td_dlg_item(dlg, 102));
        pl_send_dlg_item_message(dlg, 102, EM_SETSEL, 0, -1);
        td_type(r->type_size);
        return 1;
    }
    td_dlg_press(dlg, r->finish);
    return 0;
}

// The width in pixels of a horizontal line drawn with a thick pen.
int thickpen_width()
{
    // Draws along y = 15 on a white 30 by 30 bitmap and counts the coloured pixels of column 15.
    // That column lies far from both ends of the line, so the shape of the ends does not matter; a
    // pen 3 wide gives 3.
    HDC dc = pl_create_compatible_dc(nullptr);
    HBITMAP bmp = pl_create_compatible_bitmap(nullptr, 30, 30);
    HGDIOBJ old = pl_select_object(dc, bmp);
    RECT all = {0, 0, 30, 30};
    pl_fill_rect(dc, &all, (HBRUSH)pl_get_stock_object(WHITE_BRUSH));
    pl_select_object(dc, palette_pen[1][0]);
    pl_move_to(dc, 3, 15, nullptr);
    pl_line_to(dc, 27, 15);
    int n = 0;
    for (int y = 0; y < 30; y++)
        if ((pl_get_pixel(dc, 15, y) & 0xFFFFFF) != 0xFFFFFF) n++;
    // The thick pen has to leave the device context, since a pen still selected cannot be freed by
    // delete_thickpens. The bitmap likewise goes out before it is deleted.
    pl_select_object(dc, pl_get_stock_object(BLACK_PEN));
    pl_select_object(dc, old);
    pl_delete_dc(dc);
    pl_delete_object(bmp);
    return n;
}

// The options are globals shared by all tests, so each test starts by keeping them and ends by
// putting them back.
class DrawOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_dialog_driver();
        ensure_drawing_objects();
        kept = current();
    }
    void TearDown() override
    {
        free_dxflist();
        plan_image.loaded = 0;
        // The list may point at this fixture's own node, which goes away with the fixture, so the
        // head is cleared rather than the node freed.
        helpline_list = nullptr;
        // The settings come back before the pens are made again, because the new pens take their
        // width from line_thickness.
        apply(kept);
        delete_thickpens();
        create_thickpens();
    }
    // Something to show for each of the three greyable switches.
    void load_everything()
    {
        double xs[2] = {0, 10}, ys[2] = {0, 0};
        ASSERT_TRUE(addto_dxflist(0, xs, ys, 2, nullptr, nullptr));
        // Only the flag is set; no picture stands behind it.
        plan_image.loaded = 1;
        helpline_list = &line;
    }
    OPTIONS kept{};
    HLPNODE line{1, {0, 0}, {10, 10}, nullptr};
};

// Runs once with every switch on and once with every switch off, so each is seen going both ways.
// The chosen reference point entry 1 and width 7 differ from both starting rows, so a choice that
// was not stored would show.
TEST_F(DrawOptions, EveryControlShowsAndStoresItsSetting)
{
    load_everything();
    const OPTIONS start[] = {
        {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 4, 2.5},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0.125},
    };
    for (const OPTIONS &s : start) {
        SCOPED_TRACE(s.itemabbrev);
        apply(s);
        DlgRun r;
        r.type_size = "3.25";
        r.refpnt = 1;
        r.width = 7;
        td_dialog_queue_answer("DrawDlg", answer, &r);
        EXPECT_EQ(drawdlg_run(nullptr), 1);
        // Shown as stored.
        EXPECT_EQ(ints(r.shown), ints(s));
        // Covers just the two sizes in the table and expects them without trailing zeros.
        EXPECT_EQ(r.size_text, s.pointsize == 2.5 ? "2.5" : "0.125");
        EXPECT_TRUE(r.greyed.empty());
        // The escape ends at the bracket; a hexadecimal digit straight after B0 would be read as
        // part of it.
        EXPECT_EQ(r.refpnt_items, (std::vector<std::string>{"No", "Yes (show axis when not 0\xB0)", "Yes (always show axis)"}));
        EXPECT_EQ(r.width_items, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
        // Stored as pressed.
        OPTIONS now = current();
        // One value serves for all eleven switches because each starting row sets them alike: a
        // row of ones ends as zeros.
        int flipped = 1 - s.itemabbrev;
        for (int v : {now.itemabbrev, now.itemlabel, now.edgeabbrev, now.dxf, now.plan, now.notes, now.dims, now.arrows,
                      now.helplines, now.grid, now.outlines})
            EXPECT_EQ(v, flipped);
        EXPECT_EQ(now.refpnt, 1);
        EXPECT_EQ(now.width, 7);
        EXPECT_DOUBLE_EQ(now.pointsize, 3.25);
        // The redraw's annotation layers follow the three switches.
        int n, d, a;
        get_annotationlayers(&n, &d, &a);
        EXPECT_EQ(n, flipped);
        EXPECT_EQ(d, flipped);
        EXPECT_EQ(a, flipped);
        EXPECT_EQ(r.first_none, 109);
        EXPECT_EQ(r.first_dims, 107);
    }
}

TEST_F(DrawOptions, NothingToShowGreysItsSwitchAndLeavesIt)
{
    for (int on : {0, 1}) {
        SCOPED_TRACE(on);
        // Nothing is loaded here, so the DXF, plan and help line switches are greyed. They take
        // both values in turn, to show that greying neither clears nor sets them.
        apply({1, 1, 1, on, on, 1, 1, 1, on, 1, 1, 0, 1, 2.0});
        DlgRun r;
        td_dialog_queue_answer("DrawDlg", answer, &r);
        EXPECT_EQ(drawdlg_run(nullptr), 1);
        EXPECT_EQ(r.greyed, (std::vector<int>{104, 105, 109}));
        EXPECT_EQ(r.shown.dxf, on);
        EXPECT_EQ(dxf_shown, on);
        EXPECT_EQ(plan_shown, on);
        EXPECT_EQ(show_helplines, on);
        EXPECT_EQ(show_notes, 0);  // the enabled ones were pressed
    }
}

TEST_F(DrawOptions, CancelAndARefusedSizeStoreNothing)
{
    // The values are mixed, and the run changes every enabled switch, the size and the width, so a
    // setting stored in spite of Cancel would differ.
    const OPTIONS s = {1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0, 2, 2, 2.0};
    apply(s);
    DlgRun cancel;
    cancel.finish = DRAWDLG_CANCEL;
    cancel.type_size = "9";
    cancel.width = 5;
    td_dialog_queue_answer("DrawDlg", answer, &cancel);
    EXPECT_EQ(drawdlg_run(nullptr), 0);
    OPTIONS now = current();
    EXPECT_EQ(ints(now), ints(s));
    EXPECT_EQ(now.pointsize, 2.0);

    // A size that is no number is refused with a message; the dialog stays
    // open and Cancel then leaves everything.
    struct Refused {
        // The answer function gets a single context pointer, so the run and the extra result
        // travel together.
        DlgRun run;
        int open_after_ok = 0;
    } refused;
    refused.run.type_size = "abc";
    td_dialog_queue_answer(
        "DrawDlg",
        [](HWND dlg, int step, void *ctx) {
            Refused *f = (Refused *)ctx;
            // Step 0 types the text and step 1 presses OK. The return value of answer() is dropped
            // and 1 returned, because a third step is needed to see whether the dialog survived.
            if (step < 2) {
                answer(dlg, step, &f->run);
                return 1;
            }
            f->open_after_ok = pl_is_window(dlg) ? 1 : 0;
            td_dlg_press(dlg, DRAWDLG_CANCEL);
            return 0;
        },
        &refused);
    EXPECT_EQ(drawdlg_run(nullptr), 0);
    EXPECT_EQ(refused.open_after_ok, 1);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "Sorry, Point Item Size is not a number.");
    now = current();
    EXPECT_EQ(ints(now), ints(s));
    EXPECT_EQ(now.pointsize, 2.0);
}

TEST_F(DrawOptions, ANewLineWidthRecreatesTheThickPens)
{
    // Assigning the width does not alter existing pens, so they are rebuilt to give a known start
    // of 1 pixel.
    line_thickness = 1;
    delete_thickpens();
    create_thickpens();
    EXPECT_EQ(thickpen_width(), 1);
    DlgRun r;
    r.flip = false;
    r.width = 3;
    td_dialog_queue_answer("DrawDlg", answer, &r);
    ASSERT_EQ(drawdlg_run(nullptr), 1);
    EXPECT_EQ(line_thickness, 3);
    EXPECT_EQ(thickpen_width(), 3);

    // The same width again: the pens stay. One of them held selected cannot
    // be freed, so a recreated pen would have another handle.
    HDC dc = pl_create_compatible_dc(nullptr);
    HGDIOBJ before = palette_pen[1][0];
    pl_select_object(dc, before);
    DlgRun same;
    same.flip = false;
    same.width = 3;
    td_dialog_queue_answer("DrawDlg", answer, &same);
    ASSERT_EQ(drawdlg_run(nullptr), 1);
    EXPECT_EQ(palette_pen[1][0], before);
    // The pen is let go again so that TearDown can free it.
    pl_select_object(dc, pl_get_stock_object(BLACK_PEN));
    pl_delete_dc(dc);
}

TEST_F(DrawOptions, SetShowannotSetsOnlyZeroAndOne)
{
    for (int dims : {0, 1}) {
        SCOPED_TRACE(dims);
        show_notes = 0;
        show_dimensions = dims;
        show_arrows = 1;
        // The redraw's layers are first brought in line with the settings, so the checks below see
        // what set_showannot does to both.
        set_annotationlayers(0, dims, 1);
        // 1 and 0 are taken over, while 2 leaves its switch alone; running with dimensions at 0
        // and at 1 shows that it is kept and not forced.
        set_showannot(1, 2, 0);
        EXPECT_EQ(show_notes, 1);
        EXPECT_EQ(show_dimensions, dims);
        EXPECT_EQ(show_arrows, 0);
        int n, d, a;
        get_annotationlayers(&n, &d, &a);
        EXPECT_EQ(n, 1);
        EXPECT_EQ(d, dims);
        EXPECT_EQ(a, 0);
    }
}

TEST_F(DrawOptions, FullRedrawOptionsAreFixedButTheAnnotations)
{
    for (int on : {0, 1}) {
        show_notes = on;
        show_dimensions = 1 - on;
        show_arrows = on;
        int m, a1, a2, a3, n, d, a;
        get_drawoptions(&m, &a1, &a2, &a3, &n, &d, &a);
        // The first four values stay the same in both passes. Dimensions run opposite to the other
        // two, so with on = 1 the row is 3, 0, 5, 0, 1, 0, 1.
        EXPECT_EQ((std::vector<int>{m, a1, a2, a3, n, d, a}), (std::vector<int>{3, 0, 5, 0, on, 1 - on, on}));
    }
}

}  // namespace
