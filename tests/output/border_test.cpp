// Plot borders: the border files, the list in memory, header keywords and
// the border view drawn offscreen.
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "model/header.h"
#include "model/section.h"
#include "output/borderlist.h"
#include "output/borderview.h"
#include "output/device.h"
#include "output/hdrdefault.h"
#include "output/hdrkeywords.h"
#include "modes/panes.h"
#include "services/progdir.h"
#include "services/settings.h"
#include "tests/support/testenv.h"
#include "tests/view/view_support.h"

namespace {

// Builds a record by way of the program's own encoder, so the tests hold no second copy of the
// byte layout. fill goes into the reserved bytes, which lets a test start with values other than
// zero there.
std::string rec_bytes(int32_t x1, int32_t y1, int32_t x2, int32_t y2, unsigned char fill)
{
    BORDERREC r;
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    memset(r.res, fill, sizeof r.res);
    unsigned char b[BORDERREC_SIZE];
    borderrec_encode(&r, b);
    return std::string((const char *)b, sizeof b);
}

// Returns void because ASSERT_TRUE can be used just in functions without a result. Any file
// already at the path is replaced.
void write_bytes(const std::string &path, const std::string &data)
{
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    fwrite(data.data(), 1, data.size(), f);
    fclose(f);
}

bool plain_exists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }

// The ids from the head of the list onwards, so the result shows the order as well as the
// contents.
std::vector<int> ids()
{
    std::vector<int> v;
    for (const BORDERLINE *n = border_list; n; n = n->next) v.push_back(n->id);
    return v;
}

// Points the program folder at a temporary one, so border files are read and written there. The
// border list and the selected sheet are globals, so the list is emptied on both sides of a test
// and the sheet number is put back.
class BorderFile : public ::testing::Test {
protected:
    std::string dir;
    int keep_border = 0;
    void SetUp() override
    {
        // Message boxes are answered automatically, so an error cannot stop the run, and their
        // texts stay in the log for messages() to return.
        td_msgbox_autoanswer(1);
        td_msgbox_clear();
        dir = test_tempdir("border") + "/";
        snprintf(prog_dir, sizeof prog_dir, "%s", dir.c_str());
        keep_border = current_border;
        current_border = 0;
        free_borderlist();
        // -1 means no limit on allocations. One test sets a count here to make a load fail part
        // way.
        borderlist_allocs_left = -1;
    }
    void TearDown() override
    {
        free_borderlist();
        borderlist_allocs_left = -1;
        current_border = keep_border;
        // One test takes away write permission on the folder. It is given back here so that the
        // folder can be used and removed afterwards.
        chmod(dir.c_str(), 0700);
    }
    std::vector<std::string> messages()
    {
        std::vector<std::string> t;
        for (const TD_MSGBOX &m : td_msgbox_log()) t.push_back(m.text);
        return t;
    }
};

// Loading puts each record at the head of the list and saving writes from the head, so one round
// turns a, b, c into c, b, a and a second round restores the order. A change to just one of the
// two steps would break this.
TEST_F(BorderFile, EachLoadAndSaveReversesTheRecords)
{
    std::string a = rec_bytes(1, 2, 3, 4, 0), b = rec_bytes(10, 20, 30, 40, 0), c = rec_bytes(-5, 6, 70000, 8, 0);
    // Reserved bytes that are not zero are written back as zeros.
    write_bytes(dir + "A.B80", rec_bytes(1, 2, 3, 4, 0xAB) + b + c);
    ASSERT_EQ(readin_borderlist(), 1);
    // An id is the record's number in the file, and the last one read stands first.
    EXPECT_EQ(ids(), (std::vector<int>{2, 1, 0}));
    writeout_borderlist();
    free_borderlist();
    EXPECT_EQ(read_file_bytes(dir + "A.B80"), c + b + a);
    ASSERT_EQ(readin_borderlist(), 1);
    writeout_borderlist();
    free_borderlist();
    EXPECT_EQ(read_file_bytes(dir + "A.B80"), a + b + c);
    EXPECT_TRUE(messages().empty());
}

