// Undo and redo of the changes inside one section: every kind restores the
// shape file byte for byte, repairs the selection and the marks, and draws
// its change at once into the back buffer.
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "platform/gdi.h"
#include "platform/testdrv.h"
#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/support/qtapp.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "tests/support/undo_draw_fixture.h"
#include "tests/support/undo_fixture.h"
#include "view/screen.h"
#include "view/transform.h"

namespace {

// Makes a change in a section, records it as one kind of step, and checks what undo_cmd and
// redo_cmd do to the shape file, the selection, the section marks and the pixels. A test takes its
// snapshots around the change with snapped, fills and encodes the record for its kind, and puts it
// on the list with record. The order matters, because the step describes a change that has already
// been made. Many drawing tests snapshot an unchanged file, so the figures they expect must come
// from the points in the record. Pixels are told apart by three colours: the figure's own, the
// screen colour where it was erased, and UNDO_FILL where nothing was drawn.
const std::vector<pnt> big_square = {{50, 50}, {950, 50}, {950, 950}, {50, 950}};

// Builds the stored bytes of a record type that has a shp member. The record starts zeroed, fill
// sets the fields that choose the label or the drawing, and encode writes into a buffer of the
// given size, which must be the size that belongs to the same type.
template <class T, class F>
std::vector<unsigned char> encoded(const UNDOSHP &s, int size, void (*encode)(const T *, unsigned char *), F fill)
{
    std::unique_ptr<T> r(new T());
    r->shp = s;
    fill(*r);
    std::vector<unsigned char> b((size_t)size);
    encode(r.get(), b.data());
    return b;
}

// One row for the loop over kinds: how to build the record, what the menu must call it, and which
// selection undo must clear. A null label means the text is checked by its beginning alone.
struct KINDCASE {
    int kind;
    const char *label;  // behind "&Undo: "
    char reset;         // 'i' items, 'c' crickets, 0 neither
    std::function<std::vector<unsigned char>(const UNDOSHP &)> make;
};

// Leaves the fields behind the snapshot names at zero, for kinds whose label does not depend on
// them.
const auto nofill = [](auto &) {};

// Kinds whose record can be built from one pair of shape snapshots. Renamed, erased and added
// sections, kinds 24, 34 and 36, carry other records and are tested in undo_sections_test.cpp.
std::vector<KINDCASE> every_kind()
{
    return {
        {1, "Erase Item", 'i', [](const UNDOSHP &s) {
             // Object 1 names an item and clears cur_area on undo; with 2 the same kind is Erase
             // Cricket and clears cur_cricket instead.
             return encoded<UNDO_OBJ>(s, UNDO_OBJ_SIZE, undo_obj_encode, [](UNDO_OBJ &r) { r.object = 1; });
         }},
        {2, "Add Low Area on Edge", 'i', [](const UNDOSHP &s) {
             // The value picks the label: 3 reads Low Area here, while 13 reads High Area in the
             // menu test.
             return encoded<UNDO_ADDAREA>(s, UNDO_ADDAREA_SIZE, undo_addarea_encode, [](UNDO_ADDAREA &r) { r.what = 3; });
         }},
        {3, "Add Full Snub Nosed Cricket", 'c', [](const UNDOSHP &s) {
             return encoded<UNDO_ADDCRIK>(s, UNDO_ADDCRIK_SIZE, undo_addcrik_encode, [](UNDO_ADDCRIK &r) { r.type = 'S'; });
         }},
        {4, "Manual Shrink Low/High Area", 0, [](const UNDOSHP &s) {
             return encoded<UNDO_MANUALAREA>(s, UNDO_MANUALAREA_SIZE, undo_manualarea_encode,
                                             [](UNDO_MANUALAREA &r) { r.dir = 'S'; });
         }},
        {5, "Open/Close Low/High Area", 0, [](const UNDOSHP &s) {
             return encoded<UNDO_OPENCLOSE>(s, UNDO_OPENCLOSE_SIZE, undo_openclose_encode, nofill);
         }},
        {6, "Set Low/High Area Orientation", 0, [](const UNDOSHP &s) {
             // This kind has no fields of its own, so its record is the bare UNDOSHP.
             std::vector<unsigned char> b(UNDOSHP_SIZE);
             undoshp_encode(&s, b.data());
             return b;
         }},
        {8, "High All Edges", 'i', [](const UNDOSHP &s) {
             return encoded<UNDO_LOWALL>(s, UNDO_LOWALL_SIZE, undo_lowall_encode, [](UNDO_LOWALL &r) { r.what = 2; });
         }},
        {9, nullptr, 'i', [](const UNDOSHP &s) {
             // Add shares the record layout of Erase, and the kind number alone tells them apart.
             // The rest of the label comes from the item type, so no full text is given.
             return encoded<UNDO_OBJ>(s, UNDO_OBJ_SIZE, undo_obj_encode, [](UNDO_OBJ &r) { r.object = 1; });
         }},
        {10, "Add Sequence of Full Crickets", 'c', [](const UNDOSHP &s) {
             return encoded<UNDO_FULLSEQ>(s, UNDO_FULLSEQ_SIZE, undo_fullseq_encode, nofill);
         }},
        {11, "Move Item", 0, [](const UNDOSHP &s) {
             return encoded<UNDO_MOVEITEM>(s, UNDO_MOVEITEM_SIZE, undo_moveitem_encode, nofill);
         }},
        {12, "Move Cricket", 0, [](const UNDOSHP &s) {
             return encoded<UNDO_MOVECRIK>(s, UNDO_MOVECRIK_SIZE, undo_movecrik_encode, nofill);
         }},
        {13, "Auto Low/High Area", 0, [](const UNDOSHP &s) {
             return encoded<UNDO_AUTOAREA>(s, UNDO_AUTOAREA_SIZE, undo_autoarea_encode, nofill);
         }},
        {14, "Extend Low/High Area", 0, [](const UNDOSHP &s) {
             return encoded<UNDO_AUTOAREA>(s, UNDO_AUTOAREA_SIZE, undo_autoarea_encode, nofill);
         }},
        {15, "Change Cricket Type", 0, [](const UNDOSHP &s) {
             return encoded<UNDO_CRIKTYPE>(s, UNDO_CRIKTYPE_SIZE, undo_criktype_encode, nofill);
         }},
        {16, "Valley/Hip Adjust Cricket", 0, [](const UNDOSHP &s) {
             return encoded<UNDO_RIDGE>(s, UNDO_RIDGE_SIZE, undo_ridge_encode, nofill);
         }},
        {17, "Explode Cricket", 'c', [](const UNDOSHP &s) {
             return encoded<UNDO_EXPLODE>(s, UNDO_EXPLODE_SIZE, undo_explode_encode, [](UNDO_EXPLODE &r) {
                 r.set1 = -1;
                 r.set2 = -1;
             });
         }},
        {18, "Width Adjust Cricket", 0, [](const UNDOSHP &s) {
             return encoded<UNDO_WACRIK>(s, UNDO_WACRIK_SIZE, undo_wacrik_encode, nofill);
         }},
        {19, "Copy Cricket", 'c', [](const UNDOSHP &s) {
             return encoded<UNDO_COPYCRIK>(s, UNDO_COPYCRIK_SIZE, undo_copycrik_encode, nofill);
         }},
        {20, "Mirror Cricket", 'c', [](const UNDOSHP &s) {
             return encoded<UNDO_COPYCRIK>(s, UNDO_COPYCRIK_SIZE, undo_copycrik_encode, nofill);
         }},
        {21, "Edge Adjust Low/High Area", 0, [](const UNDOSHP &s) {
             return encoded<UNDO_EDGEADJ>(s, UNDO_EDGEADJ_SIZE, undo_edgeadj_encode, nofill);
         }},
        {22, "Copy Item", 'i', [](const UNDOSHP &s) {
             return encoded<UNDO_COPYITEM>(s, UNDO_COPYITEM_SIZE, undo_copyitem_encode, nofill);
         }},
        {23, "Dual Adjust Low/High Area Edges", 0, [](const UNDOSHP &s) {
             return encoded<UNDO_DUALADJ>(s, UNDO_DUALADJ_SIZE, undo_dualadj_encode, nofill);
         }},
        {25, "Remove Point from Section", 0, [](const UNDOSHP &s) {
             return encoded<UNDO_DELPNT>(s, UNDO_DELPNT_SIZE, undo_delpnt_encode, nofill);
         }},
        {26, "Point Adjust Cricket", 0, [](const UNDOSHP &s) {
             // The value 3 selects the cricket wording of this kind; 2 and 1 stand for an item and
             // the outline in the tests below.
             return encoded<UNDO_ADJPNT>(s, UNDO_ADJPNT_SIZE, undo_adjpnt_encode, [](UNDO_ADJPNT &r) { r.what = 3; });
         }},
        {27, "Add Point to Item", 0, [](const UNDOSHP &s) {
             return encoded<UNDO_ADDPNT>(s, UNDO_ADDPNT_SIZE, undo_addpnt_encode, [](UNDO_ADDPNT &r) { r.what = 1; });
         }},
        {28, "Expand Low/High Areas", 0, [](const UNDOSHP &s) {
             return encoded<UNDO_EXPAREAS>(s, UNDO_EXPAREAS_SIZE, undo_expareas_encode, nofill);
         }},
        {38, "Multiple Width Adjust Crickets", 0, [](const UNDOSHP &s) {
             return encoded<UNDO_MULTWA>(s, UNDO_MULTWA_SIZE, undo_multwa_encode, nofill);
         }},
        {41, "Item Edge Properties", 0, [](const UNDOSHP &s) {
             return encoded<UNDO_EDGEPROPS>(s, UNDO_EDGEPROPS_SIZE, undo_edgeprops_encode,
                                            [](UNDO_EDGEPROPS &r) { r.what = 1; });
         }},
    };
}

// Adds the section NORTH, stored as FILE01, to the drawing fixture and leaves it current. Message
// boxes from the setup are dropped, so a test can count just its own.
class UndoShape : public UndoDrawTest {
protected:
    void SetUp() override
    {
        UndoDrawTest::SetUp();
        sectfix_addsection("NORTH", '0', big_square);
        td_msgbox_clear();
    }
};

}  // namespace

