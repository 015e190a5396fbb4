// The Plot command run as a user runs it: the plot preview dialog answered
// from the test while its own procedure sets up the device, runs the plot
// driver, asks and finishes the output, and the preview window moves
// elements.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "import/dxf.h"
#include "import/dxfimage.h"
#include "import/opendlg.h"
#include "model/header.h"
#include "model/project.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "output/borderlist.h"
#include "output/device.h"
#include "output/hdrdefault.h"
#include "output/plotcmd.h"
#include "output/plotsetup.h"
#include "output/pvlist.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/gdiobjs.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "tests/support/writefault.h"
#include "view/transform.h"

namespace {

using Answer = std::function<int(HWND, int)>;
// The dialog driver takes a plain function pointer with a context pointer, which a capturing
// lambda cannot become. The context is therefore the address of an Answer, and this function calls
// through it. That Answer must still stand at the same address when the dialog comes up.
int call_answer(HWND dlg, int step, void *ctx) { return (*(Answer *)ctx)(dlg, step); }

LRESULT send(HWND dlg, int id, UINT msg, WPARAM wp = 0, LPARAM lp = 0)
{
    return pl_send_dlg_item_message(dlg, id, msg, wp, lp);
}
bool shown(HWND dlg, int id) { return pl_is_window_visible(pl_get_dlg_item(dlg, id)); }
bool enabled(HWND dlg, int id) { return pl_is_window_enabled(pl_get_dlg_item(dlg, id)); }
bool checked(HWND dlg, int id) { return send(dlg, id, BM_GETCHECK) == BST_CHECKED; }

// Setting a combo box's selection by message does not raise CBN_SELCHANGE, so the notification a
// user's pick would cause is sent by hand. Without it the dialog would not learn of the new entry.
void choose(HWND dlg, int id, int entry)
{
    send(dlg, id, CB_SETCURSEL, (WPARAM)entry);
    pl_send_message(dlg, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), (LPARAM)pl_get_dlg_item(dlg, id));
}
// A menu pick reaches a window as WM_COMMAND with a zero high word and no control handle, which is
// what tells it from a control's notification.
void menu(HWND dlg, int id) { pl_send_message(dlg, WM_COMMAND, (WPARAM)id, 0); }

// Answers a prompt with its Yes button, 100. It has the driver's own callback signature, so it is
// queued directly and needs no Answer in the fixture. prompt_no does the same with button 101.
int prompt_yes(HWND dlg, int, void *)
{
    td_dlg_press(dlg, 100);
    return 0;
}
int prompt_no(HWND dlg, int, void *)
{
    td_dlg_press(dlg, 101);
    return 0;
}

// Dark pixels of the preview's back store.
int dark_pixels()
{
    int w = 0, h = 0, n = 0;
    // Gives -1 when there is no back store, so that a missing preview is not taken for a blank
    // sheet, which gives 0.
    if (!td_backstore_size(plotpreview_hwnd, &w, &h)) return -1;
    // Samples one pixel in four, every second one along both axes, so the result is a measure of
    // how much was drawn and not an exact count. Pure black alone counts; the mask drops the top
    // byte and leaves the colour.
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2) n += (td_pixel(plotpreview_hwnd, x, y) & 0xFFFFFF) == 0;
    return n;
}

