// Erase Item, Erase Cricket, Erase Drain and Erase All through the real
// main window and loop: what stays in the shape file, the numbers of the
// objects left, the undo steps and the annotation file.
#include <cstring>
#include <gtest/gtest.h>

#include "edit/erase.h"
#include "model/hlplist.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/messagebox.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "platform/controls.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "modes/modes.h"
#include "services/repeatcmds.h"
#include "services/runstate.h"
#include "tests/edit/addroof_support.h"
#include "tests/support/testenv.h"
#include "view/annot.h"
#include "view/dimen.h"
#include "view/helplines.h"

namespace {

const int16_t ITEM = 4;  // a point item

// A new project with one 80 by 40 ft section, FILE01, current.
struct EraseRun : ArRun {
    explicit EraseRun(const char *tag) : ArRun(tag)
    {
        // The keys draw the rectangle side by side: 80 right, 40 up, 80 left, then closed with Q.
        // The last step empties the message log, so the tests can count just the boxes of their
        // own commands.
        start();
        key('R', "num:80");
        key('U', "num:40");
        key('L', "num:80");
        key('Q', "choose:&Sloped");
        step([] { td_msgbox_clear(); });
    }
    // The function is only queued here and runs later, inside ar_run. Locals it captures by
    // reference must still exist then, and values it fills in can be checked only after the run.
    void step(std::function<void()> f) { r.steps.push_back(std::move(f)); }
    // Tests place things in tenths of the section's 80 by 40 ft.
    pnt ft(double right, double up) const { return at(10 * right, 10 * up); }
    std::string bytes() { return read_file_bytes(r.proj + "FILE01.R80"); }
    // Items 0-3 as points 20 ft apart along the middle of the section.
    void four_items()
    {
        // The points land at 10, 30, 50 and 70 ft, each followed by its own separator, which makes
        // them objects 0 to 3. Each record goes in after the current last one, so list order is
        // item order. Item 1 gets a separator with y = -3, which marks it open; the others are
        // closed with -2.
        step([this] {
            EDGEPROPS e;
            edgeprops_default(&e);
            for (int i = 0; i < 4; i++) {
                pnt p = ft(1 + 2 * i, 2);
                addto_shplist_full(SHP_AREAS, p.x, p.y, ITEM, e, shp_lastrec(SHP_AREAS), -1);
                addto_shplist_full(SHP_AREAS, -2.0, i == 1 ? -3.0 : -2.0, ITEM, e, shp_lastrec(SHP_AREAS), -1);
            }
            giline_fillitems();
        });
    }
};

std::string newest_label()
{
    // With no undo step the label is empty, so a comparison with an expected label fails instead
    // of reading through a null pointer.
    if (!undo_newest) return "";
    char out[128];
    undo_label(undo_newest->kind, undo_newest->rec, undo_newest->len, 1, out);
    return out;
}

// List 2 read back: the points of each object in order, by object number.
std::vector<std::vector<SHPREC>> objects(const std::vector<SHPREC> &list)
{
    // A separator ends the object it follows and is kept as its last record, so an erased item
    // still shows up, with size 1. Each separator also opens a new object, which leaves an empty
    // one at the end of a properly closed list; pop_back drops it. An empty list gives no objects.
    std::vector<std::vector<SHPREC>> out(1);
    for (const SHPREC &r : list) {
        if (r.x == -2.0) {
            out.back().push_back(r);
            out.emplace_back();
        } else {
            out.back().push_back(r);
        }
    }
    out.pop_back();
    return out;
}

// Adds one closed triangle at the end of the cricket list, so the first call makes cricket 0 and
// the next one cricket 1.
void put_cricket(pnt a, pnt b, pnt c)
{
    EDGEPROPS e;
    edgeprops_default(&e);
    for (pnt p : {a, b, c}) addto_shplist_full(SHP_CRICKETS, p.x, p.y, 0, e, shp_lastrec(SHP_CRICKETS), -1);
    addto_shplist_full(SHP_CRICKETS, -2.0, -2.0, 0, e, shp_lastrec(SHP_CRICKETS), -1);
}

}  // namespace

