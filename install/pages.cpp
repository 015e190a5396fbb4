/*
 * Shows the wizard's pages and turns what the user picks into the install's shared settings.
 * run_page opens one dialog by its template name and returns next, back or cancel; page_init
 * stores that name in the window, and page_common looks it up in pagedefs to handle painting, help
 * and the closing buttons. A page's procedure runs its own step first and then hands the message
 * on, so choices are read before the dialog is ended. The overview page lists settings that the
 * folder and component pages store, so it belongs after them.
 */
#include "install/pages.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "install/browse.h"
#include "install/copy.h"
#include "install/statuspanel.h"
#include "install/product.h"
#include "install/findcopies.h"
#include "model/folderlist.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace {

// What every page does alike: its place, caption, header band, buttons.
struct PAGEDEF {
    const char *tmpl;
    int number, back, help, cancel, context;
};
// The same id means different things on different pages: 102 is help on WelcomeDlg but back on
// InstallOverviewDlg. A command can therefore be judged only with its own page's row.
const PAGEDEF pagedefs[] = {
    {"WelcomeDlg", 0, 1053, 102, 104, 100},          {"SearchDlg", 2, 109, 102, 104, 300},
    {"InstallTypeDlg", 3, 1053, 105, 106, 400},      {"InstallFolderDlg", 4, 150, 111, 112, 500},
    {"InstallComponentsDlg", 5, 150, 111, 112, 600}, {"InstallOverviewDlg", 6, 102, 103, 104, 700},
    {"FinishDlg", 8, 109, 102, 104, 900},
};

// Finds the row by the template name kept in the window's user data. Before page_init has stored
// it the name is empty, no row matches and the result is null, which makes page_common leave the
// message alone.
const PAGEDEF *page_of(HWND dlg)
{
    char name[64] = "";
    const char *tmpl = (const char *)pl_get_window_long(dlg, DWLP_USER);
    if (tmpl) snprintf(name, sizeof name, "%s", tmpl);
    for (const PAGEDEF &p : pagedefs)
        if (strcmp(p.tmpl, name) == 0) return &p;
    return nullptr;
}

// Template of the page being opened. run_page sets it before the dialog exists, because the
// procedure itself is not told which template it serves.
const char *cur_template;

void page_init(HWND dlg)
{
    // Only the pointer is stored, so the name has to live as long as the dialog.
    pl_set_window_long(dlg, DWLP_USER, (intptr_t)cur_template);
    center_window(dlg);
    pl_set_window_text(dlg, product.col[PC_TITLE]);
    pl_set_focus(pl_get_dlg_item(dlg, 110));
}

// The messages every page answers the same way; 1 when handled.
int page_common(HWND dlg, UINT msg, WPARAM wp)
{
    const PAGEDEF *p = page_of(dlg);
    if (!p) return 0;
    if (msg == WM_PAINT) {
        paint_page(dlg, p->number);
        return 1;
    }
    if (msg != WM_COMMAND) return 0;
    int id = LOWORD(wp);
    if (id == p->back) {
        pl_end_dialog(dlg, PAGE_BACK);
        return 1;
    }
    if (id == p->help) {
        open_pagehelp(p->context);
        return 1;
    }
    if (id == p->cancel || id == IDCANCEL) {
        pl_end_dialog(dlg, PAGE_CANCEL);
        return 1;
    }
    // The default button of a page whose own step, if any, has run.
    if (id == 110) {
        pl_end_dialog(dlg, PAGE_NEXT);
        return 1;
    }
    return 0;
}

// fmt takes one or two %s. b stays null for the one-string form, where the extra argument is
// ignored; a format with two needs both. Text beyond 299 characters is cut off.
void set_text(HWND dlg, int id, const char *fmt, const char *a, const char *b = nullptr)
{
    char text[300];
    snprintf(text, sizeof text, fmt, a, b);
    pl_set_dlg_item_text(dlg, id, text);
}

int checked(HWND dlg, int id) { return pl_is_dlg_button_checked(dlg, id) == BST_CHECKED; }

int media_has(const char *folder) { return pl_folder_exists(std::string(media_dir) + folder); }

}  // namespace

int run_page(const char *tmpl, intptr_t (*proc)(HWND, UINT, WPARAM, LPARAM), LPARAM param)
{
    // The template and the help context are saved and put back, so a page opened from within
    // another leaves the outer one's values intact.
    const char *outer = cur_template;
    cur_template = tmpl;
    int saved = page_helpctx;
    for (const PAGEDEF &p : pagedefs)
        if (strcmp(p.tmpl, tmpl) == 0) page_helpctx = p.context;
    intptr_t r = pl_dialog_box(tmpl, install_frame, proc, param);
    page_helpctx = saved;
    cur_template = outer;
    if (install_frame) pl_update_window(install_frame);
    return r == PAGE_NEXT || r == PAGE_BACK ? (int)r : PAGE_CANCEL;
}