// Each test gets a project of its own, with one section, a header with a scale text and a border
// of two lines. The plot settings are globals that tests change, so SetUp puts the ones they
// depend on back to known values. A test queues its answers first, then calls plot_fn, which runs
// the dialog and the queued lambda to the end, and then checks what the lambda recorded.
class PlotCmd : public ::testing::Test {
protected:
    std::string dir;
    // Owns the lambdas while the dialog driver holds bare pointers to them, so elements must stay
    // where they are until the test ends.
    std::vector<Answer> answers;
    void SetUp() override
    {
        // The running test's name becomes the project's name, which keeps the tests' files apart.
        dir = sectfix_newproject(::testing::UnitTest::GetInstance()->current_test_info()->name());
        td_reset_queue();
        td_dialog_clear();
        read_syscolors();
        create_brushes();
        create_thinpens();
        create_thickpens();
        create_uifonts();
        set_dpsqr();
        // queue hands out the address of the newest element, and growing past the reserved room
        // would move the elements and leave the driver with dangling pointers. A test that queues
        // more than eight answers has to raise this number; ScaleAndCopiesAreRead, with six, comes
        // closest.
        answers.reserve(8);
        plot_plottype = 0;
        plot_exporttype = 0;
        printer_plotsize = export_plotsize = tiff_plotsize = 0;
        printerplot_monochrome = exportdxf_monochrome = 0;
        printerplot_numcopies = 1;
        // The ratio is plot scale times project scale. With the project scale of 8 a ratio of 1.0
        // gives 1 / 8 = 0.125 inch to the foot, the scale the export tests expect to find.
        plotscale_ratio = 1.0;
        plot_border = plot_notes = plot_dimensions = plot_arrows = 1;
        export_usepath = 0;
        sheet_size[0][0] = 11, sheet_size[0][1] = 8.5;
        snprintf(plot_printer, sizeof plot_printer, "PDF file,PDF,FILE:");
        // HOME is pointed at the project directory because the PDF printer puts its document
        // there, where the printer test looks for it. The old value is kept for TearDown.
        oldhome = getenv("HOME") ? getenv("HOME") : "";
        setenv("HOME", dir.c_str(), 1);
        // The default header and a "%SCALE" element.
        if (open_storefile("MULT", 4, 1) >= 0) {
            copy_defheader();
            HDRREC r;
            // Starting from a default record fills the fields this test does not care about; the
            // index, name and value places are then replaced.
            default_hdrrec(0, &r);
            r.index = 13;
            snprintf(r.name, sizeof r.name, "%%SCALE");
            // The same place is set for all sheet sizes, so the text does not depend on which one
            // is chosen.
            for (int s = 0; s < HDR_NSIZES; s++) r.valx[s] = 3000, r.valy[s] = 6000;
            h_put_rec(13, &r);
            // The count is the index of the last record, 13, and not the number of records written
            // here.
            f_put_count(hdr_fd, 13);
            close_storefile(4);
        }
        // The section spans x 300 to 700 and y 150 to 600. The read-back and proportion tests rely
        // on these 400 by 450 units.
        sectfix_addsection("A", '0', {{700, 150}, {300, 150}, {300, 600}, {700, 600}});
        sectfix_enter("FILE00");
        // View record 0 holds the larger corner and record 1 the smaller, so the view's centre is
        // (500, 400). The section's own centre is (500, 375), which leaves Auto Center a vertical
        // distance to make up.
        f_put_view(0, 900, 700);
        f_put_view(1, 100, 100);
        int saved = current_border;
        // The lines are written out as border 0 and the list is emptied again, so a plot that
        // shows them has read them back from storage. In thousandths of an inch both are 10000
        // long, and they lie 8000 - 500 = 7500 apart.
        current_border = 0;
        free_borderlist();
        addto_borderlist(0, 500, 500, 10500, 500);
        addto_borderlist(1, 10500, 8000, 500, 8000);
        writeout_borderlist();
        free_borderlist();
        current_border = saved;
        // Clearing a second time drops whatever building the project queued or reported. Tests
        // compare messages() with exact strings, so nothing from the setup may be left in the log.
        td_reset_queue();
        td_dialog_clear();
        td_msgbox_clear();
    }
    std::string oldhome;
    // The write fault is lifted before the project is closed, so that one left armed by a failed
    // test cannot hit the closing.
    void TearDown() override
    {
        setenv("HOME", oldhome.c_str(), 1);
        wf_clear();
        sectfix_closeproject();
        td_msgbox_clear();
    }
    // The lambda is stored first and its stored address queued afterwards, as the driver calls it
    // later, from inside plot_fn. Lambdas that capture locals by reference need those locals alive
    // until then.
    void queue(const char *name, Answer fn)
    {
        answers.push_back(std::move(fn));
        td_dialog_queue_answer(name, call_answer, &answers.back());
    }
    // Empties the log as it reads it, so a second call returns only what came since. A test that
    // checks several parts of the text has to keep the returned string. The newline after each
    // message keeps two messages apart.
    std::string messages()
    {
        std::string s;
        for (const TD_MSGBOX &m : td_msgbox_log()) s += m.text + "\n";
        td_msgbox_clear();
        return s;
    }
    // The two parts are joined without a separator, so proj_dir has to end in one.
    std::string path(const char *ext) { return std::string(proj_dir) + proj_name + ext; }
    bool exists(const std::string &p) { return access(p.c_str(), F_OK) == 0; }
};

}  // namespace

TEST_F(PlotCmd, ControlsFollowTheOutputType)
{
    std::string caption;
    struct State {
        bool line, copies, exporttype, mono_enabled, mono;
        std::string button;
    };
    std::vector<State> states;
    // Starts at a value the test does not accept, so a lambda that was not run shows up as a
    // failure.
    double offset_after = -1;
    queue("PlotPreviewDlg", [&](HWND dlg, int) {
        char text[600];
        pl_get_window_text(dlg, text, sizeof text);
        caption = text;
        for (int t = 0; t < 3; t++) {
            // A nonzero offset is planted before each choice, so the zero expected after the third
            // one can only come from the choice itself.
            element_xoffset[PVE_HEADER] = 25;
            // The number is the entry's position in the list and not the value of plot_plottype:
            // the plan is entry 2 here, while tests that set the type before opening the dialog
            // use 4 for it.
            choose(dlg, 100, t);
            if (t == 2) offset_after = element_xoffset[PVE_HEADER];
            states.push_back({shown(dlg, 103), shown(dlg, 124), shown(dlg, 104), enabled(dlg, 101), checked(dlg, 101),
                              td_dlg_text(dlg, 120)});
        }
        EXPECT_FALSE(shown(dlg, 123));
        // Button 121 leaves the preview without any output. The lambda has to end the dialog this
        // way or by a finished output, as plot_fn does not return before.
        td_dlg_press(dlg, 121);
        return 0;
    });
    EXPECT_EQ(plot_fn(), 1);
    std::string want = std::string(proj_dir) + proj_name;
    // The caption shows the project's path in capitals. The cast matters because toupper is
    // undefined for negative char values.
    for (char &c : want) c = (char)toupper((unsigned char)c);
    EXPECT_EQ(caption, "Plot Preview    Project [" + want + "]");
    ASSERT_EQ(states.size(), 3u);
    EXPECT_TRUE(states[0].line && states[0].copies && !states[0].exporttype && states[0].mono_enabled);
    EXPECT_EQ(states[0].button, "&Print");
    EXPECT_TRUE(!states[1].line && !states[1].copies && states[1].exporttype && states[1].mono_enabled);
    EXPECT_EQ(states[1].button, "Ex&port DXF");
    EXPECT_TRUE(states[2].line && !states[2].copies && !states[2].exporttype && !states[2].mono_enabled);
    // The box is ticked and greyed for the plan although SetUp cleared printerplot_monochrome. The
    // tick belongs to the display; ExportPlanWritesOnYesAndKeepsMonochrome checks that the setting
    // keeps its value.
    EXPECT_TRUE(states[2].mono);
    EXPECT_EQ(states[2].button, "Ex&port Plan");
    EXPECT_EQ(offset_after, 0);
    EXPECT_EQ(messages(), "");
}

