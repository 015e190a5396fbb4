// The Roof Properties and Edge Properties sheets on a small project: their
// pages and captions, what OK stores (and keeps), the copy to all
// sections, templates, and the change test of the records.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "estimate/roofprops.h"
#include "estimate/setuptables.h"
#include "model/project.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/messagebox.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/progdir.h"
#include "services/settings.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "tests/support/writefault.h"

namespace {

// What a sheet showed, and what the test does on it before OK or Cancel.
struct Seen {
    std::string caption;
    std::vector<std::string> titles;
};
// answer_sheet fills this while the sheet is open, and the test reads it after roofprops_fn or
// edgeprops_sheet has returned.
Seen seen;
// Runs while the sheet is still open, so expectations about its controls and the edits to them
// belong here. An empty function means the sheet is only looked at and closed.
std::function<void(HWND)> on_sheet;
bool press_ok = true;

// Plays the user for a queued sheet: it records the caption and page titles, runs the test's own
// step, then presses the button. The order matters, because the press ends the sheet and its
// controls can't be read or edited after it.
int answer_sheet(HWND sheet, int, void *)
{
    char text[128] = "";
    pl_get_window_text(sheet, text, sizeof text);
    seen.caption = text;
    seen.titles = td_sheet_titles(sheet);
    if (on_sheet) on_sheet(sheet);
    td_dlg_press(sheet, press_ok ? IDOK : IDCANCEL);
    return 0;
}

// Sets up the answer before the call under test opens the sheet. It overwrites the three globals
// above, so one sheet is prepared at a time and the results of the last one must be read before
// the next is queued.
void queue_sheet(const std::string &caption, bool ok, std::function<void(HWND)> fn = nullptr)
{
    // Emptied so that a sheet that never opens can't pass on the caption and titles of the one
    // before.
    seen = Seen{};
    press_ok = ok;
    on_sheet = std::move(fn);
    td_dialog_queue_answer(caption.c_str(), answer_sheet);
}

// A choice made by the user: the selection, then the box's notification.
void choose(HWND page, int id, int entry)
{
    HWND box = pl_get_dlg_item(page, id);
    pl_send_message(box, CB_SETCURSEL, (WPARAM)entry, 0);
    pl_send_message(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)box);
}

// Sections overlapping others are placed after asking which holds them;
// that unanswered question leaves its quit in the queue.
void drain_quit()
{
    MSG m;
    // The filter takes WM_QUIT alone and leaves other messages queued. A quit left behind would
    // end the message loop of the next modal sheet before the test could answer it.
    while (pl_peek_message(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

// Reads through i_get_rec, so a project must be open. A failed read is reported but does not stop
// the test, which then goes on with what is in the zeroed record.
INFREC record_of(int index)
{
    INFREC r{};
    EXPECT_EQ(i_get_rec(index, &r), INFREC_SIZE);
    return r;
}

std::string file_bytes(const std::string &path) { return read_file_bytes(path); }

// Gives each test a fresh project, loaded setup tables and the "DEFAULT" template name. The
// main-section switch and the template name are globals, so both are reset before and after a test
// and one that changes them does not affect the next.
class RoofProps : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The slash lets tests append a file name directly, as in proj + "FILE00.I80".
        proj = sectfix_newproject(test_info_name()) + "/";
        readin_plnrmat();
        refer_mainsection = 0;
        snprintf(cur_template, sizeof cur_template, "DEFAULT");
        td_dialog_clear();
    }
    void TearDown() override
    {
        // First, so that refused writes do not also hit the closing of the project when a test
        // stops early on a failed ASSERT.
        wf_clear();
        on_sheet = nullptr;
        sectfix_closeproject();
        free_plnrmat();
        refer_mainsection = 0;
        snprintf(cur_template, sizeof cur_template, "DEFAULT");
    }
    static const char *test_info_name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }
    std::string proj;
};

}  // namespace

