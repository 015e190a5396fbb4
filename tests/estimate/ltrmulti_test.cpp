// Multi-slope letter schemes: zone lines, generation from the zones, and
// the set-up and zone dialogs run as a user runs them.
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "estimate/letterscheme.h"
#include "estimate/ltrmulti.h"
#include "estimate/ltrsingle.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/handles.h"
#include "services/progdir.h"
#include "tests/support/qtapp.h"
#include "tests/support/testenv.h"

namespace {

using Answer = std::function<int(HWND, int)>;
// The driver takes a plain function and a context pointer, so the lambda travels as ctx by its
// address. The Answer must therefore stay alive and unmoved until the dialog has run.
int call_answer(HWND dlg, int step, void *ctx) { return (*(Answer *)ctx)(dlg, step); }

// Joins the logged texts, one per line, and empties the log, so a second call reports just the
// boxes shown in between. An empty string means there were none.
std::string messages()
{
    std::string s;
    for (const TD_MSGBOX &b : td_msgbox_log()) s += b.text + "\n";
    td_msgbox_clear();
    return s;
}

// Walks the linked list from ltr_panels and turns each panel into a line such as "A 0-0.5 f0
// s0.125": name with suffix, thickness range, fill, slope. %g drops trailing zeros, so the
// expected texts must do the same.
std::vector<std::string> panel_lines()
{
    std::vector<std::string> v;
    char line[96];
    for (LTRNODE *n = ltr_panels; n; n = n->next) {
        snprintf(line, sizeof line, "%s%s %g-%g f%g s%g", n->p.name, n->p.suffix, n->p.tmin, n->p.tmax, n->p.fill,
                 n->p.slope);
        v.push_back(line);
    }
    return v;
}

struct Pnl {
    const char *name;
    float tmin, tmax;
};

// Leaves two stored schemes, X and Y, and a multi-slope scheme named MULTI loaded in the ltr_name
// and ltr_info globals. The tests fill in its zones with zone() and then generate, or run the
// dialogs.
class LtrMulti : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensure_gui_app();
        td_init();
        td_reset_queue();
        td_dialog_clear();
        td_msgbox_autoanswer(1);
        td_msgbox_clear();
        dir = test_tempdir("ltrmulti") + "/";
        set_programdir_to(dir.c_str());
        // The panel list is global, so the generation of X must start from an empty one.
        free_ltrpanels();
        // X: the defaults of a new scheme with a 4.5 ft panel length.
        snprintf(ltr_name, sizeof ltr_name, "X");
        init_letterinfo(0);
        ltr_info.length = 4.5f;
        // The panels rise by width times slope: 4 ft at 0.125 is 0.5, so A is 0-0.5, B 0.5-1 and
        // so on. The length of 4.5 takes no part in this.
        generate_singleslope();
        write_letterinfo();
        // Y: panels laid by hand.
        scheme("Y", {{"P1", 0, 1}, {"P2", 1, 1.5f}, {"P3", 1.5f, 3}, {"P4", 0.8f, 1}});
        // From here on the globals describe MULTI instead of Y. Its 5 x 6 panel size differs from
        // those of X and Y, so a test can tell whether a zone took its size from MULTI or from a
        // scheme.
        snprintf(ltr_name, sizeof ltr_name, "MULTI");
        init_letterinfo(1);
        ltr_info.width = 5;
        ltr_info.length = 6;
    }
    void TearDown() override { free_ltrpanels(); }
    // Builds and stores a scheme through the same globals the tests work on, leaving ltr_name and
    // ltr_info on that scheme. Whoever calls it must load the scheme to be edited afterwards.
    void scheme(const char *name, std::vector<Pnl> ps)
    {
        snprintf(ltr_name, sizeof ltr_name, "%s", name);
        init_letterinfo(0);
        for (const Pnl &p : ps) append_ltrpanel(p.name, "", p.tmin, p.tmax, 0, 0.25);
        write_letterinfo();
    }
    // Overwrites zone k and raises nzones to k + 1 when needed. It does not lower nzones: a test
    // that wants fewer zones than before sets the count to 0 first. Equal tmin and tmax make a
    // flat zone, where nflat counts.
    void zone(int k, float tmin, float tmax, const char *scheme, int nflat)
    {
        LTRZONE &z = ltr_info.zones[k];
        memset(&z, 0, sizeof z);
        z.tmin = tmin;
        z.tmax = tmax;
        snprintf(z.scheme, sizeof z.scheme, "%s", scheme);
        z.nflat = (int16_t)nflat;
        if (k + 1 > ltr_info.nzones) ltr_info.nzones = (int16_t)(k + 1);
    }
    // Keeps the answer in a member because the queue holds a pointer to it, and queues it before
    // the modal call, which returns once the answer has closed the dialog. The result is 1 after
    // OK and 0 after Cancel.
    int run_multi(Answer fn)
    {
        multi = std::move(fn);
        td_dialog_queue_answer("MultiDlg", call_answer, &multi);
        return (int)modal_dialog("MultiDlg", nullptr, MultiDlgProc, 0);
    }
    Answer multi, zonefn;
    std::string dir;
};

