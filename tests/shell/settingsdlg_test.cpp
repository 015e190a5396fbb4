// The Settings hub and its sub-dialogs, driven through the test driver.
#include <cstdio>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "estimate/timedate.h"
#include "import/opendlg.h"
#include "model/project.h"
#include "model/undo.h"
#include "output/device.h"
#include "platform/controls.h"
#include "platform/dialog_driver.h"
#include "platform/files.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/command.h"
#include "services/gdiobjs.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "modes/modes.h"
#include "services/progdir.h"
#include "services/runstate.h"
#include "services/settings.h"
#include "shell/settingsdlg.h"
#include "modes/toolbar.h"
#include "tests/support/command_fixture.h"
#include "tests/support/modes_standin.h"
#include "tests/support/plnrrun.h"
#include "tests/support/testenv.h"

namespace {

// Every settings variable the dialogs edit, as one text.
std::string settings_state()
{
    // The text serves only to be compared with another one taken earlier. A setting that a dialog
    // edits has to be included here, or a Cancel that changed it would go unnoticed.
    std::ostringstream o;
    o << pointsnap_on << ortho_on << ' ' << cb_accuracy << horizvert_input << ' ' << snapval << ' ' << border_snapval
      << ' ' << voidseq_width << ' ' << voidseq_height << ' ' << selectboxsize << ' ' << dimen_unittype
      << dimen_arrowtype << ' ' << dimen_textsize << dimen_font << ' ' << note_textsize << note_font << ' '
      << item_font << item_fontsize << edge_font << edge_fontsize << ' ' << printerplot_fontweight << ' '
      << export_precision << dxf_advanced << tabbed_do << allsummary_displaynames << report_font << report_fontsize
      << ' ' << expand_menu << refer_mainsection << autoname_type << undo_enabled << dichromatic_cursor
      << dragthumb_update << auto_importplan << plan_reminder << ' ' << projects_usepath << projects_path
      << export_usepath << export_path << import_usepath << import_path << exporttiff_usepath << exporttiff_path
      << plan_usepath << plan_path << ' ' << plan_userextension << ' ' << kvbkup << ' ' << tdformat_report << '|'
      << tdformat_plot_time << '|' << tdformat_plot_date;
    return o.str();
}

void text(HWND dlg, int id, const char *t) { pl_set_dlg_item_text(dlg, id, t); }
// In Windows CB_SETCURSEL sends no CBN_SELCHANGE, so a dialog that must react at once needs that
// notice sent separately, as the time and date test does.
void cb(HWND dlg, int id, int i) { pl_send_message(td_dlg_item(dlg, id), CB_SETCURSEL, (WPARAM)i, 0); }
void lb(HWND dlg, int id, int i) { pl_send_message(td_dlg_item(dlg, id), LB_SETCURSEL, (WPARAM)i, 0); }

// One run of a dialog: edits, then the finishing button (IDCANCEL: Esc).
struct DlgRun {
    // Either function may be empty. edit runs in the first step and look in the second, just
    // before the finishing button.
    std::function<void(HWND)> edit, look;
    int finish;
};

// Ends step 0 after the edits and finishes in step 1, so look sees the form as the edits left it
// but before OK or Cancel has acted on it.
int run_answer(HWND dlg, int step, void *ctx)
{
    DlgRun *r = (DlgRun *)ctx;
    if (step == 0) {
        if (r->edit) r->edit(dlg);
        return 1;
    }
    if (r->look) r->look(dlg);
    if (r->finish == IDCANCEL)
        td_key(VK_ESCAPE);
    else
        td_dlg_press(dlg, r->finish);
    return 0;
}

// Finds the dialog procedure by name in settings_dialogs and returns the dialog's result, or -1
// for an unknown name. The driver gets the address of the parameter run, which stays valid because
// the modal call ends before this function does.
intptr_t run_dialog(const char *name, DlgRun run)
{
    const SETTINGSDLG *d = nullptr;
    for (const SETTINGSDLG &s : settings_dialogs)
        if (!strcmp(s.name, name)) d = &s;
    // An ASSERT macro cannot be used in a function that returns a value, so the failure is
    // recorded here and the next line leaves by hand.
    EXPECT_TRUE(d) << name;
    if (!d) return -1;
    td_dialog_queue_answer(name, run_answer, &run);
    return pl_dialog_box(name, hwnd_main, d->proc, 0);
}

class SettingsDialogs : public ShellWindow {
protected:
    // saved takes its copy while the fixture is being constructed, before SetUp() overwrites
    // prog_dir; TearDown() puts it back.
    std::string saved = prog_dir, dir;
    void SetUp() override
    {
        ShellWindow::SetUp();
        dir = test_tempdir("settingsdlg");
        // prog_dir carries a trailing slash, while dir does not; the directories test relies on
        // that difference.
        snprintf(prog_dir, sizeof prog_dir, "%s/", dir.c_str());
        snprintf(plot_printer, sizeof plot_printer, "PDF file,PDF,FILE:");
        snprintf(report_printer, sizeof report_printer, "PDF file,PDF,FILE:");
        td_dialog_clear();
        toolbar_events.clear();
        // Both switches must start at 0, since the table of cases presses each check box once and
        // expects 1.
        pointsnap_on = ortho_on = 0;
        // Outside border mode SnapDlg edits snapval, which is what its table entry checks.
        border_mode = 0;
        // The weight and precision start away from the 700 and 12 that the table picks, so storing
        // them is a visible change.
        printerplot_fontweight = 400;
        export_precision = 4;
        snprintf(item_font, sizeof item_font, "Arial");
        snprintf(plan_userextension, sizeof plan_userextension, "PLN");
        // The directories test unticks this folder and expects the path itself to survive.
        snprintf(projects_path, sizeof projects_path, "/old/projects");
        projects_usepath = 1;
    }
    void TearDown() override
    {
        snprintf(prog_dir, sizeof prog_dir, "%s", saved.c_str());
        ShellWindow::TearDown();
    }
};

struct Case {
    const char *name;
    // The button numbers differ between dialogs, for example 101 and 102 in SnapDlg but 103 and
    // 104 in SumpDlg, so each case names its own.
    int ok, cancel;
    std::function<void(HWND)> edit;
    std::function<void()> stored;
};

}  // namespace