// Every byte of the record: a change in a compared field is a change, one
// in the scale, the carried extras, the edge defaults or padding is not.
TEST(InfrecChanged, OnlyComparedFieldsCount)
{
    struct Field {
        int off, len;
    };
    // Names hold 255 characters and their terminator.
    const Field compared[] = {{4, 4},     {8, 2},     {10, 255},  {266, 1},  {268, 2},  {272, 4},  {276, 4},
                              {280, 4},   {284, 1},   {288, 4},   {292, 2},  {294, 255}, {550, 1}, {552, 2},
                              {556, 4},   {560, 4},   {564, 4},   {568, 1},  {572, 4},  {576, 4},  {580, 2},
                              {584, 4},   {588, 2},   {592, 4},   {596, 4},  {600, 4},  {604, 1},  {684, 4},
                              {696, 2},   {698, 2},   {700, 2},   {702, 2},  {704, 8},  {712, 1},  {714, 2},
                              {720, 8},   {728, 1},   {730, 2},   {736, 8},  {744, 1}};
    // One flag per byte of the encoded record. Bytes named by neither the table nor the layer loop
    // stay false, so the test also fails when a field that should be ignored starts to count.
    std::vector<bool> want(INFREC_SIZE, false);
    for (const Field &f : compared)
        for (int i = 0; i < f.len; i++) want[(size_t)(f.off + i)] = true;
    // The three insulation layers lie 24 bytes apart. Within a layer bytes 0 to 5 and 8 to 20
    // count; 6, 7 and 21 to 23 are expected to make no difference. For the second layer that means
    // 632 to 637 and 640 to 652.
    for (int layer : {608, 632, 656})
        for (int i : {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}) want[(size_t)(layer + i)] = true;
    // Names full, so that every character of them counts.
    unsigned char base[INFREC_SIZE] = {};
    // With zeros here a name would end at its first byte, and a change further on would lie behind
    // the terminator where a string comparison does not look. Byte 265, after the 255 letters from
    // 10 on, stays zero as the terminator.
    std::memset(base + 10, 'a', 255);
    std::memset(base + 294, 'a', 255);
    INFREC a, b;
    infrec_decode(base, &a);
    for (int off = 0; off < INFREC_SIZE; off++) {
        unsigned char changed[INFREC_SIZE];
        std::memcpy(changed, base, INFREC_SIZE);
        // The value differs from both the zeros and the letters 'a' in the base, so this is a real
        // change at each offset. It also has no upper or lower case that a caseless comparison
        // could fold.
        changed[off] = 0x3f;
        infrec_decode(changed, &b);
        EXPECT_EQ(infrec_changed(&a, &b), want[(size_t)off] ? 1 : 0) << "offset " << off;
    }
    // Letter-scheme names are compared without case.
    snprintf(a.tap_ltr, sizeof a.tap_ltr, "Shop A");
    // The copy comes after the first name is set, so the two records differ in nothing but the
    // case of the two names changed next.
    b = a;
    snprintf(b.tap_ltr, sizeof b.tap_ltr, "SHOP a");
    snprintf(a.crik_ltr, sizeof a.crik_ltr, "crik");
    snprintf(b.crik_ltr, sizeof b.crik_ltr, "CRIK");
    EXPECT_EQ(infrec_changed(&a, &b), 0);
    EXPECT_EQ(infrec_changed(&a, &a), 0);
}