// Control 105 is the zone list of MultiDlg. In ZoneDlg the same number is the OK button, so dlg
// has to be the outer dialog.
std::vector<std::string> list_lines(HWND dlg)
{
    std::vector<std::string> v;
    int n = (int)pl_send_dlg_item_message(dlg, 105, LB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++) {
        char text[128] = "";
        pl_send_dlg_item_message(dlg, 105, LB_GETTEXT, (WPARAM)i, (LPARAM)text);
        v.push_back(text);
    }
    return v;
}

int cursel(HWND dlg) { return (int)pl_send_dlg_item_message(dlg, 105, LB_GETCURSEL, 0, 0); }

bool enabled(HWND dlg, int id) { return pl_is_window_enabled(td_dlg_item(dlg, id)); }

std::vector<std::string> combo_entries(HWND dlg, int id)
{
    std::vector<std::string> v;
    int n = (int)pl_send_dlg_item_message(dlg, id, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++) {
        char text[128] = "";
        pl_send_dlg_item_message(dlg, id, CB_GETLBTEXT, (WPARAM)i, (LPARAM)text);
        v.push_back(text);
    }
    return v;
}

// Answers the next ZoneDlg: a maximum, a scheme entry, flat panels, OK.
void queue_zone(Answer *slot, const char *max, int scheme, const char *nflat, bool ok = true)
{
    *slot = [=](HWND z, int) {
        // A null text or a negative scheme leaves what the dialog itself filled in, which is how
        // the tests look at its defaults.
        if (max) pl_set_dlg_item_text(z, 102, max);
        if (scheme >= 0) {
            pl_send_dlg_item_message(z, 103, CB_SETCURSEL, (WPARAM)scheme, 0);
            // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand, as
            // a user's choice would send it.
            pl_send_message(z, WM_COMMAND, MAKEWPARAM(103, CBN_SELCHANGE), (LPARAM)td_dlg_item(z, 103));
        }
        if (nflat) pl_set_dlg_item_text(z, 104, nflat);
        td_dlg_press(z, ok ? 105 : 106);
        return 0;
    };
    // The slot is read when ZoneDlg opens. It must outlive that moment, and filling it again
    // earlier would replace the answer still waiting.
    td_dialog_queue_answer("ZoneDlg", call_answer, slot);
}

}  // namespace

TEST_F(LtrMulti, ZoneLines)
{
    LTRZONE z;
    memset(&z, 0, sizeof z);
    z.tmin = 0;
    z.tmax = 2;
    snprintf(z.scheme, sizeof z.scheme, "ABCDEFGHIJKLMNOPQ");
    // Of the 17 letters the line shows the first 13, the width of the scheme column.
    char line[80];
    zone_line(line, 0, &z);
    EXPECT_STREQ(line, "  0       0.0000      2.0000     ABCDEFGHIJKLM");
    // Raising the minimum to the maximum makes the zone flat: the scheme column goes blank
    // although the name is still in the record, and the number of flat panels appears instead.
    z.tmin = 2;
    z.nflat = 3;
    zone_line(line, 12, &z);
    EXPECT_STREQ(line, " 12       2.0000      2.0000                     3");
}

