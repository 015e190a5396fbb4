// The Title command, the template manager and Copy Roof Properties on a
// small project, through their dialogs as the user works them.
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "estimate/roofprops.h"
#include "estimate/rpttext.h"
#include "estimate/templates.h"
#include "estimate/title.h"
#include "model/project.h"
#include "model/recfile.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/messagebox.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/settings.h"
#include "tests/support/qtapp.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"

namespace {

// The callback that run_answer hands the open dialog to. There is just one slot, so a second
// answer() before the first dialog has run replaces its callback.
std::function<void(HWND)> on_dialog;

int run_answer(HWND dlg, int, void *)
{
    if (on_dialog) on_dialog(dlg);
    // Zero ends the scripted answer after one step; a queued function that returns 1 is called
    // again with the next step number.
    return 0;
}

// Sets the callback and queues run_answer under the dialog's name. It must come before the command
// is run, because the dialog is answered from inside that call.
void answer(const char *name, std::function<void(HWND)> fn)
{
    on_dialog = std::move(fn);
    td_dialog_queue_answer(name, run_answer);
}

void put_text(HWND dlg, int id, const std::string &text) { pl_set_dlg_item_text(dlg, id, text.c_str()); }

// Reads a list through its own messages, since combo boxes and list boxes use different numbers
// for the same request. An error count of -1 gives an empty result, as the loop does not run.
std::vector<std::string> lines_of(HWND dlg, int id, bool combo)
{
    HWND box = td_dlg_item(dlg, id);
    int n = (int)pl_send_message(box, combo ? (UINT)CB_GETCOUNT : (UINT)LB_GETCOUNT, 0, 0);
    std::vector<std::string> out;
    for (int i = 0; i < n; i++) {
        char text[300] = "";
        pl_send_message(box, combo ? (UINT)CB_GETLBTEXT : (UINT)LB_GETTEXT, (WPARAM)i, (LPARAM)text);
        out.push_back(text);
    }
    return out;
}

// Reading also clears the log, so each check sees only the messages logged since the one before.
std::string messages()
{
    std::string s = sectfix_messages();
    td_msgbox_clear();
    return s;
}

// Writes the encoded record, not the struct's own bytes, so the file has the layout the program
// reads. The name's case is kept, which lets a test put a lower-case file on disk. A failed ASSERT
// leaves only this helper, not the calling test.
void write_template(const std::string &prog, const char *name, const INFREC &rec)
{
    unsigned char buf[INFREC_SIZE];
    infrec_encode(&rec, buf);
    FILE *f = fopen((prog + name + ".I80").c_str(), "wb");
    ASSERT_TRUE(f);
    fwrite(buf, 1, INFREC_SIZE, f);
    fclose(f);
}

class Title : public ::testing::Test {
protected:
    // The scale, the template names and refer_mainsection are globals that outlive a test, so they
    // are set here and again in TearDown; no test depends on what ran before it.
    void SetUp() override
    {
        proj = sectfix_newproject(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/";
        prog = prog_dir;
        refer_mainsection = 0;
        default_scale = 0.125;
        put_templatename("DEFAULT");
        snprintf(cur_template, sizeof cur_template, "DEFAULT");
        td_dialog_clear();
        td_msgbox_clear();
    }
    void TearDown() override
    {
        // The callbacks capture locals of the test body by reference, and those are gone by now.
        on_dialog = nullptr;
        sectfix_closeproject();
        refer_mainsection = 0;
        default_scale = 0.125;
        put_templatename("DEFAULT");
        snprintf(cur_template, sizeof cur_template, "DEFAULT");
    }
    // Record 0 belongs to the project's root; it is where the Title dialog's scale ends up.
    float stored_scale()
    {
        INFREC r{};
        i_get_rec(0, &r);
        return r.scale;
    }
    std::string proj, prog;
};

}  // namespace

// The user types inches per foot and the record holds the inverse: 1/8 is stored as 1 / 0.125 = 8,
// and 0.25 as 4. Zero, negative and non-numeric input falls back to default_scale, 0.125, which is
// again 8.
TEST_F(Title, TypedScaleIsStoredAsFeetPerInch)
{
    struct Case {
        const char *typed;
        float stored;
        bool warned;
    };
    // The order matters: 0.25 leaves 4 in the record just before the first bad value, so the 8
    // expected after "0" proves a reset and not a value left alone.
    const Case cases[] = {{"1/8", 8.0f, false}, {".125", 8.0f, false}, {"0.25", 4.0f, false},
                          {"0", 8.0f, true},    {"-2", 8.0f, true},    {"x", 8.0f, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        answer("TitleDlg", [&](HWND dlg) {
            put_text(dlg, 100, c.typed);
            td_dlg_press(dlg, 104);
        });
        EXPECT_EQ(title_fn(nullptr, 1), 1);
        EXPECT_FLOAT_EQ(stored_scale(), c.stored);
        EXPECT_EQ(messages(), c.warned ? "WARNING: Bad Scale was reset.\n" : "");
    }
    // Reopened: the scale shown whole, without trailing zeros, all selected.
    std::string shown;
    // Both start at values other than the expected 0 and 5, so a selection query that did nothing
    // would fail the checks.
    DWORD from = 1, to = 0;
    answer("TitleDlg", [&](HWND dlg) {
        shown = td_dlg_text(dlg, 100);
        pl_send_message(td_dlg_item(dlg, 100), EM_GETSEL, (WPARAM)&from, (LPARAM)&to);
        // The template list is for new projects only; with 1 as the second argument of title_fn it
        // stays hidden.
        EXPECT_FALSE(pl_is_window_visible(td_dlg_item(dlg, 107)));
        // Control 105 is Cancel, 104 is OK. The stored scale must still be 8 afterwards.
        td_dlg_press(dlg, 105);
    });
    title_fn(nullptr, 1);
    EXPECT_EQ(shown, "0.125");
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 5u);
    EXPECT_FLOAT_EQ(stored_scale(), 8.0f);
}

// Controls 101 to 103 fill header values 0 to 2, and 110 holds the comments that go to
// COMMENTS.TXT.
TEST_F(Title, TitleValuesAndCommentsAreWritten)
{
    const std::string long_line(200, 'x');
    answer("TitleDlg", [&](HWND dlg) {
        put_text(dlg, 101, std::string(40, 'P'));
        put_text(dlg, 102, "12 Main St");
        put_text(dlg, 103, "Smith");
        put_text(dlg, 110, "one\r\ntwo\r\n" + long_line);
        td_dlg_press(dlg, 104);
    });
    title_fn(nullptr, 1);
    char v[40];
    get_hdrvalue(0, v);
    // Typed text is cut to 29 characters, so 40 come back as 29.
    EXPECT_EQ(std::string(v), std::string(29, 'P'));
    get_hdrvalue(1, v);
    EXPECT_STREQ(v, "12 Main St");
    get_hdrvalue(2, v);
    EXPECT_STREQ(v, "Smith");
    // Lines longer than 150 characters are broken when saved: 200 become 150 and 50, with a CR LF
    // between them and none after the last.
    EXPECT_EQ(read_file_bytes(proj + "COMMENTS.TXT"),
              "one\r\ntwo\r\n" + std::string(150, 'x') + "\r\n" + std::string(50, 'x'));
    // Loaded back as saved; a longer value already stored is kept unless edited.
    put_hdrvalue(2, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
    std::string comments;
    answer("TitleDlg", [&](HWND dlg) {
        comments = td_dlg_text(dlg, 110);
        td_dlg_press(dlg, 104);
    });
    title_fn(nullptr, 1);
    EXPECT_EQ(comments, "one\r\ntwo\r\n" + std::string(150, 'x') + "\r\n" + std::string(50, 'x'));
    get_hdrvalue(2, v);
    // This value has 30 characters, one more than typing can store. It survives OK only because an
    // unedited field is not written back; otherwise the last "3" would be lost.
    EXPECT_STREQ(v, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");
}

TEST_F(Title, UnreadableCommentsAreNotOverwritten)
{
    // A folder in the file's place cannot be read as text.
    ASSERT_EQ(mkdir((proj + "COMMENTS.TXT").c_str(), 0700), 0);
    answer("TitleDlg", [&](HWND dlg) {
        put_text(dlg, 110, "new text");
        td_dlg_press(dlg, 104);
    });
    title_fn(nullptr, 1);
    struct stat st;
    ASSERT_EQ(stat((proj + "COMMENTS.TXT").c_str(), &st), 0);
    // Had the save replaced what it could not read, a regular file would stand here.
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(Title, NewProjectChoosesTemplateAndScale)
{
    INFREC t;
    infrec_default(&t);
    // A slope that marks the template, so the record made at the end can be traced to it.
    t.slope = 0.5f;
    write_template(prog, "DEFAULT", t);
    write_template(prog, "FLAT", t);
    // No template has this name, so the dialog has to fall back to DEFAULT, and the stored setting
    // is corrected to match.
    put_templatename("GONE");
    std::vector<std::string> listed;
    std::string selected;
    bool cancel_enabled = true, open_after_escape = false;
    // The two-step answer below is a lambda without captures, as the queue takes a plain function.
    // It can reach only globals and statics, hence this one.
    static std::function<void(HWND)> rest;
    rest = [&](HWND dlg) {
        open_after_escape = true;
        pl_send_message(td_dlg_item(dlg, 107), CB_SETCURSEL, 1, 0);
        put_text(dlg, 100, ".25");
        td_dlg_press(dlg, 104);
    };
    // Used here just to fill on_dialog; the queue entry it makes is dropped by the clear below and
    // replaced by the two-step one.
    answer("TitleDlg", [&](HWND dlg) {
        listed = lines_of(dlg, 107, true);
        selected = td_dlg_text(dlg, 107);
        cancel_enabled = pl_is_window_enabled(td_dlg_item(dlg, 105));
        // Sent straight to the dialog as Escape would do, since the Cancel button is disabled and
        // a new project must not be left without a template.
        pl_send_message(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    // Escape is tried first; the dialog must still be there for the next step.
    td_dialog_clear();
    td_dialog_queue_answer("TitleDlg", [](HWND dlg, int step, void *) -> int {
        if (step == 0) {
            on_dialog(dlg);
            return 1;
        }
        rest(dlg);
        return 0;
    });
    // Zero asks for the new-project form, with the template list shown and Cancel disabled.
    title_fn(nullptr, 0);
    EXPECT_EQ(listed, (std::vector<std::string>{"DEFAULT", "FLAT"}));
    EXPECT_EQ(selected, "DEFAULT");
    char name[256];
    get_templatename(name);
    EXPECT_STREQ(name, "DEFAULT");
    EXPECT_FALSE(cancel_enabled);
    EXPECT_TRUE(open_after_escape);
    // The scale is kept as text in inches per foot until the project exists, tidied from ".25" to
    // "0.25".
    EXPECT_STREQ(newproj_scale, "0.25");
    EXPECT_STREQ(cur_template, "FLAT");
    // The project's record file starts from the chosen template.
    ASSERT_EQ(i_crt(), 1);
    INFREC r{};
    i_get_rec(0, &r);
    EXPECT_FLOAT_EQ(r.slope, 0.5f);
}

TEST_F(Title, EditedDefaultTemplateIsKeptWhenTheChosenOneIsGone)
{
    INFREC t;
    infrec_default(&t);
    t.slope = 0.75f;
    // Leaves only the lower-case file, so that DEFAULT is found only if the search ignores case.
    remove((prog + "DEFAULT.I80").c_str());
    write_template(prog, "default", t);
    // The chosen template does not exist, so i_crt has to fall back to the default one; slope 0.75
    // shows that it read the edited file and not the built-in values.
    snprintf(cur_template, sizeof cur_template, "MISSING");
    ASSERT_EQ(i_crt(), 1);
    INFREC r{};
    i_get_rec(0, &r);
    EXPECT_FLOAT_EQ(r.slope, 0.75f);
    struct stat st;
    EXPECT_NE(stat((prog + "DEFAULT.I80").c_str(), &st), 0) << "no second default made";
}

// Three visits to the manager that build on each other through the files and settings: the first
// makes DEFAULT, the second adds STEEP and makes it the default, the third deletes it. Control 102
// creates, 103 deletes, 104 picks the default template, 106 holds the default scale and 105 is OK.
TEST_F(Title, TemplateManager)
{
    std::vector<std::string> names, defaults;
    // DEFAULT.I80 is made when missing.
    answer("TemplateDlg", [&](HWND dlg) {
        names = lines_of(dlg, 100, true);
        put_text(dlg, 100, "DEFAULT");
        td_dlg_press(dlg, 103);
        put_text(dlg, 100, "NOSUCH");
        td_dlg_press(dlg, 103);
        // A name of blanks counts as no name.
        put_text(dlg, 100, "  ");
        td_dlg_press(dlg, 102);
        put_text(dlg, 106, "0");
        td_dlg_press(dlg, 105);
    });
    EXPECT_EQ(templates_fn(nullptr), 1);
    EXPECT_EQ(names, (std::vector<std::string>{"DEFAULT"}));
    EXPECT_EQ(read_file_bytes(prog + "DEFAULT.I80").size(), (size_t)INFREC_SIZE);
    EXPECT_EQ(messages(), "WARNING: Can't delete DEFAULT template.\n"
                          "WARNING: Can't delete non-existent template.\n"
                          "WARNING: Can't create unnamed template.\n"
                          "WARNING: Bad Default Scale was reset.\n");
    // The "0" typed in control 106 was refused, and the scale is back at 1/8.
    EXPECT_DOUBLE_EQ(default_scale, 0.125);

    // A new name: the sheet opens on it, and after Cancel it is listed and holds the default record.
    std::string caption;
    answer("TemplateDlg", [&](HWND dlg) {
        put_text(dlg, 100, "steep");
        on_dialog = nullptr;
        // Queued before the button is pressed, because the sheet opens from inside that press
        // while the manager is still up. The caption also shows that the typed name was put in
        // capitals.
        td_dialog_queue_answer("Setup Default Template: STEEP", [](HWND sheet, int, void *) -> int {
            td_dlg_press(sheet, IDCANCEL);
            return 0;
        });
        td_dlg_press(dlg, 102);
        names = lines_of(dlg, 100, true);
        defaults = lines_of(dlg, 104, true);
        put_text(dlg, 106, "1/4");
        // Index 1 is STEEP, the second name in the list.
        pl_send_message(td_dlg_item(dlg, 104), CB_SETCURSEL, 1, 0);
        td_dlg_press(dlg, 105);
    });
    templates_fn(nullptr);
    EXPECT_EQ(names, (std::vector<std::string>{"DEFAULT", "STEEP"}));
    EXPECT_EQ(defaults, names);
    INFREC def;
    infrec_default(&def);
    unsigned char want[INFREC_SIZE];
    infrec_encode(&def, want);
    // Compared byte by byte with an encoded default record: the file is there although the sheet
    // was cancelled, and nothing in it was changed.
    EXPECT_EQ(read_file_bytes(prog + "STEEP.I80"), std::string((const char *)want, INFREC_SIZE));
    EXPECT_DOUBLE_EQ(default_scale, 0.25);
    char name[256];
    get_templatename(name);
    EXPECT_STREQ(name, "STEEP");

    // Deleting the default template asks, then makes DEFAULT the default.
    answer("TemplateDlg", [&](HWND dlg) {
        put_text(dlg, 100, "STEEP");
        td_dlg_press(dlg, 103);
        names = lines_of(dlg, 100, true);
        defaults = lines_of(dlg, 104, true);
        td_dlg_press(dlg, 105);
    });
    // Drops earlier messages so that the delete question is the only one in the log.
    td_msgbox_clear();
    templates_fn(nullptr);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "About to Delete Template: STEEP");
    EXPECT_EQ(td_msgbox_log()[0].caption, "Delete Template");
    EXPECT_EQ(names, (std::vector<std::string>{"DEFAULT"}));
    EXPECT_EQ(defaults, names);
    get_templatename(name);
    EXPECT_STREQ(name, "DEFAULT");
    struct stat st;
    EXPECT_NE(stat((prog + "STEEP.I80").c_str(), &st), 0);
}

// The copy takes the slope and other properties from the source but leaves each target's scale
// alone. A section is marked SEC_CHANGED if its properties really changed, and a difference in the
// edges alone does not count.
TEST_F(Title, CopyRoofPropertiesFromTemplateKeepsScaleAndFlagsChanges)
{
    SECREC a = sectfix_addsection("beta", '0', {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    SECREC b = sectfix_addsection("Alpha", '0', {{20, 0}, {30, 0}, {30, 10}, {20, 10}});
    SECREC c = sectfix_addsection("GAMMA", '0', {{40, 0}, {50, 0}, {50, 10}, {40, 10}});
    MSG m;
    // Removes any WM_QUIT left in the queue, as a message loop that meets one would end before the
    // dialog is answered.
    while (pl_peek_message(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    // Each section its own scale; gamma differs from the template only in its edges.
    INFREC t;
    infrec_default(&t);
    t.slope = 0.375f;
    write_template(prog, "low", t);
    INFREC r;
    // Three different scales, so a scale copied from the template or from another section would
    // show.
    float scales[3] = {2.0f, 3.0f, 5.0f};
    SECREC secs[3] = {a, b, c};
    for (int k = 0; k < 3; k++) {
        i_get_rec(secs[k].infindex, &r);
        r.scale = scales[k];
        if (k == 2) {
            r = t;
            r.scale = scales[k];
            // The only difference between gamma and the template besides the scale; after the copy
            // its flag must still be clear.
            r.defedge.upper.height = 9.0;
        }
        i_put_rec(secs[k].infindex, &r);
        // Cleared first, so that a flag found set later can only come from the copy.
        secs[k].flags &= (uint8_t)~SEC_CHANGED;
        s_put_rec(secs[k].index, &secs[k]);
    }
    std::vector<std::string> to, from;
    answer("ChngDfltsDlg", [&](HWND dlg) {
        to = lines_of(dlg, 100, false);
        from = lines_of(dlg, 103, false);
        // Control 101 marks every target; the next line then takes the mark off the root, which is
        // entry 0.
        td_dlg_press(dlg, 101);
        pl_send_message(td_dlg_item(dlg, 100), LB_SETSEL, FALSE, 0);  // not the root
        // Templates are listed after the sections, so the last entry is "(T) LOW".
        pl_send_message(td_dlg_item(dlg, 103), LB_SETCURSEL, (WPARAM)(from.size() - 1), 0);
        td_dlg_press(dlg, 104);
    });
    td_msgbox_clear();
    EXPECT_EQ(copyroofprops_fn(nullptr), 1);
    // The root comes first as PROJECT, then the sections in capitals and alphabetical order, not
    // in the order they were added.
    EXPECT_EQ(to, (std::vector<std::string>{"PROJECT", "ALPHA", "BETA", "GAMMA"}));
    EXPECT_EQ(from, (std::vector<std::string>{"PROJECT", "ALPHA", "BETA", "GAMMA", "(T) DEFAULT", "(T) LOW"}));
    // The fixture has no view: the redraw's complaints follow the question.
    ASSERT_GE(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "About to copy Template LOW Roof Properties to selected sections.");
    EXPECT_EQ(td_msgbox_log()[0].caption, "Copy Roof Properties");
    for (int k = 0; k < 3; k++) {
        SCOPED_TRACE(k);
        SECREC s;
        s_get_rec(secs[k].index, &s);
        i_get_rec(s.infindex, &r);
        EXPECT_FLOAT_EQ(r.scale, scales[k]);
        EXPECT_FLOAT_EQ(r.slope, 0.375f);
        // True for beta and alpha, whose slope changed, and false for gamma.
        EXPECT_EQ((s.flags & SEC_CHANGED) != 0, k != 2);
    }
    i_get_rec(0, &r);
    EXPECT_NE(r.slope, 0.375f) << "the unmarked root is untouched";
}

TEST_F(Title, CopyRoofPropertiesByProjectNameActsOnTheRoot)
{
    SECREC a = sectfix_addsection("A", '0', {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    MSG m;
    while (pl_peek_message(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    // With this set the root is listed under the project's name, ROOF1, instead of PROJECT;
    // copying to it must still reach record 0.
    refer_mainsection = 1;
    INFREC r;
    i_get_rec(a.infindex, &r);
    r.slope = 0.625f;
    i_put_rec(a.infindex, &r);
    std::vector<std::string> from;
    answer("ChngDfltsDlg", [&](HWND dlg) {
        from = lines_of(dlg, 103, false);
        // Marks only entry 0, the root, as the target; the next line picks entry 1, section A, as
        // the source.
        pl_send_message(td_dlg_item(dlg, 100), LB_SETSEL, TRUE, 0);
        pl_send_message(td_dlg_item(dlg, 103), LB_SETCURSEL, 1, 0);
        td_dlg_press(dlg, 104);
    });
    td_msgbox_clear();
    copyroofprops_fn(nullptr);
    ASSERT_GE(from.size(), 2u);
    EXPECT_EQ(from[0], "ROOF1");
    EXPECT_EQ(td_msgbox_log()[0].text, "About to copy Section A Roof Properties to selected sections.");
    i_get_rec(0, &r);
    // The root now has the slope that was given to section A alone.
    EXPECT_FLOAT_EQ(r.slope, 0.625f);
    // Nothing marked: nothing copied, the dialog still ends with OK.
    answer("ChngDfltsDlg", [&](HWND dlg) { td_dlg_press(dlg, 104); });
    EXPECT_EQ(copyroofprops_fn(nullptr), 1);
}

// Driven by tests/scripts/title_xvfb.sh with real keys on a real display.
TEST(TitleReal, DISABLED_ByKeys)
{
    // GoogleTest skips names that begin with DISABLED_ unless told to run them, so an ordinary run
    // does not wait here for keys.
    ensure_gui_app();
    std::string dir = test_tempdir("title-real");
    mkdir((dir + "/PROG").c_str(), 0700);
    mkdir((dir + "/ROOF1.DIR").c_str(), 0700);
    // Sets up the project by hand, without the Title fixture: the folders and names must be in
    // place before the store file is opened, and that before the first records are made.
    snprintf(prog_dir, sizeof prog_dir, "%s/PROG/", dir.c_str());
    snprintf(proj_dir, sizeof proj_dir, "%s/", dir.c_str());
    snprintf(proj_name, sizeof proj_name, "ROOF1");
    proj_open = 1;
    open_storefile("FILE00", 0, 0);
    ASSERT_EQ(i_crt(), 1);
    ASSERT_EQ(s_crt(), 1);
    title_fn(nullptr, 1);
    INFREC r{};
    i_get_rec(0, &r);
    char v[40];
    get_hdrvalue(0, v);
    std::string comments = read_file_bytes(dir + "/ROOF1.DIR/COMMENTS.TXT");
    // Puts "|" for each line break so that the comments print on one line for the script to
    // compare.
    for (size_t at; (at = comments.find("\r\n")) != std::string::npos;) comments.replace(at, 2, "|");
    printf("scale %g project %s comments %s\n", r.scale, v, comments.c_str());
    templates_fn(nullptr);
    for (const std::string &n : {std::string("DEFAULT"), std::string("STEEP")})
        printf("template %s %zu\n", n.c_str(), read_file_bytes(dir + "/PROG/" + n + ".I80").size());
    // Closes and frees what was opened above, as no fixture does it for this test.
    close_storefile(0);
    free_seclist();
    free_inflist();
    proj_open = 0;
}
