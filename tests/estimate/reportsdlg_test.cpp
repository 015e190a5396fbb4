// The Reports dialog and List Roof Sections run as a user runs them: the
// dialogs answered from the test while their own procedures generate, load,
// page and print the report and edit the multiple-sections list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "estimate/listroof.h"
#include "estimate/reportsdlg.h"
#include "estimate/setuptables.h"
#include "estimate/takeoff.h"
#include "model/multisect.h"
#include "model/project.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/gdiobjs.h"
#include "services/handles.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/support/plnrrun.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "tests/view/view_support.h"
#include "view/sectdraw.h"

namespace {

using Answer = std::function<int(HWND, int)>;
// The driver takes a plain function and a context pointer, so ctx carries the address of an
// Answer, which must still exist when the dialog runs. An answer that returns 1 is called again
// with a later step; one that returns 0 is done.
int call_answer(HWND dlg, int step, void *ctx) { return (*(Answer *)ctx)(dlg, step); }

LRESULT send(HWND dlg, int id, UINT msg, WPARAM wp = 0, LPARAM lp = 0)
{
    return pl_send_dlg_item_message(dlg, id, msg, wp, lp);
}

// A count of zero or the negative LB_ERR skips the loop and gives an empty vector.
std::vector<std::string> lines(HWND dlg, int id)
{
    std::vector<std::string> v;
    int n = (int)send(dlg, id, LB_GETCOUNT);
    for (int i = 0; i < n; i++) {
        // LB_GETTEXTLEN leaves out the closing null that LB_GETTEXT writes, so the buffer is one
        // longer and is cut back afterwards.
        std::string buf((size_t)send(dlg, id, LB_GETTEXTLEN, (WPARAM)i) + 1, '\0');
        send(dlg, id, LB_GETTEXT, (WPARAM)i, (LPARAM)&buf[0]);
        buf.resize(buf.size() - 1);
        v.push_back(buf);
    }
    return v;
}

// LB_GETSEL gives a positive value for a marked line, 0 for an unmarked one and a negative one on
// error, hence the test for greater than 0.
std::vector<std::string> marked(HWND dlg, int id)
{
    std::vector<std::string> all = lines(dlg, id), v;
    for (size_t i = 0; i < all.size(); i++)
        if (send(dlg, id, LB_GETSEL, (WPARAM)i) > 0) v.push_back(all[i]);
    return v;
}

bool enabled(HWND dlg, int id) { return pl_is_window_enabled(pl_get_dlg_item(dlg, id)); }
// Zero-based index of the first line in view in control 120, the report list of ViewReportsDlg; it
// can be compared directly with the entries of rpt_pagestarts.
int top(HWND dlg) { return (int)send(dlg, 120, LB_GETTOPINDEX); }

// Clicks list line i, with the modifiers given.
void click_line(HWND dlg, int id, int i, unsigned mods = 0)
{
    // The click lands in the middle of the line's rectangle, in the list's client coordinates, so
    // the line has to be scrolled into view. Mouse input is used instead of setting the selection,
    // so that the list's own handling of clicks and Shift is run.
    RECT r{};
    send(dlg, id, LB_GETITEMRECT, (WPARAM)i, (LPARAM)&r);
    td_click(pl_get_dlg_item(dlg, id), (r.left + r.right) / 2, (r.top + r.bottom) / 2, TD_LEFT, mods);
}

// Counts redraws once count_draw is installed as draw_project_hook; what would be drawn does not
// matter, so the arguments are dropped.
int draws = 0;
void count_draw(int, int, int, int, int, int) { draws++; }

// Each test gets a project named after itself. It queues answers first and then calls
// viewreports_fn or listroof_fn, which runs the dialog against them; values the answers captured
// are checked after the call returns.
class Reports : public ViewDrawing {
protected:
    std::string dir;
    // Owns the queued functions, because the driver is given only their addresses.
    std::vector<Answer> answers;
    void SetUp() override
    {
        ViewDrawing::SetUp();
        dir = sectfix_newproject(::testing::UnitTest::GetInstance()->current_test_info()->name());
        set_dpsqr();
        td_dialog_clear();
        // Item tables and fonts are global and stay for later tests, so they are built only when
        // absent.
        if (!stditem_list) init_stditems();
        if (!fixed_font) create_uifonts();
        // Growing the vector would move its elements and leave the driver with stale addresses.
        // Eight places cover the largest use here, the six dialogs of LinesAtTheListWidth; a test
        // that queues more than eight needs a larger reserve.
        answers.reserve(8);
        multisect_count = 0;
        rpt_nsections = 0;
        rpt_summarize = rpt_allsections = 0;
        draws = 0;
        td_msgbox_clear();
    }
    void TearDown() override
    {
        // The hook is global, so it is taken out before the project closes and before another test
        // can run with it.
        draw_project_hook = nullptr;
        multisect_count = 0;
        sectfix_closeproject();
        td_msgbox_clear();
        ViewDrawing::TearDown();
    }
    // Sections c, A, b (regular) and the void V inside A; the root current.
    void sections()
    {
        sectfix_addsection("c", '0', {{900, 100}, {700, 100}, {700, 300}, {900, 300}});
        sectfix_addsection("A", '0', {{300, 100}, {100, 100}, {100, 300}, {300, 300}});
        sectfix_addsection("V", '1', {{250, 150}, {150, 150}, {150, 250}, {250, 250}});
        // Names go in unsorted, in lower case and here with blanks around them, while the dialogs
        // are expected to list A, B, C. That shows both the sorting and the tidying of names.
        sectfix_addsection(" b ", '0', {{600, 100}, {400, 100}, {400, 300}, {600, 300}});
        sectfix_enter("FILE00");
        // Input, dialog records and messages left by building the sections are dropped, so the
        // logs a test checks hold only its own.
        td_reset_queue();
        td_dialog_clear();
        td_msgbox_clear();
    }
    void queue(const char *name, Answer fn)
    {
        // The function is stored before its address is taken; the address of the parameter would
        // be dead once this method returns.
        answers.push_back(std::move(fn));
        td_dialog_queue_answer(name, call_answer, &answers.back());
    }
    std::string report() { return read_file_bytes(dir + "/RPT.TXT"); }
    // Binary mode keeps CR, LF and form feed bytes just as the test wrote them.
    void write_report(const std::string &text) { std::ofstream(dir + "/RPT.TXT", std::ios::binary) << text; }
    // Reading also empties the log, so a second call returns only the messages that came since the
    // first.
    std::string messages()
    {
        std::string s;
        for (const TD_MSGBOX &m : td_msgbox_log()) s += m.text + "\n";
        td_msgbox_clear();
        return s;
    }
};

}  // namespace