// Every kind: undo gives the before-snapshot's bytes, redo the after's,
// any number of times, and the menu names the step.
TEST_F(UndoShape, EveryKindRestoresItsShapeFileBothWays)
{
    // Shifts the first corner by one unit for each kind, so the triangle added for one kind
    // differs from those added before it.
    int k = 0;
    for (const KINDCASE &c : every_kind()) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        // Leaves one step on the list, so undo_newest is the record made in this turn.
        free_undolist();
        cur_area = cur_cricket = -1;  // objects are appended, not inserted
        // The triangle is really added to the file between the snapshots. Each turn ends after a
        // redo, so the file grows by one triangle per kind and the next before-snapshot includes
        // the earlier ones.
        UNDOSHP s = snapped([&] {
            sectfix_addobject(SHP_AREAS, {{100.0 + k, 100}, {200, 100}, {200, 200}}, 0, -2.0);
        });
        k++;
        std::string before = snapshot(s.before), after = snapshot(s.after);
        // Equal snapshots would let the comparisons below pass even if nothing were copied.
        ASSERT_NE(before, after);
        record(c.kind, c.make(s));
        char label[128];
        // The label is built from the bytes held on the list, which also checks that they were
        // stored whole.
        undo_label(undo_newest->kind, undo_newest->rec, undo_newest->len, 1, label);
        if (c.label) EXPECT_EQ(std::string(label), std::string("&Undo: ") + c.label);
        else EXPECT_EQ(std::string(label).rfind("&Undo: Add ", 0), 0u) << label;
        // Repeating the pair shows that a snapshot is still there after it has been used.
        for (int round = 0; round < 3; round++) {
            // The value 5 differs from the cleared value -1, so a selection that was reset can be
            // told from one left alone.
            cur_area = cur_cricket = 5;
            ASSERT_EQ(undo_cmd(), 1);
            EXPECT_EQ(cur_area, c.reset == 'i' ? -1 : 5);
            EXPECT_EQ(cur_cricket, c.reset == 'c' ? -1 : 5);
            cur_area = cur_cricket = -1;
            // The open store is closed around the byte comparison and opened again for the current
            // section before redo runs.
            close_storefile(0);
            EXPECT_EQ(shape("FILE01"), before);
            open_storefile(cur_section, 0, 1);
            ASSERT_EQ(redo_cmd(), 1);
            close_storefile(0);
            EXPECT_EQ(shape("FILE01"), after);
            open_storefile(cur_section, 0, 1);
        }
        EXPECT_STREQ(cur_section, "FILE01");
    }
    EXPECT_TRUE(td_msgbox_log().empty());
}