TEST_F(PlotCmd, PreviewDrawsTheSheetAndEnablesSavingPositions)
{
    int before = -1, after = -1;
    std::string asked_before, asked_after;
    queue("PlotPreviewDlg", [&](HWND dlg, int) {
        choose(dlg, 100, 1);  // DXF: the sheet in plot units
        // Asked before the first update, saving positions must stay silent, and the back store
        // must still be without black. Button 150 then draws the sheet, and the same menu entry
        // brings up its question.
        menu(dlg, PLOTOPT_SAVEPOS);
        asked_before = messages();
        before = dark_pixels();
        td_dlg_press(dlg, 150);
        after = dark_pixels();
        // The answer has to be waiting before the menu command is sent, because the message box
        // runs to its end inside that call.
        td_msgbox_queue_answer(IDCANCEL);
        menu(dlg, PLOTOPT_SAVEPOS);
        asked_after = messages();
        td_dlg_press(dlg, 121);
        return 0;
    });
    plot_fn();
    EXPECT_EQ(asked_before, "");
    EXPECT_EQ(before, 0);
    EXPECT_GT(after, 200);
    EXPECT_EQ(asked_after, "About to Save New Positions to Header Layout.\n");
}

TEST_F(PlotCmd, ExportDxfYesAndNo)
{
    int result_no = -1;
    queue("PlotPreviewDlg", [&](HWND dlg, int) {
        choose(dlg, 100, 1);
        // Queued before the press for the same reason: the export and its prompt run nested inside
        // the button's handling. After No the preview is still open, and after Yes it closes by
        // itself, so this lambda does not press 121.
        td_dialog_queue_answer("PlotPromptDlg", prompt_no);
        td_dlg_press(dlg, 120);
        result_no = pl_is_window(dlg);
        td_dialog_queue_answer("PlotPromptDlg", prompt_yes);
        td_dlg_press(dlg, 120);
        return 0;
    });
    plot_fn();
    EXPECT_EQ(result_no, 1);
    EXPECT_TRUE(exists(path(".DXF")));
    // The export is written under the .TMP name first; after Yes the finished drawing stands under
    // .DXF and nothing of the temporary file remains.
    EXPECT_FALSE(exists(path(".TMP")));
    std::string dxf = read_file_bytes(path(".DXF"));
    EXPECT_NE(dxf.find("Scale: 0.125\" = 1'"), std::string::npos);
    // Ten times the project scale 8 times the plot scale 0.125 is 10. Model space below gives 10
    // as well, so it is the greyed scale box and the header's scale text that tell the two exports
    // apart.
    EXPECT_EQ(plot_mult, 10 * 8 * 0.125);
    // The user is told where the file went.
    EXPECT_EQ(messages(), "The drawing has been exported to " + path(".DXF") + ".\n");
    // Model space: Scale greyed, multiplier 10, "%SCALE" in real-world form.
    plot_plottype = 1;
    plot_exporttype = 1;
    // Starts true so that the later check fails unless the lambda really found the box greyed.
    bool scale_enabled = true;
    queue("PlotPreviewDlg", [&](HWND dlg, int) {
        scale_enabled = enabled(dlg, 105);
        td_dialog_queue_answer("PlotPromptDlg", prompt_yes);
        td_dlg_press(dlg, 120);
        return 0;
    });
    plot_fn();
    EXPECT_FALSE(scale_enabled);
    EXPECT_EQ(plot_mult, 10.0);
    EXPECT_NE(read_file_bytes(path(".DXF")).find("Scale: 1' = 1'"), std::string::npos);
}

