// The spreadsheet's table and the control's logic as plain functions: no
// window needed.
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/testdrv.h"
#include "services/ssdata.h"
#include "services/ssgrid.h"
#include "tests/support/qtapp.h"

namespace {

// Lines of text, one string per cell, as the table holds them.
std::vector<std::vector<std::string>> texts(const SSDATA *d)
{
    // The result is a copy, so a test can take it before an action and compare afterwards. A cell
    // that was never allocated reads "<null>" and so differs from an empty one.
    std::vector<std::vector<std::string>> out;
    for (int l = 0; l < d->nlines; l++) {
        out.emplace_back();
        for (int c = 0; c < d->ncols; c++) out.back().push_back(d->cells[l][c] ? d->cells[l][c] : "<null>");
    }
    return out;
}

std::vector<std::string> messages()
{
    std::vector<std::string> v;
    for (const TD_MSGBOX &m : td_msgbox_log()) v.push_back(m.text);
    return v;
}

// A table ready for the logic functions, as if attached to a control. It owns its record and frees
// it at the end of the scope; a copy would free it twice, so tables are built in place.
struct Table {
    SSDATA *d = nullptr;
    // ncols columns of widthchars 10 (pixwidth 90 with 7-pixel characters),
    // nlines lines whose cells read "<line>.<col>", lines of 22 pixels.
    Table(int ncols, int nlines, int markers = 0, int fitwidth = 0, int vislines = 5, int clientw = 400)
    {
        d = new_ssdata();
        d->ncols = ncols;
        d->markers = markers;
        d->fitwidth = fitwidth;
        for (int c = 0; c < ncols; c++) define_sscolumn(&d->cols[c], "Col", 8, 10, 0, 0, 0, "");
        for (int l = 0; l < nlines; l++) {
            int at = ss_addline(d);
            for (int c = 0; c < ncols; c++) snprintf(d->cells[at][c], 9, "%s", (std::to_string(l) + "." + std::to_string(c)).c_str());
        }
        // Attach works out the pixel sizes, which the layout then needs: 16 leads to lines of 22
        // and 7 to columns of 90. It also leaves no cell edited, so tests that need one call edit.
        ss_attach(d, 16, 7);
        SSLAYOUT lay{20, 20, 20 + clientw, vislines};
        RECT client{0, 0, clientw, 22 * 6};
        ss_layout_client(d, &lay, &client);
    }
    ~Table() { free_ssdata(d); }
    // Sets the edited cell directly. Nothing is committed and nothing is scrolled, so a test can
    // start from a cell outside the view.
    void edit(int line, int col)
    {
        d->editline = line;
        d->editcol = col;
    }
};

class SSData : public ::testing::Test {
protected:
    void SetUp() override
    {
        start_dialog_driver();
        // A count of allocations that may still succeed: 0 makes the next one fail, 2 the third,
        // and -1 sets no limit.
        ss_allocs_left = -1;
    }
    // Reset here too, as a failed ASSERT leaves the test early and the next one would otherwise
    // start with its allocations running out.
    void TearDown() override { ss_allocs_left = -1; }
};

TEST_F(SSData, NewRecordAndLinesStartCleared)
{
    Table t(3, 0);
    EXPECT_EQ(t.d->nlines, 0);
    // Columns past ncols are zeroed as well, not only the three in use.
    EXPECT_EQ(t.d->cols[5].maxchars, 0);
    EXPECT_EQ(t.d->cells[0][0], nullptr);
    t.d->cols[1].maxchars = 30;
    ASSERT_EQ(malloc_ssline(t.d, 0), 1);
    for (int c = 0; c < 3; c++) EXPECT_EQ(std::string(t.d->cells[0][c]), "") << c;
    // malloc_ssline fills the cells but does not count the line. Without this the line would not
    // be freed with the table.
    t.d->nlines = 1;
    // A table of no lines frees only the record (the sanitizer build sees leaks).
    SSDATA *empty = new_ssdata();
    // Columns without lines have no cells, so the large count must not lead to any cell being
    // freed.
    empty->ncols = 45;
    free_ssdata(empty);
    free_ssdata(nullptr);
}

TEST_F(SSData, DefineColumnCopiesTextsAndNumbers)
{
    SSCOLUMN col{};
    // The texts are cut to the fields of the record: 300 letters become 255, and "inches and more"
    // becomes its first 11 characters, with the space at the end.
    std::string longtitle(300, 'T');
    define_sscolumn(&col, longtitle.c_str(), 12, 8, 1, 1, 21, "inches and more");
    EXPECT_EQ(strlen(col.title), 255u);
    EXPECT_STREQ(col.units, "inches and ");
    EXPECT_EQ(col.maxchars, 12);
    EXPECT_EQ(col.widthchars, 8);
    EXPECT_EQ(col.readonly, 1);
    EXPECT_EQ(col.uppercase, 1);
    EXPECT_EQ(col.choicekind, 21);
}

TEST_F(SSData, FailedLineLeavesNoHalfLine)
{
    // Three columns take three allocations, so the failure comes at the first, second or third
    // cell. The cells made before it have to be freed and set back to null, and nlines must stay
    // at 2.
    for (int failat : {0, 1, 2}) {
        SCOPED_TRACE(failat);
        td_msgbox_clear();
        Table t(3, 2);
        auto before = texts(t.d);
        ss_allocs_left = failat;
        EXPECT_EQ(ss_addline(t.d), -1);
        // The limit is lifted at once, so the table of the next round can be built.
        ss_allocs_left = -1;
        EXPECT_EQ(t.d->nlines, 2);
        EXPECT_EQ(texts(t.d), before);
        // Row 2 is the one the new line would have taken.
        for (int c = 0; c < 3; c++) EXPECT_EQ(t.d->cells[2][c], nullptr);
        EXPECT_EQ(messages(), std::vector<std::string>{"ERROR(malloc_ssline): Couldn't allocate memory!"});
    }
}

TEST_F(SSData, OneLetterColumnHoldsOneLetter)
{
    Table t(2, 1);
    t.d->cols[1].maxchars = 1;
    // The cells were made for 8 characters, so the line is freed and made again to get the room
    // that belongs to maxchars 1.
    free_ssline(t.d, 0);
    ASSERT_EQ(malloc_ssline(t.d, 0), 1);
    t.edit(0, 1);
    ss_commit(t.d, "Yes");
    EXPECT_STREQ(t.d->cells[0][1], "Y");
    ss_commit(t.d, "");
    EXPECT_STREQ(t.d->cells[0][1], "");
}

TEST_F(SSData, ThousandLinesAndNoMore)
{
    Table t(2, 0);
    // ss_addline returns the index of the new line, so the first is 0 and the last SS_MAXLINES -
    // 1.
    for (int i = 0; i < SS_MAXLINES; i++) ASSERT_EQ(ss_addline(t.d), i);
    EXPECT_TRUE(messages().empty());
    // A generous limit that would go down with any allocation. Still 100 afterwards, it shows that
    // the maximum is checked before memory is asked for.
    ss_allocs_left = 100;
    EXPECT_EQ(ss_addline(t.d), -1);
    EXPECT_EQ(ss_allocs_left, 100) << "nothing allocated";
    EXPECT_EQ(t.d->nlines, SS_MAXLINES);
    EXPECT_EQ(messages(), std::vector<std::string>{"WARNING: Maximum number of spreadsheet lines reached."});
}

TEST_F(SSData, CommitNeverWritesPastMaxchars)
{
    Table t(2, 2);
    std::string big(1000, 'x');
    t.edit(1, 0);
    ss_commit(t.d, big.c_str());
    // The column was defined with 8 characters, so 8 of the 1000 are kept.
    EXPECT_EQ(std::string(t.d->cells[1][0]), std::string(8, 'x'));
    // No commit without an edited cell, nor into a read-only column.
    t.d->cols[1].readonly = 1;
    t.edit(1, 1);
    ss_commit(t.d, "new");
    EXPECT_STREQ(t.d->cells[1][1], "1.1");
    // With editline at -1 the commit does nothing, although editcol names a valid column. The cell
    // keeps the eight letters from before.
    t.edit(-1, 0);
    ss_commit(t.d, "new");
    EXPECT_STREQ(t.d->cells[1][0], std::string(8, 'x').c_str());
}

using SSGrid = SSData;

TEST_F(SSGrid, AttachAndLayout)
{
    Table t(3, 10);
    EXPECT_EQ(t.d->lineheight, 22);
    EXPECT_EQ(t.d->cols[0].pixwidth, 90);
    EXPECT_EQ(t.d->editline, -1);
    EXPECT_EQ(t.d->editcol, 0);
    // Column 0 is always shown, so firstcol names the first column after it and starts at 1.
    EXPECT_EQ(t.d->firstcol, 1);
    EXPECT_EQ(t.d->pressedcol, -1);
    EXPECT_EQ(t.d->selline, -1);
    SSLAYOUT lay{20, 30, 220, 11};
    int x, y, w, h;
    // 17 is the width of the vertical bar and 15 the height of the horizontal one. The width is
    // 220 - 20 and 2 for the border; the height is 11 lines and the header at 21 each, then the
    // bar and the border, 269 in all.
    ss_layout_place(t.d, &lay, 17, 15, &x, &y, &w, &h);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 30);
    EXPECT_EQ(w, 202);
    EXPECT_EQ(h, 21 * 12 + 15 + 2);
    // Columns every pixwidth - 1, column 0 at -1, or at 8 after the markers.
    EXPECT_EQ(ss_colleft(t.d, 0), -1);
    // Columns of 90 share a border, so the step is 89: -1, 88, 177. Markers move them all by 9,
    // giving 8 and 186.
    EXPECT_EQ(ss_colleft(t.d, 1), 88);
    EXPECT_EQ(ss_colleft(t.d, 2), 177);
    t.d->markers = 1;
    EXPECT_EQ(ss_colleft(t.d, 0), 8);
    EXPECT_EQ(ss_colleft(t.d, 2), 186);
}

