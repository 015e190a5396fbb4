/*
 * Builds a script for the whole program: the constructor prepares the folders, the settings file
 * and a first step, and the member calls append further steps that do nothing until run() hands
 * the list to run_plnr. Answers to strips travel apart from the steps: crikrun_strip stores an
 * action and queues answer_strip with a pointer to it, and answer_strip notes what the strip
 * showed before playing the action. Results are read from the section's file, the message log and
 * the undo list.
 */
#include "tests/crickets/crikrun_support.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "import/opendlg.h"
#include "model/lebytes.h"
#include "model/recfile.h"
#include "project/projopen.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "model/undo.h"
#include "platform/dialog.h"
#include "platform/dialog_driver.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "shell/mainwnd.h"
#include "services/scale.h"
#include "modes/strips.h"
#include "tests/support/plnrrun.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "view/redraw.h"
#include "view/transform.h"

std::vector<std::string> crikrun_strips_seen;

namespace {

// A deque, because each queued answer keeps a pointer to its element: push_back leaves the earlier
// elements where they are, while a vector could move them.
std::deque<std::string> strip_actions;

int answer_strip(HWND dlg, int step, void *ctx)
{
    // Only the first call for a strip acts, so its text is noted once and the keys are sent once.
    if (step != 0) return 0;
    const std::string &a = *(const std::string *)ctx;
    std::string seen = td_dlg_text(dlg, STRIP_LABEL);
    // A choice is noted as label and button captions. The other actions note the label and then
    // the edit box's text in brackets, as it stood before anything is typed.
    bool choice = a.rfind("choose:", 0) == 0;
    if (!choice && pl_get_dlg_item(dlg, STRIP_EDIT)) seen += " [" + td_dlg_text(dlg, STRIP_EDIT) + "]";
    if (pl_get_dlg_item(dlg, STRIP_LABEL2)) seen += " " + td_dlg_text(dlg, STRIP_LABEL2);
    for (int i = 0; choice && i < 5; i++)
        if (pl_get_dlg_item(dlg, STRIP_BUTTON + i)) seen += " " + td_dlg_text(dlg, STRIP_BUTTON + i);
    crikrun_strips_seen.push_back(seen);
    if (a == "esc") {
        td_key(VK_ESCAPE);
    } else if (a.rfind("num:", 0) == 0) {
        td_type(a.substr(4).c_str());
        td_key(VK_RETURN);
    } else if (a.rfind("two:", 0) == 0) {
        // For "two:3|4" the bar is at index 5, so one character from index 4 gives "3" and the
        // rest from index 6 gives "4".
        size_t bar = a.find('|');
        td_type(a.substr(4, bar - 4).c_str());
        td_key(VK_TAB);
        td_type(a.substr(bar + 1).c_str());
        td_key(VK_RETURN);
    } else if (choice) {
        for (int i = 0; i < 5; i++)
            if (pl_get_dlg_item(dlg, STRIP_BUTTON + i) && td_dlg_text(dlg, STRIP_BUTTON + i) == a.substr(7)) {
                // Returns at the first matching caption, so the Escape below is sent only when no
                // button carries the text.
                td_dlg_press(dlg, STRIP_BUTTON + i);
                return 0;
            }
        td_key(VK_ESCAPE);
    }
    return 0;
}

}  // namespace

// The view, the scale and the section exist only once the first step has run, so o, d and file
// hold nothing useful while a test is still adding steps. The steps capture this, so the object
// must stay at its address until run() returns.
CrikRun::CrikRun(const char *tag, const std::vector<std::string> &extra)
{
    std::string dir = test_tempdir(tag);
    prog = dir + "/PROG/";
    proj = dir + "/ROOF1.DIR/";
    mkdir(prog.c_str(), 0700);
    std::vector<std::string> ini = {"[SETTINGS]"};
    // a key given by the caller replaces its default
    for (const char *line : {"window_show=0", "window_x=20", "window_y=30", "window_width=800", "window_height=600",
                             "snapval=0"}) {
        // The key keeps its '=', so "window_x=" is matched by an extra "window_x=5" but not by a
        // longer key that merely starts the same way.
        std::string key = std::string(line).substr(0, std::string(line).find('=') + 1);
        bool given = false;
        for (const std::string &e : extra) given = given || e.rfind(key, 0) == 0;
        if (!given) ini.push_back(line);
    }
    ini.insert(ini.end(), extra.begin(), extra.end());
    write_ini(prog, ini);
    strip_actions.clear();
    crikrun_strips_seen.clear();
    td_dialog_clear();
    td_msgbox_clear();
    step([this, dir] {
        snprintf(sel_dir, sizeof sel_dir, "%s/", dir.c_str());
        snprintf(sel_name, sizeof sel_name, "ROOF1");
        open_project(hwnd_main, 0);
        d = dpsqr;
        // at() works from o and d, so both must be set before the corners of the square are
        // computed.
        o = pnt{(view_xmin + view_xmax) / 2.0, (view_ymin + view_ymax) / 2.0};
        std::vector<pnt> square = {at(-30, -30), at(30, -30), at(30, 30), at(-30, 30)};
        SECREC rec = sectfix_addsection("S1", '0', square);
        file = rec.file;
        store_sync_changed();
        request_redraw(0, 0);
    });
}