// ---- Welcome and Search ----------------------------------------------------------

intptr_t WelcomeDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        page_init(dlg);
        set_text(dlg, 200, "Welcome to the %s installation wizard.", product.col[PC_NAME]);
        if (version_text[0])
            set_text(dlg, 201, "This wizard will install %s %s on your computer.", product.col[PC_NAME], version_text);
        else
            set_text(dlg, 201, "This wizard will install %s on your computer.", product.col[PC_NAME]);
        return FALSE;
    }
    return page_common(dlg, msg, wp) ? TRUE : FALSE;
}

intptr_t SearchDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        page_init(dlg);
        set_text(dlg, 200, "Your computer will now be searched for currently installed versions of %s.",
                 product.col[PC_NAME]);
        pl_set_dlg_item_text(dlg, 201, "Note that this process may take several minutes.");
        return FALSE;
    }
    return page_common(dlg, msg, wp) ? TRUE : FALSE;
}

// ---- Install Type ----------------------------------------------------------------

namespace {
// Both fonts serve the open InstallTypeDlg: type_font is the buttons' own, borrowed with
// WM_GETFONT, while type_bold is made by the page and has to be deleted by it.
HFONT type_font, type_bold;

void end_installtype(HWND dlg, int store)
{
    // The buttons get their own font back before the bold one is deleted, so none is left drawing
    // with a dead handle.
    for (int id = 100; id <= 102; id++) pl_send_dlg_item_message(dlg, id, WM_SETFONT, (WPARAM)type_font, TRUE);
    if (type_bold) pl_delete_object(type_bold);
    type_bold = nullptr;
    // Button 102 gives 2, 101 gives 1 and anything else 0. With store 0 install_type keeps its
    // earlier value.
    if (store) install_type = checked(dlg, 102) ? 2 : checked(dlg, 101) ? 1 : 0;
}
}  // namespace

// Of each row's two controls one is shown: for type 1 these are 601, 500 and 502, while 600, 602
// and 501 are hidden.
void show_typeframes(HWND dlg, int type)
{
    for (int row = 0; row < 3; row++) {
        pl_show_window(pl_get_dlg_item(dlg, 600 + row), row == type ? SW_SHOW : SW_HIDE);
        pl_show_window(pl_get_dlg_item(dlg, 500 + row), row == type ? SW_HIDE : SW_SHOW);
    }
}

intptr_t InstallTypeDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        page_init(dlg);
        // Asked for before the bold font is set, since afterwards the buttons would report that
        // one.
        type_font = (HFONT)pl_send_dlg_item_message(dlg, 100, WM_GETFONT, 0, 0);
        LOGFONT lf = {};
        lf.lfHeight = -11;
        lf.lfWeight = FW_BOLD;
        strcpy(lf.lfFaceName, "MS Sans Serif");
        type_bold = pl_create_font_indirect(&lf);
        for (int id = 100; id <= 102; id++) pl_send_dlg_item_message(dlg, id, WM_SETFONT, (WPARAM)type_bold, TRUE);
        int type = install_type >= 0 && install_type <= 2 ? install_type : 0;
        pl_check_radio_button(dlg, 100, 102, 100 + type);
        show_typeframes(dlg, type);
        set_text(dlg, 400, "Installs %s for the first time.", product.col[PC_NAME]);
        set_text(dlg, 401, "Updates your current version or demo version of %s.", product.col[PC_NAME]);
        set_text(dlg, 402, "Customize your install options of %s.", product.col[PC_NAME]);
        pl_set_focus(pl_get_dlg_item(dlg, 110));
        return FALSE;
    }
    if (msg == WM_COMMAND) {
        int id = LOWORD(wp);
        if (id >= 100 && id <= 102 && HIWORD(wp) == BN_CLICKED) {
            show_typeframes(dlg, id - 100);
            return TRUE;
        }
        // No return here: the choice is stored and the bold font dropped, then page_common ends
        // the dialog. Cancelling goes the same way, but without storing.
        if (id == 110) end_installtype(dlg, 1);
        if (id == 106 || id == IDCANCEL) end_installtype(dlg, 0);
    }
    return page_common(dlg, msg, wp) ? TRUE : FALSE;
}