// Each prompt of the preview (export DXF, export plan) stands on the preview
// window's lower left corner, not on the dialog's; after No the keys are
// back in the preview.
TEST_F(PlotCmd, PromptsStandOnThePreviewsCornerAndGiveItTheFocusBack)
{
    // The type is set before the dialog opens, 1 for the DXF export and 4 for the plan, so both
    // prompts are reached without touching the list.
    for (int type : {1, 4}) {
        plot_plottype = type;
        RECT prompt{}, preview{}, dialog{};
        HWND focus = nullptr, shown = nullptr;
        queue("PlotPreviewDlg", [&](HWND dlg, int) {
            pl_get_window_rect(dlg, &dialog);
            td_dialog_queue_answer(
                "PlotPromptDlg",
                [](HWND p, int, void *ctx) {
                    auto *r = (RECT *)ctx;
                    pl_get_window_rect(p, r);
                    return prompt_no(p, 0, nullptr);
                },
                &prompt);
            // The prompt's rectangle is taken by the inner lambda while the prompt is open, since
            // its window is gone once this press returns. The preview's rectangle, the focus and
            // the preview's handle are likewise read before 121 closes the dialog.
            td_dlg_press(dlg, 120);
            pl_get_window_rect(plotpreview_hwnd, &preview);
            focus = pl_get_focus();
            shown = plotpreview_hwnd;
            td_dlg_press(dlg, 121);
            return 0;
        });
        plot_fn();
        SCOPED_TRACE(type);
        // Guards the checks below: if the preview and the dialog shared a left edge, a prompt
        // placed on the wrong one would pass unnoticed.
        EXPECT_NE(preview.left, dialog.left);
        EXPECT_EQ(prompt.left, preview.left);
        EXPECT_EQ(prompt.bottom, preview.bottom);
        EXPECT_EQ(focus, shown);
    }
}

TEST_F(PlotCmd, FailedDxfWriteKeepsTheOldFile)
{
    // A file from an earlier export is planted, so that the test can tell an untouched file from
    // one that was replaced or cut short.
    std::ofstream(path(".DXF"), std::ios::binary) << "OLD";
    plot_plottype = 1;
    int open = 0;
    queue("PlotPreviewDlg", [&](HWND dlg, int) {
        // Writes fail once 100 bytes have gone out, in the middle of the drawing. The fault is
        // lifted straight after the press, before anything else writes. No prompt answer is queued
        // here, unlike in the exports that succeed.
        wf_disk_full_after(100);
        td_dlg_press(dlg, 120);
        wf_clear();
        open = pl_is_window(dlg);
        td_dlg_press(dlg, 121);
        return 0;
    });
    plot_fn();
    EXPECT_EQ(open, 1);
    // The old bytes survive because the new drawing goes to the temporary name first, and the
    // failed attempt must clear that file away as well.
    EXPECT_EQ(read_file_bytes(path(".DXF")), "OLD");
    EXPECT_FALSE(exists(path(".TMP")));
    EXPECT_NE(messages(), "");
}

TEST_F(PlotCmd, ExportPlanWritesOnYesAndKeepsMonochrome)
{
    plot_plottype = 4;
    printerplot_monochrome = 0;
    bool after_no = true;
    queue("PlotPreviewDlg", [&](HWND dlg, int) {
        td_dialog_queue_answer("PlotPromptDlg", prompt_no);
        td_dlg_press(dlg, 120);
        // The plan must not exist after No, and after_no starts true so that a lambda cut short
        // fails the check.
        after_no = exists(path(".TIF"));
        td_dialog_queue_answer("PlotPromptDlg", prompt_yes);
        td_dlg_press(dlg, 120);
        return 0;
    });
    plot_fn();
    EXPECT_FALSE(after_no);
    EXPECT_TRUE(exists(path(".TIF")));
    EXPECT_EQ(printerplot_monochrome, 0);
    // The file's structure is checked with tiffinfo where that tool is installed; elsewhere the
    // test makes do with the file's existence.
    if (std::system("command -v tiffinfo >/dev/null") == 0) {
        EXPECT_EQ(std::system(("tiffinfo '" + path(".TIF") + "' >/dev/null 2>&1").c_str()), 0);
    }
    EXPECT_EQ(messages(), "The plan has been exported to " + path(".TIF") + ".\n");
}

TEST_F(PlotCmd, ScaleAndCopiesAreRead)
{
    struct Case {
        const char *text;
        double scale;
        int ok;
    } cases[] = {{"1/4", 0.25, 1}, {".125", 0.125, 1}, {"0", 0, 0}, {"-1", -1, 0}};
    for (const Case &c : cases) {
        int result = -1;
        queue("PlotPreviewDlg", [&](HWND dlg, int) {
            pl_set_dlg_item_text(dlg, 105, c.text);
            // The preview step is called directly to get at its return value, which pressing the
            // button would hide.
            result = plot_plotpreview(dlg, 1);
            td_dlg_press(dlg, 121);
            return 0;
        });
        plot_fn();
        EXPECT_EQ(result, c.ok) << c.text;
        // The scale is compared for refused entries too: after "-1" the call reports an error and
        // returns 0, yet plot_scale holds -1. A caller has to go by the return value and not by
        // plot_scale.
        EXPECT_DOUBLE_EQ(plot_scale, c.scale) << c.text;
        EXPECT_EQ(messages(), c.ok ? "" : "ERROR(plot_plotpreview): Invalid scale.\n") << c.text;
    }
    // The ratio to the project scale stays: 1/4 at 8, then 16.
    std::string shown_text;
    queue("PlotPreviewDlg", [&](HWND dlg, int) {
        pl_set_dlg_item_text(dlg, 105, "1/4");
        plot_plotpreview(dlg, 1);
        td_dlg_press(dlg, 121);
        return 0;
    });
    plot_fn();
    INFREC inf;
    i_get_rec(0, &inf);
    // The project scale goes from 8 to 16 between two runs of the dialog. The ratio 0.25 * 8 = 2
    // is kept, so the box must come up with 2 / 16 = 0.125.
    inf.scale = 16;
    i_put_rec(0, &inf);
    queue("PlotPreviewDlg", [&](HWND dlg, int) {
        shown_text = td_dlg_text(dlg, 105);
        // Zero, a negative number and a word all fall back to one copy.
        for (const char *copies : {"0", "-3", "abc"}) {
            pl_set_dlg_item_text(dlg, 124, copies);
            plot_plotpreview(dlg, 1);
            EXPECT_EQ(printerplot_numcopies, 1) << copies;
        }
        td_dlg_press(dlg, 121);
        return 0;
    });
    plot_fn();
    EXPECT_EQ(shown_text, "0.125");
}

