// The setup dialogs of the company name, the digitizer and the colours,
// run through their commands with the test driver.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "import/digitizer.h"
#include "platform/controls.h"
#include "platform/dialog_driver.h"
#include "platform/gdi.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/command.h"
#include "services/gdiobjs.h"
#include "services/progdir.h"
#include "services/settings.h"
#include "shell/setupdlgs.h"
#include "tests/support/command_fixture.h"
#include "tests/support/plnrrun.h"
#include "tests/support/standin_log.h"
#include "tests/support/testenv.h"
#include "tests/support/writefault.h"

namespace {

// One run of a dialog: what is done in it, one step at a time (keys typed
// in a step reach the control focused when they are taken), then the
// button that ends it (IDCANCEL: the Esc key).
struct DlgRun {
    // The index of a step is the step number the driver hands to run_answer, so the order here is
    // the order they run in.
    std::vector<std::function<void(HWND)>> steps;
    int finish;
    // Lets a test pass one lambda and a button, as in {step, 111}; the constructor below takes a
    // braced list of steps for runs that need several.
    DlgRun(std::function<void(HWND)> step, int f) : steps{std::move(step)}, finish(f) {}
    DlgRun(std::vector<std::function<void(HWND)>> s, int f) : steps(std::move(s)), finish(f) {}
};

// Returns 1 while steps remain, which brings another call, and 0 once the dialog has been told to
// end. With two steps, calls 0 and 1 run them and call 2 presses the finishing button.
int run_answer(HWND dlg, int step, void *ctx)
{
    DlgRun *r = (DlgRun *)ctx;
    if (step < (int)r->steps.size()) {
        r->steps[(size_t)step](dlg);
        return 1;
    }
    // A dialog's own Cancel button is passed by its control ID instead (102, 111 or 131), so
    // looping over that ID and IDCANCEL covers both ways of leaving.
    if (r->finish == IDCANCEL)
        td_key(VK_ESCAPE);
    else
        td_dlg_press(dlg, r->finish);
    return 0;
}

class SetupDialogs : public ShellWindow {
protected:
    // Initialised when the fixture is constructed, so it holds prog_dir as it was before SetUp
    // points it at the temporary folder.
    std::string saved = prog_dir, dir;
    // Record which drawing objects this fixture made itself; TearDown deletes only those and
    // leaves alone any that existed before.
    bool made_brushes = false, made_pens = false;
    void SetUp() override
    {
        ShellWindow::SetUp();
        dir = test_tempdir("setupdlgs");
        // prog_dir carries a trailing slash, while dir does not; the tests add "/PLNR.INI" to dir
        // themselves.
        snprintf(prog_dir, sizeof prog_dir, "%s/", dir.c_str());
        td_dialog_clear();
        if (!palette_brush[0]) {
            create_brushes();
            made_brushes = true;
        }
        if (!palette_pen[0][0]) {
            create_thinpens();
            made_pens = true;
        }
    }
    void TearDown() override
    {
        if (made_brushes) delete_brushes();
        if (made_pens) delete_thinpens();
        snprintf(prog_dir, sizeof prog_dir, "%s", saved.c_str());
        ShellWindow::TearDown();
    }
    // Runs the command with the dialog answered by run; the dialogs opened.
    std::vector<std::string> run(int cmd, const char *name, DlgRun r)
    {
        // Emptied before each command, so the log returned lists only the dialogs this one opened,
        // even when a test calls run several times.
        td_dialog_clear();
        standin_clear();
        // The driver gets a pointer to r, a parameter of this function, so the dialog must have
        // ended before run returns.
        td_dialog_queue_answer(name, run_answer, &r);
        command(cmd);
        return td_dialog_log();
    }
};

// Keys go to the control that has the focus when they are taken, not when they are sent. Two calls
// for different controls therefore belong in separate steps, or the keys of both could reach the
// second control.
void focus_key(HWND dlg, int id, int vk, int times = 1)
{
    pl_set_focus(td_dlg_item(dlg, id));
    for (int i = 0; i < times; i++) td_key(vk);
}

}  // namespace

