/*
 * Plays the user for the Add Roof Section tests and reads the resulting project files back.
 * ar_setup prepares a directory, the settings and a first step that opens the project; a test
 * appends its own steps, and ar_run plays them in the real program. Answers are queued before the
 * key or command that opens their dialog, and the callbacks fill it in, press a button and note
 * what they saw. These notes and queues are shared by the whole process, so ar_setup has to begin
 * each run. The readers decode records straight from the bytes on disk.
 */
#include "tests/edit/addroof_support.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "import/opendlg.h"
#include "project/projopen.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/mainwnd.h"
#include "services/settings.h"
#include "modes/strips.h"
#include "modes/toolbar.h"
#include "tests/support/plnrrun.h"
#include "tests/support/testenv.h"
#include "view/transform.h"

// The name the dialog offered, noted before an answer replaces it.
std::string ar_proposed_name;
std::string ar_rooflist_caption, ar_rooflist_selected;
// One entry for each strip answered, in order; answering again after a refusal adds none.
std::vector<std::string> ar_strips_seen;
// When false, the property sheet that follows the dialog is cancelled.
bool ar_sheet_ok = true;
std::function<void(HWND)> ar_sheet_edit;

namespace {

// An empty name keeps the one the dialog proposes. The type is 0 to 2, in the order of the kinds
// list in answer_addroof.
struct DLGANSWER {
    std::string name;
    int type;
    bool ok, ignoresnap, useref;
};
// Deques, because the driver is handed the address of the last element. Adding at the end of a
// deque leaves earlier elements where they are, while a vector could move them.
std::deque<DLGANSWER> dlg_answers;
std::deque<std::string> strip_actions;

int answer_addroof(HWND dlg, int step, void *ctx)
{
    if (step != 0) return 0;
    DLGANSWER *a = (DLGANSWER *)ctx;
    ar_proposed_name = td_dlg_text(dlg, 100);
    if (!a->name.empty()) pl_set_dlg_item_text(dlg, 100, a->name.c_str());
    // Types 1 and 2 press 103 and 104; type 0 leaves the dialog's own choice.
    if (a->type) td_dlg_press(dlg, 102 + a->type);
    // A press toggles the box, so it is pressed only when its state differs from the wanted one.
    if (a->ignoresnap != (pl_is_dlg_button_checked(dlg, 108) == BST_CHECKED)) td_dlg_press(dlg, 108);
    if (a->useref) td_dlg_press(dlg, 105);
    if (a->ok) {
        // Read back from the dialog, since the name may be the proposed one. The blanks are cut
        // because the sheet's caption is matched with the trimmed name.
        std::string name = td_dlg_text(dlg, 100);
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        static const char *const kinds[3] = {"Regular", "Interior", "Void"};
        // Static, so that the caption's text outlives this call and later captions do not move it.
        static std::deque<std::string> captions;
        captions.push_back(std::string("Roof Properties for ") + kinds[a->type] + " Section: " + name);
        // Queued before the OK press below, which is what brings the sheet up.
        td_dialog_queue_answer(captions.back().c_str(), [](HWND sheet, int, void *) -> int {
            if (ar_sheet_edit) ar_sheet_edit(sheet);
            td_dlg_press(sheet, ar_sheet_ok ? IDOK : IDCANCEL);
            return 0;
        });
    }
    td_dlg_press(dlg, a->ok ? 106 : 107);
    return 0;
}

void answer_part(HWND dlg, const std::string &a);

// For "num:0;num:4" step 0 types 0 and returns 1 to be called again, and step 1 types 4 and
// returns 0.
int answer_strip(HWND dlg, int step, void *ctx)
{
    // Actions after a ';' answer the same strip again (after a refusal).
    std::string all = *(const std::string *)ctx;
    std::vector<std::string> parts;
    for (size_t at = 0;;) {
        size_t semi = all.find(';', at);
        parts.push_back(all.substr(at, semi == std::string::npos ? std::string::npos : semi - at));
        if (semi == std::string::npos) break;
        at = semi + 1;
    }
    if (step >= (int)parts.size()) return 0;
    const std::string &a = parts[(size_t)step];
    bool more = step + 1 < (int)parts.size();
    if (step > 0) {
        answer_part(dlg, a);
        return more;
    }
    std::string seen = td_dlg_text(dlg, STRIP_LABEL);
    for (int i = 0; i < 5; i++) {
        HWND b = pl_get_dlg_item(dlg, STRIP_BUTTON + i);
        // The button captions are noted only for a choice, so other strips are recorded by their
        // labels alone.
        if (b && a.rfind("choose:", 0) == 0) seen += " " + td_dlg_text(dlg, STRIP_BUTTON + i);
    }
    if (pl_get_dlg_item(dlg, STRIP_LABEL2)) seen += " " + td_dlg_text(dlg, STRIP_LABEL2);
    ar_strips_seen.push_back(seen);
    answer_part(dlg, a);
    return more;
}

void answer_part(HWND dlg, const std::string &a)
{
    if (a == "esc") {
        td_key(VK_ESCAPE);
    } else if (a.rfind("num:", 0) == 0) {
        td_type(a.substr(4).c_str());
        td_key(VK_RETURN);
    } else if (a.rfind("two:", 0) == 0) {
        // In "two:0|180" the bar is at 5, so one character from 4 is the first value and the rest
        // from 6 the second.
        size_t bar = a.find('|');
        td_type(a.substr(4, bar - 4).c_str());
        td_key(VK_TAB);
        td_type(a.substr(bar + 1).c_str());
        td_key(VK_RETURN);
    } else if (a.rfind("choose:", 0) == 0) {
        // The caption has to match in full, with its ampersand. If no button has it, Esc closes
        // the strip so that it does not stay open.
        for (int i = 0; i < 5; i++)
            if (pl_get_dlg_item(dlg, STRIP_BUTTON + i) && td_dlg_text(dlg, STRIP_BUTTON + i) == a.substr(7)) {
                td_dlg_press(dlg, STRIP_BUTTON + i);
                return;
            }
        td_key(VK_ESCAPE);
    }
}

int answer_rooflist(HWND dlg, int step, void *ctx)
{
    if (step != 0) return 0;
    char text[80] = "";
    pl_get_window_text(dlg, text, sizeof text);
    ar_rooflist_caption = text;
    HWND list = pl_get_dlg_item(dlg, 100);
    // Without a selection the list answers with a negative number, and the noted line stays empty.
    int sel = (int)pl_send_message(list, LB_GETCURSEL, 0, 0);
    char line[80] = "";
    if (sel >= 0) pl_send_message(list, LB_GETTEXT, (WPARAM)sel, (LPARAM)line);
    ar_rooflist_selected = line;
    // The context is only a flag here: any pointer means OK, null means cancel.
    td_dlg_press(dlg, ctx ? 101 : 102);
    return 0;
}

std::string file_of(const std::string &proj, const char *name) { return proj + name; }

}  // namespace

