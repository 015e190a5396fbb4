// The five header notes of the project or of new projects, one page each.
#include <cstdio>
#include <cstring>
#include <string>

#include "estimate/dlgnum.h"
#include "import/planbracket.h"
#include "model/project.h"
#include "model/recfile.h"
#include "output/hdredit.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/propsheet.h"
#include "platform/textfile.h"
#include "platform/window.h"
#include "services/handles.h"
#include "services/msgbox.h"
#include "services/progdir.h"
#include "view/worldmap.h"

namespace {

enum { NOTE_EDIT = 100, NOTE_COUNT = 5, NOTE_READLINE = 249 };

// Chooses the program or the project folder in note_path, so hdrnotes_fn sets it before a page can
// load.
int notes_default;
bool centred;
// Guards both ways: a page loads its note once, and only a loaded page is saved.
bool loaded[NOTE_COUNT];
HWND sheet;

// Path of note n (0 to 4); 0 when it does not fit.
int note_path(int n, std::string *path)
{
    char file[32], buf[STORE_PATHLEN];
    // Files count from 1: note 0 is HDRNOTE1.TXT and note 4 is HDRNOTE5.TXT.
    snprintf(file, sizeof file, "HDRNOTE%d.TXT", n + 1);
    int ok = notes_default ? prog_filepath(file, buf, sizeof buf) : proj_filepath(file, buf, sizeof buf);
    if (!ok) return 0;
    pl_find_path(buf, path);
    return 1;
}

// Binds the note number to a dialog procedure, whose signature has no place for it.
template <int N> intptr_t NotePageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp)
{
    return HdrNotePageHandler(page, msg, wp, lp, N);
}

}  // namespace

int load_hdrnote(HWND page, int n)
{
    std::string path, data;
    // A note that cannot be read leaves the edit empty and still counts as loaded, so text typed
    // there is saved on OK.
    if (!note_path(n, &path) || !pl_read_file(path, &data)) return 1;
    // Whole lines, each without its line end; only a line longer than the
    // edit's line goes on as the next one, so an unchanged note is written
    // back as it was.
    std::string text;
    for (const std::string &line : pl_text_lines(data, NOTE_READLINE)) {
        text += line;
        text += "\r\n";
    }
    // Drops the line end after the last line: "AB" and "C" make 7 characters, cut to the 5 of
    // "AB", CR LF, "C". The size test covers a file without lines.
    if (text.size() > 1) text.resize(text.size() - 2);
    pl_set_dlg_item_text(page, NOTE_EDIT, text.c_str());
    return 1;
}

int save_hdrnote(HWND page, int n)
{
    std::string path;
    HWND edit = pl_get_dlg_item(page, NOTE_EDIT);
    int len = pl_get_window_text_length(edit);
    // One extra character for the terminating null; the text is then cut at the first null, in
    // case fewer characters arrived than announced.
    std::string text((size_t)len + 1, '\0');
    pl_get_window_text(edit, &text[0], len + 1);
    text.resize(strlen(text.c_str()));
    // Lines end in CR LF in the file; the last has no line end. A long
    // typed line is written whole.
    std::string out;
    for (size_t at = 0;;) {
        size_t e = text.find('\n', at);
        std::string line = text.substr(at, e == std::string::npos ? std::string::npos : e - at);
        // Both LF and CR LF come out as CR LF: "a" LF "b" CR LF becomes "a" CR LF "b" CR LF, the
        // empty piece after the last break adding nothing.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out += line;
        if (e == std::string::npos) break;
        out += "\r\n";
        at = e + 1;
    }
    // A path that does not fit skips the write and ends in the same message.
    if (note_path(n, &path) && pl_replace_file(path, out.data(), out.size())) return 1;
    char msg[STORE_PATHLEN + 64];
    const char *base = strrchr(path.c_str(), '/');
    snprintf(msg, sizeof msg, "ERROR(save_hdrnote): Could not write %s.",
             pl_shown_name(base ? base + 1 : path.c_str()).c_str());
    error_box(msg);
    return 0;
}

intptr_t HdrNotePageHandler(HWND page, UINT msg, WPARAM wp, LPARAM lp, int n)
{
    switch (msg) {
    // Nothing is read yet; each note waits for its page to be activated.
    case WM_INITDIALOG: return TRUE;
    case WM_NOTIFY: {
        const NMHDR *nm = (const NMHDR *)lp;
        intptr_t result = 0;
        switch (nm->code) {
        case PSN_SETACTIVE:
            center_sheet(page, &centred);
            // Coming back to a page must not read the file again, or typed text would be lost.
            if (!loaded[n]) {
                sheet = pl_get_parent(page);
                loaded[n] = load_hdrnote(page, n) == 1;
            }
            break;
        // FALSE lets the page be left.
        case PSN_KILLACTIVE: result = FALSE; break;
        case PSN_APPLY:
            // A page whose note was never shown keeps its file.
            if (loaded[n]) save_hdrnote(page, n);
            result = PSNRET_NOERROR;
            break;
        default: return FALSE;
        }
        // A dialog procedure hands a notification's result back through DWLP_MSGRESULT; its own
        // TRUE only says the message was handled.
        pl_set_window_long(page, DWLP_MSGRESULT, result);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wp) == IDCANCEL) {
            // The page passes a cancel on to the sheet that owns it. Posting lets this handler
            // return before the sheet closes.
            pl_post_message(pl_get_parent(page), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

// Returns 1 once the sheet has run, whether it ended with OK or Cancel.
int hdrnotes_fn(HWND parent, int deflt)
{
    if (!deflt && !proj_open) {
        error_box("No Project is Currently Open.");
        return 0;
    }
    notes_default = deflt;
    centred = false;
    sheet = nullptr;
    // These flags outlive a run; one left set would keep the new sheet's page empty and then save
    // that over the note.
    for (bool &l : loaded) l = false;
    static const char *const names[NOTE_COUNT] = {"HdrNote1PageDlg", "HdrNote2PageDlg", "HdrNote3PageDlg",
                                                  "HdrNote4PageDlg", "HdrNote5PageDlg"};
    static const DLGPROC procs[NOTE_COUNT] = {NotePageProc<0>, NotePageProc<1>, NotePageProc<2>, NotePageProc<3>,
                                              NotePageProc<4>};
    PROPSHEETPAGE psp[NOTE_COUNT];
    for (int k = 0; k < NOTE_COUNT; k++)
        psp[k] = PROPSHEETPAGE{sizeof(PROPSHEETPAGE), PSP_DEFAULT, names[k], procs[k], nullptr, 0};
    PROPSHEETHEADER h{sizeof h,
                      PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_USECALLBACK,
                      parent,
                      deflt ? "Setup Default Header Notes" : "Project Header Notes",
                      NOTE_COUNT,
                      0,
                      psp,
                      propsheet_cb};
    enable_worldmap(0);
    enable_planwindow(0);
    pl_property_sheet(&h);
    enable_worldmap(1);
    enable_planwindow(1);
    if (parent) pl_update_window(parent);
    return 1;
}
