/*
 * Runs the installer from start to exit: install_main finds the product, takes the lock, makes the
 * frame and panel and pumps messages. The frame's WM_CREATE posts WM_STARTWIZARD, whose handler
 * runs everything else: run_wizard shows the pages, searches and copies, finish_install handles
 * the readme and last page, then the frame is destroyed and the loop ends. The pages and the steps
 * talk through the shared install choices, so a page's answers must be in place before the next
 * step reads them.
 */
#include "install/wizard.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "install/browse.h"
#include "install/copy.h"
#include "install/pages.h"
#include "install/statuspanel.h"
#include "install/product.h"
#include "install/findcopies.h"
#include "install/shortcut.h"
#include "model/folderlist.h"
#include "platform/cursor.h"
#include "platform/files.h"
#include "platform/gdi.h"
#include "platform/help.h"
#include "platform/message.h"
#include "platform/messagebox.h"
#include "platform/shellsvc.h"
#include "platform/window.h"

// Called on each Next from the type page, so going back to it and on again drops folder and
// component choices made later. The program is ticked for all types; the samples, tutorials and
// tasks start ticked for type 0 alone.
void set_typedefaults()
{
    inst_program = 1;
    int all = install_type == 0;
    inst_samples = inst_tutorials = task_desktop = task_startmenu = task_readme = all;
    default_installdir(install_dir, INST_PATHLEN);
}

static void read_version()
{
    // Cleared first, so a missing or unreadable file leaves an empty version.
    version_text[0] = '\0';
    char path[INST_PATHLEN + 16];
    snprintf(path, sizeof path, "%sVERSION.TXT", media_dir);
    FILE *f = pl_fopen_read(path, PL_MAX_TEXT);
    if (!f) return;
    char text[20];
    // At most 19 bytes are taken, which leaves room for the null in both 20-byte buffers.
    size_t n = fread(text, 1, 19, f);
    fclose(f);
    text[n] = '\0';
    text[strcspn(text, "\r\n")] = '\0';
    trim_blanks(text);
    strcpy(version_text, text);
}

static void step_status(const char *fmt, const char *arg = nullptr)
{
    char text[128];
    // snprintf ignores arg when fmt has no %s, so fixed texts can use the same call.
    snprintf(text, sizeof text, fmt, arg);
    set_status(text);
}

// Returns 1 once the install steps have run, even if single files or shortcuts failed and were
// reported; 0 on cancel or when the install folder cannot be made.
int run_wizard(HWND frame)
{
    HCURSOR arrow = pl_load_system_cursor(IDC_ARROW), wait = pl_load_system_cursor(IDC_WAIT);
    pl_set_cursor(wait);
    set_status("Getting Version Number...");
    read_version();
    set_status("");
    pl_set_cursor(arrow);

    int page = 0, r = PAGE_NEXT;
    for (;;) {
        r = page == 0 ? run_page("WelcomeDlg", WelcomeDlgProc) : run_page("SearchDlg", SearchDlgProc);
        if (r == PAGE_CANCEL) return 0;
        if (page == 1 && r == PAGE_NEXT) break;
        // Back from the search page leads to the welcome page; on the welcome page itself anything
        // but Next or Cancel shows it again.
        page = r == PAGE_NEXT ? 1 : 0;
    }

    pl_set_cursor(wait);
    // Runs between the two page loops, so the pages that follow find the list complete and going
    // back among them does not search again.
    search_drives(product.col[PC_PROGFILE]);
    set_status("");
    pl_set_cursor(arrow);
    install_type = 0;

    enum { TYPE, FOLDER, COMPONENTS, OVERVIEW, DONE };
    int at = TYPE;
    r = PAGE_NEXT;
    // Each page's result picks the next state. Cancel also leads to DONE, so r must be kept to
    // tell the two endings apart below.
    while (at != DONE) {
        switch (at) {
        case TYPE:
            r = run_page("InstallTypeDlg", InstallTypeDlgProc);
            if (r == PAGE_NEXT) set_typedefaults();
            // This is the first page after the search, so Back has nowhere to go and shows it
            // again.
            at = r == PAGE_NEXT ? FOLDER : r == PAGE_CANCEL ? DONE : TYPE;
            break;
        case FOLDER:
            r = run_page("InstallFolderDlg", InstallFolderDlgProc);
            // The components page is visited for type 2 only; the other types keep the defaults
            // and go straight to the overview.
            at = r == PAGE_NEXT ? (install_type == 2 ? COMPONENTS : OVERVIEW) : r == PAGE_BACK ? TYPE : DONE;
            break;
        case COMPONENTS:
            r = run_page("InstallComponentsDlg", InstallComponentsDlgProc);
            at = r == PAGE_NEXT ? OVERVIEW : r == PAGE_BACK ? FOLDER : DONE;
            break;
        case OVERVIEW:
            r = run_page("InstallOverviewDlg", InstallOverviewDlgProc);
            // Back retraces the way in, through the components page for type 2 and to the folder
            // page otherwise.
            at = r == PAGE_NEXT ? DONE : r == PAGE_BACK ? (install_type == 2 ? COMPONENTS : FOLDER) : DONE;
            break;
        }
    }
    // Done before the cancel test, so the list is released on both ways out of the loop.
    free_foundlist();
    if (r == PAGE_CANCEL) return 0;

    pl_set_cursor(wait);
    set_status("Creating Install Folder...");
    if (!make_folder(install_dir)) {
        install_box(frame, "WARNING: Install Folder could not be created.");
        set_status("");
        pl_set_cursor(arrow);
        return 0;
    }
    set_status("");
    install_failures = 0;
    const struct {
        int *flag;
        const char *folder, *status;
        int confirm;
    } steps[] = {
        {&inst_program, "PROGRAM", "Installing %s...", 0},
        {&inst_samples, "SAMPLE AUXILIARY FILES", "Installing Sample Auxiliary Files...", 1},
        {&inst_tutorials, "TUTORIAL PROJECTS", "Installing Tutorial Projects...", 1},
    };
    for (const auto &s : steps) {
        // The flags are read through pointers now, after the pages have set them; an unticked
        // component is skipped.
        if (!*s.flag) continue;
        step_status(s.status, product.col[PC_NAME]);
        // media_dir already ends in a slash, so the folder name follows directly.
        std::string src = std::string(media_dir) + s.folder;
        copy_component(frame, src.c_str(), install_dir, 1, s.confirm);
        set_status("");
    }
    // Shortcuts come after the copying because create_shortcut refuses when the program file is
    // not in place.
    if (task_desktop) {
        set_status("Creating Shortcut...");
        create_shortcut(frame, 0);
        set_status("");
    }
    if (task_startmenu) {
        set_status("Updating Start Menu Programs...");
        create_shortcut(frame, 1);
        set_status("");
    }
    pl_set_cursor(arrow);
    return 1;
}