TEST_F(RoofProps, PagesAndCaptionsFollowTheTarget)
{
    // Voids and interiors lie inside a regular section.
    SECREC r = sectfix_addsection("R", '0', {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    SECREC v = sectfix_addsection("V", '1', {{10, 10}, {20, 10}, {20, 20}});
    SECREC i = sectfix_addsection("I", '2', {{40, 40}, {50, 40}, {50, 50}});
    drain_quit();
    ASSERT_EQ(v.kind, SECT_VOID);
    const std::string roof = "     Roof Properties     ", upper = "     Default Upper Edge Properties     ",
                      lower = "     Default Lower Edge Properties     ";
    struct Case {
        const char *file;  // null: the template
        int refer;
        std::string caption;
        std::vector<std::string> titles;
    };
    // The kind of section decides the pages: a void has the upper edge alone, a regular section
    // adds the roof page, and an interior one the lower edge too. The project and the template
    // show all three.
    const Case cases[] = {
        {v.file, 0, "Roof Properties for Void Section: V", {upper}},
        {r.file, 0, "Roof Properties for Regular Section: R", {roof, upper}},
        {i.file, 0, "Roof Properties for Interior Section: I", {roof, upper, lower}},
        {"FILE00", 0, "Roof Properties for PROJECT", {roof, upper, lower}},
        {"FILE00", 1, "Roof Properties for ABCDEFGHIJKLMNOPQRST", {roof, upper, lower}},
        {nullptr, 0, "Setup Default Template: DEFAULT", {roof, upper, lower}},
    };
    // With refer_mainsection set, the caption takes this name in place of PROJECT and cuts it to
    // 20 letters, so A to Z ends at T.
    snprintf(proj_name, 64, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        refer_mainsection = c.refer;
        if (c.file) sectfix_enter(c.file);
        // Cancel is pressed, so the call must return 0 and the cases can share one project without
        // storing anything.
        queue_sheet(c.caption, false);
        // The second argument chooses the target: 1 opens the current template, 0 the section
        // entered just before.
        EXPECT_EQ(roofprops_fn(nullptr, c.file ? 0 : 1), 0);
        EXPECT_EQ(seen.caption, c.caption);
        EXPECT_EQ(seen.titles, c.titles);
    }
}

TEST_F(RoofProps, NoneLayerStoresNothingAndUnshownPagesKeepTheRecord)
{
    INFREC root = record_of(0);
    root.ins[0].mat = 2;
    root.ins[0].thick = 1.5;
    // Bits 0x01 and 0x02 belong to the two check boxes tested below. 0x80 has no box on the sheet
    // here and must come through OK unchanged.
    root.ins[0].flags = 0x83;
    root.ins[1].mat = 4;
    root.ins[1].thick = 2.25;
    root.ins[1].flags = 0x01;
    // Neither edge page is opened in this test, so both heights must survive OK.
    root.defedge.lower.height = 7.25;
    root.defedge.upper.height = 3.5;
    ASSERT_EQ(i_put_rec(0, &root), INFREC_SIZE);
    queue_sheet("Roof Properties for PROJECT", true, [](HWND sheet) {
        HWND page = td_sheet_page(sheet);
        EXPECT_EQ(td_dlg_text(sheet, 104), "1.5");
        EXPECT_EQ(pl_is_dlg_button_checked(page, 105), (UINT)BST_CHECKED);
        EXPECT_EQ(pl_is_dlg_button_checked(page, 106), (UINT)BST_CHECKED);
        EXPECT_FALSE(pl_is_window_enabled(td_dlg_item(sheet, 112)));  // the top layer has none
        // Entry 0 is "none". It clears and disables the thickness and both check boxes of the
        // layer.
        choose(page, 103, 0);
        EXPECT_EQ(td_dlg_text(sheet, 104), "0");
        for (int id : {104, 105, 106}) EXPECT_FALSE(pl_is_window_enabled(td_dlg_item(sheet, id))) << id;
        EXPECT_EQ(pl_is_dlg_button_checked(page, 105), (UINT)BST_UNCHECKED);
        // A material chosen after "none" enables the controls again but does not bring back the
        // old 1.5 or the ticks.
        choose(page, 103, 3);
        for (int id : {104, 105, 106}) EXPECT_TRUE(pl_is_window_enabled(td_dlg_item(sheet, id))) << id;
        EXPECT_EQ(td_dlg_text(sheet, 104), "0");
        EXPECT_EQ(pl_is_dlg_button_checked(page, 106), (UINT)BST_UNCHECKED);
        // Back to "none", so that this is the choice OK stores for the first layer. The second
        // layer then gets a new thickness but keeps its material and flags.
        choose(page, 103, 0);
        pl_set_dlg_item_text(page, 108, "3.5");
    });
    EXPECT_EQ(roofprops_fn(nullptr, 0), 1);
    INFREC after = record_of(0);
    // No material is stored as -1, not 0, since 0 is a valid id: list entry n stands for id n - 1.
    EXPECT_EQ(after.ins[0].mat, -1);
    EXPECT_EQ(after.ins[0].thick, 0.0);
    // 0x83 without the two check box bits 0x03 leaves 0x80.
    EXPECT_EQ(after.ins[0].flags, 0x80);
    EXPECT_EQ(after.ins[1].mat, 4);
    EXPECT_EQ(after.ins[1].thick, 3.5);
    EXPECT_EQ(after.ins[1].flags, 0x01);
    EXPECT_EQ(after.defedge.upper.height, 3.5);
    EXPECT_EQ(after.defedge.lower.height, 7.25);
    SECREC rec;
    ASSERT_TRUE(find_sect("FILE00", &rec, 0));
    // A changed roof record must also mark its section, which is kept in a different record, so
    // the section is read again from the project.
    EXPECT_TRUE(rec.flags & SEC_CHANGED);
}

// Ids the setup tables no longer hold stay as they were unless the user
// chose something else; a damaged property count is held to twenty.
TEST_F(RoofProps, IdsTheListsCannotShowAreKept)
{
    INFREC root = record_of(0);
    root.deck_mat = 40;
    root.subst_mat = 1;
    root.defedge.upper.edgetype = 33;
    root.defedge.upper.nprops = 2;
    root.defedge.upper.props[0] = 50;
    root.defedge.upper.props[1] = 1;
    root.defedge.lower.edgetype = 34;
    root.defedge.lower.nprops = 25;
    ASSERT_EQ(i_put_rec(0, &root), INFREC_SIZE);
    queue_sheet("Roof Properties for PROJECT", true, [](HWND sheet) {
        // Id 40 has no entry, so the box shows no selection. OK must take that as "not touched"
        // and keep 40 rather than store "none".
        EXPECT_EQ(pl_send_message(td_dlg_item(sheet, 101), CB_GETCURSEL, 0, 0), CB_ERR);
        // Entry 3 stands for id 2, which replaces the 1 stored above.
        choose(td_sheet_page(sheet), 102, 3);
        // Opening the upper edge page without editing it makes the page take part in OK, unlike a
        // page never shown. Its unknown type 33 and property 50 must still come back as they were.
        td_sheet_select(sheet, 1);
        td_sheet_select(sheet, 2);
        // A real choice does replace an unknown id: entry 2 stores edge type 1 over 34.
        choose(td_sheet_page(sheet), 100, 2);
    });
    EXPECT_EQ(roofprops_fn(nullptr, 0), 1);
    INFREC after = record_of(0);
    EXPECT_EQ(after.deck_mat, 40);
    EXPECT_EQ(after.subst_mat, 2);
    EXPECT_EQ(after.defedge.upper.edgetype, 33);
    EXPECT_EQ(after.defedge.upper.nprops, 2);
    EXPECT_EQ(after.defedge.upper.props[0], 50);
    EXPECT_EQ(after.defedge.lower.edgetype, 1);
    EXPECT_EQ(after.defedge.lower.nprops, 20);
}

TEST_F(RoofProps, OkOnTheProjectCopiesToEverySectionWhenAsked)
{
    SECREC a = sectfix_addsection("A", '0', {{0, 0}, {10, 0}, {10, 10}});
    SECREC b = sectfix_addsection("B", '0', {{100, 0}, {110, 0}, {110, 10}});
    drain_quit();
    INFREC ra = record_of(a.infindex), rb = record_of(b.infindex);
    ra.scale = 48;
    rb.scale = 96;
    rb.deck_mat = 1;  // already what the PROJECT gets
    // This height differs from the root's and will be overwritten by the copy. It lies in the edge
    // defaults, which infrec_changed ignores, so B is still expected to stay unmarked.
    rb.defedge.upper.height = 9;
    ASSERT_EQ(i_put_rec(a.infindex, &ra), INFREC_SIZE);
    ASSERT_EQ(i_put_rec(b.infindex, &rb), INFREC_SIZE);
    // Cleared so that a SEC_CHANGED found later can only come from the copy, not from adding the
    // section.
    for (SECREC *s : {&a, &b}) {
        s->flags = 0;
        ASSERT_GE(s_put_rec(s->index, s), 0);
    }
    // roofprops_fn works on the section that is entered, and the question about copying belongs to
    // the project's own record.
    sectfix_enter("FILE00");

    // No: nothing copied.
    td_msgbox_clear();
    td_msgbox_queue_answer(IDNO);
    queue_sheet("Roof Properties for PROJECT", true, [](HWND sheet) { choose(td_sheet_page(sheet), 101, 2); });
    EXPECT_EQ(roofprops_fn(nullptr, 0), 1);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    const TD_MSGBOX &box = td_msgbox_log()[0];
    EXPECT_EQ(box.caption, "Roof Properties");
    EXPECT_EQ(box.text, "Would you also like to copy the PROJECT section roof properties to all other sections?");
    // The low four bits of the flags hold the button set; the default button is a separate bit.
    // The second button as default makes No the answer to a plain Enter.
    EXPECT_EQ(box.flags & 0xf, (UINT)MB_YESNO);
    EXPECT_TRUE(box.flags & MB_DEFBUTTON2);
    EXPECT_EQ(record_of(a.infindex).deck_mat, -1);

    // Yes: every other section holds the root's bytes but its own scale.
    td_msgbox_clear();
    td_msgbox_queue_answer(IDYES);
    // Nothing is edited this time, yet the question must still come and Yes must still copy. The
    // deck chosen in the first round is what reaches A and B.
    queue_sheet("Roof Properties for PROJECT", true);
    EXPECT_EQ(roofprops_fn(nullptr, 0), 1);
    // Read from disk rather than through i_get_rec, so that the test sees the stored bytes,
    // including those infrec_changed leaves out.
    std::string inf = file_bytes(proj + "FILE00.I80"), sec = file_bytes(proj + "FILE00.S80");
    ASSERT_GE(inf.size(), (size_t)INFREC_SIZE * 3);
    std::string root_bytes = inf.substr(0, INFREC_SIZE);
    EXPECT_EQ((unsigned char)root_bytes[698], 1);  // the deck chosen above
    struct Want {
        SECREC rec;
        float scale;
        bool flagged;
    };
    for (const Want &w : {Want{a, 48.0f, true}, Want{b, 96.0f, false}}) {
        SCOPED_TRACE(w.rec.name);
        // Roof records follow one another with no file header, so record n starts at n *
        // INFREC_SIZE and the root is record 0.
        std::string got = inf.substr((size_t)w.rec.infindex * INFREC_SIZE, INFREC_SIZE);
        // The first four bytes are the scale as a float, which the copy leaves to each section: 48
        // for A and 96 for B.
        EXPECT_EQ(got.substr(4), root_bytes.substr(4));
        float scale;
        std::memcpy(&scale, got.data(), 4);
        EXPECT_EQ(scale, w.scale);
        unsigned char flags = (unsigned char)sec[(size_t)w.rec.index * SECREC_SIZE + 41];
        // A had no deck and is marked. B already had deck 1, so no compared field of it changed.
        EXPECT_EQ((flags & SEC_CHANGED) != 0, w.flagged);
    }
    EXPECT_EQ(sectfix_messages().find("ERROR"), std::string::npos);

    // The same, read by a reader of its own.
    std::string cmd = "python3 " + std::string(PLNR_SOURCE_DIR) + "/tests/estimate/infcopy.py '" + proj + "'";
    FILE *p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string out;
    char line[256];
    while (fgets(line, sizeof line, p)) out += line;
    // pclose gives the exit status of the script, so a reader that fails is noticed even if its
    // output looks right.
    EXPECT_EQ(pclose(p), 0);
    EXPECT_EQ(out, "A same 48 changed\nB same 96 unchanged\n");
}

TEST_F(RoofProps, MissingTemplateIsCreatedAndBadNamesAreRefused)
{
    snprintf(cur_template, sizeof cur_template, "SHOP");
    std::string path = std::string(prog_dir) + "SHOP.I80";
    // The sheet is cancelled, yet the file must exist afterwards: it is created with the default
    // record when the template is loaded, before any OK.
    queue_sheet("Setup Default Template: SHOP", false);
    EXPECT_EQ(roofprops_fn(nullptr, 1), 0);
    EXPECT_EQ(seen.caption, "Setup Default Template: SHOP");
    std::string bytes = file_bytes(path);
    INFREC def;
    infrec_default(&def);
    unsigned char want[INFREC_SIZE];
    infrec_encode(&def, want);
    // A template file is a single encoded record with nothing before or after it.
    EXPECT_EQ(bytes, std::string((const char *)want, INFREC_SIZE));

    // OK writes the template; no section is marked.
    queue_sheet("Setup Default Template: SHOP", true, [](HWND sheet) { choose(td_sheet_page(sheet), 101, 3); });
    EXPECT_EQ(roofprops_fn(nullptr, 1), 1);
    // The deck id starts at byte 698, low byte first. Entry 3 stands for id 2.
    EXPECT_EQ((unsigned char)file_bytes(path)[698], 2);

    // Too long once ".I80" is added to it.
    const std::string longname(252, 'L');
    for (const std::string &bad : {std::string("../X"), std::string(""), std::string("A/B"), std::string("A\\B"),
                                   std::string("TAB\tNAME"), longname}) {
        SCOPED_TRACE(bad);
        snprintf(cur_template, sizeof cur_template, "%s", bad.c_str());
        td_msgbox_clear();
        td_dialog_clear();
        EXPECT_EQ(roofprops_fn(nullptr, 1), 0);
        // The name must be refused before a sheet opens, so no answer is queued for these cases.
        EXPECT_TRUE(td_dialog_log().empty());
        ASSERT_EQ(td_msgbox_log().size(), 1u);
        EXPECT_NE(td_msgbox_log()[0].text.find("cannot be used as a template name"), std::string::npos);
    }
    struct stat st;
    // The parent folder must hold no file either, which shows that the refusal came before
    // anything was created.
    EXPECT_NE(stat((std::string(prog_dir) + "../X.I80").c_str(), &st), 0);
}

TEST_F(RoofProps, TemplateThatCannotBeReadIsNeverTruncated)
{
    snprintf(cur_template, sizeof cur_template, "LOCKED");
    std::string path = std::string(prog_dir) + "LOCKED.I80";
    // A folder in the file's place cannot be opened as a record.
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    td_msgbox_clear();
    EXPECT_EQ(roofprops_fn(nullptr, 1), 0);
    EXPECT_TRUE(td_dialog_log().empty());
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "ERROR(roofprops_load): Can't open LOCKED.I80.");
}

TEST_F(RoofProps, FailedWriteGivesNoSuccess)
{
    queue_sheet("Roof Properties for PROJECT", true, [](HWND sheet) {
        td_sheet_select(sheet, 1);
        pl_set_dlg_item_text(td_sheet_page(sheet), 101, "5");
        // Refused from inside the open sheet, so that the record still loads normally and the
        // write made by OK is the one that fails.
        wf_refuse_all(EACCES);
    });
    td_msgbox_clear();
    EXPECT_EQ(roofprops_fn(nullptr, 0), 0);
    wf_clear();
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    // rfind with position 0 gives 0 only when the text starts with this prefix; what follows it is
    // left open.
    EXPECT_EQ(td_msgbox_log()[0].text.rfind("ERROR(i_put_rec):", 0), 0u);
}

TEST_F(RoofProps, NoProjectIsReported)
{
    // Closes the project that SetUp opened. TearDown calls this again, so it has to accept being
    // called with no project open.
    sectfix_closeproject();
    td_msgbox_clear();
    EXPECT_EQ(roofprops_fn(nullptr, 0), 0);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "No Project is Currently Open.");
    EXPECT_TRUE(td_dialog_log().empty());
}