namespace {

const std::vector<pnt> item_square = {{100, 300}, {300, 300}, {300, 500}, {100, 500}};

// Tells whether a help-line crossing is offered as a snap point at p. Crossings are computed in
// floating point, so a hundredth of a unit is allowed on each axis.
int has_snap(pnt p)
{
    for (const HLPPNT &h : helpline_snaplist())
        if (std::abs(h.p.x - p.x) < 0.01 && std::abs(h.p.y - p.y) < 0.01) return 1;
    return 0;
}

// Puts the new line at the head of the list, which owns it from then on until free_helplines. Snap
// points are not worked out here; they follow when calc_helplinepnts or an undo step rebuilds
// them.
void add_helpline(pnt a, pnt b)
{
    HLPNODE *h = new HLPNODE{1, a, b, helpline_list};
    helpline_list = h;
}

}  // namespace

// Erase Item of the current section: back in the file, no item current, its
// outline drawn at once and its help-line crossings snap points again.
TEST_F(UndoShape, EraseItemComesBackWhileItsSectionIsCurrent)
{
    sectfix_addobject(SHP_AREAS, item_square, 0, -2.0);
    // The item is gone from the file after this, which is the state a real step would leave for
    // undo.
    UNDOSHP s = snapped([] { shp_clearlist(SHP_AREAS); });
    add_helpline({0, 400}, {1000, 400});
    // The line at y = 400 would cross the item's sides at x = 100 and x = 300. With the item
    // erased neither point may exist yet, so finding them later proves a rebuild.
    calc_helplinepnts(0);
    ASSERT_FALSE(has_snap({100, 400}));
    UNDO_OBJ r = {};
    r.shp = s;
    r.object = 1;
    // State -2 makes the item's outline come back in the low area colour, as checked below.
    r.state = -2;
    r.n = 4;
    for (int i = 0; i < 4; i++) r.pts[i] = item_square[(size_t)i];
    std::vector<unsigned char> b(UNDO_OBJ_SIZE);
    undo_obj_encode(&r, b.data());
    record(1, b);

    cur_area = 0;
    ASSERT_EQ(undo_cmd(), 1);
    EXPECT_EQ(cur_area, -1);
    EXPECT_TRUE(has_snap({100, 400}));
    EXPECT_TRUE(has_snap({300, 400}));
    // The digits are read in pairs of point numbers: 0-1, 1-2, 2-3 and 3-0, the closed square.
    expect_figure(r.pts, "01122330", colour(lowarea));
    cur_area = 0;
    ASSERT_EQ(redo_cmd(), 1);
    EXPECT_EQ(cur_area, -1);
    EXPECT_FALSE(has_snap({100, 400}));
    // Redo paints the same four edges in the screen colour, which erases them.
    expect_figure(r.pts, "01122330", colour(screen));
}