TEST_F(SSGrid, FitWidthCentresOnTheRequest)
{
    // Three columns of 90: 267 + 17 for the bar (+ 9 markers) needed.
    struct Case {
        // Half the difference between needed and requested width is taken off the left edge. An
        // odd pixel makes the shift larger in both directions: 193 moves it 97 to the left, -117
        // moves it 59 to the right.
        int markers, left, right, wantleft, wantw;
    } cases[] = {
        {0, 100, 200, 100 - 92, 284 + 2},  // d 184: q 92, r 0
        {1, 100, 200, 100 - 97, 293 + 2},  // d 193: q 96, r 1
        {0, 0, 400, 0 + 58, 284 + 2},      // d -116: q 58, r 0
        {0, 0, 401, 0 + 59, 284 + 2},      // d -117: q 58, r 1
        {0, 0, 284, 0, 286},               // d 0
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.right);
        Table t(3, 4, k.markers, 1);
        SSLAYOUT lay{k.left, 5, k.right, 4};
        int x, y, w, h;
        ss_layout_place(t.d, &lay, 17, 15, &x, &y, &w, &h);
        EXPECT_EQ(x, k.wantleft);
        EXPECT_EQ(w, k.wantw);
        // Four lines and the header. There is no 15 for a horizontal bar, as a table fitted to its
        // columns has nothing to scroll sideways.
        EXPECT_EQ(h, 21 * 5 + 1);
        // Without the border and the vertical bar, 286 leaves 267, just the three columns. So
        // maxfirstcol is 1.
        RECT client{0, 0, w - 2 - 17, h - 2};
        ss_layout_client(t.d, &lay, &client);
        EXPECT_EQ(t.d->maxfirstcol, 1);
    }
}