TEST_F(SettingsDialogs, CancelAndEscapeChangeNothingAndOkStoresEachControl)
{
    // Each edit has to leave at least one setting different from its starting value, because the
    // loop below also checks that OK changed something. stored runs right after the OK run.
    const Case cases[] = {
        {"AttachDlg", 101, 102, [](HWND d) { td_dlg_press(d, 100); }, [] { EXPECT_EQ(pointsnap_on, 1); }},
        {"OrthoDlg", 101, 102, [](HWND d) { td_dlg_press(d, 100); }, [] { EXPECT_EQ(ortho_on, 1); }},
        {"CoordDlg", 101, 102, [](HWND d) { cb(d, 100, 3); }, [] { EXPECT_EQ(cb_accuracy, 3); }},
        {"HVInputDlg", 101, 102, [](HWND d) { cb(d, 100, 1); }, [] { EXPECT_EQ(horizvert_input, 1); }},
        {"SnapDlg", 101, 102, [](HWND d) { text(d, 100, "24"); }, [] { EXPECT_EQ(snapval, 24); }},
        {"SumpDlg", 103, 104,
         [](HWND d) {
             text(d, 105, "6");
             text(d, 106, "7.5");
         },
         [] {
             EXPECT_EQ(voidseq_width, 6.0);
             EXPECT_EQ(voidseq_height, 7.5);
         }},
        {"SelectBoxDlg", 101, 102, [](HWND d) { cb(d, 100, 4); }, [] { EXPECT_EQ(selectboxsize, 4); }},
        {"DimenSettingsDlg", 103, 104,
         [](HWND d) {
             cb(d, 100, 2);
             cb(d, 101, 1);
             text(d, 102, "2");
             // Typed in lower case and expected back as Times New Roman, so face names match
             // regardless of case and are stored in their proper spelling.
             text(d, 105, "times new roman");
         },
         [] {
             EXPECT_EQ(dimen_unittype, 2);
             EXPECT_EQ(dimen_arrowtype, 1);
             EXPECT_EQ(dimen_textsize, 2.0);
             EXPECT_STREQ(dimen_font, "Times New Roman");
         }},
        {"NoteSettingsDlg", 101, 102,
         [](HWND d) {
             text(d, 100, "1.25");
             text(d, 103, "ARIAL");
         },
         [] {
             EXPECT_EQ(note_textsize, 1.25);
             EXPECT_STREQ(note_font, "Arial");
         }},
        {"PlotSettings2Dlg", 110, 111,
         [](HWND d) {
             text(d, 100, "Courier New");
             text(d, 102, "14");
             text(d, 103, "Arial");
             text(d, 105, "9");
             lb(d, 114, 6);
             lb(d, 115, 12);
             td_dlg_press(d, 120);
         },
         [] {
             EXPECT_STREQ(item_font, "Courier New");
             EXPECT_EQ(item_fontsize, 14);
             EXPECT_STREQ(edge_font, "Arial");
             EXPECT_EQ(edge_fontsize, 9);
             EXPECT_EQ(printerplot_fontweight, 700);
             EXPECT_EQ(export_precision, 12);
         }},
        {"ReportSettingsDlg", 101, 102,
         [](HWND d) {
             td_dlg_press(d, 100);
             td_dlg_press(d, 115);
             text(d, 111, "courier new");
             text(d, 112, "11");
         },
         [] {
             EXPECT_STREQ(report_font, "Courier New");
             EXPECT_EQ(report_fontsize, 11);
         }},
        {"InterfaceDlg", 101, 102,
         [](HWND d) {
             cb(d, 104, 1);
             // These presses have no check of their own in stored. They count in the cancelled
             // runs, where settings_state() must stay the same.
             td_dlg_press(d, 106);
             td_dlg_press(d, 108);
             td_dlg_press(d, 109);
             td_dlg_press(d, 110);
         },
         [] { EXPECT_EQ(autoname_type, 1); }},
        {"DirectoriesDlg", 111, 112,
         [](HWND d) {
             td_dlg_press(d, 103);
             // Trailing slashes are dropped on storing, so this becomes /tmp/Export, and the
             // extension below is turned into capitals, plx to PLX.
             text(d, 104, "/tmp/Export//");
             text(d, 117, "plx");
             text(d, 109, "/media/Backup/");
         },
         [] {
             EXPECT_EQ(export_usepath, 1);
             EXPECT_STREQ(export_path, "/tmp/Export");
             EXPECT_STREQ(plan_userextension, "PLX");
             EXPECT_STREQ(kvbkup, "/media/Backup");
         }},
        {"TimeDateSettingsDlg", 100, 101,
         [](HWND d) {
             // The three formats are made different from one another, so a value stored under the
             // wrong setting fails its check.
             pl_set_window_text(td_dlg_item(d, 102), "d/M/yy H:mm");
             pl_set_window_text(td_dlg_item(d, 103), "HH:mm");
             pl_set_window_text(td_dlg_item(d, 104), "yy-MM-dd");
         },
         [] {
             EXPECT_STREQ(tdformat_report, "d/M/yy H:mm");
             EXPECT_STREQ(tdformat_plot_time, "HH:mm");
             EXPECT_STREQ(tdformat_plot_date, "yy-MM-dd");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string before = settings_state();
        // The cancelled runs come first, since they are compared with a state that the OK run then
        // changes for good.
        for (int finish : {(int)IDCANCEL, c.cancel}) {
            EXPECT_EQ(run_dialog(c.name, {c.edit, nullptr, finish}), 0);
            EXPECT_EQ(settings_state(), before);
        }
        // Forgets earlier messages, so the check after OK sees only warnings raised by valid input
        // being stored.
        td_msgbox_clear();
        EXPECT_EQ(run_dialog(c.name, {c.edit, nullptr, c.ok}), 1);
        c.stored();
        // Guards the table itself: an edit equal to the starting value would make the cancel
        // checks above pass without proving anything.
        EXPECT_NE(settings_state(), before);
        EXPECT_TRUE(msgbox_texts().empty());
    }
    // Each case opens its dialog three times, by Esc, Cancel and OK, so 14 cases must log 42
    // dialogs and no further one in between.
    EXPECT_EQ(td_dialog_log().size(), 3 * (sizeof cases / sizeof cases[0]));
}

TEST_F(SettingsDialogs, AttachAndOrthoMoveTheirButtonsOnlyWhenChanged)
{
    proj_open = 1;
    command(2000);  // a running command hears of the attach switch
    ASSERT_EQ(cur_mode, MODE_ADDROOF);
    // Starting the command may itself have touched the toolbar, so the record and the counter are
    // cleared before the dialogs run.
    toolbar_events.clear();
    standin_resumes = 0;
    // OK with no edit still returns 1, but it must neither move a button nor resume the running
    // command.
    EXPECT_EQ(run_dialog("AttachDlg", {nullptr, nullptr, 101}), 1);
    EXPECT_EQ(run_dialog("OrthoDlg", {nullptr, nullptr, 101}), 1);
    EXPECT_TRUE(toolbar_events.empty());
    EXPECT_EQ(standin_resumes, 0);
    auto flip = [](HWND d) { td_dlg_press(d, 100); };
    run_dialog("AttachDlg", {flip, nullptr, 101});
    EXPECT_EQ(pointsnap_on, 1);
    EXPECT_EQ(toolbar_events, std::vector<std::string>{"press 0 3"});
    // The changed attach switch reaches the running mode exactly once.
    EXPECT_EQ(standin_resumes, 1);
    run_dialog("OrthoDlg", {flip, nullptr, 101});
    EXPECT_EQ(ortho_on, 1);
    run_dialog("OrthoDlg", {flip, nullptr, 101});
    EXPECT_EQ(ortho_on, 0);
    // The record was not cleared since the attach run, so its entry comes first. Ortho then adds a
    // press when switched on and a release when switched off.
    EXPECT_EQ(toolbar_events, (std::vector<std::string>{"press 0 3", "press 0 1", "release 0 1"}));
    mode_end();
}

TEST_F(SettingsDialogs, SnapValueInBorderModeAndBadValues)
{
    // The two snap values differ, so using the wrong one for the current mode shows up.
    snapval = 12;
    border_snapval = 250;
    border_mode = 1;
    std::string unit, shown;
    // Runs before OK, so shown holds the text in the field and not yet the stored value.
    auto look = [&](HWND d) {
        unit = td_dlg_text(d, 500);
        shown = td_dlg_text(d, 100);
    };
    run_dialog("SnapDlg", {[](HWND d) { text(d, 100, "500"); }, look, 101});
    // In border mode the same field edits border_snapval in thousandths of an inch, so 500 means
    // half an inch, and snapval is left alone.
    EXPECT_EQ(unit, "in/1000");
    EXPECT_EQ(border_snapval, 500);
    EXPECT_EQ(snapval, 12);
    border_mode = 0;
    // A negative value is refused with a warning and the old 12 stays; the run after it confirms
    // that 12 is what the field shows.
    run_dialog("SnapDlg", {[](HWND d) { text(d, 100, "-6"); }, look, 101});
    EXPECT_EQ(unit, "inches");
    EXPECT_EQ(snapval, 12);
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{"WARNING: Bad Snap Value was reset."});
    run_dialog("SnapDlg", {nullptr, look, 101});
    EXPECT_EQ(shown, "12");
    // Text that is not a number reads as 0, and 0 is stored, unlike a negative value.
    run_dialog("SnapDlg", {[](HWND d) { text(d, 100, "abc"); }, nullptr, 101});
    EXPECT_EQ(snapval, 0);
}

TEST_F(SettingsDialogs, PlottingSettingsWeightPrecisionSizesAndFaces)
{
    // Neither 450 nor 25 is offered by the lists. The dialog must show its fallbacks, Normal and
    // 6, and since the edits leave both lists alone, OK stores 400 and 6.
    printerplot_fontweight = 450;
    export_precision = 25;
    std::string weight, precision;
    auto look = [&](HWND d) {
        char buf[40] = "";
        HWND w = td_dlg_item(d, 114), p = td_dlg_item(d, 115);
        // The inner call gives the selected line and the outer one copies its text into buf, which
        // is used again for the precision.
        pl_send_message(w, LB_GETTEXT, (WPARAM)pl_send_message(w, LB_GETCURSEL, 0, 0), (LPARAM)buf);
        weight = buf;
        pl_send_message(p, LB_GETTEXT, (WPARAM)pl_send_message(p, LB_GETCURSEL, 0, 0), (LPARAM)buf);
        precision = buf;
    };
    run_dialog("PlotSettings2Dlg", {[](HWND d) {
                                        text(d, 100, "Nope Sans");
                                        text(d, 102, "0");
                                        text(d, 105, "x");
                                    },
                                    look, 110});
    EXPECT_EQ(weight, "Normal");
    EXPECT_EQ(precision, "6");
    EXPECT_EQ(printerplot_fontweight, 400);
    EXPECT_EQ(export_precision, 6);
    // Both the 0 and the letter x end up as size 1, the smallest one, and without a message: the
    // only warning expected below is about the font.
    EXPECT_EQ(item_fontsize, 1);
    EXPECT_EQ(edge_fontsize, 1);
    // An unknown face falls back to Courier New, not to the Arial that SetUp() had stored.
    EXPECT_STREQ(item_font, "Courier New");
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{"WARNING: Bad Font Name was reset."});
    EXPECT_EQ(fontweight_entry(900), 8);
    EXPECT_EQ(fontweight_entry(0), 3);
}

