// Copy and Mirror Section: the copied tree read back from the files, the
// reflection against an independent computation, the shift clear of
// negative coordinates, the names of the sub-section copies and the undo
// step.
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "crickets/movecrik.h"
#include "edit/copyroof.h"
#include "model/reclist.h"
#include "model/shapefile.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "model/undo.h"
#include "platform/dialog_driver.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/messagebox.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/runstate.h"
#include "services/handles.h"
#include "modes/modes.h"
#include "tests/edit/addroof_support.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "view/hit.h"
#include "view/transform.h"

namespace {

// One record of FILE00.S80 as laid out on disk.
struct Disk {
    // next and child are record indexes into the same file, so d[1].next == 4 means that the
    // record at position 4 in disk()'s result follows record 1 under the same parent.
    int next, child;
    char kind;
    std::string name, file;
    int infindex;
};

// Little-endian, so the bytes 90 01 give 400. The uint8_t casts keep a byte of 0x80 or more from
// spreading its sign over the high byte, and the int16_t cast turns FF FF into -1, which ends the
// walk in list_of.
int i16(const std::string &b, size_t off) { return (int16_t)((uint8_t)b[off] | ((uint8_t)b[off + 1] << 8)); }

std::vector<Disk> disk(const std::string &bytes)
{
    std::vector<Disk> out;
    // Records are 88 bytes each, and a shorter tail is left out. The names are read up to their
    // NUL, so bytes left over behind it do not matter.
    for (size_t off = 0; off + 88 <= bytes.size(); off += 88)
        out.push_back({i16(bytes, off + 4), i16(bytes, off + 6), bytes[off + 40], std::string(bytes.c_str() + off + 42),
                       std::string(bytes.c_str() + off + 63), i16(bytes, off + 2)});
    return out;
}

// The x, y and item type of every record of a list of a shape file, in
// list order, read from the bytes (header 512, records 232).
struct Rec {
    double x, y;
    int attr;
};
std::vector<Rec> list_of(const std::string &b, int list)
{
    std::vector<Rec> out;
    // The header starts with the record count, followed by one two-byte head index per list: the
    // head of list 2 is at offset 6.
    int count = i16(b, 0), at = i16(b, 2 + 2 * list);
    // A negative index ends the list. The bounds on at and steps keep a broken or circular chain
    // from reading outside the records or running forever, so damage shows as a wrong length.
    for (int steps = 0; at >= 0 && at < count && steps < count; steps++) {
        const char *p = b.data() + 512 + 232 * at;
        Rec r;
        // Copied byte by byte, since a double inside the string's buffer need not be aligned.
        memcpy(&r.x, p + 8, 8);
        memcpy(&r.y, p + 16, 8);
        r.attr = i16(b, 512 + 232 * (size_t)at + 24);
        out.push_back(r);
        at = i16(b, 512 + 232 * (size_t)at + 224);
    }
    return out;
}

std::string newest_label()
{
    // An empty undo list gives an empty label, so a test that expects a step fails on the
    // comparison and not on a null pointer.
    if (!undo_newest) return "";
    char text[128];
    undo_label(undo_newest->kind, undo_newest->rec, undo_newest->len, 1, text);
    return text;
}


const std::vector<pnt> square = {{100, 100}, {400, 100}, {400, 400}, {100, 400}};
const std::vector<pnt> inner = {{150, 150}, {200, 150}, {200, 200}, {150, 200}};

class CopyRoof : public ::testing::Test {
protected:
    std::string proj;
    // A with its void AV1 and interior AI1; A holds drains, an open
    // polyline, a one-point area at 30 degrees and a cricket.
    void SetUp() override
    {
        undo_enabled = 1;
        proj = sectfix_newproject("copyroof");
        draw_left = 0, draw_top = 0, draw_right = 1000, draw_bottom = 1000;
        view_xmax = 1000, view_ymax = 1000, view_xmin = 0, view_ymin = 0;
        double xmax = 1000, ymax = 1000, xmin = 0, ymin = 0;
        set_worldwindow(&xmax, &ymax, &xmin, &ymin);
        ASSERT_EQ(init_undodir(), 1);
        // Starting from an empty list is what lets the first test read undo_count == 1 as one step
        // for the whole copy.
        free_undolist();
        // An outline with an arc from (400, 400) bulging out to (100, 400).
        std::vector<pnt> outline = {{100, 100}, {400, 100}, {400, 400}, {-2.0, 3.0}, {250, 400}, {100, 400}};
        sectfix_addsection("A", '0', outline);
        // The last argument becomes the y of the separator record that closes the item, whose x is
        // -2.0. Under SHP_AREAS, -3.0 leaves the polyline open and 30.0 is the orientation of the
        // one-point area.
        sectfix_addobject(SHP_DRAINS, {{120, 130}}, 2, -2.0);
        sectfix_addobject(SHP_AREAS, {{130, 140}, {160, 170}, {190, 150}}, 17, -3.0);
        sectfix_addobject(SHP_AREAS, {{300, 310}}, 0, 30.0);
        sectfix_addobject(SHP_CRICKETS, {{300, 120}, {350, 170}, {380, 120}}, 0, -6.0);
        sectfix_addsection("AV1", '0', inner);
        sectfix_addsection("AI1", '0', {{250, 250}, {300, 250}, {300, 300}, {250, 300}});
        // The indexes follow the order of creation: 0 is the root, 1 is A, 2 is AV1 and 3 is AI1.
        sectfix_hang(0, {1});
        sectfix_hang(1, {2, 3});
        set_kind(2, SECT_VOID);
        set_kind(3, SECT_INTERIOR);
        INFREC inf;
        i_get_rec(1, &inf);
        // The first test compares the encoded property records of A and its copy, so this slope
        // has to arrive in the copy as well.
        inf.slope = 0.25f;
        i_put_rec(1, &inf);
        // Copying works on the current section, and the sections added above came after A, so A
        // has to be entered again.
        sectfix_enter("FILE01");
        td_msgbox_clear();
        td_msgbox_autoanswer(1);
    }
    void TearDown() override
    {
        free_undolist();
        remove_undodir();
        sectfix_closeproject();
    }
    void set_kind(int index, char kind)
    {
        // The whole record is read and written back, so the links that sectfix_hang stored in it
        // survive the change of kind.
        SECREC r;
        s_get_rec(index, &r);
        r.kind = kind;
        s_put_rec(index, &r);
    }
    std::string sec() { return read_file_bytes(proj + "/FILE00.S80"); }
    std::string shp(const std::string &file) { return read_file_bytes(proj + "/" + file + ".R80"); }
    int copy(const char *name, int mirror = 0, pnt p1 = {}, pnt p2 = {})
    {
        // The name must be queued before the call, because copy_roof asks for it while it runs. An
        // empty name plays the part of Cancel, and copy_roof then returns 0.
        ar_queue_roofname(name);
        return copy_roof(nullptr, mirror, &p1, &p2);
    }
};

void expect_same_lists(const std::string &a, const std::string &b)
{
    for (int list = 0; list < 5; list++) {
        std::vector<Rec> la = list_of(a, list), lb = list_of(b, list);
        // A difference in length leaves the helper here, before lb could be indexed past its end.
        // The comparisons below are exact because a plain copy computes nothing.
        ASSERT_EQ(la.size(), lb.size()) << "list " << list;
        for (size_t k = 0; k < la.size(); k++) {
            EXPECT_EQ(la[k].x, lb[k].x) << list << " " << k;
            EXPECT_EQ(la[k].y, lb[k].y) << list << " " << k;
            EXPECT_EQ(la[k].attr, lb[k].attr) << list << " " << k;
        }
    }
}

// The reflection of p across the line through a and b, by plain vectors.
pnt reflect(pnt p, pnt a, pnt b)
{
    // t is the place of the foot of the perpendicular along a-b, and the image lies as far beyond
    // the foot as p lies before it. For p (400, 400) and the line (50, 0)-(50, 900), t is 0.444,
    // the foot is (50, 400) and the image is (-300, 400). The two line points must differ, or this
    // divides by zero.
    double dx = b.x - a.x, dy = b.y - a.y, t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
    double fx = a.x + t * dx, fy = a.y + t * dy;
    return {2 * fx - p.x, 2 * fy - p.y};
}

}  // namespace