// ---- Install Folder --------------------------------------------------------------

namespace {
// Takes the folder from the field into install_dir, by way of a local buffer so that install_dir
// receives only the finished text. set_trailslash with 0 matches the found folders, which are kept
// without a trailing '/'.
void get_installfolder(HWND dlg)
{
    char text[INST_PATHLEN];
    strcpy_max(pl_get_dlg_item_name(dlg, 106).c_str(), text, INST_PATHLEN - 1);
    trim_blanks(text);
    set_trailslash(text, INST_PATHLEN, 0);
    strcpy_max(text, install_dir, INST_PATHLEN - 1);
}

// Next stays disabled while nothing is left of the field after trimming, so get_installfolder is
// not run on an empty folder name.
void enable_foldernext(HWND dlg)
{
    char text[INST_PATHLEN];
    pl_get_dlg_item_text(dlg, 106, text, INST_PATHLEN);
    trim_blanks(text);
    pl_enable_window(pl_get_dlg_item(dlg, 110), text[0] != '\0');
}
}  // namespace

intptr_t InstallFolderDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        page_init(dlg);
        pl_set_dlg_item_name(dlg, 106, install_dir);
        set_text(dlg, 200, "F&olders %s Is Currently Installed In:", product.col[PC_NAME]);
        // The rows are added in found_list's order, and the LBN_SELCHANGE step below relies on
        // that to turn a row number back into its folder.
        for (FOUNDDIR *n = found_list; n; n = n->next)
            pl_send_dlg_item_message(dlg, 108, LB_ADDSTRING, 0, (LPARAM)pl_shown_name(n->folder).c_str());
        enable_foldernext(dlg);
        pl_set_focus(pl_get_dlg_item(dlg, 110));
        return FALSE;
    }
    if (msg == WM_COMMAND) {
        int id = LOWORD(wp);
        if (id == 106 && HIWORD(wp) == EN_CHANGE) {
            enable_foldernext(dlg);
            return TRUE;
        }
        if (id == 108 && HIWORD(wp) == LBN_SELCHANGE) {
            // The list is in the found folders' order and shows them; the
            // folder itself is taken.
            int sel = (int)pl_send_dlg_item_message(dlg, 108, LB_GETCURSEL, 0, 0);
            FOUNDDIR *n = found_list;
            // Walks sel links from the head, so row 2 ends on the third folder. With nothing
            // selected sel is negative and the field is left as it is.
            for (int i = 0; n && i < sel; i++) n = n->next;
            if (sel >= 0 && n) pl_set_dlg_item_name(dlg, 106, n->folder);
            return TRUE;
        }
        if (id == 107) {
            char folder[INST_PATHLEN];
            // folder is not initialised and stays unchanged on Cancel, so it is read only after a
            // 1.
            if (browse_folder(dlg, folder)) pl_set_dlg_item_name(dlg, 106, folder);
            return TRUE;
        }
        if (id == 110) get_installfolder(dlg);
    }
    return page_common(dlg, msg, wp) ? TRUE : FALSE;
}

// ---- Components and Tasks ---------------------------------------------------------

namespace {
int program_available;

// Run after a click on a component. Next needs at least one of the three; the readme task alone
// does not count. Unchecking the program also clears both shortcut tasks, and checking it again
// enables them but leaves them unchecked.
void enable_components(HWND dlg)
{
    int any = checked(dlg, 100) || checked(dlg, 101) || checked(dlg, 102);
    pl_enable_window(pl_get_dlg_item(dlg, 110), any);
    int prog = checked(dlg, 100);
    for (int id : {103, 104}) {
        if (!prog) pl_check_dlg_button(dlg, id, BST_UNCHECKED);
        pl_enable_window(pl_get_dlg_item(dlg, id), prog);
    }
}

void get_components(HWND dlg)
{
    inst_program = checked(dlg, 100);
    inst_samples = checked(dlg, 101);
    inst_tutorials = checked(dlg, 102);
    task_desktop = checked(dlg, 103);
    task_startmenu = checked(dlg, 104);
    task_readme = checked(dlg, 105);
    // The shortcuts are tasks of the program, so they are dropped without it whatever their boxes
    // say.
    if (!inst_program) task_desktop = task_startmenu = 0;
}
}  // namespace