TEST_F(SetupDialogs, CompanyNameIsStoredTrimmedAndPaddedAtOnce)
{
    struct Case {
        const char *typed, *stored;
    };
    // The third name has 33 characters: the 29 up to "123" are kept and the last four, "4567", are
    // lost. A name of blanks alone is trimmed to an empty one, which is stored as an empty value.
    const Case cases[] = {
        {"  SMITH ROOFING  ", "SMITH ROOFING"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ123", "ABCDEFGHIJKLMNOPQRSTUVWXYZ123"},  // 29: whole
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567", "ABCDEFGHIJKLMNOPQRSTUVWXYZ123"},  // typing stops at 29
        {"   ", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        write_ini(dir, {"[SETTINGS]", "cmpnyname=OLD NAME", "window_show=1"});
        // Leaves non-zero bytes behind the old name's terminator, so the check for zeros up to the
        // end of the buffer passes only if OK really pads it.
        memset(cmpnyname, 'x', sizeof cmpnyname);
        snprintf(cmpnyname, sizeof cmpnyname, "OLD NAME");
        std::string shown;
        // The name shows all selected: typing replaces it.
        EXPECT_EQ(run(CMD_COMPANYNAME, "CmpnyDlg",
                      {[&](HWND d) {
                           shown = td_dlg_text(d, 100);
                           // No focus is set first, so this also depends on the name box having
                           // the focus when the dialog opens.
                           td_type(c.typed);
                       },
                       101}),
                  std::vector<std::string>{"CmpnyDlg"});
        EXPECT_EQ(shown, "OLD NAME");
        EXPECT_STREQ(cmpnyname, c.stored);
        for (size_t i = strlen(c.stored); i < sizeof cmpnyname; i++) EXPECT_EQ(cmpnyname[i], '\0') << i;
        EXPECT_EQ(ini_value(dir, "cmpnyname"), c.stored);
        // Storing the name must leave the other keys of the file as they were.
        EXPECT_EQ(ini_value(dir, "window_show"), "1");
    }
    // Cancel and Esc change nothing.
    write_ini(dir, {"[SETTINGS]", "cmpnyname=KEEP ME"});
    snprintf(cmpnyname, sizeof cmpnyname, "KEEP ME");
    for (int finish : {102, (int)IDCANCEL}) {
        run(CMD_COMPANYNAME, "CmpnyDlg", {[](HWND) { td_type("NEW NAME"); }, finish});
        EXPECT_STREQ(cmpnyname, "KEEP ME");
        EXPECT_EQ(ini_value(dir, "cmpnyname"), "KEEP ME");
    }
}

TEST_F(SetupDialogs, DigitizerShowsTheStoredKeys)
{
    struct Case {
        std::vector<std::string> keys;
        const char *use, *size, *format, *port;
    };
    // A width with no entry of its own still yields a size of the stored height: 24 by 30 shows 24
    // x 36, 30 by 40 shows 30 x 42 and 9 by 99 shows 9 x 12. A height not on offer, such as 25,
    // shows 30 x 36. Format 7 falls back to the same entry as a missing key.
    const Case cases[] = {
        {{}, "0", "30 x 36", "GTCO or KURTA", "COM1"},
        {{"digheight=24", "digwidth=30"}, "0", "24 x 36", "GTCO or KURTA", "COM1"},
        {{"digheight=24", "digwidth=24"}, "0", "24 x 24", "GTCO or KURTA", "COM1"},
        {{"digheight=25"}, "0", "30 x 36", "GTCO or KURTA", "COM1"},
        {{"digheight=30", "digwidth=42"}, "0", "30 x 42", "GTCO or KURTA", "COM1"},
        {{"digheight=30", "digwidth=40"}, "0", "30 x 42", "GTCO or KURTA", "COM1"},
        {{"digheight=9", "digwidth=99"}, "0", "9 x 12", "GTCO or KURTA", "COM1"},
        {{"digheight=44", "digformat=0", "digport=3", "usedig=1"}, "1", "44 x 60", "GP-9", "COM3"},
        {{"digformat=7", "digport=4"}, "0", "30 x 36", "GTCO or KURTA", "COM4"},
        {{"digport=9"}, "0", "30 x 36", "GTCO or KURTA", "COM1"},  // no such port: the first
    };
    for (const Case &c : cases) {
        // The section line comes first so that the case's keys fall under it; the case without
        // keys leaves a file with the section alone and so shows the defaults.
        std::vector<std::string> lines = {"[SETTINGS]"};
        lines.insert(lines.end(), c.keys.begin(), c.keys.end());
        write_ini(dir, lines);
        SCOPED_TRACE(read_file_bytes(dir + "/PLNR.INI"));
        std::string use, size, format, port;
        // A width no entry can give, so finding it unchanged after Cancel proves the settings were
        // not applied.
        tablet_width = -1.0;
        run(CMD_DIGITIZER, "CommDlg",
            {[&](HWND d) {
                 use = pl_is_dlg_button_checked(d, 100) == BST_CHECKED ? "1" : "0";
                 size = td_dlg_text(d, 101);
                 format = td_dlg_text(d, 102);
                 port = td_dlg_text(d, 103);
             },
             111});
        EXPECT_EQ(use, c.use);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(format, c.format);
        EXPECT_EQ(port, c.port);
        EXPECT_EQ(tablet_width, -1.0) << "nothing applied";
    }
}

TEST_F(SetupDialogs, DigitizerOkWritesItsKeysAndThePlotterDefaultsThenAppliesThem)
{
    // The six plotter values all differ from the defaults OK is to write (plotport 4 becomes 2,
    // hpgl_size 3 becomes 1), so none can pass by being left alone. The key screen belongs to
    // neither group and must keep its 5.
    const std::vector<std::string> before = {"[SETTINGS]",    "usedig=0",     "digformat=1",    "digheight=30",
                                             "digwidth=36",   "digport=1",    "plotport=4",     "plotparity=2",
                                             "plotwordlen=0", "plotstopbits=1", "singlepen=1",  "hpgl_size=3",
                                             "screen=5"};
    // Cancel and Esc leave the file as it was and apply nothing.
    for (int finish : {111, (int)IDCANCEL}) {
        write_ini(dir, before);
        std::string was = read_file_bytes(dir + "/PLNR.INI");
        tablet_width = -1.0;
        // Pressing the box makes a change in the dialog, so there is something for Cancel to
        // discard.
        run(CMD_DIGITIZER, "CommDlg", {[](HWND d) { td_dlg_press(d, 100); }, finish});
        EXPECT_EQ(read_file_bytes(dir + "/PLNR.INI"), was);
        EXPECT_EQ(tablet_width, -1.0) << "nothing applied";
    }
    // By keys: the box ticked, the size one down (30 x 42), "GP-9", COM4,
    // whose device is missing.
    setenv("PLNR_COM4", "/nonexistent/tty", 1);
    td_msgbox_clear();
    // Starts from the file the cancelled runs left: box clear, 30 x 36, COM1. Three Downs would
    // reach COM4; the five sent show that the selection stops at the last port. Each control has
    // its own step because keys follow the focus.
    run(CMD_DIGITIZER, "CommDlg",
        {{[](HWND d) { td_dlg_press(d, 100); }, [](HWND d) { focus_key(d, 101, VK_DOWN); },
          [](HWND d) { focus_key(d, 102, VK_DOWN); }, [](HWND d) { focus_key(d, 103, VK_DOWN, 5); }},
         110});
    const std::pair<const char *, const char *> want[] = {
        {"usedig", "1"},   {"digformat", "0"},  {"digheight", "30"},   {"digwidth", "42"},
        {"digport", "4"},  {"plotport", "2"},   {"plotparity", "0"},   {"plotwordlen", "1"},
        {"plotstopbits", "0"}, {"singlepen", "0"}, {"hpgl_size", "1"}, {"screen", "5"},
    };
    for (const auto &[key, value] : want) EXPECT_EQ(ini_value(dir, key), value) << key;
    // Applied: the tablet's size and format taken, its port tried.
    EXPECT_EQ(tablet_width, 4200.0);
    EXPECT_EQ(tablet_height, 3000.0);
    EXPECT_EQ(dig_format, DIG_ASCII);
    // The chosen port is kept even though opening it failed; the message checked next is the
    // evidence that it was tried.
    EXPECT_EQ(dig_port, 4);
    EXPECT_EQ(td_msgbox_log().back().text, "ERROR(open_digitizer): OpenComm() failed.");
    unsetenv("PLNR_COM4");
    // Opened again, it shows what was stored.
    std::string size, format, port;
    run(CMD_DIGITIZER, "CommDlg",
        {[&](HWND d) {
             size = td_dlg_text(d, 101);
             format = td_dlg_text(d, 102);
             port = td_dlg_text(d, 103);
         },
         111});
    EXPECT_EQ(size + "|" + format + "|" + port, "30 x 42|GP-9|COM4");
}

namespace {
// Runs parallel to color_ids: entry i here is the setting shown by list i there, so a change to
// one array needs the same change in the other. The first pair is noneedgetype and list 114.
int *const color_keys[] = {&noneedgetype, &letter1, &screen, &importdxf, &note, &border, &helpline, &outlines};
const int color_ids[] = {114, 107, 108, 109, 110, 111, 112, 113};

std::vector<int> colors_now()
{
    std::vector<int> v;
    for (int *k : color_keys) v.push_back(*k);
    return v;
}
// Takes values in the order of color_keys and must not be given more of them than that array has
// entries.
void set_colors(const std::vector<int> &v)
{
    for (size_t i = 0; i < v.size(); i++) *color_keys[i] = v[i];
}
}  // namespace

TEST_F(SetupDialogs, ColorsShowTheSettingsAndDefaultTakesEffectOnlyWithOk)
{
    // The values are all different and none equals the default at its place, so lists mixed up
    // with each other, or a default stored despite Cancel, would show.
    const std::vector<int> mine = {3, 4, 5, 6, 8, 9, 10, 15};
    set_colors(mine);
    std::vector<int> shown;
    HWND focus = nullptr, first = nullptr;
    int entries = 0;
    // Default, then Cancel or Esc: nothing changes.
    for (int finish : {131, (int)IDCANCEL}) {
        // Without this the second pass would append to the first one's values and the comparison
        // after the loop would fail.
        shown.clear();
        run(CMD_COLORS, "ColorsDlg",
            {[&](HWND d) {
                 focus = pl_get_focus();
                 first = td_dlg_item(d, 114);
                 entries = (int)pl_send_dlg_item_message(d, 114, CB_GETCOUNT, 0, 0);
                 // Read before Default is pressed, so these are the settings as the dialog opened
                 // with them.
                 for (int id : color_ids) shown.push_back((int)pl_send_dlg_item_message(d, id, CB_GETCURSEL, 0, 0));
                 td_dlg_press(d, 132);
             },
             finish});
        EXPECT_EQ(colors_now(), mine);
    }
    EXPECT_EQ(shown, mine);
    EXPECT_EQ(focus, first);
    EXPECT_EQ(entries, PALETTE_COLORS);
    // Default, then OK.
    std::vector<int> after_default;
    run(CMD_COLORS, "ColorsDlg",
        {[&](HWND d) {
             td_dlg_press(d, 132);
             for (int id : color_ids)
                 after_default.push_back((int)pl_send_dlg_item_message(d, id, CB_GETCURSEL, 0, 0));
         },
         130});
    const std::vector<int> defaults = {7, 0, 1, 2, 0, 0, 2, 2};
    EXPECT_EQ(after_default, defaults);
    EXPECT_EQ(colors_now(), defaults);
    // A choice by keys on one list is stored with OK.
    run(CMD_COLORS, "ColorsDlg", {[](HWND d) { focus_key(d, 108, VK_DOWN, 3); }, 130});
    // The run before stored the defaults, which put screen at 1; three Downs from there give 4.
    EXPECT_EQ(screen, 4);
}

namespace {
// Carries the picture of the open list out of the answer function. The bitmap passes to the test,
// which deletes it at its end.
struct Shot {
    HBITMAP bmp = nullptr;
    int w = 0, h = 0, entry = 0;
};

// Works in two calls: the first selects entry 4 and opens the list, the second takes the picture
// while it is open, then closes it and leaves by Cancel.
int grab_list(HWND dlg, int step, void *ctx)
{
    Shot *s = (Shot *)ctx;
    HWND list = td_dlg_item(dlg, 108);
    if (step == 0) {
        pl_send_message(list, CB_SETCURSEL, 4, 0);
        pl_send_message(list, CB_SHOWDROPDOWN, TRUE, 0);
        return 1;
    }
    s->entry = (int)pl_send_message(list, CB_GETITEMHEIGHT, 0, 0);
    s->bmp = td_grab_dropdown(list);
    int bpp;
    // If no bitmap came back the sizes stay 0, and the test stops at its check of s.bmp.
    if (s->bmp) pl_get_bitmap_size(s->bmp, &s->w, &s->h, &bpp);
    pl_send_message(list, CB_SHOWDROPDOWN, FALSE, 0);
    td_dlg_press(dlg, 131);
    return 0;
}
}  // namespace

// The open list: 15-pixel entries, each a swatch of its colour from x 5
// to x 40 framed black, inset 2 pixels, the name from x 43; the selected
// entry (Red) in the highlight colours.
TEST_F(SetupDialogs, ColorListEntriesShowSwatchAndName)
{
    screen = 4;
    Shot s;
    td_dialog_clear();
    td_dialog_queue_answer("ColorsDlg", grab_list, &s);
    // Called directly instead of through the command, so that the value returned after Cancel can
    // be checked too.
    EXPECT_EQ(colorsdlg_run(main), 0);
    ASSERT_TRUE(s.bmp);
    EXPECT_EQ(s.entry, COLORENTRY_HEIGHT);
    // The loop below reads five whole entries, which takes 75 rows at 15 pixels each.
    ASSERT_GE(s.h, 5 * COLORENTRY_HEIGHT);
    ASSERT_GE(s.w, 100);
    HDC dc = pl_create_compatible_dc(nullptr);
    HGDIOBJ old = pl_select_object(dc, s.bmp);
    // Drops the top byte so that a pixel compares equal to a plain RGB value.
    auto px = [dc](int x, int y) { return pl_get_pixel(dc, x, y) & 0xFFFFFF; };
    const COLORREF black = RGB(0, 0, 0);
    // rows: the first entries from the top of the view
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(i);
        // For the selected entry, i = 4, top is 60 and mid is 67. The swatch's frame then lies on
        // rows 62 and 72, with background on rows 61 and 73.
        int top = i * COLORENTRY_HEIGHT, mid = top + COLORENTRY_HEIGHT / 2;
        COLORREF back = i == 4 ? highlight_color : window_color;
        EXPECT_EQ(px(2, mid), back);
        EXPECT_EQ(px(5, mid), black);
        EXPECT_EQ(px(40, mid), black);
        EXPECT_EQ(px(41, mid), back);
        EXPECT_EQ(px(20, top + 2), black);
        EXPECT_EQ(px(20, top + COLORENTRY_HEIGHT - 3), black);
        EXPECT_EQ(px(20, top + 1), back);
        EXPECT_EQ(px(20, top + COLORENTRY_HEIGHT - 2), back);
        EXPECT_EQ(px(20, mid), palette_rgb[i]);
        // the name: ink right of x 43, none between the swatch and it
        COLORREF ink = i == 4 ? highlighttext_color : windowtext_color;
        int inked = 0;
        for (int x = 43; x < 110; x++)
            for (int y = top; y < top + COLORENTRY_HEIGHT; y++) inked += px(x, y) == ink;
        // Counts pixels in the text colour rather than comparing letter shapes, so the check does
        // not depend on how the font draws the name.
        EXPECT_GT(inked, 10);
        for (int y = top; y < top + COLORENTRY_HEIGHT; y++) EXPECT_EQ(px(42, y), back) << y;
    }
    // A bitmap must not be selected into a device context when it is deleted, so the old one goes
    // back first.
    pl_select_object(dc, old);
    pl_delete_dc(dc);
    pl_delete_object(s.bmp);
}

// A settings file that cannot be written is said so, once per dialog; what
// it held stays.
TEST_F(SetupDialogs, UnwritableSettingsFileIsReported)
{
    write_ini(dir, {"[SETTINGS]", "cmpnyname=OLD", "digport=1"});
    std::string was = read_file_bytes(dir + "/PLNR.INI");
    struct Case {
        int cmd;
        const char *name;
        int ok;
        std::function<void(HWND)> edit;
    };
    // Each edit changes the value its dialog stores, the second taking the port from COM1 to COM2,
    // before OK tries to save it.
    const Case cases[] = {
        {CMD_COMPANYNAME, "CmpnyDlg", 101, [](HWND) { td_type("NEW"); }},
        {CMD_DIGITIZER, "CommDlg", 110, [](HWND d) { focus_key(d, 103, VK_DOWN); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        td_msgbox_clear();
        // Switched on only after the file has been prepared, as write_ini has to succeed.
        wf_refuse_all(EIO);
        run(c.cmd, c.name, {c.edit, c.ok});
        // Lifted before the checks, because a failing ASSERT leaves the test at once and would
        // otherwise keep writes refused for the tests that follow.
        wf_clear();
        ASSERT_EQ(td_msgbox_log().size(), 1u);
        EXPECT_EQ(td_msgbox_log()[0].text, "WARNING: Settings could not be saved to PLNR.INI.");
        EXPECT_EQ(read_file_bytes(dir + "/PLNR.INI"), was);
    }
}