TEST_F(CopyRoof, CopyGivesTheSameTreeUnderTheNewNamesInOneStep)
{
    std::string before = sec();
    ASSERT_EQ(copy("B"), 1);
    std::vector<Disk> d = disk(sec());
    // Four records were there before (root, A, AV1, AI1), and the three copies are appended in the
    // same order, so the copy of record k is record k + 3.
    ASSERT_EQ(d.size(), 7u);
    EXPECT_EQ(d[4].name, "B");
    EXPECT_EQ(d[5].name, "BV1");
    EXPECT_EQ(d[6].name, "BI1");
    EXPECT_EQ(d[1].next, 4) << "B is the root's second child";
    EXPECT_EQ(d[4].child, 5);
    EXPECT_EQ(d[5].next, 6);
    EXPECT_EQ(d[5].kind, SECT_VOID);
    EXPECT_EQ(d[6].kind, SECT_INTERIOR);
    EXPECT_EQ(std::string(cur_section), d[4].file) << "the top copy is current";
    for (int k = 0; k < 3; k++) expect_same_lists(shp(d[1 + k].file), shp(d[4 + k].file));
    INFREC a, b;
    i_get_rec(d[1].infindex, &a);
    i_get_rec(d[4].infindex, &b);
    unsigned char ea[INFREC_SIZE], eb[INFREC_SIZE];
    // The encoded bytes are compared, not the structs, whose padding may differ between equal
    // records.
    infrec_encode(&a, ea);
    infrec_encode(&b, eb);
    EXPECT_EQ(memcmp(ea, eb, INFREC_SIZE), 0) << "the copy has the source's roof properties";
    EXPECT_EQ(newest_label(), "&Undo: Copy Section");
    EXPECT_EQ(undo_count, 1);

    std::string copied = sec();
    ASSERT_EQ(undo_cmd(), 1);
    EXPECT_EQ(sec(), before);
    // d was read before the undo, so it still knows the file names of the copies: Undo has to
    // remove those files and Redo has to bring them back.
    for (int k = 4; k < 7; k++) EXPECT_FALSE(pl_file_exists(proj + "/" + d[k].file + ".R80")) << d[k].file;
    ASSERT_EQ(redo_cmd(), 1);
    for (int k = 4; k < 7; k++) EXPECT_TRUE(pl_file_exists(proj + "/" + d[k].file + ".R80")) << d[k].file;
}