TEST_F(BorderFile, TrailingPartIsIgnoredAndDroppedAtTheNextSave)
{
    // Two records of 48 bytes and 4 stray bytes make 100. The load takes the two whole records,
    // and the save writes 96 bytes.
    write_bytes(dir + "A.B80", rec_bytes(1, 2, 3, 4, 0) + rec_bytes(5, 6, 7, 8, 0) + std::string(4, '\x7f'));
    ASSERT_EQ(readin_borderlist(), 1);
    EXPECT_EQ(ids().size(), 2u);
    writeout_borderlist();
    EXPECT_EQ(read_file_bytes(dir + "A.B80").size(), 96u);
}

TEST_F(BorderFile, EachSheetSizeHasItsOwnFile)
{
    write_bytes(dir + "C.B80", rec_bytes(1, 2, 3, 4, 0));
    // The sheet number picks the letter of the file: 0 is A, 2 is C and 4 is E.
    current_border = 2;
    ASSERT_EQ(readin_borderlist(), 1);
    ASSERT_EQ(ids().size(), 1u);
    ASSERT_EQ(addto_borderlist(next_borderid(), 9, 9, 9, 9), 1);
    writeout_borderlist();
    // One record loaded and one added give two of 48 bytes. The file for sheet A must not appear
    // as a side effect.
    EXPECT_EQ(read_file_bytes(dir + "C.B80").size(), 96u);
    EXPECT_FALSE(plain_exists(dir + "A.B80"));
    // A missing file is an empty border.
    free_borderlist();
    current_border = 4;
    // The load reports success for a missing file, leaves the list empty and does not create the
    // file.
    ASSERT_EQ(readin_borderlist(), 1);
    EXPECT_EQ(border_list, nullptr);
    EXPECT_FALSE(plain_exists(dir + "E.B80"));
}

// An empty list starts at 0, and after a load the next id follows the highest one: five records
// have ids 0 to 4, so 5 comes next.
TEST_F(BorderFile, NewLinesTakeTheNextId)
{
    EXPECT_EQ(next_borderid(), 0);
    ASSERT_EQ(addto_borderlist(next_borderid(), 0, 0, 1, 1), 1);
    EXPECT_EQ(ids(), (std::vector<int>{0}));
    free_borderlist();
    std::string five;
    for (int i = 0; i < 5; i++) five += rec_bytes(i, i, i, i, 0);
    write_bytes(dir + "A.B80", five);
    ASSERT_EQ(readin_borderlist(), 1);
    EXPECT_EQ(next_borderid(), 5);
    // The last record read is at the head, and its x1 was written as 4.
    EXPECT_EQ(border_list->x1, 4);
}

TEST_F(BorderFile, ReadOnlyFolderKeepsTheBorder)
{
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    std::string data = rec_bytes(1, 2, 3, 4, 0) + rec_bytes(5, 6, 7, 8, 0);
    write_bytes(dir + "A.B80", data);
    chmod((dir + "A.B80").c_str(), 0400);
    // With both the file and the folder closed to writing, the border can be read but neither
    // overwritten nor replaced by a new file. The save has to report this and leave the old bytes
    // as they were.
    chmod(dir.c_str(), 0500);
    ASSERT_EQ(readin_borderlist(), 1);
    EXPECT_EQ(ids().size(), 2u);
    writeout_borderlist();
    EXPECT_EQ(messages(), std::vector<std::string>{"ERROR(writeout_borderlist): Could not create border file."});
    EXPECT_EQ(read_file_bytes(dir + "A.B80"), data);
}

TEST_F(BorderFile, LoadStoppedPartWayIsNeverWrittenBack)
{
    std::string data = rec_bytes(1, 1, 1, 1, 0) + rec_bytes(2, 2, 2, 2, 0) + rec_bytes(3, 3, 3, 3, 0);
    write_bytes(dir + "A.B80", data);
    // Two allocations succeed and the third fails, so the load stops with records 0 and 1 in the
    // list.
    borderlist_allocs_left = 2;
    EXPECT_EQ(readin_borderlist(), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{"ERROR(addto_borderlist): Could not add to border list."});
    EXPECT_EQ(ids(), (std::vector<int>{1, 0}));
    // Marks the list as a partial copy. Writing it out would lose the third record.
    EXPECT_EQ(border_incomplete, 1);
    // The limit is lifted before the view ends, so a shortage of memory cannot be the reason why
    // the file stays unchanged.
    borderlist_allocs_left = -1;
    end_borderview(1);
    EXPECT_EQ(border_list, nullptr);
    EXPECT_EQ(read_file_bytes(dir + "A.B80"), data);
}