TEST_F(PlotCmd, PrinterPlotTwoCopiesOnThePdfPrinter)
{
    if (std::system("command -v pdfinfo >/dev/null") != 0) GTEST_SKIP() << "needs poppler-utils";
    std::string home = dir;
    printerplot_numcopies = 2;
    queue("PlotPreviewDlg", [&](HWND dlg, int) {
        td_dialog_queue_answer("PlotPromptDlg", prompt_yes);
        td_dlg_press(dlg, 120);
        return 0;
    });
    plot_fn();
    std::string out = home + "/info.txt";
    // The quotes are needed because the document's name has a space in it.
    ASSERT_EQ(std::system(("pdfinfo '" + home + "/Planora Document.pdf' > '" + out + "'").c_str()), 0);
    std::string info = read_file_bytes(out);
    size_t at = info.find("Pages:");
    ASSERT_NE(at, std::string::npos);
    // Six is the length of "Pages:"; atoi skips the blanks that follow it. The page size below is
    // read the same way, ten characters on.
    EXPECT_EQ(std::atoi(info.c_str() + at + 6), 2);
    EXPECT_NE(info.find("Planora Document"), std::string::npos);
    double pw_pt = 0, ph_pt = 0;
    size_t ps = info.find("Page size:");
    ASSERT_NE(ps, std::string::npos);
    sscanf(info.c_str() + ps + 10, "%lf x %lf", &pw_pt, &ph_pt);
    EXPECT_GT(pw_pt, ph_pt);  // landscape
    EXPECT_EQ(messages(), "The document has been printed to " + home + "/Planora Document.pdf.\n");
    // The border's top line, 10 inches long, crosses the first page.
    if (std::system("command -v pdftoppm >/dev/null") != 0) return;
    std::string img = home + "/page";
    ASSERT_EQ(std::system(("pdftoppm -gray -r 30 -f 1 -l 1 -singlefile '" + home + "/Planora Document.pdf' '" + img +
                           "'").c_str()),
              0);
    std::string pgm = read_file_bytes(img + ".pgm");
    int pw = 0, ph = 0, maxv = 0, skip = 0;
    // %n stores how many bytes the header took and is not counted in the result, hence 3. One
    // white space byte separates the header from the pixels, which is why start is skip + 1.
    ASSERT_EQ(sscanf(pgm.c_str(), "P5 %d %d %d%n", &pw, &ph, &maxv, &skip), 3);
    size_t start = (size_t)skip + 1;
    int longest = 0;
    for (int y = 0; y < ph; y++) {
        int run = 0;
        for (int x = 0; x < pw; x++) {
            bool dark = (unsigned char)pgm[start + (size_t)y * pw + x] < 128;
            // A light pixel ends the run, so longest becomes the longest unbroken dark stretch in
            // any row of the page.
            run = dark ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    // Ten inches at 30 dots to the inch are 300 pixels; ten are allowed for the line's ends.
    EXPECT_GE(longest, 10 * 30 - 10);
}

TEST_F(PlotCmd, AnUnavailablePrinterKeepsTheDialogOpen)
{
    // The string has the form of printer, driver and port, and names a printer that does not
    // exist. The press has to report that and leave the dialog open, so that another printer can
    // be chosen.
    snprintf(plot_printer, sizeof plot_printer, "Gone Queue,Drv,CUPS");
    int open = 0;
    queue("PlotPreviewDlg", [&](HWND dlg, int) {
        td_dlg_press(dlg, 120);
        open = pl_is_window(dlg);
        td_dlg_press(dlg, 121);
        return 0;
    });
    plot_fn();
    EXPECT_EQ(open, 1);
    EXPECT_NE(messages(), "");
}

TEST_F(PlotCmd, SavedPositionsMoveTheHeaderForThisSize)
{
    plot_plottype = 1;
    queue("PlotPreviewDlg", [&](HWND dlg, int) {
        // The sheet has to be drawn once before positions can be saved, as
        // PreviewDrawsTheSheetAndEnablesSavingPositions shows.
        td_dlg_press(dlg, 150);
        element_xoffset[PVE_HEADER] = 200;
        element_yoffset[PVE_HEADER] = -100;
        element_xoffset[PVE_SHAPE] = 30;
        element_xoffset[PVE_BORDER] = 500;
        td_msgbox_queue_answer(IDOK);
        menu(dlg, PLOTOPT_SAVEPOS);
        td_dlg_press(dlg, 121);
        return 0;
    });
    plot_fn();
    // The records are read back from storage after the dialog has closed, so the test sees what
    // was saved and not what the dialog held.
    ASSERT_GE(open_storefile("MULT", 4, 1), 0);
    HDRREC r0, r3;
    h_get_rec(0, &r0);
    h_get_rec(3, &r3);
    close_storefile(4);
    HDRREC d0;
    default_hdrrec(0, &d0);
    EXPECT_EQ(r0.namex[0], d0.namex[0] + 200);
    EXPECT_EQ(r0.valy[0], d0.valy[0] - 100);
    EXPECT_EQ(r0.namex[1], d0.namex[1]);  // other sizes untouched
    EXPECT_EQ(r3.show[0], 'Y');
    // Record 3 keeps the place of the shape. It starts from the centre of the 11 by 8.5 inch
    // sheet, (5500, 4250), so the x offset of 30 gives 5530, and y stays as it was.
    EXPECT_EQ(r3.namex[0], 5500 + 30);
    EXPECT_EQ(r3.valx[0], 5500 + 30);
    EXPECT_EQ(r3.namey[0], 4250);
    std::string msgs = messages();
    EXPECT_NE(msgs.find("About to Save New Positions to Header Layout."), std::string::npos);
    EXPECT_NE(msgs.find("WARNING: The Update Preview button"), std::string::npos);
}

TEST_F(PlotCmd, MovesInThePreview)
{
    plot_plottype = 1;
    // With the border switched off the preview holds no border lines, which is the case Move
    // Borders is tried on first.
    plot_border = 0;
    std::vector<int> starts;
    queue("PlotPreviewDlg", [&](HWND dlg, int) {
        td_dlg_press(dlg, 150);
        // No border records: Move Borders does nothing.
        menu(dlg, 702);
        EXPECT_EQ(plotpreview_moving, 0);
        menu(dlg, 703);
        EXPECT_EQ(plotpreview_moving, 1);
        // A right click during a move cancels it: nothing moved.
        td_right_click(plotpreview_hwnd, 20, 20);
        td_run_until_idle();
        EXPECT_EQ(plotpreview_moving, 0);
        EXPECT_EQ(element_xoffset[PVE_HEADER], 0);
        // J steps the start place; the counter wraps after the last corner.
        menu(dlg, 703);
        // Starting from place 0, six presses give 1 to 5 and then 0 again, so the loop goes
        // exactly once round.
        for (int i = 0; i < 6; i++) {
            pl_send_message(plotpreview_hwnd, WM_KEYDOWN, 'J', 0);
            starts.push_back(plotpreview_startpos);
        }
        // A click drops the element where the mouse is.
        pl_send_message(plotpreview_hwnd, WM_LBUTTONDOWN, 0, MAKELPARAM(60, 60));
        EXPECT_EQ(plotpreview_moving, 0);
        EXPECT_NE(element_xoffset[PVE_HEADER], 0);
        td_dlg_press(dlg, 121);
        return 0;
    });
    plot_fn();
    EXPECT_EQ(starts, (std::vector<int>{1, 2, 3, 4, 5, 0}));
}

TEST_F(PlotCmd, FocusLossAutoCenterAndResize)
{
    plot_plottype = 1;
    int after_resize = -1;
    double centred = -1;
    queue("PlotPreviewDlg", [&](HWND dlg, int) {
        td_dlg_press(dlg, 150);
        menu(dlg, 703);
        EXPECT_EQ(plotpreview_moving, 1);
        // Losing the keyboard focus has to end a move in progress, just as the right click does in
        // MovesInThePreview.
        pl_send_message(plotpreview_hwnd, WM_KILLFOCUS, 0, 0);
        EXPECT_EQ(plotpreview_moving, 0);
        // Auto Center moves a drawing of lines onto the sheet centre ...
        menu(dlg, PLOTMOVE_AUTOCENTER);
        centred = element_yoffset[PVE_SHAPE];
        // ... and leaves one made of texts alone.
        plotpreview_freelists();
        // With the recorded lists emptied and the offsets zeroed, the one text added next is all
        // that Auto Center finds, and any offset afterwards is its doing.
        for (int i = 0; i < PVE_COUNT; i++) element_xoffset[i] = element_yoffset[i] = 0;
        plotpreview_setelement(PVE_SHAPE);
        plotpreview_text(100, 100, "TEXT", 0, 10, 0, "");
        menu(dlg, PLOTMOVE_AUTOCENTER);
        EXPECT_EQ(element_xoffset[PVE_SHAPE], 0);
        // A new size leaves the back store white.
        RECT r;
        pl_get_client_rect(plotpreview_hwnd, &r);
        // The sheet is drawn again before the window is resized, so the white found afterwards
        // comes from the resize and not from the lists emptied above.
        td_dlg_press(dlg, 150);
        pl_move_window(plotpreview_hwnd, 10, 10, r.right - 20, r.bottom - 20, TRUE);
        td_run_until_idle();
        after_resize = dark_pixels();
        td_dlg_press(dlg, 121);
        return 0;
    });
    plot_fn();
    EXPECT_NE(centred, 0);
    EXPECT_EQ(after_resize, 0);
}

// The grey around the sheet: what of it is not the margin's colour. The
// margin is found along the middle row and column from the window's edges.
static int margin_marks()
{
    int w = 0, h = 0, n = 0;
    if (!td_backstore_size(plotpreview_hwnd, &w, &h)) return -1;
    // The corner pixel stands for the margin's colour, so the drawing must leave that one pixel
    // clear for the count to mean anything.
    uint32_t grey = td_pixel(plotpreview_hwnd, 0, 0) & 0xFFFFFF;
    auto is_grey = [&](int x, int y) { return (td_pixel(plotpreview_hwnd, x, y) & 0xFFFFFF) == grey; };
    int l = 0, r = 0, t = 0, b = 0;
    while (l < w && is_grey(l, h / 2)) l++;
    while (r < w && is_grey(w - 1 - r, h / 2)) r++;
    while (t < h && is_grey(w / 2, t)) t++;
    while (b < h && is_grey(w / 2, h - 1 - b)) b++;
    // Without a grey strip on any side there is no margin to judge. The -1 keeps that from passing
    // as a margin free of marks, which gives 0.
    if (l + r + t + b == 0) return -1;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if ((x < l || x >= w - r || y < t || y >= h - b) && !is_grey(x, y)) n++;
    return n;
}

// The drawing pushed over the sheet's corner leaves marks in the margin;
// Auto Center brings it back onto the sheet, and its redraw takes them away.
TEST_F(PlotCmd, AutoCenterLeavesNoMarksInTheMargin)
{
    plot_plottype = 1;
    int fresh = -1, pushed = -1, centred = -1;
    queue("PlotPreviewDlg", [&](HWND dlg, int) {
        td_dlg_press(dlg, 150);
        td_run_until_idle();
        fresh = margin_marks();
        menu(dlg, PLOTMOVE_AUTOCENTER);
        // Added to the offset Auto Center has just set, so the push is measured from the centred
        // place and not from wherever the section stood before.
        element_xoffset[PVE_SHAPE] += plot_centre.x;
        element_yoffset[PVE_SHAPE] += plot_centre.y;
        plotpreview_redraw();
        // The window repaints from its message queue, so the queue is run dry before the pixels
        // are read.
        td_run_until_idle();
        pushed = margin_marks();
        menu(dlg, PLOTMOVE_AUTOCENTER);
        td_run_until_idle();
        centred = margin_marks();
        td_dlg_press(dlg, 121);
        return 0;
    });
    plot_fn();
    EXPECT_EQ(fresh, 0);
    EXPECT_GT(pushed, 0);
    EXPECT_EQ(centred, 0);
}

// A model-space export read back by Import DXF Image's reader at 12 inches
// to the foot is the project at its real size: the section's four edges
// come back with their lengths and the section's box.
TEST_F(PlotCmd, ModelSpaceDxfReadsBackAtRealWorldSize)
{
    plot_plottype = 1;
    plot_exporttype = 1;
    queue("PlotPreviewDlg", [&](HWND dlg, int) {
        td_dialog_queue_answer("PlotPromptDlg", prompt_yes);
        td_dlg_press(dlg, 120);
        return 0;
    });
    plot_fn();
    ASSERT_TRUE(exists(path(".DXF")));
    // import_scale and the DXF lists are shared with the import code. They are emptied before
    // reading, so that this file's lines alone are counted, and emptied and restored afterwards
    // for the tests that follow.
    double saved_scale = import_scale;
    import_scale = 12.0;
    free_dxflist();
    free_dxfsections();
    int truncated = 0;
    ASSERT_EQ(readin_dxffile(path(".DXF").c_str(), 0, &truncated), 1);
    // The section is 400 x 450 world units; the sheet's lines are longer.
    int edges = 0;
    // The box starts inside out, so the first edge found sets all four sides.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const DXFENT *e = dxf_list.head; e; e = e->next) {
        // Edges are picked by their length, 400 or 450 within 0.01, which leaves out the border's
        // lines and anything else on the sheet.
        double len = std::hypot(e->x2 - e->x1, e->y2 - e->y1);
        if (e->type != DXF_LINE || (std::abs(len - 400) > 0.01 && std::abs(len - 450) > 0.01)) continue;
        edges++;
        x0 = std::min({x0, e->x1, e->x2}), x1 = std::max({x1, e->x1, e->x2});
        y0 = std::min({y0, e->y1, e->y2}), y1 = std::max({y1, e->y1, e->y2});
    }
    EXPECT_EQ(edges, 4);
    EXPECT_NEAR(x1 - x0, 400, 0.01);
    EXPECT_NEAR(y1 - y0, 450, 0.01);
    free_dxflist();
    free_dxfsections();
    import_scale = saved_scale;
    EXPECT_EQ(messages(), "The drawing has been exported to " + path(".DXF") + ".\n");
}

namespace {

// Every pixel of the preview's back store, and the sheet rectangle.
std::vector<unsigned> preview_pixels()
{
    // Pixels are stored row by row, so equal vectors from windows of one size mean equal pictures.
    // The vector stays empty without a back store, and callers have to check for that, since two
    // empty ones compare equal.
    std::vector<unsigned> px;
    int w = 0, h = 0;
    if (!td_backstore_size(plotpreview_hwnd, &w, &h)) return px;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) px.push_back(td_pixel(plotpreview_hwnd, x, y) & 0xFFFFFF);
    return px;
}

}  // namespace