TEST_F(CopyRoof, ATakenDerivedNameGetsTheFirstFreeNumberAndCancelCopiesNothing)
{
    // This section takes record 4, which puts B at 5 and the sub-section copies at 6 and 7. The
    // copy of AV1 would be BV1, which is now taken, so it becomes B1, while BI1 is still free.
    sectfix_addsection("BV1", '0', {{500, 500}, {600, 500}, {600, 600}});
    sectfix_enter("FILE01");
    ASSERT_EQ(copy("B"), 1);
    std::vector<Disk> d = disk(sec());
    ASSERT_EQ(d.size(), 8u);
    EXPECT_EQ(d[6].name, "B1");
    EXPECT_EQ(d[7].name, "BI1");

    // The finished copy has become the current section, so A is entered again before the next one.
    sectfix_enter("FILE01");
    std::string before = sec();
    // The entry itself is compared, so a step added by the cancelled copy would show even if its
    // label were the same.
    UNDOENTRY *newest = undo_newest;
    EXPECT_EQ(copy(""), 0);
    EXPECT_EQ(sec(), before);
    EXPECT_EQ(undo_newest, newest);
}

TEST_F(CopyRoof, MirrorAcrossAnEdgeKeepsItsEndsAndReflectsTheRest)
{
    std::string src = shp("FILE01");
    // The edge (100, 130)-(400, 100) as the axis; its image reaches below
    // y = 0, so everything is shifted by the same (sx, sy).
    SHPREC first;
    // Only the first corner moves, from (100, 100) to (100, 130), which tilts the first edge. An
    // axis that is neither level nor plumb mixes x and y in every image.
    f_get_rec(SHP_OUTLINE, f_ret_head(SHP_OUTLINE), &first);
    first.y = 130;
    f_put_rec(SHP_OUTLINE, first.index, &first);
    // Read again after the edit, so that the comparisons below start from the moved corner.
    src = shp("FILE01");
    pnt p1 = {100, 130}, p2 = {400, 100};
    ASSERT_EQ(copy("M", 1, p1, p2), 1);
    std::vector<Disk> d = disk(sec());
    std::string img = shp(d[4].file);
    std::vector<Rec> s0 = list_of(src, 0), m0 = list_of(img, 0);
    ASSERT_EQ(s0.size(), m0.size());
    // The first corner lies on the axis and is its own reflection, so whatever separates it from
    // its image is the shift.
    double sx = m0[0].x - 100, sy = m0[0].y - 130;
    EXPECT_EQ(m0[1].x - sx, 400.0) << "both ends of the edge keep their place";
    EXPECT_EQ(m0[1].y - sy, 100.0);
    double lowx = 1e9, lowy = 1e9;
    auto check = [&](const Rec &s, const Rec &m, const char *what) {
        pnt r = reflect({s.x, s.y}, p1, p2);
        // Half the way from a point to its image is its distance from the axis. The tolerance
        // grows with it: a point 300 units away may be off by about 0.03. The shift is taken off
        // first, while lowx and lowy keep the coordinates as stored.
        double dist = std::hypot(r.x - s.x, r.y - s.y) / 2;
        EXPECT_NEAR(m.x - sx, r.x, 1e-4 * dist + 1e-9) << what;
        EXPECT_NEAR(m.y - sy, r.y, 1e-4 * dist + 1e-9) << what;
        lowx = std::min(lowx, m.x);
        lowy = std::min(lowy, m.y);
    };
    for (size_t k = 2; k < s0.size(); k++) {
        // An x of -2.0 marks a record that holds a code and no point, so it is not reflected. The
        // arc code 3.0 of the source comes back as 2.0 at the same position in the list.
        if (s0[k].x == -2.0) {
            EXPECT_EQ(m0[k].y, 2.0) << "the arc turns the other way";
            continue;
        }
        check(s0[k], m0[k], "outline");
    }
    EXPECT_EQ(sx, 0.0) << "no image x is negative";
    // The corner (400, 400) reflects to about (340.6, -194.1), the lowest y of the outline, so sy
    // is about 294.1 and brings it to 100. The lowest x, about 46.5, is positive and needs no
    // shift.
    EXPECT_GT(sy, 0.0);
    EXPECT_GT(lowx, 0.0);
    EXPECT_NEAR(lowy, 100.0, 1e-6) << "the deepest y lands at +100";
    // The polyline's points reversed, its separator kept open.
    std::vector<Rec> s2 = list_of(src, 2), m2 = list_of(img, 2);
    // Records 0 to 2 are the polyline's points and 3 its separator; 4 is the one-point area and 5
    // its separator, whose y is the orientation.
    ASSERT_EQ(m2.size(), s2.size());
    check(s2[2], m2[0], "polyline");
    check(s2[0], m2[2], "polyline");
    EXPECT_EQ(m2[3].y, -3.0);
    // The orientation reflected: twice the axis angle minus the old one.
    double axis = std::atan2(-(p2.y - p1.y), -(p2.x - p1.x)) * 180 / M_PI;
    // The axis angle is about 174.29 degrees, so 30 becomes 318.58. Adding 720 keeps the argument
    // of fmod positive for any axis, since fmod would hand on a negative sign.
    double want = std::fmod(2 * axis - 30.0 + 720.0, 360.0);
    EXPECT_NEAR(m2[5].y, want, 1e-3);
    std::vector<Rec> s4 = list_of(src, 4), m4 = list_of(img, 4);
    ASSERT_EQ(m4.size(), 4u);
    // Unlike the polyline, the cricket keeps the order of its points, so record 0 is compared with
    // record 0.
    check(s4[0], m4[0], "cricket");
    EXPECT_EQ(m4[3].y, -6.0);
    EXPECT_EQ(newest_label(), "&Undo: Mirror Section");
}