void finish_install(HWND frame)
{
    if (task_readme) view_readme(frame);
    std::string guide = std::string(media_dir) + "POSTINFO.PDF";
    // The guide is offered after a type 0 install that included the program, and if the medium has
    // the file.
    int offer = inst_program == 1 && install_type == 0 && pl_file_exists(guide);
    if (run_page("FinishDlg", FinishDlgProc, offer ? 1 : 0) != PAGE_NEXT) return;
    if (!offer) return;
    step_status("Installing %s...", "POSTINFO.PDF");
    std::string copy = std::string(install_dir) + "/POSTINFO.PDF";
    // The guide keeps the medium's modes.
    copy_failures = 0;
    int ok = install_file(guide.c_str(), copy.c_str(), 0);
    copy_failures = 0;
    set_status("");
    if (ok)
        pl_open_document(copy);
    else
        install_box(frame, "WARNING: 1 files could not be installed.");
}

static void paint_frame(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = pl_begin_paint(hwnd, &ps);
    RECT rc;
    pl_get_client_rect(hwnd, &rc);
    // The size test matters for tiling too: with a width or height of 0 the loops below would not
    // advance.
    if (back_bmp && back_w && back_h) {
        HDC mdc = pl_create_compatible_dc(dc);
        HGDIOBJ old = pl_select_object(mdc, back_bmp);
        if (back_stretched) {
            pl_bit_blt(dc, 0, 0, rc.right + 1, rc.bottom + 1, mdc, 0, 0, SRCCOPY);
        } else {
            // Whole tiles are drawn from the top left, those at the right and bottom edges being
            // clipped: 100 wide tiles on 250 start at 0, 100 and 200.
            for (int y = 0; y < rc.bottom; y += back_h)
                for (int x = 0; x < rc.right; x += back_w) pl_bit_blt(dc, x, y, back_w, back_h, mdc, 0, 0, SRCCOPY);
        }
        pl_select_object(mdc, old);
        pl_delete_dc(mdc);
    }
    pl_end_paint(hwnd, &ps);
}

LRESULT InstallWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_CREATE:
        install_frame = hwnd;
        load_bitmaps();
        // Posted, not sent, so that window creation returns before the wizard takes over.
        pl_post_message(hwnd, WM_STARTWIZARD, 0, 0);
        return 0;
    case WM_ERASEBKGND:
        // Claims the background is erased, so the white class brush does not flash before the
        // picture is painted.
        return 1;
    case WM_PAINT:
        paint_frame(hwnd);
        return 0;
    case WM_STARTWIZARD:
        show_messagewnd();
        // The frame is drawn at once, as the first steps of the wizard do not return to the
        // message loop.
        pl_invalidate_rect(hwnd, nullptr, FALSE);
        pl_update_window(hwnd);
        // The whole installation happens inside this one message; the pages are modal and pump
        // their own messages meanwhile.
        if (run_wizard(hwnd)) finish_install(hwnd);
        pl_destroy_window(hwnd);
        return 0;
    case WM_DESTROY:
        // Hiding uses panel_wnd and install_frame, so both are cleared further down, after it.
        hide_messagewnd();
        free_bitmaps();
        pl_help_quit(hwnd, (std::string(media_dir) + "INSTALL.HLP").c_str());
        install_frame = nullptr;
        panel_wnd = nullptr;
        pl_post_quit_message(0);
        return 0;
    }
    return pl_def_window_proc(hwnd, msg, wp, lp);
}

