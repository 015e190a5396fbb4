#include "tests/support/command_fixture.h"

#include <cstring>

#include "model/project.h"
#include "project/projopen.h"
#include "output/device.h"
#include "platform/cursor.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "shell/command.h"
#include "services/handles.h"
#include "modes/modes.h"
#include "tests/support/freshstate.h"
#include "tests/support/modes_standin.h"
#include "modes/panes.h"
#include "modes/prompt.h"
#include "services/runstate.h"
#include "services/scale.h"
#include "tests/support/standin_log.h"
#include "modes/toolbar.h"
#include "view/transform.h"
#include "view/worldmap.h"

std::vector<std::string> menu_prompts;

namespace {

HACCEL accel;

LRESULT main_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_COMMAND:
        do_command(hwnd, wp, lp);
        return 0;
    case WM_MENUSELECT:
        if (cur_mode == MODE_IDLE) prompt_menuselect(wp, lp);
        menu_prompts.push_back(prompt_text);
        return 0;
    case WM_KEYDOWN:
        if (wp != VK_F1) mode_dispatch(hwnd, msg, wp, lp);
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_STARTMODE:
    case WM_ENDMODE:
    case WM_RESUMEMODE:
    case WM_STARTSELECT:
    case WM_SELECTDONE:
    case WM_STARTSELECTCUR:
    case WM_SELECTCURDONE:
    case WM_SELECTLISTDONE:
    case WM_REDRAWMODE:
        return mode_dispatch(hwnd, msg, wp, lp);
    }
    return pl_def_window_proc(hwnd, msg, wp, lp);
}

int pretranslate(MSG *msg)
{
    return hwnd_main && accel && pl_translate_accelerator(hwnd_main, accel, msg);
}

// The program's own class names: unregistered again after each test, so a
// later test in the same process can start the whole program.
const char *const fixture_classes[] = {"T:PLNRMAIN", "PLNR:CMDLINE", "PLNR:UPCOORD", "PLNR:LOWCOORD"};

void register_classes()
{
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = main_proc;
    wc.hCursor = pl_load_system_cursor(IDC_ARROW);
    wc.lpszMenuName = "MainMenu";
    wc.lpszClassName = "T:PLNRMAIN";
    ASSERT_TRUE(pl_register_class(&wc));
    ASSERT_TRUE(register_cmdline_class());
    ASSERT_TRUE(register_pane_classes());
    if (!accel) accel = pl_load_accelerators("AccelTable");
}

void unregister_classes()
{
    for (const char *name : fixture_classes) pl_unregister_class(name);
}

// The shell's protocol is tested on the bare stand-in in the place of Add
// Roof Section, whose own procedure has its tests in tests/edit.
MP_STANDIN(mp_addroof)
// Add Note opens its dialog before anything else; its own tests are in
// tests/view.
MP_STANDIN(mp_addnote)
// The Inspect modes walk the points of a real section; their own tests are
// in tests/view.
MP_STANDIN(mp_inspect)
MP_STANDIN(mp_inspectedgeprops)
// The void sequence works inside a real section; its tests are in tests/edit.
MP_STANDIN(mp_voidsequence)
// Point items need a section with an outline; their own tests are in
// tests/edit.
MP_STANDIN(mp_adddrain)
// Low and high areas likewise.
MP_STANDIN(mp_addarea)
// Area items likewise.
MP_STANDIN(mp_polyarea)
// Move and Copy Item work on an object of a real section.
MP_STANDIN(mp_movearea)
MP_STANDIN(mp_copyarea)
// The commands on the current area likewise.
MP_STANDIN(mp_extendarea)
MP_STANDIN(mp_openclosearea)
MP_STANDIN(mp_orientarea)
// Move and Rotate Section work on a real section; their tests are in
// tests/edit.
MP_STANDIN(mp_moveroof)
MP_STANDIN(mp_rotateroof)
// The erase, mirror, split, cricket type and explode commands work on a real section; tests/edit has
// their tests.
MP_STANDIN(mp_delarea)
MP_STANDIN(mp_mirrorroof)
MP_STANDIN(mp_splitroof)
MP_STANDIN(mp_chngcriktype)
MP_STANDIN(mp_explodecrik)
// Add Cricket works in a real section; its tests are in tests/crickets.
MP_STANDIN(mp_addcrik)
// Width Adjust and Valley/Hip Adjust work on stored crickets; their tests
// are in tests/crickets.
MP_STANDIN(mp_wacricket)
MP_STANDIN(mp_ridge)
// Move, Copy and Mirror Cricket work on stored crickets; their tests are
// in tests/crickets.
MP_STANDIN(mp_movecrik)
MP_STANDIN(mp_copycrik)
MP_STANDIN(mp_mirrorcrik)
// The snub-nosed commands open SnubDlg first; their tests are in
// tests/crickets.
MP_STANDIN(mp_acfullsnub)
MP_STANDIN(mp_aclongsnub)
MP_STANDIN(mp_acwidesnub)
MP_STANDIN(mp_acqtrsnub)
// Point Adjust, Add Point, Remove Point, Edge Properties and Stretch pick
// points and edges of a real section; their tests are in tests/edit.
MP_STANDIN(mp_adjust)
MP_STANDIN(mp_addpnt)
MP_STANDIN(mp_erasepnt)
MP_STANDIN(mp_edgeprops)
MP_STANDIN(mp_stretch)
// The area adjusting and fitting commands work on the areas of a real
// section; their tests are in tests/edit.
MP_STANDIN(mp_eaarea)
MP_STANDIN(mp_dualarea)
MP_STANDIN(mp_autoarea)
MP_STANDIN(mp_manualarea)