// With no current item the command has to ask for one, and the click at ft(3, 2) hits item 1.
// Command 3500 then undoes the erase, and the file must match the bytes taken before it.
TEST(EraseItem, TheChosenItemLeavesItsSeparatorAndTheOthersKeepTheirNumbers)
{
    EraseRun t("erase_item");
    t.four_items();
    std::string before, label, undone;
    // The starting values differ from the expected -1, so a step that never ran can't pass for a
    // right result.
    int records = 0, area_after = 0, area_undone = 5;
    t.step([&] {
        before = t.bytes();
        records = shp_count;
        cur_area = -1;
        repeat_flags[40] = 0;
        // The answer is queued before the command is posted, so it is ready when the question
        // opens.
        td_msgbox_queue_answer(IDOK);
        pl_post_message(hwnd_main, WM_COMMAND, 4100, 0);
    });
    t.step([&] { ar_click(t.ft(3, 2)); });
    t.step([&] {
        label = newest_label();
        area_after = cur_area;
        EXPECT_EQ(cur_mode, 0) << "the repeat switch is off";
        EXPECT_EQ(shp_count, records) << "nothing is appended";
        pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
    });
    t.step([&] {
        undone = t.bytes();
        area_undone = cur_area;
    });
    EXPECT_EQ(ar_run(t.r), 0);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].caption, "Erase Item");
    EXPECT_EQ(td_msgbox_log()[0].text.rfind("About to Erase Item: 1 ", 0), 0u) << td_msgbox_log()[0].text;
    EXPECT_EQ(label, "&Undo: Erase Item");
    EXPECT_EQ(area_after, -1);
    EXPECT_EQ(undone, before) << "Undo restores the shape file byte for byte";
    EXPECT_EQ(area_undone, -1);
}

TEST(EraseItem, ErasedFileKeepsFourSeparatorsWithTheSecondClosed)
{
    EraseRun t("erase_item_file");
    t.four_items();
    std::string before;
    t.step([&] {
        before = t.bytes();
        cur_area = 1;  // current: erased at once after the question
        repeat_flags[40] = 0;
        td_msgbox_queue_answer(IDOK);
        pl_post_message(hwnd_main, WM_COMMAND, 4100, 0);
    });
    EXPECT_EQ(ar_run(t.r), 0);
    auto objs = objects(ar_list(t.r.proj, "FILE01", 2));
    ASSERT_EQ(objs.size(), 4u);
    EXPECT_EQ(objs[0].size(), 2u);
    ASSERT_EQ(objs[1].size(), 1u) << "item 1 is its separator only";
    EXPECT_EQ(objs[1][0].y, -2.0) << "the open item's separator is closed";
    EXPECT_EQ(objs[2].size(), 2u);
    EXPECT_EQ(objs[3].size(), 2u);
    pnt p2 = t.ft(5, 2);
    EXPECT_NEAR(objs[2][0].x, p2.x, 1e-9) << "item 2 is still object 2";
    // The record count is worked out from the file size before the erase: 232 bytes for each
    // record after the first 512. It must be unchanged, so the erased point's record still takes
    // up its place in the file.
    EXPECT_EQ(ar_reccount(t.r.proj, "FILE01"), (int)((before.size() - 512) / 232));
}

