// The spreadsheet control in a test dialog that owns it, driven through
// the dialog's message loop offscreen: layout, typing and commits, the
// keys the owner hears, appending, and the picture.
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/messages.h"
#include "services/spreadsheet.h"
#include "services/ssdata.h"
#include "services/ssgrid.h"
#include "tests/support/qtapp.h"
#include "tests/support/ss_support.h"

namespace {

// Settings go in and results come out through this one struct: a test fills the first fields,
// OwnerProc builds table and control from them, and the step callbacks read the rest. It lives on
// the test's stack and is reached by raw pointer, so it must outlast the modal dialog.
struct Owner {
    // nlines counts the data lines put in the table, while lines is how many rows the layout asks
    // to show; with 5 and 4 there is one line to scroll.
    int ncols = 3, nlines = 5, lines = 4, markers = 0, fitwidth = 0;
    // Made in WM_INITDIALOG and freed after pl_dialog_box has returned, so the last values can
    // still be read once the window is gone.
    SSDATA *d = nullptr;
    HWND ctl = nullptr;
    int enters = 0, escapes = 0;
    int right = 0;  // the layout's right edge
    // Nonzero makes Enter commit the edit box and close the dialog; otherwise Enter is just
    // counted.
    int end_on_enter = 0;
    int kinds[3] = {0, 0, 0};  // choice kind of each column
    // The test's script: called with a step number, it returns nonzero to be called again and 0 to
    // end the dialog.
    int (*answer)(HWND, int, Owner *) = nullptr;
};

// WM_INITDIALOG brings the Owner pointer in lParam and keeps it in the window's user data; later
// messages fetch it from there. Until then o is null.
intptr_t OwnerProc(HWND dlg, UINT msg, WPARAM, LPARAM lp)
{
    auto *o = (Owner *)pl_get_window_long(dlg, GWLP_USERDATA);
    switch (msg) {
    case WM_INITDIALOG: {
        o = (Owner *)lp;
        pl_set_window_long(dlg, GWLP_USERDATA, lp);
        SSDATA *d = o->d = new_ssdata();
        d->ncols = o->ncols;
        d->markers = o->markers;
        d->fitwidth = o->fitwidth;
        const char *titles[] = {"Name", "Size", "Kind", "More", "Last"};
        // The fifth-from-last argument, 8, sets the width in average characters that the layout
        // test checks, and c == 2 makes the third column upper case. kinds has three entries, so
        // later columns get 0.
        for (int c = 0; c < d->ncols; c++) define_sscolumn(&d->cols[c], titles[c % 5], 10, 8, 0, c == 2, c < 3 ? o->kinds[c] : 0, "");
        for (int l = 0; l < o->nlines; l++) {
            int at = ss_addline(d);
            for (int c = 0; c < d->ncols; c++) snprintf(d->cells[at][c], 11, "%c%d", 'a' + c, l % 100);
        }
        // Created with no size; WM_SSLAYOUT below gives it its place. The table is attached first,
        // because the layout is worked out from its columns.
        o->ctl = pl_create_window(0, "PLNR:SPREADSHEET", "",
                                  WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER | WS_VSCROLL | WS_HSCROLL, 0,
                                  0, 0, 0, dlg, (HMENU)(intptr_t)200, nullptr);
        pl_send_message(o->ctl, WM_SSATTACH, (WPARAM)d, 0);
        RECT r;
        pl_get_client_rect(dlg, &r);
        // A margin of 20 pixels on the left, top and right. The struct is a local, which is enough
        // because pl_send_message returns only after the control has handled it.
        SSLAYOUT lay{20, 20, o->right = r.right - 20, o->lines};
        pl_send_message(o->ctl, WM_SSLAYOUT, (WPARAM)&lay, 0);
        return TRUE;
    }
    case WM_SSENTER:
        o->enters++;
        if (o->end_on_enter) {
            // The commit has to come before the end of the dialog, or text still in the edit box
            // would be missing from the table.
            pl_send_message(o->ctl, WM_SSCOMMIT, 0, 0);
            pl_end_dialog(dlg, 1);
        }
        return TRUE;
    case WM_SSESCAPE: o->escapes++; return TRUE;
    case WM_DESTROY:
        // The control goes while its table still exists, since run() frees the table only after
        // the dialog has returned. The check on o covers a window destroyed before WM_INITDIALOG
        // stored the pointer.
        if (o && o->ctl) pl_destroy_window(o->ctl);
        return FALSE;
    default: return FALSE;
    }
}

// Adapts the test's callback to the dialog driver. When the script returns 0 it closes the dialog
// with 1, the result run() expects.
int answer(HWND dlg, int step, void *ctx)
{
    auto *o = (Owner *)ctx;
    int more = o->answer(dlg, step, o);
    if (!more) pl_end_dialog(dlg, 1);
    return more;
}

// The class as start-up registers it, and the owner's template.
void prepare()
{
    ensure_drawing_objects();
    static bool done = false;
    if (done) return;
    register_spreadsheet_class();
    std::string err;
    ASSERT_TRUE(pl_parse_dialog_templates("dialog SSOwnerTest\n caption \"Grid\"\n size 300 160\n"
                                          " defpushbutton IDOK \"OK\" 10 140 40 14\nend\n",
                                          &err))
        << err;
    done = true;
}

class Spreadsheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_dialog_driver();
        prepare();
    }
    // The answer is queued first because pl_dialog_box does not return until the dialog ends.
    void run(Owner &o)
    {
        td_dialog_queue_answer("SSOwnerTest", answer, &o);
        EXPECT_EQ(pl_dialog_box("SSOwnerTest", nullptr, OwnerProc, (LPARAM)&o), 1);
        free_ssdata(o.d);
    }
};