TEST_F(LtrMulti, GenerationTakesPanelsWithinEachZone)
{
    zone(0, 0, 2, "X", 0);
    zone(1, 2, 2, "", 3);
    // X goes on above 2, but its next panel would end at 2.5, so the first zone gives four. The
    // flat zone gives three equal panels with its thickness, 2, as fill and slope 0.
    ASSERT_EQ(generate_multislope(), 1);
    EXPECT_EQ(panel_lines(), (std::vector<std::string>{"A 0-0.5 f0 s0.125", "B 0.5-1 f0 s0.125",
                                                       "C 1-1.5 f0 s0.125", "D 1.5-2 f0 s0.125", "flat 2-2 f2 s0",
                                                       "flat 2-2 f2 s0", "flat 2-2 f2 s0"}));
    // A sloped zone takes over the panel size of its scheme, here the 4 x 4.5 of X. A flat zone
    // has no scheme and gets MULTI's own 5 x 6.
    EXPECT_EQ(ltr_info.zones[0].width, 4.0f);
    EXPECT_EQ(ltr_info.zones[0].length, 4.5f);
    EXPECT_EQ(ltr_info.zones[1].width, 5.0f);
    EXPECT_EQ(ltr_info.zones[1].length, 6.0f);

    // The walk stops at the first panel ending above the zone, and passes
    // over one starting below it.
    ltr_info.nzones = 0;
    // The lower-case name finds Y. P3 ends at 3 and stops the walk, so P4 is not reached although
    // its 0.8-1 would fit the zone.
    zone(0, 0, 2, "y", 0);
    generate_multislope();
    EXPECT_EQ(panel_lines(), (std::vector<std::string>{"P1 0-1 f0 s0.25", "P2 1-1.5 f0 s0.25"}));
    zone(0, 0.9f, 2, "Y", 0);
    generate_multislope();
    EXPECT_EQ(panel_lines(), (std::vector<std::string>{"P2 1-1.5 f0 s0.25"}));
    // A negative number of flat panels yields none.
    zone(0, 1, 1, "", -2);
    // An empty result still counts as success.
    EXPECT_EQ(generate_multislope(), 1);
    EXPECT_EQ(ltr_panels, nullptr);
    EXPECT_EQ(messages(), "");
}

TEST_F(LtrMulti, AMissingSchemeKeepsTheEarlierZones)
{
    zone(0, 0, 2, "X", 0);
    zone(1, 2, 4, "GONE", 0);
    zone(2, 4, 4, "", 2);
    // Generation gives up at the zone whose scheme is missing. The four panels of zone 0 stay in
    // the list and the two flat ones of zone 2 are not added.
    EXPECT_EQ(generate_multislope(), 0);
    EXPECT_EQ(messages(), "ERROR(generate_multislope): Can't open letter scheme GONE.\n");
    EXPECT_EQ(panel_lines().size(), 4u);
    zone(1, 2, 4, "../X", 0);
    EXPECT_EQ(generate_multislope(), 0);
    EXPECT_EQ(messages(), "ERROR(generate_multislope): Can't open letter scheme ../X.\n");
}

