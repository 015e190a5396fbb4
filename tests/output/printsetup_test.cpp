// The printer settings, the Printer Setup dialog over a fixed printer list,
// and printer contexts made from the settings.
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "output/printsetup.h"
#include "platform/controls.h"
#include "platform/dialog_driver.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/printer.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/mainwnd.h"
#include "services/printers.h"
#include "services/runstate.h"
#include "services/settings.h"
#include "tests/support/freshstate.h"
#include "tests/support/qtapp.h"
#include "tests/support/testenv.h"

namespace {

// Covers the stored printer setting, a text of name, driver and place, from parsing through the
// setup dialog to opening a printer. The dialog tests replace the system's printers with a fixed
// list and queue a callback that copies the dialog's contents into the global shown, makes the
// wanted choices and closes it. The tests then compare shown, the two settings and the logged
// messages. The last tests open printer contexts straight from a setting, without the dialog.
struct Split {
    const char *setting;
    int found;
    const char *name, *driver, *place;
};

}  // namespace

TEST(PrinterSetting, SplitTakesTheFirstThreeFields)
{
    const Split cases[] = {
        {"a,b,c", 3, "a", "b", "c"},
        {"name,,port", 2, "name", "port", ""},  // a run of commas is one separator
        {",,", 0, "", "", ""},
        {"", 0, "", "", ""},
        {"PDF file,PDF,FILE:", 3, "PDF file", "PDF", "FILE:"},
        {"q,d,srv,extra", 3, "q", "d", "srv"},
        {",lead,,x,", 2, "lead", "x", ""},
    };
    for (const Split &c : cases) {
        SCOPED_TRACE(c.setting);
        char n[PRINTER_FIELD_SIZE], d[PRINTER_FIELD_SIZE], p[PRINTER_FIELD_SIZE];
        // The count is of fields found, and those not found come back as empty strings, so nothing
        // from an earlier call can remain in the buffers.
        EXPECT_EQ(split_printersetting(c.setting, n, d, p), c.found);
        EXPECT_STREQ(n, c.name);
        EXPECT_STREQ(d, c.driver);
        EXPECT_STREQ(p, c.place);
    }
    // A field longer than a setting holds is cut, never overrun.
    std::string longname(400, 'x');
    char n[PRINTER_FIELD_SIZE], d[PRINTER_FIELD_SIZE], p[PRINTER_FIELD_SIZE];
    // The name keeps PRINTER_FIELD_SIZE - 1 characters and a terminator. The rest of it is dropped
    // instead of spilling into the driver, so three fields are still found.
    EXPECT_EQ(split_printersetting((longname + ",d,p").c_str(), n, d, p), 3);
    EXPECT_EQ(std::string(n), longname.substr(0, PRINTER_FIELD_SIZE - 1));
}

TEST(PrinterSetting, TextNamesTheServerElseThePort)
{
    PL_PRINTERINFO local{"Queue", "", "CUPS", "Laser 5", "", "", 0};
    PL_PRINTERINFO remote{"Queue", "printhost", "CUPS", "Laser 5", "", "", 0};
    char buf[260];
    // The order changes between record and text: the driver comes second in the text and the place
    // last. That place is the server if there is one, else the port.
    printer_settingtext(local, buf, sizeof buf);
    EXPECT_STREQ(buf, "Queue,Laser 5,CUPS");
    printer_settingtext(remote, buf, sizeof buf);
    EXPECT_STREQ(buf, "Queue,Laser 5,printhost");
    // Read back, a stored text gives the printer's three fields again.
    char n[PRINTER_FIELD_SIZE], d[PRINTER_FIELD_SIZE], p[PRINTER_FIELD_SIZE];
    EXPECT_EQ(split_printersetting(buf, n, d, p), 3);
    EXPECT_STREQ(p, "printhost");
}