HWND edit_of(const Owner *o) { return (HWND)pl_get_window_long(o->ctl, SSWW_EDIT); }

std::string edit_text(const Owner *o)
{
    char buf[256];
    pl_get_window_text(edit_of(o), buf, sizeof buf);
    return buf;
}

POINT cell_point(const SSDATA *d, int line, int col)
{
    return POINT{ss_colleft(d, col) + 5, (line - d->topline + 1) * (d->lineheight - 1) - 1 + 5};
}

TEST_F(Spreadsheet, LayoutFromTheFontOfItsOwnContext)
{
    Owner o;
    o.answer = [](HWND dlg, int, Owner *o) {
        SSDATA *d = o->d;
        HDC dc = pl_get_dc(o->ctl);
        TEXTMETRIC tm{};
        pl_get_text_metrics(dc, &tm);
        pl_release_dc(o->ctl, dc);
        EXPECT_EQ(d->lineheight, tm.tmHeight + 6);
        for (int c = 0; c < 3; c++) EXPECT_EQ(d->cols[c].pixwidth, tm.tmAveCharWidth * 8 + 20);
        RECT wr;
        pl_get_window_rect(o->ctl, &wr);
        POINT at{wr.left, wr.top};
        pl_screen_to_client(dlg, &at);
        EXPECT_EQ(at.x, 20);
        EXPECT_EQ(at.y, 20);
        // The 2 is the one-pixel border on both sides, which comes on top of the requested span.
        EXPECT_EQ(wr.right - wr.left, o->right - 20 + 2);
        // Five rows are the header and the four requested lines; the horizontal bar is added below
        // them.
        EXPECT_EQ(wr.bottom - wr.top, (d->lineheight - 1) * 5 + pl_get_system_metrics(SM_CYHSCROLL) + 2);
        EXPECT_EQ(d->vislines, 4);
        RECT client;
        pl_get_client_rect(o->ctl, &client);
        EXPECT_EQ(d->client.right, client.right);
        // Neighbouring columns overlap by one pixel and the first border lies just outside the
        // client area: with pixwidth 76, column 1 starts at 74.
        EXPECT_EQ(ss_colleft(d, 1), d->cols[0].pixwidth - 2);
        // 5 lines, 4 shown: the vertical range is 0 .. 1.
        int lo = -1, hi = -1;
        pl_get_scroll_range(o->ctl, SB_VERT, &lo, &hi);
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, 1);
        EXPECT_FALSE(pl_is_window_visible(edit_of(o))) << "no cell edited yet";
        return 0;
    };
    run(o);
}