TEST_F(SettingsDialogs, DirectoriesKeepPathsRefuseBadExtensionsAndBrowse)
{
    std::string label;
    // Queued before the outer dialog opens, because pressing 110 during its edits brings up the
    // folder browser, which needs its answer ready. The label text travels back through ctx.
    td_dialog_queue_answer(
        "DirBrowserDlg",
        [](HWND d, int, void *ctx) {
            *(std::string *)ctx = td_dlg_text(d, 103);
            td_dlg_press(d, IDOK);
            return 0;
        },
        &label);
    std::string backup;
    run_dialog("DirectoriesDlg", {[](HWND d) {
                                      td_dlg_press(d, 100);  // unticked: the path stays
                                      text(d, 117, "*");
                                      td_dlg_press(d, 110);
                                  },
                                  [&](HWND d) {
                                      backup = td_dlg_text(d, 109);
                                      // The path field is disabled while its check box 100 is
                                      // unticked.
                                      EXPECT_FALSE(pl_is_window_enabled(td_dlg_item(d, 101)));
                                  },
                                  111});
    EXPECT_EQ(label, "Backup &Directory:");
    // The browser's choice is already in the field before OK; the next check shows that OK stored
    // it.
    EXPECT_EQ(backup, sel_dir);
    EXPECT_STREQ(kvbkup, sel_dir);
    EXPECT_EQ(projects_usepath, 0);
    EXPECT_STREQ(projects_path, "/old/projects");
    EXPECT_STREQ(plan_userextension, "PLN");
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{"WARNING: Bad user-defined plan file extension was reset."});
    // The list of messages grows from run to run, so it is emptied to compare this run's warning
    // alone.
    td_msgbox_clear();
    run_dialog("DirectoriesDlg", {[](HWND d) { text(d, 117, ""); }, nullptr, 111});
    EXPECT_EQ(msgbox_texts(), std::vector<std::string>{"WARNING: Bad user-defined plan file extension was reset."});
    // Default fills the form only; OK then stores it.
    std::string folder = dir, ext, back;
    // Finishes with 112, the Cancel button, so look is the only place where the values filled in
    // by button 113 can be seen.
    run_dialog("DirectoriesDlg", {[](HWND d) { td_dlg_press(d, 113); },
                                  [&](HWND d) {
                                      ext = td_dlg_text(d, 117);
                                      back = td_dlg_text(d, 109);
                                      // The default folder is prog_dir without its trailing slash,
                                      // which is exactly dir.
                                      EXPECT_EQ(td_dlg_text(d, 104), folder);
                                      EXPECT_FALSE(pl_is_dlg_button_checked(d, 100));
                                  },
                                  112});
    EXPECT_EQ(ext, "PLN");
    // The expected ending is 15 characters long, slash included; the part before it is left open.
    EXPECT_EQ(back.substr(back.size() - 15), "/PLANORA-BACKUP");
}