namespace {

// Enumeration order; sorted by name they list as alpha, Beta (srv1),
// Beta (srv2), beta, PDF file, Zeta.
const std::vector<PL_PRINTERINFO> fixed = {
    {"Zeta", "", "CUPS", "DrvZ", "Zeta comment", "Room Z", 0},
    {"Beta", "srv1", "CUPS", "DrvB1", "first Beta", "Hall 1", 0},
    {"alpha", "", "CUPS", "DrvA", "", "", 1},
    {"Beta", "srv2", "CUPS", "DrvB2", "second Beta", "Hall 2", 0},
    {"beta", "", "CUPS", "DrvB3", "", "", 0},
    {PL_PDF_PRINTER, "", "FILE:", "PDF", "Writes a PDF file", "", 0},
};

// What the dialog showed, with index 0 for the report printer and 1 for the plot printer. The four
// details are driver, place, comment and location. focus_is_report serves as a flag: the dialog's
// handle if the report list had the focus, else null.
struct Shown {
    std::vector<std::string> items[2];
    int sel[2];
    std::string details[2][4];
    int props_visible[2];
    HWND focus_is_report;
};
Shown shown;
int answer_ok;
// List positions to choose in the dialog; -1 leaves the choice as the dialog made it.
int pick_report = -1, pick_plot = -1;

void read_dialog(HWND dlg)
{
    for (int k = 0; k < 2; k++) {
        int combo = k ? PRNDLG_PLOT : PRNDLG_REPORT;
        // The dialog is read twice in a run, so the names from the first reading must go.
        shown.items[k].clear();
        int n = (int)pl_send_dlg_item_message(dlg, combo, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; i++) {
            char t[300] = "";
            pl_send_dlg_item_message(dlg, combo, CB_GETLBTEXT, (WPARAM)i, (LPARAM)t);
            shown.items[k].push_back(t);
        }
        shown.sel[k] = (int)pl_send_dlg_item_message(dlg, combo, CB_GETCURSEL, 0, 0);
        // The controls of each half are numbered from its combo box, with the four details at
        // offsets 2 to 5.
        for (int s = 0; s < 4; s++) shown.details[k][s] = td_dlg_text(dlg, combo + 2 + s);
        shown.props_visible[k] = pl_is_window_visible(pl_get_dlg_item(dlg, combo + PRNDLG_PROPERTIES));
    }
}

void pick(HWND dlg, int combo, int pos)
{
    if (pos < 0) return;
    pl_send_dlg_item_message(dlg, combo, CB_SETCURSEL, (WPARAM)pos, 0);
    // Setting the selection by message does not notify the dialog, so the notice a user's choice
    // would cause is sent by hand; the details depend on it.
    pl_send_message(dlg, WM_COMMAND, MAKEWPARAM(combo, CBN_SELCHANGE), (LPARAM)pl_get_dlg_item(dlg, combo));
}

int answer(HWND dlg, int step, void *)
{
    if (step == 0) {
        read_dialog(dlg);
        // Recorded in the first step alone, before the choices, and left untouched by the second
        // reading.
        shown.focus_is_report = pl_get_focus() == pl_get_dlg_item(dlg, PRNDLG_REPORT) ? dlg : nullptr;
        pick(dlg, PRNDLG_REPORT, pick_report);
        pick(dlg, PRNDLG_PLOT, pick_plot);
        return 1;
    }
    // Read again after the choices, so shown ends up with the details of the new printers.
    read_dialog(dlg);
    td_dlg_press(dlg, answer_ok ? PRNDLG_OK : PRNDLG_CANCEL);
    return 0;
}

class PrinterSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh_state();
        // The tests compare against these names and positions, whatever printers the machine has.
        pl_set_printer_list(&fixed);
        os_isnt = 1;
        answer_ok = 0;
        pick_report = pick_plot = -1;
        shown = Shown{};
    }
    // Passing null brings back the real printer list for later tests.
    void TearDown() override { pl_set_printer_list(nullptr); }

    // Runs the command on the two settings; returns the messages shown.
    std::vector<std::string> run(const char *report, const char *plot)
    {
        snprintf(report_printer, sizeof report_printer, "%s", report);
        snprintf(plot_printer, sizeof plot_printer, "%s", plot);
        td_msgbox_clear();
        // The answer has to be queued before the command, which does not return until the dialog
        // is closed.
        td_dialog_queue_answer("PrinterSetupDlg", answer);
        // The command returns 1 after OK and Cancel alike, so what was chosen shows only in the
        // settings.
        EXPECT_EQ(printersetup_fn(nullptr, 0), 1);
        std::vector<std::string> texts;
        for (const TD_MSGBOX &m : td_msgbox_log()) texts.push_back(m.text);
        return texts;
    }
};

}  // namespace