// Both a current item and a current cricket are set, so either command goes straight to its
// question, where Cancel is waiting. The file and the newest undo step are noted after the cricket
// is added, so that only the command itself could change them.
TEST(EraseItem, CancelInEitherQuestionChangesNothing)
{
    struct Case {
        int cmd;
        const char *caption, *text;
    } cases[] = {{4100, "Erase Item", "About to Erase Item: 2 "}, {4300, "Erase Cricket", "About to Erase Cricket: 0"}};
    for (const Case &c : cases) {
        EraseRun t(c.cmd == 4100 ? "erase_cancel_item" : "erase_cancel_crik");
        t.four_items();
        std::string before, after;
        UNDOENTRY *newest = nullptr;
        t.step([&] {
            put_cricket(t.ft(1, 1), t.ft(2, 3), t.ft(3, 1));
            before = t.bytes();
            newest = undo_newest;
            cur_area = 2;
            cur_cricket = 0;
            td_msgbox_queue_answer(IDCANCEL);
            pl_post_message(hwnd_main, WM_COMMAND, (WPARAM)c.cmd, 0);
        });
        t.step([&] {
            after = t.bytes();
            EXPECT_EQ(undo_newest, newest) << c.cmd;
            EXPECT_EQ(cur_mode, 0);
        });
        EXPECT_EQ(ar_run(t.r), 0);
        ASSERT_EQ(td_msgbox_log().size(), 1u);
        EXPECT_EQ(td_msgbox_log()[0].caption, c.caption);
        EXPECT_EQ(td_msgbox_log()[0].text.rfind(c.text, 0), 0u) << td_msgbox_log()[0].text;
        EXPECT_EQ(after, before);
    }
}

TEST(EraseCricket, CurrentCricketGoesAndTheNextReadSeesItEmpty)
{
    EraseRun t("erase_cricket");
    std::string before, undone;
    std::string label;
    int cache = -1, pts_after = -2, pts_other = -2;
    t.step([&] {
        put_cricket(t.ft(1, 1), t.ft(2, 3), t.ft(3, 1));
        put_cricket(t.ft(5, 1), t.ft(6, 3), t.ft(7, 1));
        pnt tmp[CRIK_MAXPOINTS + 1];
        // Reading cricket 1 first makes the cache valid; otherwise the 0 checked later could mean
        // only that it had never been filled.
        shp_getpoly(SHP_CRICKETS, tmp, 1);  // the cache is filled
        before = t.bytes();
        cur_cricket = 0;
        repeat_flags[41] = 0;
        td_msgbox_queue_answer(IDOK);
        pl_post_message(hwnd_main, WM_COMMAND, 4300, 0);
    });
    t.step([&] {
        // The flag has to be read before the shp_getpoly calls below, since reading a cricket
        // fills the cache again.
        cache = crik_cache_valid;
        pnt tmp[CRIK_MAXPOINTS + 1];
        pts_after = shp_getpoly(SHP_CRICKETS, tmp, 0);
        pts_other = shp_getpoly(SHP_CRICKETS, tmp, 1);
        label = newest_label();
        EXPECT_EQ(cur_cricket, -1);
        pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
    });
    t.step([&] { undone = t.bytes(); });
    EXPECT_EQ(ar_run(t.r), 0);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "About to Erase Cricket: 0");
    EXPECT_EQ(cache, 0) << "the erase leaves the cricket cache invalid";
    EXPECT_EQ(pts_after, 0) << "cricket 0 is an empty object";
    EXPECT_EQ(pts_other, 3) << "cricket 1 keeps its number";
    EXPECT_EQ(label, "&Undo: Erase Cricket");
    EXPECT_EQ(undone, before);
}

// A drain is a single record with no separator, so one erased from two leaves a list of one. No
// answer is queued, as the command asks no question. The click takes the second drain, and the one
// left must be the first, at ft(2, 2).
TEST(EraseDrain, ClickedDrainGoesWithoutAQuestionAndTheNextIsAskedFor)
{
    EraseRun t("erase_drain");
    std::string label;
    int mode = -1;
    size_t drains_left = 9;
    t.step([&] {
        EDGEPROPS e;
        edgeprops_default(&e);
        for (double x : {2.0, 6.0}) {
            pnt p = t.ft(x, 2);
            addto_shplist_full(SHP_DRAINS, p.x, p.y, 2, e, shp_lastrec(SHP_DRAINS), -1);
        }
        repeat_flags[2] = 1;
        pl_post_message(hwnd_main, WM_COMMAND, 4200, 0);
    });
    t.step([&] { ar_click(t.ft(6, 2)); });
    t.step([&] {
        label = newest_label();
        mode = cur_mode;
        std::vector<SHPREC> l1 = ar_list(t.r.proj, "FILE01", 1);
        drains_left = l1.size();
        if (!l1.empty()) {
            EXPECT_NEAR(l1[0].x, t.ft(2, 2).x, 1e-9);
        }
        // The repeat switch keeps the command waiting for another drain, so a right click ends it
        // after the mode has been read.
        ar_rclick();
    });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(td_msgbox_log().empty());
    EXPECT_EQ(label, "&Undo: Erase Drain");
    EXPECT_EQ(mode, MODE_DELAREA) << "with the repeat switch on the next drain is asked for";
    EXPECT_EQ(drains_left, 1u);
}