TEST_F(LtrMulti, AddDeleteAndCancel)
{
    zone(0, 0, 1, "X", 0);
    // Cancel has to leave ltr_info the same byte for byte. The dialog adds and deletes in
    // ltr_zones, whose count changes below while ltr_info does not.
    LTRINFO before = ltr_info;
    Answer z1, z2, z3;
    int r = run_multi([&](HWND dlg, int) {
        char caption[128] = "";
        pl_get_window_text(dlg, caption, sizeof caption);
        EXPECT_STREQ(caption, "Setup Multi Slope Letter Scheme: MULTI");
        EXPECT_EQ(list_lines(dlg).size(), 1u);
        // A zone from the previous one's maximum and scheme, cancelled.
        z1 = [](HWND z, int) {
            char caption[64] = "";
            pl_get_window_text(z, caption, sizeof caption);
            EXPECT_STREQ(caption, "Zone Information");
            // The new zone 1 starts at zone 0's maximum, and its own maximum is preset to the same
            // 1. That makes it flat, hence the disabled scheme list and the enabled panel count.
            EXPECT_EQ(td_dlg_text(z, 100), "1");
            EXPECT_EQ(td_dlg_text(z, 101), "1 in");
            EXPECT_EQ(td_dlg_text(z, 102), "1");
            // The scheme being edited is never offered.
            EXPECT_EQ(combo_entries(z, 103), (std::vector<std::string>{"X", "Y"}));
            EXPECT_EQ(td_dlg_text(z, 103), "X");
            EXPECT_FALSE(enabled(z, 103));
            EXPECT_TRUE(enabled(z, 104));
            EXPECT_EQ(td_dlg_text(z, 130), "");
            td_dlg_press(z, 106);
            return 0;
        };
        // Queued before the press, because pressing 106 opens ZoneDlg and returns after it has
        // closed.
        td_dialog_queue_answer("ZoneDlg", call_answer, &z1);
        td_dlg_press(dlg, 106);
        EXPECT_EQ(list_lines(dlg).size(), 1u);
        EXPECT_EQ(ltr_zones.count, 1);
        // Flat with 0 panels: reset to 1.
        queue_zone(&z2, nullptr, -1, "0");
        td_dlg_press(dlg, 106);
        EXPECT_EQ(messages(), "WARNING: Number of flat panels was 0; has been reset to 1.\n");
        EXPECT_EQ(list_lines(dlg).back(), "  1       1.0000      1.0000                     1");
        EXPECT_EQ(cursel(dlg), 1);
        // Up to 32 zones; the 33rd is not added.
        for (int k = 2; k < 33; k++) {
            queue_zone(&z3, nullptr, -1, "2");
            td_dlg_press(dlg, 106);
        }
        EXPECT_EQ(ltr_zones.count, 32);
        EXPECT_EQ(list_lines(dlg).size(), 32u);
        td_dialog_clear();
        queue_zone(&z3, nullptr, -1, "2");
        td_dlg_press(dlg, 106);
        // The log was emptied just before the press, so an empty log shows that no ZoneDlg opened
        // at all, rather than one whose result was dropped.
        EXPECT_TRUE(td_dialog_log().empty());
        EXPECT_EQ(ltr_zones.count, 32);
        td_dialog_clear();
        td_dlg_press(dlg, 107);
        EXPECT_EQ(list_lines(dlg).size(), 31u);
        // With the last zone gone, the selection falls on the new last line, index 30.
        EXPECT_EQ(cursel(dlg), 30);
        td_dlg_press(dlg, 110);
        return 0;
    });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(memcmp(&before, &ltr_info, sizeof before), 0);
    EXPECT_EQ(ltr_panels, nullptr);
    td_reset_queue();
}