TEST_F(Reports, PagingFollowsTheReportPages)
{
    // A generated report of three section pages keeps two page starts.
    sections();
    std::vector<int> tops;
    bool current = true;
    int starts = -1;
    queue("ViewReportsDlg", [&](HWND dlg, int) {
        current = enabled(dlg, 130);
        td_dlg_press(dlg, 131);  // All Sections
        starts = rpt_npagestarts;
        td_dlg_press(dlg, 102);
        tops.push_back(top(dlg));
        td_dlg_press(dlg, 100);
        return 0;
    });
    EXPECT_EQ(viewreports_fn(nullptr), 1);
    EXPECT_FALSE(current);  // the root is current
    // Each section page ends in a form feed, three in all. The first page's start is not stored
    // and the last form feed starts no page, which leaves the starts of pages 2 and 3.
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(tops, std::vector<int>{rpt_pagestarts[0]});
    std::string generated = report();
    EXPECT_EQ(std::count(generated.begin(), generated.end(), '\f'), 3);

    // Pages longer than the list shows, so that every start can be the top.
    std::string text;
    for (int p = 0; p < 3; p++)
        for (int i = 0; i < 60; i++) text += (i == 0 && p > 0 ? "\f" : "") + std::string("PAGE LINE\r\n");
    write_report(text + "\f");
    tops.clear();
    queue("ViewReportsDlg", [&](HWND dlg, int) {
        for (int i = 0; i < 3; i++) {
            td_dlg_press(dlg, 102);
            tops.push_back(top(dlg));
        }
        // Inside page 3: Pg Up goes to its start, then to page 2.
        send(dlg, 120, LB_SETTOPINDEX, 125);
        td_dlg_press(dlg, 101);
        tops.push_back(top(dlg));
        td_dlg_press(dlg, 101);
        tops.push_back(top(dlg));
        td_dlg_press(dlg, 100);
        return 0;
    });
    viewreports_fn(nullptr);
    EXPECT_EQ(tops, (std::vector<int>{60, 120, 120, 120, 60}));
    EXPECT_EQ(messages(), "");
}