TEST_F(SettingsDialogs, InterfaceUndoOffAndOnAndTheExpandedMenu)
{
    undo_enabled = 1;
    ASSERT_EQ(init_undodir(), 1);
    std::string undo = undo_dir;
    // A file is left in the undo folder to show that switching undo off removes the folder
    // together with its contents.
    FILE *f = fopen((undo + "/SHP1A.TMP").c_str(), "wb");
    ASSERT_TRUE(f);
    fclose(f);
    expand_menu = 0;
    char before[80], after[80];
    // The caption of the first menu item is kept to compare with its expanded and restored forms.
    pl_get_menu_string(pl_get_menu(main), 0, before, sizeof before, MF_BYPOSITION);
    // Both boxes are pressed in one run, so a single OK has to apply the undo switch and the menu
    // switch together.
    run_dialog("InterfaceDlg", {[](HWND d) {
                                    td_dlg_press(d, 105);
                                    td_dlg_press(d, 100);
                                },
                                nullptr, 101});
    EXPECT_EQ(undo_enabled, 0);
    EXPECT_FALSE(pl_folder_exists(undo));
    EXPECT_EQ(expand_menu, 1);
    pl_get_menu_string(pl_get_menu(main), 0, after, sizeof after, MF_BYPOSITION);
    // The expanded menu pads the caption with four spaces on either side.
    EXPECT_EQ(std::string(after), "    " + std::string(before) + "    ");
    // The same two presses undo the first run: the folder comes back empty with a count of 0, and
    // the caption loses its padding.
    run_dialog("InterfaceDlg", {[](HWND d) {
                                    td_dlg_press(d, 105);
                                    td_dlg_press(d, 100);
                                },
                                nullptr, 101});
    EXPECT_EQ(undo_enabled, 1);
    EXPECT_EQ(undo_count, 0);
    EXPECT_TRUE(pl_folder_exists(undo));
    EXPECT_FALSE(pl_file_exists(undo + "/SHP1A.TMP"));
    pl_get_menu_string(pl_get_menu(main), 0, after, sizeof after, MF_BYPOSITION);
    EXPECT_STREQ(after, before);
    // The second run created the folder again, so the test removes it itself.
    remove_undodir();
}