void CrikRun::command(int cmd)
{
    step([cmd] { pl_post_message(hwnd_main, WM_COMMAND, (WPARAM)cmd, 0); });
}

// The answer is queued in the same step, ahead of the key, so that it is waiting when the strip
// opens.
void CrikRun::key(int vk, const std::string &strip)
{
    step([vk, strip] {
        if (!strip.empty()) crikrun_strip(strip);
        pl_post_message(hwnd_main, WM_KEYDOWN, (WPARAM)vk, 0);
    });
}

void CrikRun::click(double right, double up)
{
    // at() is called inside the step, not when the click is added, because it needs the centre and
    // scale set by the first step.
    step([this, right, up] { crikrun_clickworld(at(right, up)); });
}

pnt CrikRun::at(double right, double up) const
{
    // Both axes run against the screen: with the centre at (500, 500) and d = 10, at(30, -30)
    // starts from (200, 800).
    pnt w{o.x - right * d, o.y - up * d};
    int px = 0, py = 0;
    worldtoscreen(w.x, w.y, &px, &py);
    screentoworld(px, py, &w.x, &w.y);
    return w;
}

int CrikRun::run() { return run_plnr(prog, steps); }

std::string CrikRun::bytes() const { return read_file_bytes(proj + file + ".R80"); }

std::vector<std::vector<pnt>> CrikRun::objects(int list) const
{
    std::string b = bytes();
    std::vector<std::vector<pnt>> out;
    if (b.size() < SHPHDR_SIZE) return out;
    SHPHDR h;
    shphdr_decode((const unsigned char *)b.data(), &h);
    std::vector<pnt> cur;
    // Follows the record links from the list's head until a negative index. The step limit taken
    // from the header's count ends the walk even if the links form a ring.
    for (int at = h.head[list], steps = 0; at >= 0 && steps <= h.count; steps++) {
        // Record at ends at byte SHPHDR_SIZE + (at + 1) * SHPREC_SIZE; a link past the end of the
        // file stops the walk.
        if (SHPHDR_SIZE + (size_t)(at + 1) * SHPREC_SIZE > b.size()) break;
        SHPREC r;
        shprec_decode((const unsigned char *)b.data() + SHPHDR_SIZE + (size_t)at * SHPREC_SIZE, &r);
        cur.push_back({r.x, r.y});
        // An x of -2 marks a separator, which closes the object and stays as its last entry.
        // Points with no separator after them are dropped.
        if (r.x == -2.0) {
            out.push_back(cur);
            cur.clear();
        }
        at = r.next;
    }
    return out;
}

void crikrun_strip(const std::string &action)
{
    strip_actions.push_back(action);
    td_dialog_queue_answer("CMDLINEDLG", answer_strip, &strip_actions.back());
}

void crikrun_clickworld(pnt w)
{
    // Uses the view as it is at the moment of the call, so it belongs inside a step.
    int px = 0, py = 0;
    worldtoscreen(w.x, w.y, &px, &py);
    td_mouse_move(hwnd_main, px, py);
    td_click(hwnd_main, px, py, TD_LEFT, 0);
}

std::vector<std::string> crikrun_messages()
{
    std::vector<std::string> out;
    for (const TD_MSGBOX &m : td_msgbox_log()) out.push_back(m.text);
    return out;
}

std::string crikrun_undolabel()
{
    if (!undo_newest) return "";
    char out[128];
    undo_label(undo_newest->kind, undo_newest->rec, undo_newest->len, 1, out);
    return out;
}

// Reads the whole record, changes two fields and puts it back, so the other roof properties
// survive. A failed ASSERT leaves the function before anything is written.
void crikrun_setscheme(const std::string &file, const char *name, int opts)
{
    SECREC sec;
    INFREC inf;
    ASSERT_TRUE(find_sect(file.c_str(), &sec, 1));
    ASSERT_EQ(i_get_rec(sec.infindex, &inf), INFREC_SIZE);
    snprintf(inf.crik_ltr, sizeof inf.crik_ltr, "%s", name);
    inf.crik_opts = (uint8_t)opts;
    i_put_rec(sec.infindex, &inf);
}

// The folder must end in '/', since the name is joined straight onto it. An existing file is
// replaced; if the file can't be opened, the function returns without reporting it.
void crikrun_writescheme(const std::string &folder, const char *name, float width, float length)
{
    std::string head(8920, '\0');
    le_putf32((unsigned char *)&head[28], width);
    le_putf32((unsigned char *)&head[32], length);
    std::FILE *f = std::fopen((folder + name + ".L80").c_str(), "wb");
    if (!f) return;
    std::fwrite(head.data(), 1, head.size(), f);
    std::fclose(f);
}