TEST_F(CopyRoof, AnImageBelowZeroIsShiftedToPlusOneHundred)
{
    // The vertical line x = 50: every image x is 100 - x, the deepest -300.
    ASSERT_EQ(copy("M", 1, {50, 0}, {50, 900}), 1);
    std::vector<Disk> d = disk(sec());
    std::vector<Rec> s0 = list_of(shp("FILE01"), 0), m0 = list_of(shp(d[4].file), 0);
    ASSERT_EQ(s0.size(), m0.size());
    double minx = 1e9;
    for (size_t k = 0; k < s0.size(); k++) {
        if (s0[k].x == -2.0) continue;
        // The shift is 300 to reach zero and 100 more: x = 400 goes to -300 and is stored as 100,
        // x = 100 goes to 0 and is stored as 400. The axis is plumb, so y must come through
        // unchanged.
        EXPECT_NEAR(m0[k].x, 100.0 - s0[k].x + 400.0, 1e-6) << k;
        EXPECT_EQ(m0[k].y, s0[k].y) << k;
        minx = std::min(minx, m0[k].x);
    }
    EXPECT_NEAR(minx, 100.0, 1e-6);

}

TEST_F(CopyRoof, TwoHundredFiftyAreasOfTwentyPointsAreCopiedWhole)
{
    // The fixture's own areas go first, so that the list holds the 250 items alone: 20 points and
    // a separator each, 5250 records.
    shp_clearlist(SHP_AREAS);
    for (int a = 0; a < 250; a++) {
        std::vector<pnt> pts;
        for (int k = 0; k < 20; k++) pts.push_back({110.0 + k, 110.0 + a});
        sectfix_addobject(SHP_AREAS, pts, 0, -2.0);
    }
    ASSERT_EQ(copy("BIG"), 1);
    std::vector<Disk> d = disk(sec());
    // The source is counted as well, so a list cut short while it was being built is not taken for
    // a fault of the copy.
    EXPECT_EQ(list_of(shp("FILE01"), 2).size(), 250u * 21);
    std::vector<Rec> l2 = list_of(shp(d[4].file), 2);
    EXPECT_EQ(l2.size(), 250u * 21);
}