TEST_F(Reports, FileLinesBecomeListLines)
{
    struct Case {
        std::string text;
        std::vector<std::string> lines;
        int starts;
    } cases[] = {
        {"ONE PAGE\r\nSECOND LINE\r\n\f", {"ONE PAGE", "SECOND LINE", ""}, 0},
        {std::string(100, 'x') + "\nEND\n", {std::string(99, 'x'), "x", "END"}, 0},
        {"P1\r\n\fP2\r\n\fP3\r\n\f", {"P1", "P2", "P3", ""}, 2},
    };
    // A closing form feed leaves an empty last list line but no page start. The 100 characters
    // split into 99 and 1, and three pages give two starts.
    for (const Case &c : cases) {
        write_report(c.text);
        std::vector<std::string> got;
        int starts = -1, up = -1;
        queue("ViewReportsDlg", [&](HWND dlg, int) {
            got = lines(dlg, 120);
            starts = rpt_npagestarts;
            // With no page starts, Pg Dn followed by Pg Up has to end at the top line, 0.
            if (starts == 0) {
                td_dlg_press(dlg, 102);
                td_dlg_press(dlg, 101);
                up = top(dlg);
            }
            td_dlg_press(dlg, 100);
            return 0;
        });
        viewreports_fn(nullptr);
        EXPECT_EQ(got, c.lines) << c.text;
        EXPECT_EQ(starts, c.starts) << c.text;
        if (c.starts == 0) {
            EXPECT_EQ(up, 0);
        }
    }
    // More than 1000 form feeds: the first 1000 indexed, the last dropped.
    std::string many = "HEAD\n";
    for (int i = 0; i < 1100; i++) many += "\fX\n";
    write_report(many);
    queue("ViewReportsDlg", [&](HWND dlg, int) {
        td_dlg_press(dlg, 100);
        return 0;
    });
    viewreports_fn(nullptr);
    ASSERT_EQ(rpt_npagestarts, 999);
    EXPECT_EQ(rpt_pagestarts[0], 1);
    EXPECT_EQ(rpt_pagestarts[998], 999);
}

// Lines at, one under and one over the 99 characters a list line shows, with
// LF and CR LF: a line that fills the list line is followed by no empty one.
TEST_F(Reports, LinesAtTheListWidth)
{
    for (const char *eol : {"\n", "\r\n"}) {
        for (size_t len : {98, 99, 100}) {
            SCOPED_TRACE(std::to_string(len) + (eol[0] == '\r' ? " CR LF" : " LF"));
            write_report(std::string(len, 'x') + eol + "END" + eol);
            std::vector<std::string> got;
            queue("ViewReportsDlg", [&](HWND dlg, int) {
                got = lines(dlg, 120);
                td_dlg_press(dlg, 100);
                return 0;
            });
            viewreports_fn(nullptr);
            // Lengths 98 and 99 give one list line and then END. Length 100 gives 99 characters, a
            // line with the one left over, and END.
            std::vector<std::string> want{std::string(std::min<size_t>(len, 99), 'x')};
            if (len > 99) want.push_back("x");
            want.push_back("END");
            EXPECT_EQ(got, want);
        }
    }
}