TEST_F(SettingsDialogs, SelectionBoxRowShowsTheFiveSizes)
{
    // Starts on another size, so the click on cell 2 is a real change for OK to store.
    selectboxsize = 1;
    int chosen = -1;
    std::vector<std::string> faults;
    auto look = [&](HWND d) {
        // Forces pending painting, since the checks below read pixels from the window.
        pl_update_window(d);
        // The ink is black unless the button face is itself black, when it is white.
        COLORREF ink = btnface_color == RGB(0, 0, 0) ? RGB(255, 255, 255) : RGB(0, 0, 0);
        for (int i = 0; i < 5; i++) {
            RECT r;
            selectbox_cell(d, i, &r);
            // h is half the side of the square. The sides run 8, 12, 16, 20, 24 for cells 0 to 4,
            // so cell 2 has h = 8.
            int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2, h = (4 * i + 8) / 2;
            // The square covers cx - h up to cx + h - 1. For cell 2 that is cx - 8 to cx + 7,
            // which makes cx - 9 and cx + 8 the first pixels outside.
            auto expect = [&](int x, int y, bool inked, const char *what) {
                if ((td_pixel(d, x, y) == ink) != inked)
                    faults.push_back("cell " + std::to_string(i) + " " + what);
            };
            expect(cx - h, cy, true, "left edge");
            expect(cx + h - 1, cy, true, "right edge");
            expect(cx, cy - h, true, "top edge");
            expect(cx, cy + h - 1, true, "bottom edge");
            expect(cx - h - 1, cy, false, "outside left");
            expect(cx + h, cy, false, "outside right");
            expect(cx, cy, false, "centre");
            int dots = 0;
            // Counts inked pixels along the top of the frame, two pixels inside the cell. The row
            // scanned is r.right - r.left - 4 pixels long, so reaching that count would mean a
            // solid line, and 0 means no frame.
            for (int x = r.left + 2; x < r.right - 2; x++) dots += td_pixel(d, x, r.top + 2) == ink;
            bool current = i == 2;
            if ((dots > 0) != current) faults.push_back("cell " + std::to_string(i) + " dotted frame");
            if (current && dots >= r.right - r.left - 4) faults.push_back("the frame is not dotted");
        }
        chosen = (int)pl_send_message(td_dlg_item(d, 100), CB_GETCURSEL, 0, 0);
    };
    DlgRun run{[](HWND d) {
                RECT r;
                selectbox_cell(d, 2, &r);
                // Clicks near the lower left corner and not on the square, so the whole cell has
                // to react.
                td_click(d, r.left + 3, r.bottom - 3);
            },
            look, 101};
    td_dialog_queue_answer("SelectBoxDlg", run_answer, &run);
    pl_dialog_box("SelectBoxDlg", hwnd_main, SelectBoxDlgProc, 0);
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(selectboxsize, 2);
    // The message is built only when the check fails, so front() is not called on an empty vector.
    EXPECT_TRUE(faults.empty()) << faults.front();
}