namespace {

// A new project with one 8 by 4 ft section keyed in, current.
struct CopyRun : ArRun {
    explicit CopyRun(const char *tag) : ArRun(tag)
    {
        // The constructor only queues steps; the section is drawn when ar_run works through them.
        // Three sides are keyed in and Q closes the outline.
        start("A");
        key('R', "num:8");
        key('U', "num:4");
        key('L', "num:8");
        key('Q', "choose:&Sloped");
        // Drops what was said while drawing, so that ar_messages later holds only what the command
        // under test said.
        r.steps.push_back([] { td_msgbox_clear(); });
    }
    void step(std::function<void()> f) { r.steps.push_back(std::move(f)); }
};

}  // namespace

TEST(CopyRoofRun, CopyThenARightClickInMoveLeavesTheCopyWithTheWarning)
{
    CopyRun t("copyroof_run");
    int mode = -1, sub_ok = 0;
    std::string label;
    t.step([&] {
        ar_queue_roofname("B");
        // The command is posted, so the loop handles it after this step has returned, and the next
        // step finds the program already in Move.
        pl_post_message(hwnd_main, WM_COMMAND, 3008, 0);
    });
    t.step([&] {
        mode = cur_mode;
        sub_ok = help_context == 223;
        ar_rclick();
    });
    t.step([&] { label = newest_label(); });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(mode, MODE_MOVEROOF);
    EXPECT_EQ(sub_ok, 1);
    EXPECT_EQ(label, "&Undo: Copy Section");
    // The root, A and B: leaving Move by a right click does not take the copy back, and that is
    // why the warning is due.
    std::vector<SECREC> secs = ar_secrecs(t.r.proj);
    ASSERT_EQ(secs.size(), 3u);
    EXPECT_STREQ(secs[2].name, "B");
    EXPECT_EQ(secs[1].next, 2) << "B hangs under the root after A";
    std::vector<std::string> msgs = ar_messages();
    ASSERT_FALSE(msgs.empty());
    EXPECT_EQ(msgs.back(), "WARNING: Copy of roof section now exists in same place as original.");
}