TEST_F(SSGrid, MaxFirstColumn)
{
    // Column 0 and five more of 90 each: the smallest start that still shows
    // the last columns whole; never past the last column.
    struct Case {
        // 360 holds column 0 and three more, 4 * 89 = 356, so the start is 3. With markers the
        // same columns need 365: 360 is then too narrow and the start becomes 4, while 369 is
        // enough. 100 does not even hold two, and the start stops at column 5.
        int markers, clientw, want;
    } cases[] = {{0, 1000, 1}, {0, 360, 3}, {0, 270, 4}, {0, 100, 5}, {1, 360, 4}, {1, 369, 3}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.clientw);
        Table t(6, 3, k.markers, 0, 5, k.clientw);
        EXPECT_EQ(t.d->maxfirstcol, k.want);
    }
}

TEST_F(SSGrid, HitTest)
{
    Table t(3, 4, 1, 0, 5, 400);
    t.d->cols[2].readonly = 1;
    struct Case {
        int x, y, hit, line, col;
    } cases[] = {
        {20, 0, 1, -1, 0},    // header of column 0
        {8, -1, 1, -1, 0},    // its first pixel
        {3, 5, 0, 0, 0},      // the marker corner
        {200, 5, 0, 0, 0},    // a read-only header
        {20, 20, 1, 0, 0},    // band 1 starts at 20
        {20, 19, 1, -1, 0},   // still the header
        {3, 30, 1, 0, -1},    // line 0's marker
        {100, 62, 1, 2, 1},   // band 3
        {100, 82, 1, 2, 1},   // band 3's last pixel
        {100, 83, 1, 3, 1},   // band 4: line 3
        {100, 104, 0, 0, 0},  // band 5: past the data
        {3, 104, 0, 0, 0},    // its marker
        {500, 30, 0, 0, 0},   // right of the columns
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.x << "," << k.y);
        int line = 99, col = 99;
        int hit = ss_hittest(t.d, k.x, k.y, &line, &col);
        EXPECT_EQ(hit, k.hit);
        // Without a hit the line and column mean nothing, so they are not compared.
        if (!k.hit) continue;
        EXPECT_EQ(line, k.line);
        EXPECT_EQ(col, k.col);
    }
}