TEST_F(SettingsDialogs, TimeAndDateSamplesFollowEveryEdit)
{
    // The samples are compared by the hour, so the time zone is fixed; tzset() makes the C library
    // read the new value.
    setenv("TZ", "UTC", 1);
    tzset();
    // A value other than 0 replaces the real clock, which keeps the samples constant; it is set
    // back to 0 after the dialog.
    timedate_testclock = 1700000000;  // 2023-11-14 22:13:20
    snprintf(tdformat_report, sizeof tdformat_report, "yyyy/MM/dd HH:mm.ss");
    snprintf(tdformat_plot_time, sizeof tdformat_plot_time, "HH:mm.ss");
    snprintf(tdformat_plot_date, sizeof tdformat_plot_date, "yyyy/MM/dd");
    std::vector<std::string> seen;
    DlgRun run{[&](HWND d) {
                // Each entry joins the report sample and the plot sample. This first one is taken
                // before any edit and shows the stored formats.
                seen.push_back(td_dlg_text(d, 105) + "|" + td_dlg_text(d, 106));
                HWND edit = pl_get_dlg_item(td_dlg_item(d, 102), CB_EDIT_ID);
                pl_set_focus(edit);
                // Selects the whole text so the typing replaces it. Real keystrokes are used
                // because the sample must follow what is typed, not only a choice from the list.
                pl_send_message(edit, EM_SETSEL, 0, -1);
                td_type("dddd d MMMM yy h:mm z");
            },
            [&](HWND d) {
                seen.push_back(td_dlg_text(d, 105) + "|" + td_dlg_text(d, 106));
                HWND date = td_dlg_item(d, 104);
                pl_send_message(date, CB_SETCURSEL, 4, 0);
                // Sends the notice that a choice by the user would cause; selecting the line by
                // message does not bring it by itself.
                pl_send_message(d, WM_COMMAND, MAKEWPARAM(104, CBN_SELCHANGE), (LPARAM)date);
                seen.push_back(td_dlg_text(d, 105) + "|" + td_dlg_text(d, 106));
            },
            100};
    td_dialog_queue_answer("TimeDateSettingsDlg", run_answer, &run);
    pl_dialog_box("TimeDateSettingsDlg", hwnd_main, TimeDateSettingsDlgProc, 0);
    timedate_testclock = 0;
    EXPECT_EQ(seen, (std::vector<std::string>{"2023/11/14 22:13.20|2023/11/14 22:13.20",
                                              "Tuesday 14 November 23 10:13 pm|2023/11/14 22:13.20",
                                              "Tuesday 14 November 23 10:13 pm|2023-11-14 22:13.20"}));
    EXPECT_STREQ(tdformat_report, "dddd d MMMM yy h:mm z");
    EXPECT_STREQ(tdformat_plot_date, "yyyy-MM-dd");
}