TEST_F(PrinterSetup, ListsSortedWithoutRegardToCaseAndShowsTheDetails)
{
    EXPECT_TRUE(run("Beta,DrvB2,srv2", "Beta,DrvB1,SRV1").empty());
    // The three names that differ at most in case stand here in the order they were enumerated.
    const std::vector<std::string> want = {"alpha", "Beta", "Beta", "beta", PL_PDF_PRINTER, "Zeta"};
    EXPECT_EQ(shown.items[0], want);
    EXPECT_EQ(shown.items[1], want);
    EXPECT_EQ(shown.sel[0], 2);  // the Beta on srv2
    EXPECT_EQ(shown.sel[1], 1);  // places compare without regard to case
    EXPECT_EQ(shown.details[0][0], "DrvB2");
    EXPECT_EQ(shown.details[0][1], "srv2");
    EXPECT_EQ(shown.details[0][2], "second Beta");
    EXPECT_EQ(shown.details[0][3], "Hall 2");
    EXPECT_EQ(shown.details[1][1], "srv1");
    // The queues' own options belong to the print system.
    EXPECT_FALSE(shown.props_visible[0]);
    EXPECT_FALSE(shown.props_visible[1]);
    EXPECT_TRUE(shown.focus_is_report);
    EXPECT_EQ(td_dialog_log(), std::vector<std::string>{"PrinterSetupDlg"});
}

// The PDF printer shows, as its location, the folder its files go into:
// the home folder, in the program's code page.
TEST_F(PrinterSetup, ThePdfPrinterShowsTheFolderItWritesInto)
{
    // Uses the real list instead of the fixed one, since the folder is not part of the fixed PDF
    // entry.
    pl_set_printer_list(nullptr);
    const char *was = getenv("HOME");
    // The old value is copied at once, because setenv may invalidate the pointer that getenv
    // returned.
    std::string home = test_tempdir("pdf-folder") + "/Dokumente J\xC3\xBCrgen", oldhome = was ? was : "";
    mkdir(home.c_str(), 0700);
    setenv("HOME", home.c_str(), 1);
    EXPECT_TRUE(run("PDF file,PDF,FILE:", "PDF file,PDF,FILE:").empty());
    setenv("HOME", oldhome.c_str(), 1);
    EXPECT_EQ(shown.details[1][0], "PDF");
    EXPECT_EQ(shown.details[1][1], "FILE:");
    EXPECT_EQ(shown.details[1][3], pl_shown_name(home));
    // The two UTF-8 bytes of the accented letter have become one, which makes the tail 16
    // characters long.
    EXPECT_EQ(shown.details[1][3].substr(shown.details[1][3].size() - 16), "Dokumente J\xFCrgen");
}

TEST_F(PrinterSetup, MatchingASetting)
{
    struct Case {
        const char *report, *plot;
        int report_pos, plot_pos;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        // Neither place matches: the first printer of that name.
        {"Beta,x,elsewhere", "beta,,", 1, 1, {}},
        // Only a name: the first of that name; a local queue by its port.
        {"Beta", "beta,DrvB3,CUPS", 1, 3, {}},
        {"PDF file,PDF,FILE:", "zeta,DrvZ,CUPS", 4, 5, {}},
        // Gone: the first enumerated printer (Zeta), with the message.
        {"Gone,Drv,CUPS", "alpha,DrvA,CUPS", 5, 0, {"ERROR(init_printersetup): Could not find report printer."}},
        {",,", ",,", 5, 5,
         {"ERROR(init_printersetup): Could not find report printer.",
          "ERROR(init_printersetup): Could not find plot printer."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.report) + " / " + c.plot);
        // The answer is Cancel here, as answer_ok is still 0, so even a fallback to another
        // printer must not reach the settings.
        EXPECT_EQ(run(c.report, c.plot), c.messages);
        EXPECT_EQ(shown.sel[0], c.report_pos);
        EXPECT_EQ(shown.sel[1], c.plot_pos);
        // Cancel: both settings as they were.
        EXPECT_STREQ(report_printer, c.report);
        EXPECT_STREQ(plot_printer, c.plot);
    }
}