TEST_F(SSGrid, EditBoxPlace)
{
    Table t(4, 20, 1, 0, 5, 300);
    RECT r;
    EXPECT_EQ(ss_editrect(t.d, &r), 0) << "no cell edited";
    t.edit(3, 1);
    t.d->topline = 2;
    ASSERT_EQ(ss_editrect(t.d, &r), 1);
    EXPECT_EQ(r.left, 8 + 89);
    EXPECT_EQ(r.top, 2 * 21 - 1);
    // The box is 90 by 22 while cells are 89 by 21 apart, so it covers the borders on both sides.
    EXPECT_EQ(r.right - r.left, 90);
    EXPECT_EQ(r.bottom - r.top, 22);
    t.d->topline = 4;
    EXPECT_EQ(ss_editrect(t.d, &r), 0) << "line above the view";
    t.d->topline = 0;
    t.d->firstcol = 2;
    EXPECT_EQ(ss_editrect(t.d, &r), 0) << "column left of the first shown";
    // Column 0 is never scrolled away, so its box is there even with firstcol at 2.
    t.edit(3, 0);
    ASSERT_EQ(ss_editrect(t.d, &r), 1);
    EXPECT_EQ(r.left, 8);
}

TEST_F(SSGrid, TabAndShiftTabWrapWithinTheLine)
{
    Table t(4, 3, 0, 0, 5, 270);  // room for column 0 and two more
    t.edit(1, 3);
    t.d->firstcol = 2;
    // The last argument is the text of the edit box, which is committed to the cell being left.
    // Passing the cell's own text keeps the table as it was.
    EXPECT_EQ(ss_move(t.d, SSMOVE_NEXT, 0, "1.3"), 1);
    EXPECT_EQ(t.d->editline, 1);
    EXPECT_EQ(t.d->editcol, 0);
    EXPECT_EQ(t.d->firstcol, 1);
    EXPECT_EQ(ss_move(t.d, SSMOVE_PREV, 0, "1.0"), 1);
    EXPECT_EQ(t.d->editline, 1);
    EXPECT_EQ(t.d->editcol, 3);
    // The client has room for two columns beside column 0, so showing column 3 means starting at
    // 2.
    EXPECT_EQ(t.d->firstcol, 2) << "the last column brought into view";
    EXPECT_EQ(ss_move(t.d, SSMOVE_PREV, 0, "1.3"), 1);
    EXPECT_EQ(ss_move(t.d, SSMOVE_PREV, 0, "1.2"), 1);
    EXPECT_EQ(t.d->editcol, 1);
    EXPECT_EQ(t.d->firstcol, 1) << "a column left of the first shown becomes the first";
    // Tab commits the text it leaves.
    EXPECT_EQ(ss_move(t.d, SSMOVE_NEXT, 0, "typed"), 1);
    EXPECT_STREQ(t.d->cells[1][1], "typed");
    EXPECT_EQ(t.d->editcol, 2);
}