// One keyword and what the classifier and both parsers should make of it. An item of 0 means that
// the name is not an item keyword.
struct KEYCASE {
    const char *name;
    int index;
    int cls_byname;      // border view and header-move mode
    int cls_fixed;       // values sheet and plot
    int16_t item;
    const char *bitmap;  // null: not the bitmap form
};

// Names match whatever their case but must match in full: one trailing space turns a keyword into
// a plain label. The record index counts as well. Record 3 is the drawing area even when it is
// named %SCALE, and at record 1 the same name is a keyword by name but a label in the fixed form.
TEST(HeaderKeywords, NamesAreClassified)
{
    const KEYCASE cases[] = {
        {"%bmp(Logo)", 13, HDR_BITMAP, HDR_BITMAP, 0, "Logo"},
        {"%bmp(Logo", 13, HDR_LABEL, HDR_LABEL, 0, nullptr},
        {"%bmp(Logo) ", 13, HDR_LABEL, HDR_LABEL, 0, nullptr},
        {"%BMP()", 13, HDR_BITMAP, HDR_BITMAP, 0, ""},
        {"%BMP(", 13, HDR_LABEL, HDR_LABEL, 0, nullptr},
        {"%newdrain", 13, HDR_ITEMKEY, HDR_ITEMKEY, 2, nullptr},
        {"%newdrain ", 13, HDR_LABEL, HDR_LABEL, 0, nullptr},
        {"%UserDefinedItem", 13, HDR_ITEMKEY, HDR_ITEMKEY, 1000, nullptr},
        {"%UnitOnSleepers", 14, HDR_ITEMKEY, HDR_ITEMKEY, 26, nullptr},
        {"%Curb", 14, HDR_ITEMKEY, HDR_ITEMKEY, 17, nullptr},
        {"%ProjectComments", 13, HDR_AUTOKEY, HDR_AUTOKEY, 0, nullptr},
        {"%companyName", 13, HDR_AUTOKEY, HDR_AUTOKEY, 0, nullptr},
        {"%Scale", 13, HDR_AUTOKEY, HDR_AUTOKEY, 0, nullptr},
        {"%TimeDate", 13, HDR_AUTOKEY, HDR_AUTOKEY, 0, nullptr},
        {"%SectionName", 13, HDR_SECTIONNAME, HDR_SECTIONNAME, 0, nullptr},
        {"%HdrNote1", 13, HDR_AUTOKEY, HDR_AUTOKEY, 0, nullptr},
        {"%hdrnote5", 13, HDR_AUTOKEY, HDR_AUTOKEY, 0, nullptr},
        {"%HDRNOTE6", 13, HDR_LABEL, HDR_LABEL, 0, nullptr},
        {"%NorthArrow", 13, HDR_AUTOKEY, HDR_AUTOKEY, 0, nullptr},
        {"%FileName", 13, HDR_AUTOKEY, HDR_AUTOKEY, 0, nullptr},
        {"%SCALE", 1, HDR_AUTOKEY, HDR_LABEL, 0, nullptr},
        {"Project:", 0, HDR_LABEL, HDR_LABEL, 0, nullptr},
        {"%SCALE", 3, HDR_DRAWAREA, HDR_DRAWAREA, 0, nullptr},
        {"*** reserved ***", 12, HDR_PLACEHOLDER, HDR_PLACEHOLDER, 0, nullptr},
    };
    for (const KEYCASE &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.index));
        HDRREC r;
        memset(&r, 0, sizeof r);
        r.index = (int16_t)c.index;
        snprintf(r.name, sizeof r.name, "%s", c.name);
        // The second argument picks the rule: 0 goes by the name, 1 treats the fixed records as
        // labels.
        EXPECT_EQ(hdr_elemclass(&r, 0), c.cls_byname);
        EXPECT_EQ(hdr_elemclass(&r, 1), c.cls_fixed);
        // -7 is not a valid result, so the check on type shows that the parser writes 0 when
        // nothing matches.
        int16_t type = -7;
        EXPECT_EQ(parse_itemkeyword(c.name, &type), c.item != 0);
        EXPECT_EQ(type, c.item);
        // Unlike the item parser, this one must leave its output alone on failure. An empty pair
        // of brackets still counts as a match and gives an empty name.
        char bitmap[32] = "untouched";
        EXPECT_EQ(parse_bmpkeyword(c.name, bitmap), c.bitmap != nullptr);
        EXPECT_STREQ(bitmap, c.bitmap ? c.bitmap : "untouched");
    }
}