// Erase Drain of a section that is not current: the file comes back, the
// current section and its selection stay.
TEST_F(UndoShape, EraseDrainElsewhereChangesNoSelection)
{
    // The drain is added behind the last record of its list, then snapshotted and cleared.
    addto_shplist(SHP_DRAINS, 400, 400, shp_lastrec(SHP_DRAINS), -1);
    UNDOSHP s = snapped([] { shp_clearlist(SHP_DRAINS); });
    std::string before = snapshot(s.before);
    UNDO_OBJ r = {};
    r.shp = s;
    r.type = 2;
    r.object = 0;
    r.state = -2;
    r.n = 1;
    r.pts[0] = {400, 400};
    std::vector<unsigned char> b(UNDO_OBJ_SIZE);
    undo_obj_encode(&r, b.data());
    record(1, b);
    // Adding a section makes it current, so the step now belongs to a section that is not.
    sectfix_addsection("SOUTH", '0', {{600, 600}, {800, 600}, {800, 800}, {600, 800}});
    ASSERT_STREQ(cur_section, "FILE02");
    // These numbers belong to SOUTH. Undo in FILE01 must not clear them, although an erase step in
    // the current section does reset its selection.
    cur_area = 3;
    cur_cricket = 2;
    ASSERT_EQ(undo_cmd(), 1);
    EXPECT_EQ(shape("FILE01"), before);
    EXPECT_STREQ(cur_section, "FILE02");
    EXPECT_EQ(cur_area, 3);
    EXPECT_EQ(cur_cricket, 2);
}

// Open/Close that opened an area: undo draws the closing segment, redo
// takes it away.
TEST_F(UndoShape, OpenedAreaGetsItsClosingSegmentBack)
{
    sectfix_addobject(SHP_AREAS, item_square, 0, -2.0);
    // The file is the same on both sides, so the segment must be drawn from the two end points in
    // the record.
    UNDOSHP s = snapped([] {});
    UNDO_OPENCLOSE r = {};
    r.shp = s;
    r.state = -3;
    // The last and first corners are (100, 500) and (100, 300), so the pixel tested lies at (100,
    // 400).
    r.last = item_square[3];
    r.first = item_square[0];
    std::vector<unsigned char> b(UNDO_OPENCLOSE_SIZE);
    undo_openclose_encode(&r, b.data());
    record(5, b);
    ASSERT_EQ(undo_cmd(), 1);
    EXPECT_EQ(mid(r.last, r.first), colour(lowarea));
    ASSERT_EQ(redo_cmd(), 1);
    EXPECT_EQ(mid(r.last, r.first), colour(screen));
}