TEST_F(Spreadsheet, FitWidthHidesTheBarAndCentres)
{
    Owner o;
    o.fitwidth = 1;
    o.answer = [](HWND dlg, int, Owner *o) {
        SSDATA *d = o->d;
        RECT wr, client;
        pl_get_window_rect(o->ctl, &wr);
        pl_get_client_rect(o->ctl, &client);
        POINT at{wr.left, wr.top};
        pl_screen_to_client(dlg, &at);
        // Each column adds pixwidth - 1 because it shares a border with its neighbour.
        int w = wr.right - wr.left, sum = 3 * (d->cols[0].pixwidth - 1);
        EXPECT_EQ(client.right, sum) << "as wide as its columns";
        EXPECT_EQ(w, sum + pl_get_system_metrics(SM_CXVSCROLL) + 2);
        EXPECT_EQ(wr.bottom - wr.top, (d->lineheight - 1) * 5 + 1);
        EXPECT_EQ(client.bottom, wr.bottom - wr.top - 2) << "no horizontal bar";
        // The requested 20 .. right grew or shrank about its centre, the odd pixel to the left.
        int diff = (w - 2) - (o->right - 20);
        EXPECT_EQ(at.x, 20 - (diff > 0 ? diff / 2 + diff % 2 : -((-diff) / 2 + (-diff) % 2)));
        // Column 0 is fixed and scrolling starts from column 1, so a maximum of 1 means there is
        // nowhere to scroll sideways.
        EXPECT_EQ(d->maxfirstcol, 1);
        return 0;
    };
    run(o);
}

TEST_F(Spreadsheet, TypingReachesTheCellAtCommit)
{
    Owner o;
    // Keys and clicks go through the dialog's message loop, so one step sends the input and the
    // next checks its effect.
    o.answer = [](HWND, int step, Owner *o) {
        SSDATA *d = o->d;
        switch (step) {
        case 0: {
            POINT p = cell_point(d, 1, 1);
            td_click(o->ctl, p.x, p.y);
            return 1;
        }
        case 1:
            EXPECT_EQ(d->editline, 1);
            EXPECT_EQ(d->editcol, 1);
            EXPECT_TRUE(pl_is_window_visible(edit_of(o)));
            EXPECT_EQ(pl_get_focus(), edit_of(o));
            EXPECT_EQ(edit_text(o), "b1");
            td_type("new");
            return 1;
        case 2:
            EXPECT_EQ(edit_text(o), "new") << "the loaded text was selected";
            EXPECT_STREQ(d->cells[1][1], "b1") << "not before the commit";
            td_key(VK_TAB);
            return 1;
        case 3:
            EXPECT_STREQ(d->cells[1][1], "new");
            EXPECT_EQ(d->editcol, 2);
            EXPECT_EQ(edit_text(o), "c1");
            // An upper-case column turns typed letters upper case.
            td_type("xy");
            return 1;
        case 4:
            EXPECT_EQ(edit_text(o), "XY");
            // Shift+Tab commits like Tab but goes back one column, from 2 to 1.
            td_key(VK_TAB, TD_SHIFT);
            return 1;
        case 5:
            EXPECT_STREQ(d->cells[1][2], "XY");
            EXPECT_EQ(d->editcol, 1);
            td_key(VK_DOWN);
            return 1;
        case 6:
            EXPECT_EQ(d->editline, 2);
            td_key(VK_RETURN);
            td_key(VK_ESCAPE);
            td_key(VK_ESCAPE);
            return 1;
        case 7:
            EXPECT_EQ(o->enters, 1);
            EXPECT_EQ(o->escapes, 2);
            // F2 and the right button on a free-text cell choose nothing.
            td_type("zz");
            td_key(VK_F2);
            return 1;
        case 8: td_right_click(edit_of(o), 3, 3); return 1;
        case 9:
            EXPECT_EQ(edit_text(o), "zz");
            // A sent message is handled before the call returns, so the cell can be checked in the
            // same step.
            pl_send_message(o->ctl, WM_SSCOMMIT, 0, 0);
            EXPECT_STREQ(d->cells[2][1], "zz");
            return 0;
        }
        return 0;
    };
    run(o);
}