// A DXF underlay under the project is no part of a plot: the preview of a
// two-section project shows the same sheet with or without one, each
// section on the paper, nothing black over the margin.
TEST_F(PlotCmd, PreviewIsTheSameWithADxfUnderlay)
{
    sectfix_addsection("B", '0', {{1200, 150}, {800, 150}, {800, 600}, {1200, 600}});
    sectfix_enter("FILE00");
    f_put_view(0, 1400, 700);
    struct Run {
        std::vector<unsigned> pixels;
        int width = 0, outside = 0;
    };
    // Runs the whole command once for the given type and returns what the updated preview showed.
    // Each call queues its own answer, four in all, which stays within the fixture's reserve.
    auto preview = [&](int type) {
        Run r;
        plot_plottype = type;
        queue("PlotPreviewDlg", [&](HWND dlg, int) {
            td_dlg_press(dlg, 150);
            r.pixels = preview_pixels();
            int w = 0, h = 0;
            td_backstore_size(plotpreview_hwnd, &w, &h);
            r.width = w;
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++)
                    if ((x < draw_left || x > draw_right || y < draw_top || y > draw_bottom) &&
                        (td_pixel(plotpreview_hwnd, x, y) & 0xFFFFFF) == 0)
                        r.outside++;
            td_dlg_press(dlg, 121);
            return 0;
        });
        plot_fn();
        return r;
    };
    for (int type : {0, 1}) {
        Run plain = preview(type);
        // 150,000 lines over and beyond the sections, as an imported drawing.
        for (int i = 0; i < 150000; i++) {
            // The lines lie in 500 rows of 300, each 10 wide and 30 high. The last starts at x 50
            // + 299 * 5 = 1545 and y 50 + 499 * 1.5 = 798.5, past the view's corner at (1400,
            // 700), so the underlay covers the sections and reaches beyond the view.
            double xs[2] = {50.0 + (i % 300) * 5, 60.0 + (i % 300) * 5}, ys[2] = {50.0 + (i / 300) * 1.5, 80.0 + (i / 300) * 1.5};
            addto_dxflist(DXF_LINE, xs, ys, 2, nullptr, nullptr);
        }
        dxf_shown = 1;
        Run under = preview(type);
        dxf_shown = 0;
        free_dxflist();
        ASSERT_FALSE(plain.pixels.empty());
        EXPECT_EQ(plain.outside, 0) << type;
        EXPECT_EQ(under.outside, 0) << type;
        EXPECT_TRUE(under.pixels == plain.pixels) << type;
    }
    EXPECT_EQ(messages(), "");
}