TEST_F(SSGrid, UpAndDownStopAtTheEnds)
{
    Table t(2, 8, 0, 0, 3);
    t.edit(0, 1);
    auto before = texts(t.d);
    EXPECT_EQ(ss_move(t.d, SSMOVE_UP, 0, "0.1"), 0);
    EXPECT_EQ(t.d->editline, 0);
    EXPECT_EQ(t.d->topline, 0);
    t.edit(7, 0);
    // With 8 lines and 3 shown, 5 is the last possible topline, so neither the line nor the view
    // can go further.
    t.d->topline = 5;
    EXPECT_EQ(ss_move(t.d, SSMOVE_DOWN, 0, "7.0"), 0);
    EXPECT_EQ(t.d->editline, 7);
    EXPECT_EQ(t.d->topline, 5);
    EXPECT_EQ(texts(t.d), before);
    // Without an edited cell the moves do nothing.
    t.edit(-1, 0);
    EXPECT_EQ(ss_move(t.d, SSMOVE_DOWN, 0, "x"), 0);
    EXPECT_EQ(t.d->editline, -1);
}

TEST_F(SSGrid, MovesScrollTheLines)
{
    // 20 lines, 5 shown.
    struct Case {
        // After a move the view is scrolled just enough to show the line. Going down from 9 with
        // top 0 reaches 10, so the top becomes 10 - 4 = 6; a line above the view becomes the top.
        // Page moves go 4 lines, one less than shown, and stop at 0 and 19. NEXT and PREV keep the
        // line but still bring it into view.
        int code, line, top, wantline, wanttop;
    } cases[] = {
        {SSMOVE_DOWN, 2, 0, 3, 0},     {SSMOVE_DOWN, 4, 0, 5, 1},      {SSMOVE_DOWN, 9, 0, 10, 6},
        {SSMOVE_DOWN, 3, 10, 4, 4},    {SSMOVE_UP, 3, 0, 2, 0},        {SSMOVE_UP, 5, 5, 4, 4},
        {SSMOVE_UP, 12, 0, 11, 7},     {SSMOVE_UP, 1, 5, 0, 0},        {SSMOVE_PAGEDOWN, 2, 0, 6, 2},
        {SSMOVE_PAGEDOWN, 18, 15, 19, 15}, {SSMOVE_PAGEUP, 6, 2, 2, 2}, {SSMOVE_PAGEUP, 3, 2, 0, 0},
        {SSMOVE_NEXT, 12, 0, 12, 8},   {SSMOVE_PREV, 1, 4, 1, 1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.code << " from " << k.line << " top " << k.top);
        Table t(3, 20, 0, 0, 5);
        t.edit(k.line, 1);
        t.d->topline = k.top;
        EXPECT_EQ(ss_move(t.d, k.code, 0, ""), 1);
        EXPECT_EQ(t.d->editline, k.wantline);
        EXPECT_EQ(t.d->topline, k.wanttop);
    }
    Table t(3, 20);
    // These two take the new position as the third argument and, unlike the other moves, work with
    // no cell edited.
    EXPECT_EQ(ss_move(t.d, SSMOVE_TOPLINE, 7, ""), 1);
    EXPECT_EQ(t.d->topline, 7);
    EXPECT_EQ(ss_move(t.d, SSMOVE_FIRSTCOL, 2, ""), 1);
    EXPECT_EQ(t.d->firstcol, 2);
}