TEST_F(Spreadsheet, AppendedScrollsToTheNewLastLine)
{
    Owner o;
    o.nlines = 6;
    o.answer = [](HWND, int step, Owner *o) {
        SSDATA *d = o->d;
        switch (step) {
        case 0: {
            POINT p = cell_point(d, 0, 2);
            td_click(o->ctl, p.x, p.y);
            return 1;
        }
        case 1: td_type("Q"); return 1;
        case 2: {
            // The owner adds the line to the table itself and then tells the control. The new
            // index equals the old count, 6.
            int at = ss_addline(d);
            EXPECT_EQ(at, 6);
            snprintf(d->cells[at][0], 11, "added");
            pl_send_message(o->ctl, WM_SSAPPENDED, 0, 0);
            EXPECT_STREQ(d->cells[0][2], "Q") << "committed first";
            EXPECT_EQ(d->editline, 6);
            EXPECT_EQ(d->editcol, 0);
            // Seven lines with four shown: the last line is at the bottom when topline is 7 - 4 =
            // 3, which is also the end of the scroll range.
            EXPECT_EQ(d->topline, 3);
            EXPECT_EQ(pl_get_scroll_pos(o->ctl, SB_VERT), 3);
            int lo, hi;
            pl_get_scroll_range(o->ctl, SB_VERT, &lo, &hi);
            EXPECT_EQ(hi, 3);
            EXPECT_EQ(edit_text(o), "added");
            EXPECT_EQ(pl_get_focus(), edit_of(o));
            RECT wr, cr;
            pl_get_window_rect(edit_of(o), &wr);
            pl_get_window_rect(o->ctl, &cr);
            EXPECT_EQ(wr.top - cr.top - 1, 4 * (d->lineheight - 1) - 1) << "in the last shown row";
            td_key(VK_DOWN);
            return 1;
        }
        case 3:
            EXPECT_EQ(d->editline, 6) << "Down on the last line";
            pl_send_message(o->ctl, WM_SSDELETELINE, 0, 0);
            EXPECT_EQ(d->nlines, 6);
            EXPECT_EQ(d->editline, 5);
            EXPECT_EQ(edit_text(o), "a5");
            return 0;
        }
        return 0;
    };
    run(o);
}

TEST_F(Spreadsheet, ScrollBarsMoveTheViewAndTheEditBox)
{
    Owner o;
    o.ncols = 5;
    o.nlines = 10;
    o.answer = [](HWND, int step, Owner *o) {
        SSDATA *d = o->d;
        switch (step) {
        case 0: {
            POINT p = cell_point(d, 1, 0);
            td_click(o->ctl, p.x, p.y);
            return 1;
        }
        case 1:
            EXPECT_GT(d->maxfirstcol, 1) << "five columns do not fit";
            EXPECT_EQ(td_window_scroll(o->ctl, SB_VERT, SB_LINEDOWN), 1);
            EXPECT_EQ(td_window_scroll(o->ctl, SB_VERT, SB_LINEDOWN), 1);
            return 1;
        case 2:
            EXPECT_EQ(d->topline, 2);
            EXPECT_EQ(pl_get_scroll_pos(o->ctl, SB_VERT), 2);
            EXPECT_FALSE(pl_is_window_visible(edit_of(o))) << "its line scrolled away";
            EXPECT_EQ(td_window_scroll(o->ctl, SB_VERT, SB_LINEUP), 1);
            EXPECT_EQ(td_window_scroll(o->ctl, SB_HORZ, SB_LINEDOWN), 1);
            return 1;
        case 3: {
            EXPECT_EQ(d->topline, 1);
            // The bar counts from 0 but firstcol from 1, as column 0 does not scroll: position 1
            // means firstcol 2.
            EXPECT_EQ(d->firstcol, 2);
            EXPECT_EQ(pl_get_scroll_pos(o->ctl, SB_HORZ), 1);
            EXPECT_TRUE(pl_is_window_visible(edit_of(o))) << "column 0 stays";
            RECT er, cr;
            pl_get_window_rect(edit_of(o), &er);
            pl_get_window_rect(o->ctl, &cr);
            EXPECT_EQ(er.top - cr.top - 1, d->lineheight - 2) << "in the first shown row";
            return 0;
        }
        }
        return 0;
    };
    run(o);
}