// A walk that trusted the links to end would go round for good here. The test gets to its checks
// only if del_object comes back, and going round again must not make it remove more than the one
// item.
TEST(EraseItem, ALinkCycleInTheListEndsTheWalk)
{
    EraseRun t("erase_cycle");
    t.four_items();
    int removed = -1;
    t.step([&] {
        // The last separator leads back to the head: the list never ends.
        int16_t heads[SHP_NLISTS];
        f_get_heads(heads);
        SHPREC last;
        f_get_rec(SHP_AREAS, shp_lastrec(SHP_AREAS), &last);
        last.next = heads[SHP_AREAS];
        f_put_rec(SHP_AREAS, last.index, &last);
        // A message box raised during the walk is answered by itself, so it can't hold up the run.
        td_msgbox_autoanswer(1);
        removed = del_object(SHP_AREAS, 1);
    });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_LE(removed, 1);
}

namespace {

// A dimension, a note and an arrow, each as its own command stores it.
void put_annots(pnt a, pnt b)
{
    annot_add(ANNOT_DIMENSION, a, b, "T", 0);
    annot_add(ANNOT_NOTE, a, b, "T", 5);
    annot_add(ANNOT_ARROW, a, b, nullptr, 8);
}

int tick_all(HWND dlg, int, void *)
{
    // The boxes are ticked before 105 is pressed, because that button accepts the dialog with the
    // boxes as they stand.
    for (int id : {101, 103, 104, 107, 108}) pl_check_dlg_button(dlg, id, BST_CHECKED);
    td_dlg_press(dlg, 105);
    return 0;
}

struct DlgSeen {
    // -1 means that the dialog was never looked at, so neither "enabled" nor "greyed" can be read
    // from a dialog that didn't open.
    int items_enabled = -1, help_enabled = -1;
};

// ctx is the DlgSeen given when the answer was queued; it is written while the dialog is open, so
// it has to outlive the run. Button 106 leaves the dialog without erasing.
int look_and_cancel(HWND dlg, int, void *ctx)
{
    DlgSeen *s = (DlgSeen *)ctx;
    s->items_enabled = pl_is_window_enabled(td_dlg_item(dlg, 101));
    s->help_enabled = pl_is_window_enabled(td_dlg_item(dlg, 107));
    td_dlg_press(dlg, 106);
    return 0;
}

}  // namespace