// Remove Point from a void's outline: the box before goes back into its
// record, the void and its parent are marked, the edges drawn at once.
TEST_F(UndoShape, RemovedOutlinePointBringsBackBoxAndMarks)
{
    sectfix_addsection("INNER", '1', {{600, 600}, {800, 600}, {800, 800}, {600, 800}});
    ASSERT_STREQ(cur_section, "FILE02");
    // Corner 2 moves from (800, 800) to (800, 790), which gives the two snapshots different bytes.
    // The edges to draw come from the record, which describes the removed corner instead.
    UNDOSHP s = snapped([] { undo_move_outline_point(2, {800, 790}); });
    UNDO_DELPNT r = {};
    r.shp = s;
    r.box_before = {600, 600, 800, 800};
    r.box_after = {600, 600, 800, 790};
    r.what = 0;
    r.prev = {800, 600};
    r.removed = {800, 800};
    r.next = {600, 800};
    std::vector<unsigned char> b(UNDO_DELPNT_SIZE);
    undo_delpnt_encode(&r, b.data());
    record(25, b);
    // The section record is given the box after the change by hand, so undo has a ymax of 790 to
    // turn back into 800.
    undo_setextents("FILE02", 600, 600, 800, 790);
    // Marks left by the setup would hide whether undo sets them itself.
    clear_marks();
    ASSERT_EQ(undo_cmd(), 1);
    SECREC inner = sect("FILE02");
    EXPECT_EQ(inner.ymax, 800);
    EXPECT_TRUE(inner.flags & SEC_CHANGED);
    // FILE01 encloses the void and is marked as well, although none of its own points changed.
    EXPECT_TRUE(sect("FILE01").flags & SEC_CHANGED);
    EXPECT_EQ(mid(r.prev, r.removed), colour(::shape));
    EXPECT_EQ(mid(r.removed, r.next), colour(::shape));
    clear_marks();
    ASSERT_EQ(redo_cmd(), 1);
    EXPECT_EQ(sect("FILE02").ymax, 790);
    EXPECT_TRUE(sect("FILE01").flags & SEC_CHANGED);
    // Redo erases both edges at the removed corner and joins its neighbours directly; the middle
    // of that new edge is (700, 700).
    EXPECT_EQ(mid(r.prev, r.removed), colour(screen));
    EXPECT_EQ(mid(r.prev, r.next), colour(::shape));
}

// Point Adjust Cricket marks only its own section and leaves the snap
// points alone; Point Adjust Item rebuilds them.
TEST_F(UndoShape, PointAdjustCricketMarksNoParentAndKeepsSnapPoints)
{
    sectfix_addsection("INNER", '1', {{600, 600}, {800, 600}, {800, 800}, {600, 800}});
    // One record is run with what set to 3 for a cricket and then 2 for an item, so the
    // differences below come from that field.
    for (int what : {3, 2}) {
        SCOPED_TRACE("what " + std::to_string(what));
        // Drops the line and snap points of the first round, which would otherwise count in the
        // second.
        free_helplines();
        UNDOSHP s = snapped([] { sectfix_addobject(SHP_CRICKETS, {{650, 650}, {700, 650}, {700, 700}}, 0, -6.0); });
        UNDO_ADJPNT r = {};
        r.shp = s;
        // The box is the same before and after, and the parent's mark must stay clear in both
        // rounds.
        r.box_before = r.box_after = {600, 600, 800, 800};
        r.what = what;
        // Case 2 has straight edges on both sides of the moved point, to a and to b.
        r.pcase = 2;
        r.old_pt = {700, 700};
        r.new_pt = {720, 720};
        r.a = {700, 650};
        r.b = {650, 650};
        std::vector<unsigned char> b(UNDO_ADJPNT_SIZE);
        undo_adjpnt_encode(&r, b.data());
        record(26, b);
        // A line whose crossings no rebuild has seen yet.
        add_helpline({0, 700}, {1000, 700});
        clear_marks();
        ASSERT_EQ(undo_cmd(), 1);
        EXPECT_TRUE(sect("FILE02").flags & SEC_CHANGED);
        EXPECT_EQ((sect("FILE01").flags & SEC_CHANGED) != 0, false);
        // Snap points exist at this moment just if undo rebuilt them, which it must do for the
        // item and not for the cricket.
        EXPECT_EQ(helpline_has_snappnts() != 0, what == 2);
        COLORREF c = colour(what == 3 ? cricket : lowarea);
        // The edge to the old place has its middle at (700, 675), the edge to the new place at
        // (710, 685), far enough apart to be tested separately.
        EXPECT_EQ(mid(r.a, r.old_pt), c);
        EXPECT_EQ(mid(r.a, r.new_pt), colour(screen));
    }
}