TEST_F(RoofProps, EdgeSheetCaptionsPagesAndResult)
{
    sectfix_addsection("R", '0', {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    SECREC i = sectfix_addsection("I", '2', {{40, 40}, {50, 40}, {50, 50}});
    drain_quit();
    ASSERT_EQ(i.kind, SECT_INTERIOR);
    EDGEPROPS props;
    edgeprops_default(&props);
    props.upper.height = 2;
    props.lower.edgetype = 3;
    unsigned char before[EDGEPROPS_SIZE], after[EDGEPROPS_SIZE];
    // Encoded bytes are compared instead of the structures, so padding between fields can't cause
    // a false difference.
    edgeprops_encode(&props, before);

    sectfix_enter("FILE01");
    // The count passed to edgeprops_sheet picks the caption: 3 gives the multiple form, 1 the
    // single one.
    queue_sheet("Edge Properties (for 3 Multiple Edges)", false, [](HWND sheet) {
        pl_set_dlg_item_text(td_sheet_page(sheet), 101, "8");
    });
    EXPECT_EQ(edgeprops_sheet(nullptr, &props, 3), 0);
    EXPECT_EQ(seen.titles, std::vector<std::string>{"     Upper Edge     "});
    edgeprops_encode(&props, after);
    // The 8 typed on the sheet must not reach the caller's structure after Cancel.
    EXPECT_EQ(std::memcmp(before, after, EDGEPROPS_SIZE), 0);

    sectfix_enter(i.file);
    queue_sheet("Edge Properties (for Single Edge)", true, [](HWND sheet) {
        EXPECT_EQ(td_dlg_text(sheet, 101), "2");
        pl_set_dlg_item_text(td_sheet_page(sheet), 101, "8");
        td_sheet_select(sheet, 1);
        // Entry 0 is "none", so edge type 3 is shown as entry 4.
        EXPECT_EQ(pl_send_message(td_dlg_item(sheet, 100), CB_GETCURSEL, 0, 0), 4);
    });
    EXPECT_EQ(edgeprops_sheet(nullptr, &props, 1), 1);
    EXPECT_EQ(seen.titles, (std::vector<std::string>{"     Upper Edge     ", "     Lower Edge     "}));
    EXPECT_EQ(props.upper.height, 8.0);
    // The lower page was opened but not edited, so its type passes through OK unchanged.
    EXPECT_EQ(props.lower.edgetype, 3);
}