TEST_F(SSGrid, ScrollBars)
{
    Table t(6, 20, 0, 0, 5, 270);  // maxfirstcol 4
    struct Case {
        // The position counts only for the thumb codes. Lines stop at 20 - 5 = 15 and page by 4.
        // The horizontal bar counts from 0 while firstcol starts at 1, so its position 2 means
        // column 3.
        int vert, code, pos, from, want;
    } cases[] = {
        {1, SB_LINEUP, 0, 0, 0},       {1, SB_LINEDOWN, 0, 15, 15},   {1, SB_LINEDOWN, 0, 3, 4},
        {1, SB_PAGEDOWN, 0, 3, 7},     {1, SB_PAGEDOWN, 0, 13, 15},   {1, SB_PAGEUP, 0, 3, 0},
        {1, SB_THUMBTRACK, 9, 0, 9},   {0, SB_LINERIGHT, 0, 4, 4},    {0, SB_LINELEFT, 0, 1, 1},
        {0, SB_LINERIGHT, 0, 1, 2},    {0, SB_PAGERIGHT, 0, 1, 3},    {0, SB_PAGELEFT, 0, 4, 2},
        {0, SB_THUMBPOSITION, 2, 1, 3},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.vert << " " << k.code << " from " << k.from);
        // The table is shared by the cases, so each sets its own starting point.
        if (k.vert) t.d->topline = k.from;
        else t.d->firstcol = k.from;
        if (k.vert) ss_vscroll(t.d, k.code, k.pos);
        else ss_hscroll(t.d, k.code, k.pos);
        EXPECT_EQ(k.vert ? t.d->topline : t.d->firstcol, k.want);
    }
}

TEST_F(SSGrid, ClicksThatOnlyCancelAPickUp)
{
    Table t(3, 4, 1, 0, 6, 400);
    t.d->cols[2].readonly = 1;
    struct Case {
        const char *what;
        int x, y;
    } cases[] = {{"read-only header", 200, 5}, {"marker corner", 3, 5}, {"below the data", 50, 110},
                 {"marker below the data", 3, 110}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        t.d->selline = 2;
        // No cell is edited, so the text passed with the click must not be stored anywhere.
        t.edit(-1, -1);
        auto before = texts(t.d);
        EXPECT_EQ(ss_leftclick(t.d, k.x, k.y, "typed"), SSCLICK_UNSELECT);
        EXPECT_EQ(t.d->selline, -1);
        EXPECT_EQ(t.d->editline, -1);
        EXPECT_EQ(t.d->editcol, -1);
        EXPECT_EQ(t.d->firstcol, 1);
        EXPECT_EQ(texts(t.d), before);
    }
}

TEST_F(SSGrid, MarkerClicksMoveLines)
{
    // Five lines "0.0" .. "4.0"; line 2 picked up, then a marker clicked.
    struct Case {
        int clicked;
        std::vector<int> order;  // the old line now at each place
    } cases[] = {
        {3, {0, 1, 2, 3, 4}},  // right below: cancels
        {2, {0, 1, 2, 3, 4}},  // itself: cancels
        {0, {2, 0, 1, 3, 4}},  // above: to the clicked place
        {1, {0, 2, 1, 3, 4}},
        {4, {0, 1, 3, 2, 4}},  // below: just above the clicked line
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.clicked);
        Table t(2, 5, 1, 0, 6, 400);
        t.edit(1, 1);
        int y = (k.clicked + 1) * 21 + 5;
        EXPECT_EQ(ss_leftclick(t.d, 3, 2 * 21 + 5 + 21, "edited"), SSCLICK_MARKER);  // line 2 picked up
        EXPECT_STREQ(t.d->cells[1][1], "edited") << "committed first";
        EXPECT_EQ(t.d->selline, 2);
        EXPECT_EQ(t.d->editline, -1);
        EXPECT_EQ(t.d->editcol, -1);
        EXPECT_EQ(ss_leftclick(t.d, 3, y, ""), SSCLICK_MARKER);
        EXPECT_EQ(t.d->selline, -1);
        for (int l = 0; l < 5; l++) {
            // Column 0 tells the lines apart, as the commit above changed a cell of column 1.
            std::string want = std::to_string(k.order[l]) + ".0";
            EXPECT_EQ(std::string(t.d->cells[l][0]), want) << l;
        }
    }
}

TEST_F(SSGrid, LineMoveWithoutMemoryLeavesTheTable)
{
    for (int failat : {0, 1}) {
        td_msgbox_clear();
        Table t(2, 5, 1, 0, 6, 400);
        auto before = texts(t.d);
        t.d->selline = 3;
        ss_allocs_left = failat;
        EXPECT_EQ(ss_leftclick(t.d, 3, 1 * 21 + 5, ""), SSCLICK_MARKER);
        ss_allocs_left = -1;
        EXPECT_EQ(t.d->selline, -1);
        EXPECT_EQ(texts(t.d), before);
        EXPECT_EQ(messages(), std::vector<std::string>{"WARNING: Could not insert data."});
    }
}

