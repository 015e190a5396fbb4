#include "shell/command.h"

#include <cstdio>

#include "crickets/commands_standin.h"
#include "edit/commands_standin.h"
#include "estimate/commands_standin.h"
#include "import/commands_standin.h"
#include "model/progdir.h"
#include "model/recfile.h"
#include "model/project_standin.h"
#include "model/undo.h"
#include "model/section.h"
#include "output/commands_standin.h"
#include "output/device.h"
#include "output/drawclass.h"
#include "view/redraw.h"
#include "platform/clipboard.h"
#include "platform/cursor.h"
#include "platform/help.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/window.h"
#include "shell/dialogs_standin.h"
#include "shell/drawing.h"
#include "shell/filecmds_standin.h"
#include "shell/giline.h"
#include "shell/modes.h"
#include "shell/runstate.h"
#include "shell/settings.h"
#include "import/digitizer_standin.h"
#include "import/dxfsnap_standin.h"
#include "shell/bars_standin.h"
#include "shell/debugmode.h"
#include "shell/mainwnd.h"
#include "view/pick_standins.h"
#include "view/viewwindows_standin.h"
#include "shell/toolbar.h"
#include "view/redraw_standin.h"

namespace {

void toolwins(const CMDINFO &ci, int enable)
{
    if (!ci.toolwins) return;
    enable_planwindow(enable);
    enable_worldmap(enable);
}

void press(const CMDINFO &ci)
{
    if (ci.group >= 0) toolbar_selectgroup(ci.group);
    if (ci.page >= 0) toolbar_press(ci.page, ci.button);
}

void release(const CMDINFO &ci)
{
    if (ci.page >= 0) toolbar_release(ci.page, ci.button);
}

// The commands that may run under a running mode or select mode: the
// drawing aids and the settings.
int allowed_in_mode(int cmd)
{
    return cmd == 6800 || (cmd >= 11003 && cmd <= 11010);
}

void helpfile(char *buf, int size, const char *suffix)
{
    snprintf(buf, size, "%splnr.hlp%s", prog_dir, suffix);
}

void smartmouse_switch(HWND hwnd)
{
    HMENU bar = pl_get_menu(hwnd);
    HMENU help = bar ? pl_get_sub_menu(bar, 8) : nullptr;
    if (!help) return;
    int state = pl_get_menu_state(help, 9100, MF_BYCOMMAND);
    if (state != -1 && (state & MF_CHECKED)) {
        smartmouse = 0;
        pl_check_menu_item(help, 9100, MF_BYCOMMAND | MF_UNCHECKED);
    } else {
        smartmouse = 1;
        pl_check_menu_item(help, 9100, MF_BYCOMMAND | MF_CHECKED);
    }
}

void cursor_onitself()
{
    POINT pt;
    if (pl_get_cursor_pos(&pt)) pl_set_cursor_pos(pt.x, pt.y);
}

// Bodies run between the common steps; those that end on their own paths
// (a mode started, a button released early) return 0 to skip the common
// release and help reset.
int run_body(HWND hwnd, int cmd, const CMDINFO &ci)
{
    switch (cmd) {
    case 1000:
        newproject_flag = 0;
        open_project(hwnd, 1);
        if (newproject_flag == 1) {
            help_context = 352;
            enable_toolwindows(0);
            int r = roofprops_fn(hwnd, 0);
            enable_toolwindows(1);
            if (r == 1) request_redraw(0, 0);
        }
        return 1;
    case 1100: save_cmd(); return 1;
    case 1200: saveas_project(hwnd); return 1;
    case 1300: delete_project(hwnd); return 1;
    case 1400: backup_project(hwnd); return 1;
    case 1450: search_project(hwnd); return 1;
    case 1500: printersetup_fn(hwnd, 1); return 1;
    case 1600: pl_send_message(hwnd_main, WM_SYSCOMMAND, SC_CLOSE, 0); return 1;
    case 1601: case 1602: case 1603: case 1604: case 1605: open_pp(hwnd, cmd - 1600); return 1;
    case 2412: do_fullseq(hwnd); return 1;
    case 2500: low_alldrains(hwnd); return 1;
    case 2600: lowhigh_alledges(hwnd, 2); return 1;
    case 2700: lowhigh_alledges(hwnd, 3); return 1;
    case 2900:
        if (adduserdefineditem_fn(hwnd) != 0) return 0;  // its mode runs now
        return 1;
    case 3008: {
        int r = copy_roof(hwnd, 0, nullptr, nullptr);
        release(ci);
        if (r == 1) {
            help_context = 223;
            toolbar_press(1, 4);
            mode_start(24, 1);
        } else {
            help_context = 0;
        }
        return 0;
    }
    case 3010: rename_roof(hwnd); return 1;
    case 3011: rooftype_fn(hwnd); return 1;
    case 3012: multrooftype_fn(hwnd); return 1;
    case 3106:
        explow(hwnd);
        reopen_cursect(0);
        return 1;
    case 3308: multwacrik_fn(hwnd); return 1;
    case 3500: undo_cmd(); return 1;
    case 3600: redo_cmd(); return 1;
    case 4000: erase_currentroof(hwnd); return 1;
    case 4400: eraseall_fn(hwnd); return 1;
    case 4500: erasems_fn(hwnd); return 1;
    case 5000: title_fn(hwnd, 1); return 1;
    case 5100: hdrval_fn(hwnd, 1); return 1;
    case 5101: hdrlayout_fn(hwnd, 0, -1); return 1;
    case 5102: reset_projheader(hwnd); return 1;
    case 5103: hdrnotes_fn(hwnd, 0); return 1;
    case 5200:
        if (roofprops_fn(hwnd, 0) == 1) request_redraw(0, 0);
        return 1;
    case 5300: copyroofprops_fn(hwnd); return 1;
    case 5400:
        if (secsumm_fn(hwnd) == 1) request_redraw(0, 0);
        return 1;
    case 5600: listroof_fn(hwnd, 1); return 1;
    case 6000:
        drawoptions_cmd(hwnd, 1);
        repaint_worldmap();
        return 1;
    case 6200: zoom_current(hwnd); return 1;
    case 6300: unzoom_cmd(hwnd); return 1;
    case 6505: auto_dimension(hwnd); return 1;
    case 6800: settings_fn(hwnd); return 1;
    case 6900:
        estimate_redraw(hwnd);
        repaint_worldmap();
        return 1;
    case 6910: import_dxfimage(hwnd); return 1;
    case 6912: open_tiff(hwnd); return 1;
    case 7000: viewreports_fn(hwnd); return 1;
    case 7100: plot_fn(); return 1;
    case 7500:
        if (back_bitmap) pl_clipboard_put_bitmap(back_bitmap);
        return 1;
    case 8000: letterscheme_fn(hwnd); return 1;
    case 8100: setupmaterials_fn(hwnd); return 1;
    case 8101: import_materials(hwnd); return 1;
    case 8102: export_materials(); return 1;
    case 8150: setupitems_fn(hwnd, 0); return 1;
    case 8151: setupitems_fn(hwnd, 1); return 1;
    case 8152: setupedgetypes_fn(hwnd); return 1;
    case 8153: setupedgeprops_fn(hwnd); return 1;
    case 8200: hdrlayout_fn(hwnd, 1, -1); return 1;
    case 8201: hdrnotes_fn(hwnd, 1); return 1;
    case 8300: templates_fn(hwnd); return 1;
    case 8400:
        cmpnydlg_run(hwnd);
        pl_update_window(hwnd);
        return 1;
    case 8500:
        if (commdlg_run(hwnd) == 1) {
            pl_update_window(hwnd);
            apply_commsettings();
            update_scrollbars(1, 1);
        } else {
            pl_update_window(hwnd);
        }
        return 1;
    case 8600:
        if (colorsdlg_run(hwnd) == 1) {
            pl_update_window(hwnd);
            request_redraw(1, 0);
        } else {
            pl_update_window(hwnd);
        }
        return 1;
    case 8700:
        currentborder_fn(hwnd);
        release(ci);
        toolbar_repaintgroup();
        help_context = 0;
        return 0;
    case 9000: {
        char file[300];
        helpfile(file, sizeof file, "");
        pl_help_contents(hwnd, file);
        return 1;
    }
    case 9100: smartmouse_switch(hwnd); return 1;
    case 9200:
        about_box(hwnd);
        pl_update_window(hwnd);
        return 1;
    }
    return 1;
}

// The keyboard-only commands 11000-11010.
void keyboard_command(HWND hwnd, int cmd)
{
    switch (cmd) {
    case 11000: giline_setfocus(0); break;
    case 11001: giline_setfocus(2); break;
    case 11003: {
        int prev = help_context;
        help_context = 408;
        settings_fn(hwnd);
        help_context = prev;
        break;
    }
    case 11004:
    case 11009:
        toggle_pointsnap();
        if (pointsnap_on)
            toolbar_press(0, 3);
        else
            toolbar_release(0, 3);
        pl_send_message(hwnd_main, WM_RESUMEMODE, 0, 0);
        break;
    case 11005:
    case 11010:
        toggle_ortho();
        if (ortho_on)
            toolbar_press(0, 1);
        else
            toolbar_release(0, 1);
        cursor_onitself();
        break;
    case 11006: {
        int prev = help_context;
        help_context = 1003;
        toolbar_press(0, 2);
        snapvalue_fn(hwnd);
        toolbar_release(0, 2);
        help_context = prev;
        break;
    }
    case 11007:
        if (refmode_on == 1 || border_mode || cur_mode == 11 || cur_mode == 67 || selectmode_on ||
            selectcur_on)
            break;
        toolbar_press(0, 5);
        mode_start(MODE_REFPNT, 0);
        break;
    case 11008: debugmode_cmd(); break;
    }
}

}  // namespace