const struct {
    int mode;
    MOUSEPROC proc;
} AREAMODES[] = {{MODE_EAAREA, mp_eaarea}, {MODE_DUALAREA, mp_dualarea}, {MODE_AUTOAREA, mp_autoarea},
                 {MODE_MANUALAREA, mp_manualarea}};

}  // namespace

void ShellWindow::SetUp()
{
    mode_override(MODE_ADDROOF, mp_addroof);
    mode_override(MODE_ADDNOTE, mp_addnote);
    mode_override(MODE_INSPECT, mp_inspect);
    mode_override(MODE_INSPECTEDGEPROPS, mp_inspectedgeprops);
    mode_override(MODE_VOIDSEQUENCE, mp_voidsequence);
    mode_override(MODE_ADDDRAIN, mp_adddrain);
    mode_override(MODE_ADDAREA, mp_addarea);
    mode_override(MODE_POLYAREA, mp_polyarea);
    mode_override(MODE_MOVEAREA, mp_movearea);
    mode_override(MODE_COPYAREA, mp_copyarea);
    mode_override(MODE_EXTENDAREA, mp_extendarea);
    mode_override(MODE_OPENCLOSEAREA, mp_openclosearea);
    mode_override(MODE_ORIENTAREA, mp_orientarea);
    mode_override(MODE_MOVEROOF, mp_moveroof);
    mode_override(MODE_ROTATEROOF, mp_rotateroof);
    mode_override(MODE_DELAREA, mp_delarea);
    mode_override(MODE_MIRRORROOF, mp_mirrorroof);
    mode_override(MODE_SPLITROOF, mp_splitroof);
    mode_override(MODE_CHNGCRIKTYPE, mp_chngcriktype);
    mode_override(MODE_EXPLODECRIK, mp_explodecrik);
    mode_override(MODE_ADDCRIK, mp_addcrik);
    mode_override(MODE_MOVECRIK, mp_movecrik);
    mode_override(MODE_COPYCRIK, mp_copycrik);
    mode_override(MODE_MIRRORCRIK, mp_mirrorcrik);
    mode_override(MODE_WACRICKET, mp_wacricket);
    mode_override(MODE_RIDGE, mp_ridge);
    mode_override(MODE_ACFULLSNUB, mp_acfullsnub);
    mode_override(MODE_ACLONGSNUB, mp_aclongsnub);
    mode_override(MODE_ACWIDESNUB, mp_acwidesnub);
    mode_override(MODE_ACQTRSNUB, mp_acqtrsnub);
    mode_override(MODE_ADJUST, mp_adjust);
    mode_override(MODE_ADDPNT, mp_addpnt);
    mode_override(MODE_ERASEPNT, mp_erasepnt);
    mode_override(MODE_EDGEPROPS, mp_edgeprops);
    mode_override(MODE_STRETCH, mp_stretch);
    for (auto &m : AREAMODES) mode_override(m.mode, m.proc);
    fresh_state();
    register_classes();
    reset_runstate();
    saved_mode = selectcur_on = 0;
    border_mode = 0;
    refpnt = {-1.0, -1.0};
    prompt_text[0] = '\0';
    main = pl_create_window(0, "T:PLNRMAIN", "PLANORA", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 640, 480,
                            nullptr, nullptr, nullptr);
    ASSERT_TRUE(main);
    hwnd_main = main;
    pl_create_window(0, "PLNR:CMDLINE", "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 24, main, nullptr, nullptr);
    pl_create_window(0, "PLNR:UPCOORD", "", WS_CHILD | WS_VISIBLE, 400, 0, 200, 24, main, nullptr, nullptr);
    pl_create_window(0, "PLNR:LOWCOORD", "", WS_CHILD | WS_VISIBLE, 400, 24, 200, 24, main, nullptr,
                     nullptr);
    draw_left = 0;
    draw_top = 50;
    draw_right = 600;
    draw_bottom = 400;
    td_set_pretranslate(pretranslate);
    td_run_until_idle();
    toolbar_events.clear();
    standin_clear();
    menu_prompts.clear();
}

void ShellWindow::TearDown()
{
    td_set_pretranslate(nullptr);
    if (pl_is_window(main)) pl_destroy_window(main);
    hwnd_main = nullptr;
    td_run_until_idle();
    td_reset_queue();
    unregister_classes();
    reset_runstate();
    saved_mode = selectcur_on = 0;
    proj_open = 0;
    mode_override(MODE_ADDROOF, nullptr);
    mode_override(MODE_ADDNOTE, nullptr);
    mode_override(MODE_INSPECT, nullptr);
    mode_override(MODE_INSPECTEDGEPROPS, nullptr);
    mode_override(MODE_VOIDSEQUENCE, nullptr);
    mode_override(MODE_ADDDRAIN, nullptr);
    mode_override(MODE_ADDAREA, nullptr);
    mode_override(MODE_POLYAREA, nullptr);
    mode_override(MODE_MOVEAREA, nullptr);
    mode_override(MODE_COPYAREA, nullptr);
    mode_override(MODE_EXTENDAREA, nullptr);
    mode_override(MODE_OPENCLOSEAREA, nullptr);
    mode_override(MODE_ORIENTAREA, nullptr);
    mode_override(MODE_MOVEROOF, nullptr);
    mode_override(MODE_ROTATEROOF, nullptr);
    mode_override(MODE_DELAREA, nullptr);
    mode_override(MODE_MIRRORROOF, nullptr);
    mode_override(MODE_SPLITROOF, nullptr);
    mode_override(MODE_CHNGCRIKTYPE, nullptr);
    mode_override(MODE_ADDCRIK, nullptr);
    mode_override(MODE_MOVECRIK, nullptr);
    mode_override(MODE_COPYCRIK, nullptr);
    mode_override(MODE_MIRRORCRIK, nullptr);
    mode_override(MODE_WACRICKET, nullptr);
    mode_override(MODE_RIDGE, nullptr);
    mode_override(MODE_ACFULLSNUB, nullptr);
    mode_override(MODE_ACLONGSNUB, nullptr);
    mode_override(MODE_ACWIDESNUB, nullptr);
    mode_override(MODE_ACQTRSNUB, nullptr);
    mode_override(MODE_ADJUST, nullptr);
    mode_override(MODE_ADDPNT, nullptr);
    mode_override(MODE_ERASEPNT, nullptr);
    mode_override(MODE_EDGEPROPS, nullptr);
    mode_override(MODE_STRETCH, nullptr);
    for (auto &m : AREAMODES) mode_override(m.mode, nullptr);
}

void ShellWindow::command(int cmd)
{
    pl_send_message(main, WM_COMMAND, MAKEWPARAM(cmd, 1), 0);
}

std::vector<std::string> standin_names()
{
    std::vector<std::string> out;
    for (int i = 0; i < standin_count(); i++) out.push_back(standin_name(i));
    return out;
}

bool standin_seen(const char *name)
{
    for (int i = 0; i < standin_count(); i++)
        if (strcmp(standin_name(i), name) == 0) return true;
    return false;
}

namespace {

LRESULT logging_map_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_ENABLE) standin_called(wp ? "map enabled" : "map disabled");
    return pl_def_window_proc(hwnd, msg, wp, lp);
}

}  // namespace

LoggingMap::LoggingMap() : was(hwnd_worldmap)
{
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = logging_map_proc;
        wc.lpszClassName = "PLNRTEST:LOGGINGMAP";
        pl_register_class(&wc);
        registered = true;
    }
    map = pl_create_window(0, "PLNRTEST:LOGGINGMAP", "Map", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr);
    hwnd_worldmap = map;
}

LoggingMap::~LoggingMap()
{
    hwnd_worldmap = was;
    pl_destroy_window(map);
}
