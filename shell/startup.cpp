// The program's start: program folder, settings file, single instance,
// window classes, the main window and its children, accelerators, the
// command-line project, then the one message loop.
#include <string>

#include "import/digitizer.h"
#include "project/lock.h"
#include "model/preview.h"
#include "model/project.h"
#include "project/projfolder.h"
#include "project/projfolder.h"
#include "project/projopen.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/window.h"
#include "shell/classes.h"
#include "shell/filecmds.h"
#include "services/gdiobjs.h"
#include "shell/loop.h"
#include "shell/mainwnd.h"
#include "services/msgbox.h"
#include "services/progdir.h"
#include "services/settings.h"
#include "shell/shortcuts.h"
#include "shell/splash.h"
#include "view/scroll.h"

void *app_instance;
HACCEL accel_combined;

namespace {

int instance_lock = -1;

// Another copy's windows cannot be seen from here, so a running copy holds
// a lock on "PLNR.LCK" in the program folder. The lock goes with the
// process, so a copy that crashed leaves nothing that blocks the next.
int another_copy_runs()
{
    if (pl_find_window("PLNR:MAIN", nullptr)) return 1;
    if (instance_lock != -1) return 0;
    // A folder that cannot hold the lock file does not stop the program.
    return pl_lock_file(std::string(prog_dir) + "PLNR.LCK", &instance_lock) == 0;
}

void release_instance_lock()
{
    // The file stays: removing it could race with a copy starting now.
    pl_unlock_file(instance_lock, std::string(prog_dir) + "PLNR.LCK", 0);
    instance_lock = -1;
}


WORKAREA screen_workarea()
{
    RECT r;
    pl_get_work_area(&r);
    return WORKAREA{r.left, r.top, r.right, r.bottom};
}

HWND make_child(const char *cls, DWORD style)
{
    return pl_create_window(0, cls, "", style, 0, 0, 0, 0, hwnd_main, nullptr, nullptr);
}

int create_children()
{
    const DWORD bar = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER;
    hwnd_cmdline = make_child("PLNR:CMDLINE", bar | WS_CLIPCHILDREN);
    hwnd_toolbar = make_child("PLNR:TOOLBAR", bar);
    hwnd_upcoord = make_child("PLNR:UPCOORD", bar);
    hwnd_lowcoord = make_child("PLNR:LOWCOORD", bar);
    hwnd_giline = make_child("PLNR:GILINE", bar);
    hwnd_smartmouse = make_child("PLNR:SMARTMOUSE", WS_POPUP | WS_BORDER);
    hwnd_hscrollback = make_child("PLNR:HSCROLLBACK", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    hwnd_vscrollback = make_child("PLNR:VSCROLLBACK", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    // the wheel over the drawing works the view's scroll bars
    pl_set_wheel_bars(hwnd_main, hwnd_vscrollbar, hwnd_hscrollbar);
    return hwnd_cmdline && hwnd_toolbar && hwnd_upcoord && hwnd_lowcoord && hwnd_giline && hwnd_smartmouse &&
           hwnd_hscrollback && hwnd_vscrollback;
}

std::string command_line(int argc, char **argv)
{
    std::string s;
    for (int i = 1; i < argc; i++) {
        if (i > 1) s += ' ';
        s += argv[i];
    }
    return s;
}

}  // namespace

int plnr_main(int argc, char **argv)
{
    pl_init(argc, argv);
    app_instance = (void *)&app_instance;
    dig_handle = -1;
    startup_done = 0;
    // A folder chosen before start (tests, tools) is kept.
    if (!prog_dir[0] && !set_programdir()) {
        error_box("ERROR(WinMain): Could not find the program folder.");
        return 0;
    }
    move_inifile();
    show_splash();
    if (another_copy_runs()) {
        error_box("Planora is already running.");
        return 0;
    }
    // The program folder is ours alone now: what a killed write left goes.
    remove_stale_temps(prog_dir);
    create_brushes();
    if (!register_classes()) {
        unregister_classes();
        delete_brushes();
        release_instance_lock();
        return 0;
    }
    set_workarea_source(screen_workarea);
    int show, x, y, w, h;
    read_windowplacement(&show, &x, &y, &w, &h);
    first_size = 1;
    hwnd_main = nullptr;
    HWND main = pl_create_window(0, "PLNR:MAIN", "PLANORA", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y, w, h,
                                 nullptr, nullptr, nullptr);
    if (!main) {
        // A creation its own procedure refused has shown its message and
        // cleaned up; one the window layer refused has not.
        if (!hwnd_main) error_box("ERROR(WinMain): Could not create the main window.");
        if (pl_is_window(hwnd_main)) pl_destroy_window(hwnd_main);
        unregister_classes();
        release_instance_lock();
        return 0;
    }
    if (!create_children()) {
        error_box("ERROR(WinMain): Could not create the main window.");
        pl_destroy_window(main);
        unregister_classes();
        release_instance_lock();
        return 0;
    }
    pl_show_window(main, show);
    // The children exist only now: lay them out for the size already set.
    layout_mainwindow(main, pl_is_zoomed(main) ? SIZE_MAXIMIZED : SIZE_RESTORED);
    load_acceltable();
    create_shortcuts(1);
    // What a killed Save As or Backup left in the projects folder, and
    // what a killed Backup left in the backup folder.
    sweep_staging_folders(proj_dir, nullptr);
    std::string backups = backup_folder();
    if (pl_folder_exists(backups)) sweep_staging_folders(backups.c_str(), nullptr);
    open_commandline_project(main, command_line(argc, argv).c_str());
    startup_done = 1;
    run_messageloop();
    destroy_shortcuts();
    unregister_classes();
    release_instance_lock();
    return 0;
}