TEST(CopyRoofRun, MirrorWithTheLeftArrowTouchesTheLeftMostPointThenMoves)
{
    CopyRun t("mirrorroof_run");
    int mode = -1;
    t.step([] { pl_post_message(hwnd_main, WM_COMMAND, 3009, 0); });
    t.step([&] {
        // The name is queued together with the arrow key and not with the command, since the arrow
        // is what settles the axis and lets the copy go ahead.
        ar_queue_roofname("M");
        ar_key(VK_LEFT);
    });
    t.step([&] {
        mode = cur_mode;
        ar_key(VK_ESCAPE);
    });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(mode, MODE_MOVEROOF);
    std::vector<SECREC> secs = ar_secrecs(t.r.proj);
    ASSERT_EQ(secs.size(), 3u);
    std::vector<SHPREC> src = ar_outline(t.r.proj, secs[1].file), img = ar_outline(t.r.proj, secs[2].file);
    ASSERT_EQ(src.size(), img.size());
    // With x growing to the left, the left-most point of the source has its largest x and the
    // right-most point of the image its smallest. The two meet when these are equal.
    double src_left = -1e9, img_min = 1e9;
    for (const SHPREC &r : src) src_left = std::max(src_left, r.x);  // world x grows to the left
    for (const SHPREC &r : img) img_min = std::min(img_min, r.x);
    EXPECT_NEAR(img_min, src_left, 1e-6) << "the image touches the section on the left";
}

TEST_F(CopyRoof, AnOrientedPointNearZeroIsMirroredWithItsAngleReflected)
{
    // The section (20, 100)-(300, 300) with a one-point item at (40, 200).
    // An angle t points along (-cos t, -sin t); across an axis running at
    // angle u it turns to 2u - t.
    SECREC b = sectfix_addsection("B", '0', {{20, 100}, {300, 100}, {300, 300}, {20, 300}});
    struct Case {
        // p1 and p2 give the axis, angle the stored orientation and want its image. In the second
        // case u is 90, so 30 becomes 180 - 30 = 150, and the item's x goes from 40 to 0 and with
        // the shift of 360 to 360.
        pnt p1, p2;
        double angle, want;
        pnt item;  // the item's image, shift included
    } cases[] = {
        // The edge x = 20 (axis at 90): x -> 40 - x, shifted by 260 + 100.
        {{20, 100}, {20, 300}, 0.0, 180.0, {360, 200}},
        {{20, 100}, {20, 300}, 30.0, 150.0, {360, 200}},
        {{20, 100}, {20, 300}, 90.0, 90.0, {360, 200}},
        {{20, 100}, {20, 300}, 300.0, 240.0, {360, 200}},
        {{20, 300}, {20, 100}, 0.0, 180.0, {360, 200}},
        // The edge x = 300: x -> 600 - x, nothing negative.
        {{300, 100}, {300, 300}, 0.0, 180.0, {560, 200}},
        {{300, 100}, {300, 300}, 45.0, 135.0, {560, 200}},
        // The edge y = 100 (axis at 180): y -> 200 - y, shifted by 100 + 100.
        {{20, 100}, {300, 100}, 0.0, 0.0, {40, 200}},
        {{20, 100}, {300, 100}, 30.0, 330.0, {40, 200}},
        {{20, 100}, {300, 100}, 90.0, 270.0, {40, 200}},
        // The line y = x + 80 (axis at 225): (x, y) -> (y - 80, x + 80);
        // (300, 100) goes to (20, 380) and (20, 300) to (220, 100), nothing
        // negative, no shift.
        {{20, 100}, {220, 300}, 0.0, 90.0, {120, 120}},
        {{20, 100}, {220, 300}, 30.0, 60.0, {120, 120}},
        {{20, 100}, {220, 300}, 90.0, 0.0, {120, 120}},
        {{20, 100}, {220, 300}, 200.0, 250.0, {120, 120}},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "axis (" << c.p1.x << ", " << c.p1.y << ")-(" << c.p2.x << ", "
                                        << c.p2.y << ") angle " << c.angle);
        // The previous round left its copy current, so B is entered again and given a single fresh
        // item.
        sectfix_enter(b.file);
        shp_clearlist(SHP_AREAS);
        sectfix_addobject(SHP_AREAS, {{40, 200}}, 5, c.angle);
        td_msgbox_clear();
        char name[8];
        // The copies of earlier rounds stay in the project, so each round needs a name of its own.
        snprintf(name, sizeof name, "M%d", ++n);
        ASSERT_EQ(copy(name, 1, c.p1, c.p2), 1);
        EXPECT_EQ(sectfix_messages(), "");
        std::vector<Rec> img = list_of(shp(cur_section), SHP_AREAS);
        ASSERT_EQ(img.size(), 2u);
        EXPECT_NEAR(img[0].x, c.item.x, 0.01);  // the reflection of a point goes through slopes
        EXPECT_NEAR(img[0].y, c.item.y, 0.01);
        // The axis angle itself comes from atan2 in degrees.
        double off = std::fmod(std::fabs(img[1].y - c.want), 360.0);
        // The difference is measured around the circle, so 359.9999999 counts as next to 0. The
        // two checks below still require the stored angle itself to lie from 0 up to but not
        // including 360.
        EXPECT_LT(std::min(off, 360.0 - off), 1e-6) << img[1].y;
        EXPECT_GE(img[1].y, 0.0);
        EXPECT_LT(img[1].y, 360.0);
        EXPECT_EQ(img[1].attr, 5);
    }
}