TEST_F(LtrMulti, EditingAZoneBringsTheNextInLine)
{
    struct Case {
        const char *what;
        float tmin1, tmax1;
        int nflat1;
        const char *line1;
    };
    // Zone 0 grows from 2 to 3, so zone 1 must start at 3. Ending at 2.5 it would lie below its
    // own minimum and collapses to 3-3, losing its scheme; ending at 4 it becomes 3-4 and keeps Y.
    const Case cases[] = {
        {"flat follows", 2, 2, 3, "  1       3.0000      3.0000                     3"},
        {"sloped below becomes flat", 2, 2.5f, 0, "  1       3.0000      3.0000                     0"},
        {"sloped above keeps its maximum", 2, 4, 0, "  1       3.0000      4.0000     Y            "},
    };
    for (const Case &c : cases) {
        ltr_info.nzones = 0;
        zone(0, 0, 2, "X", 0);
        zone(1, c.tmin1, c.tmax1, "Y", c.nflat1);
        Answer z;
        int r = run_multi([&](HWND dlg, int) {
            // Button 108 edits the selected zone, so zone 0 is selected first.
            pl_send_dlg_item_message(dlg, 105, LB_SETCURSEL, 0, 0);
            queue_zone(&z, "3", -1, nullptr);
            td_dlg_press(dlg, 108);
            EXPECT_EQ(list_lines(dlg)[0], "  0       0.0000      3.0000     X            ") << c.what;
            EXPECT_EQ(list_lines(dlg)[1], c.line1) << c.what;
            EXPECT_EQ(cursel(dlg), 0) << c.what;
            td_dlg_press(dlg, 109);
            return 0;
        });
        EXPECT_EQ(r, 1) << c.what;
        EXPECT_EQ(ltr_info.zones[1].tmin, 3.0f) << c.what;
    }
    // The zone made flat with 0 panels yields no panel until edited: the
    // six panels of X within 0-3 only.
    EXPECT_EQ(panel_lines().size(), 6u);
    // A zone that turns flat this way keeps 0 panels without the warning that ZoneDlg gives for a
    // typed 0.
    EXPECT_EQ(messages(), "");
}

TEST_F(LtrMulti, TypingTheMinimumMakesTheZoneFlatAtOnce)
{
    zone(0, 0, 2, "Y", 0);
    Answer z;
    run_multi([&](HWND dlg, int) {
        pl_send_dlg_item_message(dlg, 105, LB_SETCURSEL, 0, 0);
        z = [](HWND zd, int) {
            EXPECT_TRUE(enabled(zd, 103));
            EXPECT_FALSE(enabled(zd, 104));
            EXPECT_EQ(td_dlg_text(zd, 103), "Y");
            // The slope shown is that of the scheme itself, 0.125, not the 0.25 given to Y's
            // panels.
            EXPECT_EQ(td_dlg_text(zd, 131), "Panel Size: 4.0000 x 4.0000     Slope: 0.1250");
            EXPECT_EQ(td_dlg_text(zd, 132), "Thickness of Insulation: 0.0000 - 2.0000");
            pl_set_focus(td_dlg_item(zd, 102));
            // Selects the whole text so that the typed 0 replaces the 2 instead of being added to
            // it.
            pl_send_dlg_item_message(zd, 102, EM_SETSEL, 0, -1);
            td_type("0");
            // The typed keys have to be handled before the controls are checked.
            td_run_until_idle();
            EXPECT_FALSE(enabled(zd, 103));
            EXPECT_TRUE(enabled(zd, 104));
            EXPECT_EQ(td_dlg_text(zd, 131), "");
            // Backspace removes the 0 and the maximum becomes 1.5, above the minimum again. The
            // scheme details come back, so turning flat did not lose the choice of Y.
            td_type("\b1.5");
            td_run_until_idle();
            EXPECT_TRUE(enabled(zd, 103));
            EXPECT_EQ(td_dlg_text(zd, 131), "Panel Size: 4.0000 x 4.0000     Slope: 0.1250");
            pl_send_dlg_item_message(zd, 102, EM_SETSEL, 0, -1);
            td_type("0");
            td_run_until_idle();
            pl_set_dlg_item_text(zd, 104, "-4");
            td_dlg_press(zd, 105);
            return 0;
        };
        td_dialog_queue_answer("ZoneDlg", call_answer, &z);
        td_dlg_press(dlg, 108);
        // Unlike 0, a negative count is accepted without a warning and stored as typed; it yields
        // no panels.
        EXPECT_EQ(list_lines(dlg)[0], "  0       0.0000      0.0000                    -4");
        // In MultiDlg control 101 is the panel width. OK replaces the 0 by 4 and says so, and the
        // dialog still closes.
        pl_set_dlg_item_text(dlg, 101, "0");
        td_dlg_press(dlg, 109);
        return 0;
    });
    EXPECT_EQ(messages(), "WARNING: Panel width was 0; has been reset to 4.\n");
    EXPECT_EQ(ltr_info.zones[0].nflat, -4);
    EXPECT_EQ(ltr_panels, nullptr);
}