namespace {

struct Runs {
    int first = -1, last = -1, length = 0;  // lines found, and the longest run
};

// Black runs of the preview at least min long, along rows (across false)
// or columns: where the first and last such line lies and the longest run.
Runs black_lines(bool rows, int min)
{
    Runs out;
    int w = 0, h = 0;
    td_backstore_size(plotpreview_hwnd, &w, &h);
    int lines = rows ? h : w, along = rows ? w : h;
    for (int l = 0; l < lines; l++) {
        int run = 0, best = 0;
        for (int a = 0; a < along; a++) {
            // l counts the lines and a the pixels along one, so the two trade places as x and y
            // when columns are searched.
            unsigned px = td_pixel(plotpreview_hwnd, rows ? a : l, rows ? l : a) & 0xFFFFFF;
            run = px == 0 ? run + 1 : 0;
            best = std::max(best, run);
        }
        if (best < min) continue;
        if (out.first < 0) out.first = l;
        out.last = l;
        out.length = std::max(out.length, best);
    }
    return out;
}

}  // namespace

// The preview keeps the sheet's proportions on every device: the border's
// two lines 10 by 7.5 inches apart and the 400 x 450 section measure in
// the preview's pixels as on paper.
TEST_F(PlotCmd, PreviewKeepsTheSheetsProportions)
{
    for (int type : {0, 1, 4}) {
        Runs border, sides;
        int w = 0, h = 0;
        plot_plottype = type;
        queue("PlotPreviewDlg", [&](HWND dlg, int) {
            td_dlg_press(dlg, 150);
            td_backstore_size(plotpreview_hwnd, &w, &h);
            // Border lines have to fill half the window's width. The section is 4 inches wide on
            // the 11 inch sheet, so its own horizontal edges stay below that. The border has no
            // upright lines in this project, so the columns found are the section's sides.
            border = black_lines(true, w / 2);
            sides = black_lines(false, h / 5);
            td_dlg_press(dlg, 121);
            return 0;
        });
        plot_fn();
        ASSERT_GT(border.last, border.first) << type;
        ASSERT_GT(sides.last, sides.first) << type;
        // The border's length over the distance of its two lines should be 10 / 7.5 = 1.333, and
        // the section's width over its height 400 / 450 = 0.889. The two assertions above keep
        // both divisors from being zero.
        double sheet = (double)border.length / (border.last - border.first);
        double section = (double)(sides.last - sides.first) / sides.length;
        EXPECT_NEAR(sheet, 10.0 / 7.5, 0.02) << "type " << type << ": " << border.length << " x "
                                             << border.last - border.first << " px";
        EXPECT_NEAR(section, 400.0 / 450.0, 0.015) << "type " << type << ": " << sides.last - sides.first << " x "
                                                 << sides.length << " px";
    }
    EXPECT_EQ(messages(), "");
}