// The border view drawn into a back buffer of 400 x 300 pixels.
class BorderView : public ::testing::Test {
protected:
    int W = 400, H = 300;
    std::string dir;
    int keep_border = 0, keep_dots = 0, keep_screen = 0;
    void SetUp() override
    {
        view_objects_once();
        td_msgbox_autoanswer(1);
        td_msgbox_clear();
        dir = test_tempdir("borderview") + "/";
        snprintf(prog_dir, sizeof prog_dir, "%s", dir.c_str());
        keep_border = current_border;
        keep_dots = border_dots;
        keep_screen = screen;
        current_border = 0;
        // Sheet sizes are in inches and the border view works in thousandths, so this is one dot
        // for every inch.
        border_dots = 1000;
        screen = 1;  // white background, black contrast
        proj_open = 0;
        sheet_size[0][0] = 11, sheet_size[0][1] = 8.5;
        sheet_size[4][0] = 48, sheet_size[4][1] = 36;
        // Keeps the drawing in the back bitmap, which is where render() reads the pixels from.
        backbuffer_only(1, 0);
        free_borderlist();
        make_back(W, H);
    }
    void TearDown() override
    {
        free_borderlist();
        border_mode = 0;
        current_border = keep_border;
        border_dots = keep_dots;
        screen = keep_screen;
        pl_delete_object(back_bitmap);
        back_bitmap = nullptr;
        // No test of this group expects an error, so any message box shown during one makes it
        // fail.
        EXPECT_TRUE(td_msgbox_log().empty());
    }
    // The drawing area is set to exactly the size of the bitmap, so screen coordinates from
    // worldtoscreen can be used directly as pixel positions. W and H have to change with it, as
    // the pixel helpers use them for indexing.
    void make_back(int w, int h)
    {
        if (back_bitmap) pl_delete_object(back_bitmap);
        W = w, H = h;
        back_bitmap = pl_create_compatible_bitmap(nullptr, w, h);
        draw_left = draw_top = 0;
        draw_right = w;
        draw_bottom = h;
    }
    std::vector<COLORREF> render()
    {
        // The 1 keeps the border list in memory, so a test can add lines and render several times.
        draw_borderview(nullptr, 1, 0);
        // back_hdc is read between begin_drawing and end_drawing, while the back bitmap is set up
        // for drawing.
        begin_drawing(nullptr);
        std::vector<COLORREF> px = pixels_of(back_hdc, W, H);
        end_drawing(nullptr);
        return px;
    }
    // Turns a point in thousandths of an inch into a pixel. It first sets the world window to the
    // whole current sheet, so it follows a change of current_border, but it also replaces the
    // window that was set before.
    POINT pixel(int32_t x, int32_t y)
    {
        double w = sheet_size[current_border][0] * 1000, h = sheet_size[current_border][1] * 1000, z = 0;
        set_worldwindow(&w, &h, &z, &z);
        POINT p;
        worldtoscreen(x, y, (int *)&p.x, (int *)&p.y);
        return p;
    }
    static bool dark(COLORREF c) { return (c & 0xFFFFFF) == 0; }
    // Counts the black pixels in a square of side 2r + 1, so r 6 covers 13 by 13. Parts outside
    // the bitmap are left out, which allows points near an edge.
    int dark_near(const std::vector<COLORREF> &px, POINT p, int r)
    {
        int n = 0;
        for (int y = p.y - r; y <= p.y + r; y++)
            for (int x = p.x - r; x <= p.x + r; x++)
                if (x >= 0 && y >= 0 && x < W && y < H && dark(px[size_t(y) * W + x])) n++;
        return n;
    }
    // The point must lie inside the bitmap, as there is no clipping here.
    COLORREF at(const std::vector<COLORREF> &px, POINT p) { return px[size_t(p.y) * W + p.x]; }
    // Changes record index of the default header (built on first use).
    void edit_default(int index, void (*fn)(HDRREC *))
    {
        ASSERT_GE(open_storefile("DEFMULT", 4, 1), 0);
        // A last index of -1 means the store has no header yet, so the defaults are created before
        // one of them is changed.
        if (hdr_lastindex == -1) create_defheader();
        HDRREC r;
        // A record that is not there in full starts from the default contents, so fn needs to set
        // just the fields the test cares about.
        if (h_get_rec(index, &r) != HDRREC_SIZE) default_hdrrec(0, &r);
        r.index = (int16_t)index;
        fn(&r);
        h_put_rec(index, &r);
        // Records above the last index would not count as part of the header, so it is raised when
        // one is added.
        if (index > hdr_lastindex) hdr_lastindex = index;
        close_storefile(4);
    }
};