TEST_F(PrinterSetup, OkStoresBothChoicesAndCancelNeither)
{
    // The picks stay set for both runs below; the first cancels them and the second accepts them.
    pick_report = 0;  // alpha
    pick_plot = 2;    // the Beta on srv2
    EXPECT_TRUE(run("Zeta,DrvZ,CUPS", "Zeta,DrvZ,CUPS").empty());
    EXPECT_STREQ(report_printer, "Zeta,DrvZ,CUPS");
    EXPECT_STREQ(plot_printer, "Zeta,DrvZ,CUPS");
    // The details follow a new choice.
    EXPECT_EQ(shown.details[0][0], "DrvA");
    EXPECT_EQ(shown.details[0][1], "CUPS");
    EXPECT_EQ(shown.details[0][2], "");
    EXPECT_EQ(shown.details[1][0], "DrvB2");
    EXPECT_EQ(shown.details[1][3], "Hall 2");

    answer_ok = 1;
    EXPECT_TRUE(run("Zeta,DrvZ,CUPS", "Zeta,DrvZ,CUPS").empty());
    EXPECT_STREQ(report_printer, "alpha,DrvA,CUPS");
    EXPECT_STREQ(plot_printer, "Beta,DrvB2,srv2");
    // Stored, the choice is found again: the same positions come back.
    pick_report = pick_plot = -1;
    answer_ok = 0;
    // Copied first, because run prints its arguments into these same two buffers.
    std::string report = report_printer, plot = plot_printer;
    EXPECT_TRUE(run(report.c_str(), plot.c_str()).empty());
    EXPECT_EQ(shown.sel[0], 0);
    EXPECT_EQ(shown.sel[1], 2);
}

TEST_F(PrinterSetup, NoPrinterShowsNoDialog)
{
    const std::vector<PL_PRINTERINFO> none;
    pl_set_printer_list(&none);
    td_msgbox_clear();
    // A return of 0 and a single warning, with no dialog opened; no answer is queued that could
    // close one.
    EXPECT_EQ(printersetup_fn(nullptr, 0), 0);
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "WARNING: No printers have been installed.");
    EXPECT_TRUE(td_dialog_log().empty());
}

TEST(PrinterDC, LandscapeContextOfThePdfPrinter)
{
    start_dialog_driver();
    snprintf(plot_printer, sizeof plot_printer, "PDF file,PDF,FILE:");
    // These arguments ask for the plot printer in landscape; with 0, 0 further down, the report
    // setting is used.
    HDC dc = GetMyPrinterDC(1, 1);
    ASSERT_NE(dc, nullptr);
    PL_PRINTOPTIONS opt{};
    opt.landscape = 1;
    opt.copies = 1;
    // A context made directly with the same options gives the values to compare with, so no page
    // size is written into the test.
    HDC ref = pl_create_printer_dc(PL_PDF_PRINTER, &opt);
    ASSERT_NE(ref, nullptr);
    for (int cap : {HORZRES, VERTRES, LOGPIXELSX, LOGPIXELSY})
        EXPECT_EQ(pl_printer_device_caps(dc, cap), pl_printer_device_caps(ref, cap)) << cap;
    // Equal values could still both be portrait; a width above the height proves that landscape
    // took effect.
    EXPECT_GT(pl_printer_device_caps(dc, HORZRES), pl_printer_device_caps(dc, VERTRES));
    EXPECT_EQ(pl_printer_copies(dc), 1);
    EXPECT_EQ(pl_printer_dc_name(dc), PL_PDF_PRINTER);
    pl_delete_printer_dc(ref);
    pl_delete_printer_dc(dc);
    EXPECT_TRUE(td_msgbox_log().empty());
}

TEST(PrinterDC, AVanishedQueueGivesNone)
{
    start_dialog_driver();
    // One setting names a queue that does not exist and the other holds no name at all; both end
    // in the same message and no context.
    for (const char *setting : {"Gone Queue,Drv,CUPS", ",,"}) {
        SCOPED_TRACE(setting);
        snprintf(report_printer, sizeof report_printer, "%s", setting);
        td_msgbox_clear();
        EXPECT_EQ(GetMyPrinterDC(0, 0), nullptr);
        ASSERT_EQ(td_msgbox_log().size(), 1u);
        EXPECT_EQ(td_msgbox_log()[0].text, "ERROR(GetMyPrinterDC): Could not open printer.");
    }
}