// Pixel colours of the picture: header buttons raised and one pressed, the
// edited line cyan, a picked-up line black, the other markers yellow.
TEST_F(Spreadsheet, Picture)
{
    Owner o;
    o.markers = 1;
    o.lines = 6;
    o.answer = [](HWND, int, Owner *o) {
        SSDATA *d = o->d;
        // The state is set directly in the table instead of by clicks, which keeps the picture
        // independent of input handling. The update call then paints at once, before pixels are
        // read.
        d->editline = 1;
        d->editcol = 0;
        d->selline = 3;
        d->pressedcol = 2;
        pl_invalidate_rect(o->ctl, nullptr, FALSE);
        pl_update_window(o->ctl);
        int lh = d->lineheight;
        auto inner = [&](int line, int col) {
            int x = ss_colleft(d, col) + d->cols[col].pixwidth - 3, y = (line + 1) * (lh - 1) - 1 + lh - 3;
            return td_pixel(o->ctl, x, y);
        };
        EXPECT_EQ(inner(1, 0), RGB(0, 255, 255));
        EXPECT_EQ(inner(1, 1), RGB(0, 255, 255));
        EXPECT_EQ(inner(3, 0), RGB(0, 0, 0));
        EXPECT_EQ(inner(0, 2), RGB(0, 0, 0)) << "the pressed column";
        EXPECT_EQ(inner(0, 1), RGB(255, 255, 255));
        // Six rows are shown for five lines, so row 5 has no data behind it.
        EXPECT_EQ(inner(5, 1), RGB(255, 255, 255)) << "a row past the data";
        EXPECT_EQ(td_pixel(o->ctl, ss_colleft(d, 1) + 3, lh - 5), RGB(192, 192, 192)) << "a raised header";
        EXPECT_EQ(td_pixel(o->ctl, ss_colleft(d, 2) + 3, lh - 5), RGB(144, 144, 144)) << "the pressed header";
        // x = 6 falls in the marker strip at the left, and y is 2 pixels below the row's base,
        // where line l has its base at (l + 1) * (lineheight - 1).
        EXPECT_EQ(td_pixel(o->ctl, 6, 1 * (lh - 1) + 2), RGB(255, 255, 0)) << "line 0: a drop target";
        EXPECT_EQ(td_pixel(o->ctl, 6, 4 * (lh - 1) + 2), RGB(144, 144, 144)) << "the picked-up line";
        EXPECT_EQ(td_pixel(o->ctl, 6, 6 * (lh - 1) + 2), RGB(192, 192, 192)) << "a row past the data";
        // Set the variable to a file path to keep a PNG of the control for viewing.
        if (const char *shot = getenv("PLNR_SS_SHOT")) {
            EXPECT_EQ(td_save_png(o->ctl, shot), 1);
        }
        return 0;
    };
    run(o);
}

// The right button of the edit box asks the control for the choice; a
// wrapper around the control's procedure counts the requests.
WNDPROC real_ssproc;
int chooses;
LRESULT CountingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_SSCHOOSE) chooses++;
    // Passes every message on, WM_SSCHOOSE included, so counting does not change what the control
    // does.
    return pl_call_window_proc(real_ssproc, hwnd, msg, wp, lp);
}

// Run by tests/scripts/spreadsheet_xvfb.sh on a real display: the user
// edits the grid with real clicks and keys, with a choice list and a Column
// Change, and ends it with Enter; the table is printed.
TEST(SpreadsheetReal, DISABLED_UserEditsTheGrid)
{
    prepare();
    Owner o;
    o.markers = 1;
    o.lines = 6;
    o.end_on_enter = 1;
    o.kinds[1] = 2;  // Letter Scheme
    o.kinds[2] = 3;  // Valley/Hip Design
    struct Hook {
        static intptr_t proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
        {
            // OwnerProc must run first, because it creates the control whose procedure is replaced
            // below.
            intptr_t r = OwnerProc(dlg, msg, wp, lp);
            if (msg == WM_INITDIALOG) {
                auto *o = (Owner *)lp;
                real_ssproc = (WNDPROC)pl_set_window_long(o->ctl, GWLP_WNDPROC, (intptr_t)CountingProc);
                printf("geometry %d %d %d\n", o->d->lineheight, o->d->cols[0].pixwidth, o->d->cols[1].pixwidth);
                // Output to a pipe is buffered, so without the flush the geometry could stay
                // unseen while the dialog is still open.
                fflush(stdout);
            }
            return r;
        }
    };
    EXPECT_EQ(pl_dialog_box("SSOwnerTest", nullptr, Hook::proc, (LPARAM)&o), 1);
    printf("chooses %d\n", chooses);
    for (int l = 0; l < o.d->nlines; l++) {
        printf("line %d:", l);
        for (int c = 0; c < o.d->ncols; c++) printf(" %s", o.d->cells[l][c]);
        printf("\n");
    }
    free_ssdata(o.d);
}

}  // namespace