ARRUN ar_setup(const char *tag, const std::vector<std::string> &extra_ini)
{
    ARRUN r;
    std::string dir = test_tempdir(tag);
    r.prog = dir + "/PROG";
    mkdir(r.prog.c_str(), 0700);
    // Ends in a slash, so that file names can be appended directly.
    r.proj = dir + "/ROOF1.DIR/";
    std::vector<std::string> ini = {"[SETTINGS]", "window_show=0", "window_x=20", "window_y=30",
                                    "window_width=800", "window_height=600", "snapval=12"};
    ini.insert(ini.end(), extra_ini.begin(), extra_ini.end());
    write_ini(r.prog, ini);
    // The toolbar's pressed buttons outlive a run in this process (an
    // earlier run may leave point snap pressed): a new program has none.
    tb_pressed.clear();
    dlg_answers.clear();
    strip_actions.clear();
    ar_strips_seen.clear();
    ar_proposed_name.clear();
    ar_sheet_ok = true;
    ar_sheet_edit = nullptr;
    // The driver's queue points into the deques emptied above, so it has to be emptied with them.
    td_dialog_clear();
    td_msgbox_clear();
    // The directory is captured by value, because the step runs after this function has returned.
    r.steps.push_back([dir] {
        snprintf(sel_dir, sizeof sel_dir, "%s/", dir.c_str());
        snprintf(sel_name, sizeof sel_name, "ROOF1");
        open_project(hwnd_main, 0);
    });
    return r;
}

int ar_run(ARRUN &run) { return run_plnr(run.prog + "/", run.steps); }

void ar_queue_addroofdlg(const char *name, int type, bool ok, bool ignoresnap, bool usereference)
{
    dlg_answers.push_back({name ? name : "", type, ok, ignoresnap, usereference});
    td_dialog_queue_answer("AddRoofDlg", answer_addroof, &dlg_answers.back());
}

void ar_queue_rooflist(bool ok)
{
    static int yes;
    td_dialog_queue_answer("RoofListDlg", answer_rooflist, ok ? &yes : nullptr);
}

void ar_queue_strip(const std::string &action)
{
    strip_actions.push_back(action);
    td_dialog_queue_answer("CMDLINEDLG", answer_strip, &strip_actions.back());
}

// Posted, not sent, so the key passes through the program's own loop. A strip's answer has to be
// queued before it.
void ar_key(int vk) { pl_post_message(hwnd_main, WM_KEYDOWN, (WPARAM)vk, 0); }

void ar_click(pnt w, bool shift)
{
    int px = 0, py = 0;
    worldtoscreen(w.x, w.y, &px, &py);
    td_mouse_move(hwnd_main, px, py);
    td_click(hwnd_main, px, py, TD_LEFT, shift ? TD_SHIFT : 0);
}

void ar_rclick()
{
    int px = (draw_left + draw_right) / 2, py = (draw_top + draw_bottom) / 2;
    td_click(hwnd_main, px, py, TD_RIGHT, 0);
}

void ar_command() { pl_post_message(hwnd_main, WM_COMMAND, 2000, 0); }