// Multiple Width Adjust of a section that is not current: its crickets are
// erased and drawn again from its file, the other section stays current.
TEST_F(UndoShape, MultipleWidthAdjustLeavesTheOtherSectionCurrent)
{
    const std::vector<pnt> old_crik = {{100, 100}, {300, 100}, {200, 250}};
    const std::vector<pnt> new_crik = {{100, 100}, {400, 100}, {250, 350}};
    sectfix_addobject(SHP_CRICKETS, old_crik, 0, -6.0);
    UNDOSHP s = snapped([&] {
        shp_clearlist(SHP_CRICKETS);
        sectfix_addobject(SHP_CRICKETS, new_crik, 0, -6.0);
    });
    UNDO_MULTWA r = {};
    r.shp = s;
    // The record names the crickets by number and holds no points, so both figures have to be
    // taken from shape data.
    r.n = 1;
    r.crik[0] = 0;
    std::vector<unsigned char> b(UNDO_MULTWA_SIZE);
    undo_multwa_encode(&r, b.data());
    record(38, b);
    sectfix_addsection("SOUTH", '0', {{600, 600}, {800, 600}, {800, 800}, {600, 800}});
    // Number 0 is also the cricket in the record, but here it is the selection in SOUTH and must
    // survive.
    cur_cricket = 0;
    ASSERT_EQ(undo_cmd(), 1);
    EXPECT_STREQ(cur_section, "FILE02");
    EXPECT_EQ(cur_cricket, 0);
    EXPECT_EQ(shape("FILE01"), snapshot(s.before));
    EXPECT_EQ(mid(old_crik[0], old_crik[2]), colour(cricket));
    // The middle of the adjusted cricket's edge 1-2 is (325, 225). It must be blank after undo,
    // although the cricket there belonged to a section that is not current.
    EXPECT_EQ(mid(new_crik[1], new_crik[2]), colour(screen));
    ASSERT_EQ(redo_cmd(), 1);
    EXPECT_STREQ(cur_section, "FILE02");
    EXPECT_EQ(mid(new_crik[1], new_crik[2]), colour(cricket));
}

// Added crickets are drawn by their letters' figures: redo draws every
// segment of the figure and none other, undo erases them.
TEST_F(UndoShape, AddedCricketFiguresFollowTheirLetters)
{
    // The points are spread unevenly, so the middle of a segment that should be absent does not
    // fall on one that is drawn.
    const pnt p[6] = {{100, 100}, {700, 120}, {150, 600}, {650, 650}, {380, 850}, {820, 400}};
    struct {
        char type;
        const char *figure;
        const char *absent;
    } cases[] = {{'S', "022443355110", "03"}, {'T', "022113344025", "03"}, {'V', "011443322035", "05"}};
    // Each figure is a chain of point pairs; for S, 022443355110 reads 0-2, 2-4, 4-3, 3-5, 5-1,
    // 1-0. The absent pair is a segment that the letter does not have.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(1, c.type));
        // Covers the drawing of the letter before, so each round starts from untouched pixels.
        fill();
        UNDOSHP s = snapped([] {});
        UNDO_ADDCRIK r = {};
        r.shp = s;
        r.type = c.type;
        memcpy(r.p, p, sizeof r.p);
        std::vector<unsigned char> b(UNDO_ADDCRIK_SIZE);
        undo_addcrik_encode(&r, b.data());
        record(3, b);
        cur_cricket = 1;
        ASSERT_EQ(undo_cmd(), 1);
        EXPECT_EQ(cur_cricket, -1);
        // Nothing was drawn beforehand, so the screen colour here can be told from UNDO_FILL and
        // proves that undo painted over each segment.
        expect_figure(p, c.figure, colour(screen));
        ASSERT_EQ(redo_cmd(), 1);
        expect_figure(p, c.figure, colour(cricket));
        // A segment outside the figure keeps the fill colour through both undo and redo.
        expect_figure(p, c.absent, UNDO_FILL);
    }
}

// Explode: both cut-line sets by their codes, erased on undo, drawn on redo;
// Width Adjust: the figure before and after by the variant.
TEST_F(UndoShape, FigureCodesPickTheSegments)
{
    UNDOSHP s = snapped([] {});
    // Each set has its own six points and its own code, so the two can use different segments. The
    // points of the sets lie apart, which lets each be checked alone.
    UNDO_EXPLODE e = {};
    e.shp = s;
    e.set1 = 9;  // q0-q1, q1-q2, q3-q4, q4-q5, q1-q4
    e.set2 = 2;  // the first set's 8: q0-q1, q1-q2, q2-q3, q4-q1, q2-q5
    const pnt a[6] = {{100, 100}, {200, 150}, {300, 100}, {100, 300}, {200, 350}, {300, 300}};
    const pnt c[6] = {{500, 500}, {600, 550}, {700, 500}, {750, 650}, {520, 700}, {680, 720}};
    memcpy(e.p1, a, sizeof a);
    memcpy(e.p2, c, sizeof c);
    std::vector<unsigned char> b(UNDO_EXPLODE_SIZE);
    undo_explode_encode(&e, b.data());
    record(17, b);
    ASSERT_EQ(undo_cmd(), 1);
    // These pairs spell out the segments listed beside set1; the next line does the same for set2.
    expect_figure(a, "0112344514", colour(screen));
    expect_figure(c, "0112234125", colour(screen));
    ASSERT_EQ(redo_cmd(), 1);
    expect_figure(a, "0112344514", colour(cricket));
    expect_figure(c, "0112234125", colour(cricket));
    // The pairs 0-2 and 0-3 belong to no segment of set1, so their middles must stay untouched.
    expect_figure(a, "0203", UNDO_FILL);

    // Both steps use the same points, so without a fresh fill the explode lines could satisfy the
    // width checks.
    fill();
    UNDO_WACRIK w = {};
    w.shp = snapped([] {});
    w.variant = 4;  // two chains 0-1-2 and 3-4-5
    memcpy(w.before, a, sizeof a);
    memcpy(w.after, c, sizeof c);
    std::vector<unsigned char> wb(UNDO_WACRIK_SIZE);
    undo_wacrik_encode(&w, wb.data());
    record(18, wb);
    ASSERT_EQ(undo_cmd(), 1);
    // Undo swaps the figures: the one before is drawn and the one after erased, each as 0-1, 1-2,
    // 3-4, 4-5.
    expect_figure(a, "01123445", colour(cricket));
    expect_figure(c, "01123445", colour(screen));
    // The pairs 2-3 and 1-4 would link the two chains; variant 4 must leave them out.
    expect_figure(a, "2314", UNDO_FILL);
    ASSERT_EQ(redo_cmd(), 1);
    expect_figure(a, "01123445", colour(screen));
    expect_figure(c, "01123445", colour(cricket));
}