intptr_t InstallComponentsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        page_init(dlg);
        if (version_text[0])
            set_text(dlg, 100, "%s %s", product.col[PC_NAMEAMP], version_text);
        else
            set_text(dlg, 100, "%s", product.col[PC_NAMEAMP]);
        const struct {
            int id;
            const char *folder;
            int flag;
        } comps[] = {{100, "PROGRAM", inst_program},
                     {101, "SAMPLE AUXILIARY FILES", inst_samples},
                     {102, "TUTORIAL PROJECTS", inst_tutorials}};
        // A component missing on the medium is shown unchecked and disabled, whatever its flag
        // says. The flag itself changes only when Next stores the boxes, so going back keeps the
        // earlier choice.
        for (const auto &c : comps) {
            int have = media_has(c.folder);
            if (c.id == 100) program_available = have;
            pl_check_dlg_button(dlg, c.id, have && c.flag ? BST_CHECKED : BST_UNCHECKED);
            pl_enable_window(pl_get_dlg_item(dlg, c.id), have);
        }
        int prog = program_available && inst_program;
        pl_check_dlg_button(dlg, 103, prog && task_desktop ? BST_CHECKED : BST_UNCHECKED);
        pl_check_dlg_button(dlg, 104, prog && task_startmenu ? BST_CHECKED : BST_UNCHECKED);
        pl_enable_window(pl_get_dlg_item(dlg, 103), prog);
        pl_enable_window(pl_get_dlg_item(dlg, 104), prog);
        pl_check_dlg_button(dlg, 105, task_readme ? BST_CHECKED : BST_UNCHECKED);
        int any = checked(dlg, 100) || checked(dlg, 101) || checked(dlg, 102);
        pl_enable_window(pl_get_dlg_item(dlg, 110), any);
        // A disabled button cannot take the focus, so with no component checked it goes to the
        // cancel button, 112.
        pl_set_focus(pl_get_dlg_item(dlg, any ? 110 : 112));
        return FALSE;
    }
    if (msg == WM_COMMAND) {
        int id = LOWORD(wp);
        if (id >= 100 && id <= 102 && HIWORD(wp) == BN_CLICKED) {
            enable_components(dlg);
            return TRUE;
        }
        if (id == 110) get_components(dlg);
    }
    return page_common(dlg, msg, wp) ? TRUE : FALSE;
}

// ---- Install Overview and Finish ----------------------------------------------------

intptr_t InstallOverviewDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        page_init(dlg);
        HWND list = pl_get_dlg_item(dlg, 100);
        auto add = [list](const std::string &line) {
            pl_send_message(list, LB_ADDSTRING, 0, (LPARAM)line.c_str());
        };
        add("");
        add("Install Folder:");
        add("");
        add(std::string("     ") + pl_shown_name(install_dir));
        // The heading and its blank lines appear only when something will stand below them; the
        // tasks further down are treated alike.
        if (inst_program || inst_samples || inst_tutorials) {
            add("");
            add("Components To Install:");
            add("");
            if (inst_program)
                add(std::string("     ") + product.col[PC_NAME] + (version_text[0] ? std::string(" ") + version_text : ""));
            if (inst_samples) add("     Sample Auxiliary Files (Materials, etc.)");
            if (inst_tutorials) add("     Tutorial Projects");
        }
        if (task_desktop || task_startmenu || task_readme) {
            add("");
            add("Tasks To Accomplish:");
            add("");
            if (task_desktop) add("     Create Desktop Shortcut");
            if (task_startmenu) add("     Add to Start Menu Programs");
            if (task_readme) add("     View README.TXT File");
        }
        return FALSE;
    }
    return page_common(dlg, msg, wp) ? TRUE : FALSE;
}

// lp comes from run_page's param and is read on WM_INITDIALOG only: 1 announces the Quick Start
// Guide, any other value leaves the task lines empty.
intptr_t FinishDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) {
        page_init(dlg);
        // Files left behind are said here too: the install did not succeed.
        if (install_failures > 0) {
            char count[16];
            snprintf(count, sizeof count, "%d", install_failures);
            set_text(dlg, 200, "The %s installation wizard has completed, but %s files could not be installed.",
                     product.col[PC_NAME], count);
        } else {
            set_text(dlg, 200, "The %s installation wizard has successfully completed.", product.col[PC_NAME]);
        }
        int kind = (int)lp;
        pl_set_dlg_item_text(dlg, 201, kind == 1 ? "Tasks that will be completed upon finish:" : "");
        pl_set_dlg_item_text(dlg, 202, kind == 1 ? "1) Viewing of Quick Start Guide." : "");
        pl_set_dlg_item_text(dlg, 203, "");
        return FALSE;
    }
    return page_common(dlg, msg, wp) ? TRUE : FALSE;
}