void do_command(HWND hwnd, WPARAM wp, LPARAM)
{
    int cmd = LOWORD(wp);
    CMDINFO ci;
    if (!command_info(cmd, &ci)) return;
    int busy = cur_mode != 0 || selectmode_on || selectcur_on;
    if (busy && !allowed_in_mode(cmd)) return;
    if (cmd >= 11000) {
        keyboard_command(hwnd, cmd);
        return;
    }
    if (ci.last) last_cmdid = cmd;
    int prev_help = help_context;
    if (!ci.helpmap) help_context = ci.help;
    press(ci);
    if (ci.mode >= 0) {
        mode_start(ci.mode, ci.sub);
        return;
    }
    toolwins(ci, 0);
    int common = run_body(hwnd, cmd, ci);
    // The command's records reach the disk together, once per file.
    store_sync_changed();
    toolwins(ci, 1);
    if (!common) return;
    release(ci);
    // a setting changed under a running command keeps that command's help
    help_context = busy ? prev_help : 0;
}

void help_map(WPARAM wp)
{
    int cmd = LOWORD(wp);
    CMDINFO ci;
    int id = 0;
    if (cmd != 666 && command_info(cmd, &ci) && cmd < 11000) id = ci.help;
    char file[300];
    if (id == 0) {
        helpfile(file, sizeof file, "");
        pl_help_contents(hwnd_main, file);
    } else {
        helpfile(file, sizeof file, ">window1");
        pl_help_context(hwnd_main, file, id);
    }
}