TEST_F(SettingsDialogs, EveryHubButtonOpensItsDialogUnderItsHelpId)
{
    struct Seen {
        std::vector<int> helps;
    } seen;
    // Records the help number in force while the dialog is open, then leaves by Esc. It captures
    // nothing and gets its record through ctx, as the driver takes a plain function.
    auto sub = [](HWND, int, void *ctx) {
        ((Seen *)ctx)->helps.push_back(help_context);
        td_key(VK_ESCAPE);
        return 0;
    };
    // One answer for each entry has to be waiting before the hub opens them.
    for (const SETTINGSDLG &d : settings_dialogs) td_dialog_queue_answer(d.name, sub, &seen);
    td_dialog_queue_answer(
        "SettingsDlg",
        [](HWND hub, int step, void *) {
            // The step number doubles as the index into settings_dialogs, so each step presses one
            // button; after the last entry, button 99 closes the hub.
            if (step < SETTINGS_DIALOGS) {
                td_dlg_press(hub, settings_dialogs[step].button);
                return 1;
            }
            td_dlg_press(hub, 99);
            return 0;
        },
        nullptr);
    std::string before = settings_state();
    // A known number is set first, so the check after the hub closes can tell that each dialog's
    // own help number was put back.
    help_context = 408;
    settings_fn(main);
    // The hub is logged first because it opens before the dialogs started from it, which must
    // follow in table order.
    std::vector<std::string> want = {"SettingsDlg"};
    std::vector<int> helps;
    for (const SETTINGSDLG &d : settings_dialogs) {
        want.push_back(d.name);
        helps.push_back(d.help);
    }
    EXPECT_EQ(td_dialog_log(), want);
    EXPECT_EQ(seen.helps, helps);
    EXPECT_EQ(help_context, 408);
    EXPECT_EQ(settings_state(), before);
    // Esc closes the hub as OK does.
    td_dialog_queue_answer("SettingsDlg", [](HWND, int, void *) {
        td_key(VK_ESCAPE);
        return 0;
    });
    settings_fn(main);
    EXPECT_EQ(settings_state(), before);
}