// Axes a little off level and off plumb, and exactly so: every stored point
// of the image (Mirror Section, Mirror Cricket) is the exact reflection of
// its source, to 0.01 units.
TEST_F(CopyRoof, MirrorAxesNearLevelAndPlumbReflectExactly)
{
    // Far enough from A, which ends at 400, that no image coordinate falls below zero: across the
    // level axis y becomes 1400 - y. Nothing is shifted, and the images can be compared with the
    // plain reflection.
    const pnt pivot = {700, 700};
    int copies = 0;
    for (double deg : {0.3, 0.5, -0.5, 90.3, 89.5, 0.0, 90.0, 135.0}) {
        SCOPED_TRACE(deg);
        std::string name = "M" + std::to_string(copies++);
        sectfix_enter("FILE01");
        std::string src = shp("FILE01");
        double t = deg * M_PI / 180;
        pnt p1 = pivot, p2 = {pivot.x + 300 * std::cos(t), pivot.y + 300 * std::sin(t)};
        ASSERT_EQ(copy(name.c_str(), 1, p1, p2), 1);
        std::string img = shp(cur_section);
        // The areas are left out of this record by record comparison, because a mirrored polyline
        // comes back with its points reversed.
        for (int list : {SHP_OUTLINE, SHP_DRAINS, SHP_CRICKETS}) {
            std::vector<Rec> s = list_of(src, list), m = list_of(img, list);
            ASSERT_EQ(s.size(), m.size()) << list;
            for (size_t k = 0; k < s.size(); k++) {
                if (s[k].x < 0) continue; // arc markers and separators
                pnt r = reflect({s[k].x, s[k].y}, p1, p2);
                EXPECT_NEAR(m[k].x, r.x, 0.01) << "list " << list << " record " << k;
                EXPECT_NEAR(m[k].y, r.y, 0.01) << "list " << list << " record " << k;
            }
        }

        // Mirror Cricket works inside the current section, so A is entered again and gains a
        // cricket in each round. Cricket 0 stays the original, and src is read anew at the top of
        // every round.
        sectfix_enter("FILE01");
        cur_cricket = 0;
        SHPREC first, last;
        ASSERT_EQ(ret_endpnts(SHP_CRICKETS, &first, &last), 0);
        ASSERT_EQ(mirrorcrik_doit(nullptr, p1, p2, &last), 1);
        std::vector<Rec> c = list_of(shp("FILE01"), SHP_CRICKETS);
        ASSERT_GE(c.size(), 8u);
        size_t n = c.size();
        for (size_t k = 0; k < 3; k++) {
            pnt r = reflect({c[k].x, c[k].y}, p1, p2);
            // The new cricket is at the end of the list, three points and a separator, so its
            // points start at n - 4.
            EXPECT_NEAR(c[n - 4 + k].x, r.x, 0.01) << "cricket point " << k;
            EXPECT_NEAR(c[n - 4 + k].y, r.y, 0.01) << "cricket point " << k;
        }
    }
}