// Erase Cricket: the erased cricket's closed outline is drawn on undo and
// erased on redo.
TEST_F(UndoShape, ErasedCricketIsDrawnOnUndoAndErasedOnRedo)
{
    const std::vector<pnt> crik = {{100, 100}, {300, 100}, {200, 250}};
    sectfix_addobject(SHP_CRICKETS, crik, 0, -6.0);
    UNDOSHP s = snapped([] { shp_clearlist(SHP_CRICKETS); });
    UNDO_OBJ r = {};
    r.shp = s;
    // Object 2 sends this erase step to the crickets, in both the colour used and the selection
    // cleared.
    r.object = 2;
    r.state = -2;
    r.n = 3;
    for (int i = 0; i < 3; i++) r.pts[i] = crik[(size_t)i];
    std::vector<unsigned char> b(UNDO_OBJ_SIZE);
    undo_obj_encode(&r, b.data());
    record(1, b);
    // Both selections are set, so the checks can show that cur_cricket is cleared while cur_area
    // keeps its 0.
    cur_cricket = 0;
    cur_area = 0;
    ASSERT_EQ(undo_cmd(), 1);
    EXPECT_EQ(cur_cricket, -1);
    EXPECT_EQ(cur_area, 0);
    // Three points closed into a ring: 0-1, 1-2 and 2-0.
    expect_figure(r.pts, "011220", colour(cricket));
    ASSERT_EQ(redo_cmd(), 1);
    expect_figure(r.pts, "011220", colour(screen));
}

// Out-of-range codes and counts restore the file and draw nothing wrong; a
// record cut short restores nothing; a missing snapshot says so and leaves
// the file and the selection.
TEST_F(UndoShape, BadRecordsAndMissingSnapshots)
{
    UNDOSHP s = snapped([] { sectfix_addobject(SHP_AREAS, item_square, 0, -2.0); });
    const std::string before = snapshot(s.before), after = snapshot(s.after);
    const pnt a[6] = {{100, 100}, {200, 150}, {300, 100}, {100, 300}, {200, 350}, {300, 300}};

    UNDO_WACRIK w = {};
    w.shp = s;
    // No figure belongs to variant 7. The file must still be restored, and the pixels along the
    // points must stay as filled.
    w.variant = 7;
    memcpy(w.before, a, sizeof a);
    std::vector<unsigned char> wb(UNDO_WACRIK_SIZE);
    undo_wacrik_encode(&w, wb.data());
    record(18, wb);
    ASSERT_EQ(undo_cmd(), 1);
    EXPECT_EQ(shape("FILE01"), before);
    expect_figure(a, "0112", UNDO_FILL);
    // Brings the file back to its after state, which the next step on the list starts from.
    ASSERT_EQ(redo_cmd(), 1);

    UNDO_LOWALL l = {};
    l.shp = s;
    l.what = 1;
    // The count is far beyond the points the record holds, so it must not be taken as a loop
    // limit. Both directions still copy the file.
    l.n = 100000;
    std::unique_ptr<unsigned char[]> lb(new unsigned char[UNDO_LOWALL_SIZE]);
    undo_lowall_encode(&l, lb.get());
    ASSERT_EQ(addto_undo(8, lb.get(), UNDO_LOWALL_SIZE), 1);
    ASSERT_EQ(undo_cmd(), 1);
    EXPECT_EQ(shape("FILE01"), before);
    ASSERT_EQ(redo_cmd(), 1);
    EXPECT_EQ(shape("FILE01"), after);

    UNDO_OBJ r = {};
    r.shp = s;
    r.object = 1;
    std::vector<unsigned char> b(UNDO_OBJ_SIZE);
    undo_obj_encode(&r, b.data());
    // One byte short of the full encoding. The list accepts it, and it is undo that must refuse
    // it, leaving the file, the selection and the message log as they were.
    ASSERT_EQ(addto_undo(1, b.data(), UNDO_OBJ_SIZE - 1), 1);
    cur_area = 1;
    undo_cmd();
    EXPECT_EQ(shape("FILE01"), after);
    EXPECT_EQ(cur_area, 1);
    EXPECT_TRUE(td_msgbox_log().empty());

    // The same bytes at full length, so what stops this step is the snapshot removed on the next
    // line.
    record(1, b);
    unlink((std::string(undo_dir) + "/" + s.before).c_str());
    undo_cmd();
    EXPECT_EQ(shape("FILE01"), after);
    // The selection would be cleared by a successful erase step; it stays because no file was put
    // back.
    EXPECT_EQ(cur_area, 1);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_NE(td_msgbox_log()[0].text.find("snapshot of FILE01.R80 is missing"), std::string::npos);
}