TEST_F(SSGrid, ClickOnACellAndOnAHeader)
{
    Table t(5, 4, 0, 0, 5, 300);
    t.edit(0, 0);
    t.d->selline = 3;
    // Column 3 lies beyond the client: shown by scrolling.
    t.d->firstcol = 1;
    // Column 3 starts at 266 and needs 90, so only its left part shows in a client of 300. The
    // click at 271 still hits it.
    int x = ss_colleft(t.d, 3);
    ASSERT_GT(x, 0);
    EXPECT_EQ(ss_leftclick(t.d, x + 5, 2 * 21 + 5, "zero"), SSCLICK_CELL);
    EXPECT_STREQ(t.d->cells[0][0], "zero");
    EXPECT_EQ(t.d->selline, -1);
    EXPECT_EQ(t.d->editline, 1);
    EXPECT_EQ(t.d->editcol, 3);
    // Starting at 2, columns 0, 2 and 3 take 267 and fit.
    EXPECT_EQ(t.d->firstcol, 2);
    // Column 0 clicked while scrolled: back to the first columns.
    EXPECT_EQ(ss_leftclick(t.d, 5, 21 + 5, "one"), SSCLICK_CELL);
    EXPECT_STREQ(t.d->cells[1][3], "one");
    EXPECT_EQ(t.d->firstcol, 1);
    // 100 lies in column 1, which starts at 88. The text is committed to the cell edited before,
    // then no line is edited and editcol names the clicked header.
    EXPECT_EQ(ss_leftclick(t.d, 100, 5, "x"), SSCLICK_HEADER);
    EXPECT_STREQ(t.d->cells[0][0], "x");
    EXPECT_EQ(t.d->editline, -1);
    EXPECT_EQ(t.d->editcol, 1);
}

TEST_F(SSGrid, DeleteLines)
{
    Table t(2, 1);
    t.edit(0, 1);
    t.d->topline = 0;
    EXPECT_EQ(ss_deleteline(t.d), 1);
    EXPECT_EQ(t.d->nlines, 0);
    EXPECT_EQ(t.d->editline, -1);
    EXPECT_EQ(t.d->topline, 0);
    // The row given up is set back to null, so a later line can be made there.
    EXPECT_EQ(t.d->cells[0][0], nullptr);
    EXPECT_EQ(ss_deleteline(t.d), 0) << "nothing edited";

    Table m(2, 8, 0, 0, 5);
    m.edit(7, 0);
    m.d->topline = 3;
    EXPECT_EQ(ss_deleteline(m.d), 1);
    EXPECT_EQ(m.d->nlines, 7);
    EXPECT_EQ(m.d->editline, 6);
    // Seven lines are left and five shown, so the top goes back to 2. The edit moves up to the new
    // last line, 6.
    EXPECT_EQ(m.d->topline, 2);
    m.edit(2, 0);
    EXPECT_EQ(ss_deleteline(m.d), 1);
    EXPECT_EQ(texts(m.d), (std::vector<std::vector<std::string>>{
                              {"0.0", "0.1"}, {"1.0", "1.1"}, {"3.0", "3.1"}, {"4.0", "4.1"}, {"5.0", "5.1"},
                              {"6.0", "6.1"}}));
    // Six lines are left after the second deletion, so the last possible top is 1.
    EXPECT_EQ(m.d->topline, 1);
}

TEST_F(SSGrid, AppendedEditsTheNewLastLine)
{
    Table t(3, 9, 0, 0, 5);
    t.edit(2, 2);
    t.d->firstcol = 2;
    EXPECT_EQ(ss_addline(t.d), 9);
    ss_appended(t.d, "kept");
    EXPECT_STREQ(t.d->cells[2][2], "kept");
    EXPECT_EQ(t.d->editline, 9);
    EXPECT_EQ(t.d->editcol, 0);
    // Ten lines with five shown put the last one in view from 5 on.
    EXPECT_EQ(t.d->topline, 5);
    EXPECT_EQ(t.d->firstcol, 1);
}

}  // namespace