TEST_F(Reports, NoReportYet)
{
    std::vector<std::string> got;
    // The new project has no report file yet. The list shows that as its only line, and Print,
    // button 104, reports the same text in a message box.
    queue("ViewReportsDlg", [&](HWND dlg, int) {
        got = lines(dlg, 120);
        td_dlg_press(dlg, 104);
        td_dlg_press(dlg, 100);
        return 0;
    });
    viewreports_fn(nullptr);
    EXPECT_EQ(got, std::vector<std::string>{"Report has not been generated."});
    EXPECT_EQ(messages(), "Report has not been generated.\n");
    // Without a project both functions return 0 after a message and open no dialog, so the dialog
    // log still has the single entry from above.
    sectfix_closeproject();
    EXPECT_EQ(viewreports_fn(nullptr), 0);
    EXPECT_EQ(listroof_fn(nullptr, 1), 0);
    EXPECT_EQ(messages(), "No Project is Currently Open.\nNo Project is Currently Open.\n");
    EXPECT_TRUE(td_dialog_log().size() == 1);
}

TEST_F(Reports, RootOnlyProjectAndSummary)
{
    std::vector<std::string> got;
    bool current = true;
    // The root alone gives All Sections nothing to report: the file comes out empty and the list
    // is cleared of its earlier line.
    queue("ViewReportsDlg", [&](HWND dlg, int) {
        current = enabled(dlg, 130);
        td_dlg_press(dlg, 131);
        got = lines(dlg, 120);
        td_dlg_press(dlg, 100);
        return 0;
    });
    viewreports_fn(nullptr);
    EXPECT_FALSE(current);
    EXPECT_EQ(report(), "");
    EXPECT_TRUE(got.empty());
    sections();
    queue("ViewReportsDlg", [&](HWND dlg, int) {
        // Button 132 makes the summary, which sets the summarize and the all-sections flags
        // together and fits one page, so no page start is kept.
        td_dlg_press(dlg, 132);
        td_dlg_press(dlg, 100);
        return 0;
    });
    viewreports_fn(nullptr);
    EXPECT_EQ(rpt_summarize, 1);
    EXPECT_EQ(rpt_allsections, 1);
    EXPECT_EQ(rpt_npagestarts, 0);  // one page
    // A void as the current section cannot be reported alone.
    SECREC v;
    // Sections are entered by file name, so the record is looked up by section name first.
    ASSERT_EQ(ret_sect("V", &v), 1);
    sectfix_enter(v.file);
    queue("ViewReportsDlg", [&](HWND dlg, int) {
        current = enabled(dlg, 130);
        td_dlg_press(dlg, 100);
        return 0;
    });
    viewreports_fn(nullptr);
    EXPECT_FALSE(current);
}