// The moved point's edges by its case, arcs where the case has them: undo
// draws the place before and erases the place after.
TEST_F(UndoShape, PointAdjustDrawsTheEdgesOfEachCase)
{
    // A at the left, B at the right; the point above the middle, moved up.
    const pnt a = {200, 500}, b = {800, 500}, old_pt = {500, 600}, new_pt = {500, 700};
    struct {
        int pcase;
        const char *straight;  // "a" edge A-point, "b" edge point-B
    } cases[] = {{1, "a"}, {2, "ab"}, {3, "a"}, {4, "b"}, {6, ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE("case " + std::to_string(c.pcase));
        // Each case needs clean pixels, because a case without an edge is recognised by fill left
        // in its place.
        fill();
        UNDO_ADJPNT r = {};
        r.shp = snapped([] {});
        // The value 1 is the outline, hence the shape colour expected below.
        r.what = 1;
        r.pcase = c.pcase;
        r.old_pt = old_pt;
        r.new_pt = new_pt;
        r.a = a;
        r.b = b;
        r.marker1 = r.marker2 = {-2.0, 3.0};
        // Arcs about centres far below: nearly straight, so their middles
        // lie close to the chords' middles.
        r.old_c1 = {350, -5000};
        r.old_c2 = {650, -5000};
        r.new_c1 = {350, -5000};
        r.new_c2 = {650, -5000};
        std::vector<unsigned char> b1(UNDO_ADJPNT_SIZE);
        undo_adjpnt_encode(&r, b1.data());
        record(26, b1);
        ASSERT_EQ(undo_cmd(), 1);
        // Cases 1, 2 and 3 have a straight edge from a to the point. In cases 4 and 6 the middle
        // of that chord must stay untouched by both the drawing and the erasing.
        bool a_edge = c.pcase != 4 && c.pcase != 6 ? true : false;
        EXPECT_EQ(mid(a, old_pt), a_edge ? colour(::shape) : UNDO_FILL);
        EXPECT_EQ(mid(a, new_pt), a_edge ? colour(screen) : UNDO_FILL);
        if (c.pcase == 2 || c.pcase == 4) { EXPECT_EQ(mid(old_pt, b), colour(::shape)); }
        // Case 1 has no edge on the far side of the point, so nothing may appear towards b.
        if (c.pcase == 1) { EXPECT_EQ(mid(old_pt, b), UNDO_FILL); }
    }
}

// Add Point: undo gives back the straight edge and erases the two new edges
// (or the new arc); redo the reverse.
TEST_F(UndoShape, AddedPointEdgesComeAndGo)
{
    UNDO_ADDPNT r = {};
    r.shp = snapped([] {});
    // The value 0 is the section outline, so the edges use the shape colour; 1 names an item in
    // the list of kinds.
    r.what = 0;
    r.ins = 1;
    r.prev = {200, 200};
    r.next = {800, 200};
    r.added = {500, 400};
    std::vector<unsigned char> b(UNDO_ADDPNT_SIZE);
    undo_addpnt_encode(&r, b.data());
    record(27, b);
    ASSERT_EQ(undo_cmd(), 1);
    // The tested middles are (500, 200) for the old edge and (350, 300) and (650, 300) for the two
    // new ones.
    EXPECT_EQ(mid(r.prev, r.next), colour(::shape));
    EXPECT_EQ(mid(r.prev, r.added), colour(screen));
    EXPECT_EQ(mid(r.added, r.next), colour(screen));
    ASSERT_EQ(redo_cmd(), 1);
    // Redo has to erase the straight edge as well as draw the two new ones, or all three would
    // show.
    EXPECT_EQ(mid(r.prev, r.next), colour(screen));
    EXPECT_EQ(mid(r.prev, r.added), colour(::shape));
    EXPECT_EQ(mid(r.added, r.next), colour(::shape));
}