std::vector<std::string> ar_messages()
{
    std::vector<std::string> out;
    for (const TD_MSGBOX &m : td_msgbox_log()) out.push_back(m.text);
    return out;
}

// Expects a project holding only its root. For n = 3 the root's child is 1 and the records link 1
// to 2 to 3, the last ending with -1.
void ar_fill_sections(const std::string &proj, int n)
{
    std::vector<SECREC> secs = ar_secrecs(proj);
    ASSERT_EQ(secs.size(), 1u);
    std::string bytes;
    for (int i = 0; i <= n; i++) {
        // Everything not set below is copied from the root, including the index of its info
        // record, which all the sections then share.
        SECREC rec = secs[0];
        if (i > 0) {
            rec.index = (int16_t)i;
            snprintf(rec.name, sizeof rec.name, "S%d", i);
            snprintf(rec.file, sizeof rec.file, "FILE%d", i);
            rec.child = -1;
            rec.next = (int16_t)(i < n ? i + 1 : -1);
        } else {
            rec.child = 1;
        }
        unsigned char b[SECREC_SIZE];
        secrec_encode(&rec, b);
        bytes.append((const char *)b, SECREC_SIZE);
    }
    std::FILE *f = std::fopen((proj + "FILE00.S80").c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    // Each listed section has its (empty) shape file.
    std::string empty = read_file_bytes(proj + "FILE00.R80");
    for (int i = 1; i <= n; i++) {
        f = std::fopen((proj + "FILE" + std::to_string(i) + ".R80").c_str(), "wb");
        std::fwrite(empty.data(), 1, empty.size(), f);
        std::fclose(f);
    }
    // Drawing five hundred sections is not what is tested here.
    autoredraw = 0;
    // Opened again so that the program takes up the files just written behind its back.
    open_project(hwnd_main, 0);
}

std::vector<SECREC> ar_secrecs(const std::string &proj)
{
    std::string b = read_file_bytes(file_of(proj, "FILE00.S80"));
    std::vector<SECREC> out;
    // A partial record at the end is skipped, and the position in the result is the record's
    // number.
    for (size_t at = 0; at + SECREC_SIZE <= b.size(); at += SECREC_SIZE) {
        SECREC r;
        secrec_decode((const unsigned char *)b.data() + at, &r);
        out.push_back(r);
    }
    return out;
}

INFREC ar_infrec(const std::string &proj, int index)
{
    std::string b = read_file_bytes(file_of(proj, "FILE00.I80"));
    INFREC r{};
    size_t at = (size_t)index * INFREC_SIZE;
    // An index past the end of the file gives a record of zeros.
    if (at + INFREC_SIZE <= b.size()) infrec_decode((const unsigned char *)b.data() + at, &r);
    return r;
}

int ar_reccount(const std::string &proj, const char *file)
{
    std::string b = read_file_bytes(proj + file + ".R80");
    // -1 tells a missing or cut-off header from a file that holds no records.
    if (b.size() < SHPHDR_SIZE) return -1;
    SHPHDR h;
    shphdr_decode((const unsigned char *)b.data(), &h);
    return h.count;
}

std::vector<SHPREC> ar_outline(const std::string &proj, const char *file) { return ar_list(proj, file, 0); }

std::vector<SHPREC> ar_list(const std::string &proj, const char *file, int list)
{
    std::string b = read_file_bytes(proj + file + ".R80");
    std::vector<SHPREC> out;
    if (b.size() < SHPHDR_SIZE) return out;
    SHPHDR h;
    shphdr_decode((const unsigned char *)b.data(), &h);
    int at = h.head[list];
    // The chain ends at a negative link. The step limit also ends a chain that loops: with a count
    // of 4 at most 5 records come back, one too many, which a comparison of sizes will show.
    for (int steps = 0; at >= 0 && steps <= h.count; steps++) {
        size_t off = SHPHDR_SIZE + (size_t)at * SHPREC_SIZE;
        if (off + SHPREC_SIZE > b.size()) break;
        SHPREC r;
        shprec_decode((const unsigned char *)b.data() + off, &r);
        out.push_back(r);
        at = r.next;
    }
    return out;
}

namespace {
// There is room for one answer only, so a second name queued before the dialog opens replaces the
// first.
std::string roofname_answer;
int answer_roofname(HWND dlg, int, void *)
{
    if (roofname_answer.empty()) {
        td_dlg_press(dlg, 102);
        return 0;
    }
    pl_set_window_text(td_dlg_item(dlg, 100), roofname_answer.c_str());
    // The change notice is sent by hand, so the dialog has dealt with the new text before 101 is
    // pressed.
    pl_send_message(dlg, WM_COMMAND, MAKEWPARAM(100, EN_CHANGE), (LPARAM)td_dlg_item(dlg, 100));
    td_dlg_press(dlg, 101);
    return 0;
}
}  // namespace

// An empty name presses 102 and leaves the text alone.
void ar_queue_roofname(const std::string &name)
{
    roofname_answer = name;
    td_dialog_queue_answer("RoofNameDlg", answer_roofname);
}