TEST_F(Reports, SpecifySections)
{
    sections();
    SECREC a;
    ASSERT_EQ(ret_sect("A", &a), 1);
    sectfix_enter(a.file);
    std::vector<std::string> listed, current, range;
    // Each flag starts at the opposite of what is expected, so an answer that did not run cannot
    // pass the checks.
    bool gen_empty = true, gen_all = false, gen_none = true;
    queue("ViewReportsDlg", [&](HWND dlg, int) {
        EXPECT_TRUE(enabled(dlg, 130));
        // Button 110 opens GenerateReportDlg, whose answer is queued below under its own name; the
        // log checked at the end confirms the order of the two dialogs.
        td_dlg_press(dlg, 110);
        td_dlg_press(dlg, 100);
        return 0;
    });
    queue("GenerateReportDlg", [&](HWND dlg, int step) {
        if (step == 0) {
            EXPECT_EQ(help_context, 451);
            listed = lines(dlg, 100);
            // Generate, button 109, is enabled only while something is marked: off at first, on
            // after All (102), off again after None (103). Button 101 marks just the current
            // section, A.
            gen_empty = enabled(dlg, 109);
            td_dlg_press(dlg, 101);
            current = marked(dlg, 100);
            td_dlg_press(dlg, 102);
            gen_all = enabled(dlg, 109);
            td_dlg_press(dlg, 103);
            gen_none = enabled(dlg, 109);
            click_line(dlg, 100, 0);
            click_line(dlg, 100, 2, TD_SHIFT);
            return 1;
        }
        range = marked(dlg, 100);
        send(dlg, 104, BM_SETCHECK, BST_CHECKED);
        td_dlg_press(dlg, 109);
        return 0;
    });
    viewreports_fn(nullptr);
    // The void V is left out here, although ListDlg does list it.
    EXPECT_EQ(listed, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_FALSE(gen_empty);
    EXPECT_EQ(current, std::vector<std::string>{"A"});
    EXPECT_TRUE(gen_all);
    EXPECT_FALSE(gen_none);
    EXPECT_EQ(range, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(rpt_nsections, 3);
    EXPECT_EQ(rpt_summarize, 1);
    EXPECT_EQ(rpt_allsections, 1);
    EXPECT_EQ(td_dialog_log(), (std::vector<std::string>{"ViewReportsDlg", "GenerateReportDlg"}));
    EXPECT_EQ(messages(), "");
}

TEST_F(Reports, PrintGivesAPageAReportPage)
{
    if (std::system("command -v pdfinfo >/dev/null") != 0) GTEST_SKIP() << "needs poppler-utils";
    sections();
    // The PDF is written to the home directory, so HOME points to a temporary one during the run.
    std::string home = test_tempdir("reports-print"), oldhome = getenv("HOME") ? getenv("HOME") : "";
    setenv("HOME", home.c_str(), 1);
    snprintf(report_printer, sizeof report_printer, "PDF file,PDF,FILE:");
    queue("ViewReportsDlg", [&](HWND dlg, int) {
        // The report has to be generated before Print has anything to send.
        td_dlg_press(dlg, 131);
        td_dlg_press(dlg, 104);
        td_dlg_press(dlg, 100);
        return 0;
    });
    viewreports_fn(nullptr);
    // Restored ahead of the assertions, since a failing ASSERT leaves the test at once and later
    // tests would keep the temporary HOME.
    setenv("HOME", oldhome.c_str(), 1);
    std::string pdf = home + "/Planora Document.pdf";
    std::string out = home + "/info.txt";
    ASSERT_EQ(std::system(("pdfinfo '" + pdf + "' > '" + out + "'").c_str()), 0);
    std::string info = read_file_bytes(out);
    size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos);
    // The three regular sections fill one report page each, and the closing form feed must not add
    // a fourth sheet.
    EXPECT_EQ(std::atoi(info.c_str() + at + 6), 3);
    EXPECT_EQ(messages(), "The document has been printed to " + pdf + ".\n");
}

TEST_F(Reports, ListRoofSectionsEditsTheList)
{
    sections();
    // Automatic redraw is switched on and the hook counts, so draws tells which calls of
    // listroof_fn redrew the view.
    autoredraw = 1;
    draw_project_hook = count_draw;
    std::vector<std::string> listed, shown;
    // Mark A and c; the root is never listed.
    queue("ListDlg", [&](HWND dlg, int step) {
        if (step == 0) {
            listed = lines(dlg, 100);
            click_line(dlg, 100, 0);
            click_line(dlg, 100, 2);
            return 1;
        }
        td_dlg_press(dlg, 103);
        return 0;
    });
    EXPECT_EQ(listroof_fn(nullptr, 1), 1);
    EXPECT_EQ(listed, (std::vector<std::string>{"A", "B", "C", "V"}));
    ASSERT_EQ(multisect_count, 2);
    EXPECT_STREQ(multisect_list[0], "A");
    EXPECT_STREQ(multisect_list[1], "C");
    EXPECT_EQ(draws, 1);
    // Cancel keeps the list; from the menu the view is still redrawn.
    queue("ListDlg", [&](HWND dlg, int) {
        // On opening, the dialog marks the names already in multisect_list. Button 102 then clears
        // the marks and Cancel, 104, discards that, so the count stays 2.
        shown = marked(dlg, 100);
        td_dlg_press(dlg, 102);
        td_dlg_press(dlg, 104);
        return 0;
    });
    listroof_fn(nullptr, 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(multisect_count, 2);
    EXPECT_EQ(draws, 2);
    // A listed section that was erased drops out at the next OK; from the
    // plot preview nothing is redrawn.
    SECREC c;
    ASSERT_EQ(ret_sect("C", &c), 1);
    // Only the section record goes; multisect_list still holds C until the dialog is closed with
    // OK.
    s_del_rec(c.file);
    queue("ListDlg", [&](HWND dlg, int) {
        shown = marked(dlg, 100);
        td_dlg_press(dlg, 103);
        return 0;
    });
    listroof_fn(nullptr, 0);
    EXPECT_EQ(shown, std::vector<std::string>{"A"});
    ASSERT_EQ(multisect_count, 1);
    // The second argument was 0 this time, so the count stays at the 2 reached by the two menu
    // calls.
    EXPECT_EQ(draws, 2);
    // OK with nothing marked empties it.
    queue("ListDlg", [&](HWND dlg, int) {
        td_dlg_press(dlg, 102);
        td_dlg_press(dlg, 103);
        return 0;
    });
    listroof_fn(nullptr, 0);
    EXPECT_EQ(multisect_count, 0);
    EXPECT_EQ(messages(), "");
}

// A project holds fewer sections than the list may keep: the lines beyond
// them are put into the dialog's list by the test.
TEST_F(Reports, ListKeepsTheFirstFiveHundred)
{
    // The project has only the root, which is not listed, so the list starts empty. Names padded
    // to three digits sort in number order, which makes S000 to S499 the first 500 of the 510
    // lines.
    queue("ListDlg", [&](HWND dlg, int) {
        for (int i = 0; i < 510; i++) {
            char name[16];
            snprintf(name, sizeof name, "S%03d", i);
            send(dlg, 100, LB_ADDSTRING, 0, (LPARAM)name);
        }
        // Button 101 marks every line, so OK is offered 510 names and has to stop at 500.
        td_dlg_press(dlg, 101);
        td_dlg_press(dlg, 103);
        return 0;
    });
    listroof_fn(nullptr, 0);
    ASSERT_EQ(multisect_count, 500);
    EXPECT_STREQ(multisect_list[0], "S000");
    EXPECT_STREQ(multisect_list[499], "S499");
}

// The whole program: Output > Reports, All Sections; every column of the
// report's 79 is inside what the list shows.
TEST(ReportsProgram, TheListShowsEveryColumnOfTheReport)
{
    // No fixture is used, because run_plnr runs the program itself; the test supplies the steps
    // and checks the captured values after it has returned.
    std::string dir = test_tempdir("reports-width");
    int fits = -1, columns = 0;
    std::string first;
    bool chosen = false;
    run_plnr(dir, {open_project_step(dir, "ROOF1"), [&] {
                       sectfix_addsection("A", '0', {{300, 100}, {100, 100}, {100, 300}, {300, 300}});
                       sectfix_enter("FILE00");
                       td_dialog_clear();
                       // Static because the driver holds a pointer to it, which must stay valid
                       // even if the dialog is answered after this step has returned. The captured
                       // results belong to the test body, which outlasts the run.
                       static std::function<int(HWND, int)> answer;
                       answer = [&](HWND dlg, int step) {
                           if (step == 0) {
                               td_dlg_press(dlg, 131);  // All Sections
                               // The report is generated in step 0 and measured in the next step,
                               // when the list has been filled.
                               return 1;
                           }
                           fits = td_control_text_fits(pl_get_dlg_item(dlg, 120));
                           std::vector<std::string> l = lines(dlg, 120);
                           if (!l.empty()) first = l[0];
                           for (const std::string &s : l) columns = std::max(columns, (int)s.size());
                           td_dlg_press(dlg, 100);
                           return 0;
                       };
                       td_dialog_queue_answer("ViewReportsDlg", call_answer, &answer);
                       chosen = td_menu_choose(hwnd_main, 7000);
                   }});
    EXPECT_TRUE(chosen);
    // The longest line must really have 79 characters; with shorter lines the fit check below
    // would say nothing about the full width.
    EXPECT_EQ(columns, 79) << first;
    EXPECT_EQ(fits, 1) << "a report line is wider than the list shows";
}