TEST_F(BorderView, ReferenceDotsOnlyWhenFarEnoughApart)
{
    std::vector<COLORREF> dots = render();
    EXPECT_EQ(border_mode, 1);
    // Both sample points are whole inches, where a dot is expected with a spacing of 1000.
    EXPECT_TRUE(dark(at(dots, pixel(8000, 7000))));
    EXPECT_TRUE(dark(at(dots, pixel(1000, 8000))));
    border_dots = 0;
    std::vector<COLORREF> none = render();
    EXPECT_FALSE(dark(at(none, pixel(8000, 7000))));
    // An E sheet in a small window: one inch is under 7 pixels.
    current_border = 4;
    // 48 inches over 200 pixels is about 4 pixels an inch. The dots are then left out, so the
    // picture is the same as with the spacing set to 0.
    make_back(200, 150);
    border_dots = 1000;
    std::vector<COLORREF> e_dots = render();
    border_dots = 0;
    EXPECT_EQ(e_dots, render());
}

TEST_F(BorderView, BorderLinesAndDefaultHeaderMarks)
{
    border_dots = 0;
    ASSERT_EQ(addto_borderlist(0, 500, 500, 10500, 500), 1);
    std::vector<COLORREF> px = render();
    // The middle of a line that runs from 500 to 10500.
    EXPECT_TRUE(dark(at(px, pixel(5500, 500))));
    // "Project:" has its marker at the name point: the square's corners.
    POINT n = pixel(3000, 1000);
    EXPECT_TRUE(dark(at(px, POINT{n.x - 2, n.y - 2})));
    EXPECT_TRUE(dark(at(px, POINT{n.x + 2, n.y - 2})));
    // Its value text lies beside its value point.
    EXPECT_GT(dark_near(px, pixel(3000, 1250), 6), 8);
    // The drawing area is not shown in the defaults: no cross at the centre.
    EXPECT_EQ(dark_near(px, pixel(5500, 4250), 26), 0);
    // keep 0 frees the list.
    draw_borderview(nullptr, 0, 0);
    EXPECT_EQ(border_list, nullptr);
}

TEST_F(BorderView, DrawingAreaCrossOnlyWhenShown)
{
    border_dots = 0;
    edit_default(3, [](HDRREC *r) {
        r->show[0] = 'y';
        // The two points are opposite corners of the area, and the cross belongs midway: (4000 +
        // 6001) / 2 is 5000 in whole numbers, and likewise 3000 for y.
        r->namex[0] = 4000, r->namey[0] = 2000, r->valx[0] = 6001, r->valy[0] = 4001;
    });
    std::vector<COLORREF> px = render();
    POINT c = pixel(5000, 3000);
    int arm = 0;
    // Follows the right and upper arms, starting 10 pixels out so that the square at the centre
    // does not count. Up to 30 pixels can be black, and more than 8 are required.
    for (int d = 10; d <= 24; d++) arm += dark(at(px, POINT{c.x + d, c.y})) + dark(at(px, POINT{c.x, c.y - d}));
    EXPECT_GT(arm, 8);
    EXPECT_TRUE(dark(at(px, POINT{c.x - 2, c.y + 2})));
    // The show flag is kept for each sheet size, and just the one for sheet 0 was set above.
    current_border = 1;  // not shown on B
    sheet_size[1][0] = 17, sheet_size[1][1] = 11;
    px = render();
    EXPECT_EQ(dark_near(px, pixel(5000, 3000), 26), 0);
}