// Erase All touches three things that a single undo has to bring back: the shape file, the
// annotation file and the help lines. The states before, after the erase and after the undo are
// taken in successive steps and compared once the run is over.
TEST(EraseAll, EverythingTickedGoesInOneStepThatUndoBringsBack)
{
    EraseRun t("erase_all");
    t.four_items();
    std::string r80_before, dim_before, r80_undone, dim_undone, dim_after, label;
    std::vector<SHPREC> l3_before, l4_before;
    int helplines_after = -1, helplines_undone = -1, snappnts_after = -1;
    UNDO_ERASEALL rec{};
    t.step([&] {
        put_cricket(t.ft(1, 1), t.ft(2, 3), t.ft(3, 1));
        put_annots(t.ft(1, 1), t.ft(5, 1));
        add_helpline(t.ft(0, 2), 0.0);
        r80_before = t.bytes();
        dim_before = read_file_bytes(t.r.proj + "DIMEN.D80");
        l4_before = ar_list(t.r.proj, "FILE01", 4);
        l3_before = ar_list(t.r.proj, "FILE01", 3);
        td_dialog_queue_answer("EraseDlg", tick_all);
        pl_post_message(hwnd_main, WM_COMMAND, 4400, 0);
    });
    t.step([&] {
        label = newest_label();
        // The record is decoded only if its length is that of an Erase All step. Otherwise rec
        // stays zeroed and the comparison with the expected parts fails, without reading past a
        // shorter record.
        if (undo_newest && undo_newest->len == UNDO_ERASEALL_SIZE) undo_eraseall_decode(undo_newest->rec, &rec);
        helplines_after = helpline_list != nullptr;
        snappnts_after = helpline_has_snappnts() != 0;
        dim_after = read_file_bytes(t.r.proj + "DIMEN.D80");
        EXPECT_TRUE(ar_list(t.r.proj, "FILE01", 2).empty()) << "list 2 is empty";
        EXPECT_EQ(ar_list(t.r.proj, "FILE01", 3).size(), l3_before.size());
        std::vector<SHPREC> l4 = ar_list(t.r.proj, "FILE01", 4);
        // The sizes must agree before the loop indexes both lists. A failed ASSERT leaves only
        // this step, and the undo posted at its end would then not be sent.
        ASSERT_EQ(l4.size(), l4_before.size());
        // Only the 16 bytes from x on are compared, so other fields of a list 4 record may differ
        // after the erase.
        for (size_t i = 0; i < l4.size(); i++) EXPECT_EQ(memcmp(&l4[i].x, &l4_before[i].x, 16), 0);
        pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
    });
    t.step([&] {
        r80_undone = t.bytes();
        dim_undone = read_file_bytes(t.r.proj + "DIMEN.D80");
        helplines_undone = helpline_list != nullptr;
    });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_TRUE(td_msgbox_log().empty());
    EXPECT_EQ(label, "&Undo: Erase All");
    // The annotation file keeps its length: 4 bytes and three records of 64. Erasing marks a
    // record instead of removing it.
    ASSERT_EQ(dim_after.size(), 4u + 3 * 64);
    for (int i = 0; i < 3; i++) {
        int16_t state;
        // The state is the 16-bit value 2 bytes into each record, at offsets 6, 70 and 134. It
        // holds the character '1', which is 49 and not the number 1. memcpy reads it without
        // relying on alignment.
        memcpy(&state, dim_after.data() + 4 + 64 * i + 2, 2);
        EXPECT_EQ(state, '1') << "annotation " << i;
    }
    EXPECT_EQ(helplines_after, 0);
    EXPECT_EQ(snappnts_after, 0);
    const int32_t want[ERASED_PARTS] = {0, 1, 0, 1, 1, 1, 1};
    for (int i = 0; i < ERASED_PARTS; i++) EXPECT_EQ(rec.erased[i], want[i]) << i;
    EXPECT_EQ(r80_undone, r80_before);
    EXPECT_EQ(dim_undone, dim_before);
    EXPECT_EQ(helplines_undone, 1);
}

// The first section record is made current before the dialog opens, and this run adds no help
// line. Both boxes must therefore be disabled, and each for its own reason.
TEST(EraseAll, RootCurrentGreysItemsAndNoHelpLineGreysHelpLines)
{
    EraseRun t("erase_all_root");
    DlgSeen seen;
    t.step([&] {
        SECREC root;
        s_first_rec(&root);
        enter_sect(1, root.file);
        td_dialog_queue_answer("EraseDlg", look_and_cancel, &seen);
        pl_post_message(hwnd_main, WM_COMMAND, 4400, 0);
    });
    EXPECT_EQ(ar_run(t.r), 0);
    EXPECT_EQ(seen.items_enabled, 0);
    EXPECT_EQ(seen.help_enabled, 0);
}