// The lock is per user: the runtime folder belongs to one, and the fallback in /tmp carries the
// user id.
std::string install_lockpath()
{
    const char *run = getenv("XDG_RUNTIME_DIR");
    char path[INST_PATHLEN + 64];
    if (run && *run && pl_folder_exists(run))
        snprintf(path, sizeof path, "%s/planora-install.lock", run);
    else
        snprintf(path, sizeof path, "/tmp/planora-install-%u.lock", (unsigned)getuid());
    return path;
}

// F1 opens the help of the page shown.
static LRESULT help_hook(int code, WPARAM wp, LPARAM lp)
{
    // Bit 31 of lp is set on key release, so F1 acts on the press alone. Returning 1 swallows the
    // key, 0 passes it on.
    if (code == HC_ACTION && wp == VK_F1 && !(lp & (1L << 31))) {
        open_pagehelp(page_helpctx);
        return 1;
    }
    return 0;
}

// Returns 0 on all paths, failures included. medium, when given, replaces the program's own folder
// as the source.
int install_main(int argc, char **argv, const char *medium)
{
    pl_init(argc, argv);
    if (medium) {
        strcpy_max(medium, media_dir, INST_PATHLEN - 2);
        set_trailslash(media_dir, INST_PATHLEN, 1);
    } else {
        set_mediadir();
    }
    if (!read_productinfo()) {
        pl_message_box(pl_get_focus(), "ERROR: Product information not found.", "Install", MB_OK);
        return 0;
    }
    // Taken before any window is made; a second copy just shows its box and ends.
    std::string lock = install_lockpath();
    int lockfd = -1;
    if (pl_lock_file(lock, &lockfd) == 0) {
        char text[128];
        snprintf(text, sizeof text, "%s is already running.", product.col[PC_TITLE]);
        install_box(pl_get_focus(), text);
        return 0;
    }
    WNDCLASS fc = {};
    fc.style = CS_HREDRAW | CS_VREDRAW;
    fc.lpfnWndProc = InstallWndProc;
    fc.hIcon = pl_load_icon("InstallIcon");
    fc.hCursor = pl_load_system_cursor(IDC_ARROW);
    fc.hbrBackground = pl_get_stock_object(WHITE_BRUSH);
    fc.lpszClassName = product.col[PC_FRAMECLASS];
    pl_register_class(&fc);
    WNDCLASS pc = {};
    pc.style = CS_HREDRAW | CS_VREDRAW;
    pc.lpfnWndProc = MessageWndProc;
    pc.hCursor = pl_load_system_cursor(IDC_ARROW);
    pc.hbrBackground = pl_get_stock_object(LTGRAY_BRUSH);
    pc.lpszClassName = product.col[PC_PANELCLASS];
    pl_register_class(&pc);
    HHOOK hook = pl_set_keyboard_hook(help_hook);

    RECT work;
    pl_get_work_area(&work);
    // The panel is made before the wizard starts: WM_STARTWIZARD is posted.
    HWND frame = pl_create_window(0, product.col[PC_FRAMECLASS], product.col[PC_FRAMETITLE], WS_POPUP | WS_CLIPCHILDREN,
                                  work.left, work.top, work.right - work.left, work.bottom - work.top, nullptr, nullptr,
                                  nullptr);
    if (frame) {
        // Created without size or WS_VISIBLE; show_messagewnd sizes and shows it when the wizard
        // starts.
        panel_wnd = pl_create_window(0, product.col[PC_PANELCLASS], "",
                                     WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER, 0, 0, 0, 0, frame,
                                     nullptr, nullptr);
        pl_show_window(frame, SW_MAXIMIZE);
        MSG m;
        // Ends when WM_DESTROY posts the quit message, and also on a negative result.
        while (pl_get_message(&m, nullptr, 0, 0) > 0) {
            pl_translate_message(&m);
            pl_dispatch_message(&m);
        }
    }
    // Reached as well when the frame could not be made, so hook, classes and lock are released
    // either way.
    pl_unhook(hook);
    pl_unregister_class(product.col[PC_FRAMECLASS]);
    pl_unregister_class(product.col[PC_PANELCLASS]);
    pl_unlock_file(lockfd, lock, 1);
    return 0;
}