TEST_F(BorderView, KeywordsShowOnlyTheirValueMark)
{
    border_dots = 0;
    // "%SCALE" renamed onto a fixed label; "%SECTIONNAME" and a hidden label
    // added after the reserved records.
    edit_default(1, [](HDRREC *r) { snprintf(r->name, sizeof r->name, "%%SCALE"); });
    edit_default(13, [](HDRREC *r) {
        snprintf(r->name, sizeof r->name, "%%SECTIONNAME");
        r->namex[0] = 8000, r->namey[0] = 5000, r->valx[0] = 8000, r->valy[0] = 6000;
    });
    edit_default(14, [](HDRREC *r) {
        snprintf(r->name, sizeof r->name, "Hidden");
        r->show[0] = 'N';
        r->namex[0] = 5000, r->namey[0] = 6500, r->valx[0] = 5000, r->valy[0] = 7000;
    });
    edit_default(15, [](HDRREC *r) {
        snprintf(r->name, sizeof r->name, "Lower");
        // A small y has to count as shown, which the mark checked first below confirms.
        r->show[0] = 'y';
        r->namex[0] = 9000, r->namey[0] = 7000, r->valx[0] = 9000, r->valy[0] = 7500;
    });
    std::vector<COLORREF> px = render();
    POINT lower = pixel(9000, 7000);
    EXPECT_TRUE(dark(at(px, POINT{lower.x + 2, lower.y - 2})));
    POINT name = pixel(3000, 2000), value = pixel(3000, 2250);
    // Looks along what would be the upper edge of the marker square. A keyword has no name mark,
    // so none of these five pixels may be black.
    for (int dx = -2; dx <= 2; dx++) EXPECT_FALSE(dark(at(px, POINT{name.x + dx, name.y - 2})));
    EXPECT_TRUE(dark(at(px, POINT{value.x - 2, value.y - 2})));
    EXPECT_GT(dark_near(px, value, 6), 8);
    // The section name draws neither of its marks in this view, and the hidden label draws nothing
    // at either of its points.
    EXPECT_EQ(dark_near(px, pixel(8000, 5000), 8), 0);
    EXPECT_EQ(dark_near(px, pixel(8000, 6000), 8), 0);
    EXPECT_EQ(dark_near(px, pixel(5000, 6500), 8), 0);
    EXPECT_EQ(dark_near(px, pixel(5000, 7000), 8), 0);
}

TEST_F(BorderView, EndGivesTheProjectViewBack)
{
    // Drawing first puts the border view on, with the world window set to the sheet, so there is
    // something for the end to undo.
    render();
    proj_open = 1;
    // The project's own view, given four different numbers so that a mix-up between the limits
    // would show.
    view_xmax = 900, view_ymax = 700, view_xmin = 100, view_ymin = 200;
    end_borderview(0);
    proj_open = 0;
    EXPECT_EQ(border_mode, 0);
    VIEWWIN w;
    get_worldwindow(&w);
    EXPECT_EQ(w.xmax, 900);
    EXPECT_EQ(w.ymax, 700);
    EXPECT_EQ(w.xmin, 100);
    EXPECT_EQ(w.ymin, 200);
    char up[64], low[64], want[64];
    upcoord_current(up, sizeof up);
    lowcoord_current(low, sizeof low);
    // Leaving the border view also resets both panes, which must show the same text as the
    // formatters give for zeros.
    upcoord_text(0, 0, 0, want, sizeof want);
    EXPECT_STREQ(up, want);
    lowcoord_text(0, 0, 0, want, sizeof want);
    EXPECT_STREQ(low, want);
}

}  // namespace