// The whole program with a project open: the selector bar follows "Refer to
// PROJECT Section by Name" at once.
TEST(SettingsProgram, ReferToProjectByNameRefillsTheSelectorBar)
{
    std::string dir = test_tempdir("settings-refer");
    std::vector<std::string> shown;
    auto box_text = [&] {
        HWND box = giline_box(GI_SECTBOX);
        char buf[40] = "";
        int sel = (int)pl_send_message(box, CB_GETCURSEL, 0, 0);
        // With nothing selected the result is negative and buf stays empty, so an empty text is
        // recorded instead of a line being asked for.
        if (sel >= 0) pl_send_message(box, CB_GETLBTEXT, (WPARAM)sel, (LPARAM)buf);
        shown.push_back(buf);
    };
    run_plnr(dir, {open_project_step(dir, "ROOF1"), [&] {
                       // The switch is forced off and the bar refilled by hand to get a known
                       // start. The list must be filled before a line in it can be selected.
                       refer_mainsection = 0;
                       giline_fillsections();
                       giline_selsection();
                       box_text();
                       run_dialog("InterfaceDlg", {[](HWND d) { td_dlg_press(d, 103); }, nullptr, 101});
                       // No refill is called here after the dialog, so a changed text proves that
                       // its OK refreshed the bar.
                       box_text();
                   }});
    EXPECT_EQ(shown, (std::vector<std::string>{"PROJECT", "ROOF1"}));
    // The switch must also have reached the settings file in the run's folder by the end of the
    // program.
    EXPECT_EQ(ini_value(dir, "refer_mainsection"), "1");
}
