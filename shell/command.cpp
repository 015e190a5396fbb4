/*
 * Carries out commands by their number. do_command wraps dispatch_command in one project step,
 * except for the File commands. dispatch_command looks the number up with command_info, turns away
 * what may not run under a running mode, and goes one of three ways: to keyboard_command, to
 * mode_start for commands that are modes, or to run_body. After a body it syncs the store, lets
 * the toolbar button go and resets help_context; bodies that see to the last two themselves return
 * 0. help_map uses the same lookup to open the help.
 */
#include "shell/command.h"

#include <cstdio>

#include "crickets/explode.h"
#include "crickets/fullseq.h"
#include "crickets/multwacrik.h"
#include "edit/copyroof.h"
#include "edit/erase.h"
#include "edit/lowall.h"
#include "edit/panelgrid.h"
#include "edit/secttype.h"
#include "edit/useritem.h"
#include "estimate/listroof.h"
#include "estimate/ltrmanager.h"
#include "estimate/materials.h"
#include "estimate/reportsdlg.h"
#include "estimate/roofprops.h"
#include "estimate/secsummsheet.h"
#include "estimate/secsummsheet.h"
#include "estimate/setuplists.h"
#include "estimate/templates.h"
#include "estimate/title.h"
#include "import/digitizer.h"
#include "import/dxfimage.h"
#include "import/planimport.h"
#include "project/projopen.h"
#include "model/recfile.h"
#include "project/search.h"
#include "model/section.h"
#include "model/undo.h"
#include "output/bordercmd.h"
#include "output/bordermodes.h"
#include "output/device.h"
#include "output/hdredit.h"
#include "output/hdrlayout.h"
#include "output/plotcmd.h"
#include "output/printsetup.h"
#include "platform/clipboard.h"
#include "platform/cursor.h"
#include "platform/help.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/window.h"
#include "shell/cmdstep.h"
#include "services/debugmode.h"
#include "services/drawing.h"
#include "shell/filecmds.h"
#include "modes/giline.h"
#include "shell/mainwnd.h"
#include "modes/modes.h"
#include "services/progdir.h"
#include "services/runstate.h"
#include "services/settings.h"
#include "shell/settingsdlg.h"
#include "shell/setupdlgs.h"
#include "modes/toolbar.h"
#include "view/dimen.h"
#include "view/redraw.h"
#include "view/scroll.h"
#include "view/worldmap.h"
#include "view/zoom.h"

namespace {

void toolwins(const CMDINFO &ci, int enable)
{
    if (ci.toolwins) enable_toolwindows(enable);
}

void press(const CMDINFO &ci)
{
    // A negative group or page means that the command has none. The group comes first, before a
    // button is pressed.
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
    // Goes by the order of the numbers, so a new id placed between these two becomes allowed as
    // well.
    return cmd == CMD_SETTINGS || (cmd >= CMD_KEY_SETTINGS && cmd <= CMD_KEY_ORTHO_F12);
}

void helpfile(char *buf, int size, const char *suffix)
{
    // prog_dir is joined without a separator, so it must end with one.
    snprintf(buf, size, "%splnr.hlp%s", prog_dir, suffix);
}

void smartmouse_switch(HWND hwnd)
{
    HMENU bar = pl_get_menu(hwnd);
    HMENU help = bar ? pl_get_sub_menu(bar, 8) : nullptr;
    if (!help) return;
    int state = pl_get_menu_state(help, 9100, MF_BYCOMMAND);
    // -1 means that the item was not found; with all its bits set it would pass for checked, so it
    // is ruled out first. The menu's tick, not smartmouse, decides the new state.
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
    // Setting the pointer where it already is makes Windows send a mouse move, so a window can
    // react to the switched ortho state before the user moves.
    if (pl_get_cursor_pos(&pt)) pl_set_cursor_pos(pt.x, pt.y);
}

// Bodies run between the common steps; those that end on their own paths
// (a mode started, a button released early) return 0 to skip the common
// release and help reset.
int run_body(HWND hwnd, int cmd, const CMDINFO &ci)
{
    switch (cmd) {
    case CMD_OPENPROJECT: open_project(hwnd, 1); return 1;
    case CMD_SAVEPROJECT: save_cmd(); return 1;
    case CMD_SAVEPROJECTAS: saveas_project(hwnd); return 1;
    case CMD_DELETEPROJECT: delete_project(hwnd); return 1;
    case CMD_BACKUPPROJECT: backup_project(hwnd); return 1;
    case CMD_SEARCHPROJECT: search_project(hwnd); return 1;
    case CMD_PRINTERSETUP: printersetup_fn(hwnd, 1); return 1;
    // Takes the same way as closing the window from its system menu.
    case CMD_EXIT: pl_send_message(hwnd_main, WM_SYSCOMMAND, SC_CLOSE, 0); return 1;
    // An entry's number is its distance from CMD_EXIT, so the recent ids have to follow that id in
    // order.
    case CMD_RECENT1: case CMD_RECENT2: case CMD_RECENT3: case CMD_RECENT4: case CMD_RECENT5: open_pp(hwnd, cmd - CMD_EXIT); return 1;
    case CMD_FULLSEQUENCE: do_fullseq(hwnd); return 1;
    case CMD_LOWALLDRAINS: low_alldrains(hwnd); return 1;
    case CMD_LOWALLEDGES: lowhigh_alledges(hwnd, 2); return 1;
    case CMD_HIGHALLEDGES: lowhigh_alledges(hwnd, 3); return 1;
    case CMD_USERITEM:
        if (adduserdefineditem_fn(hwnd) != 0) return 0;  // its mode runs now
        return 1;
    case CMD_COPYROOF: {
        int r = copy_roof(hwnd, 0, nullptr, nullptr);
        release(ci);
        // Copying passes into moving the roof: the copy's own button is already released, and the
        // button and help topic set here belong to the new mode. Returning 0 keeps the common
        // ending from wiping them.
        if (r == 1) {
            help_context = 223;
            toolbar_press(1, 4);
            mode_start(MODE_MOVEROOF, 1);
        } else {
            help_context = 0;
        }
        return 0;
    }
    case CMD_RENAMEROOF: rename_roof(hwnd); return 1;
    case CMD_ROOFTYPE: rooftype_fn(hwnd); return 1;
    case CMD_MULTROOFTYPE: multrooftype_fn(hwnd); return 1;
    case CMD_EXPLOW:
        explow(hwnd);
        reopen_cursect(0);
        return 1;
    case CMD_MULTWACRIK: multwacrik_fn(hwnd); return 1;
    case CMD_UNDO: undo_cmd(); return 1;
    case CMD_REDO: redo_cmd(); return 1;
    case CMD_ERASEROOF: erase_currentroof(hwnd); return 1;
    case CMD_ERASEALL: eraseall_fn(hwnd); return 1;
    case CMD_ERASEMULTIPLE: erasems_fn(hwnd); return 1;
    case CMD_TITLE: title_fn(hwnd, 1); return 1;
    case CMD_HDRVALUES: hdrval_fn(hwnd, 1); return 1;
    case CMD_HDRLAYOUT: hdrlayout_fn(hwnd, 0, -1); return 1;
    case CMD_HDRRESET: reset_projheader(hwnd); return 1;
    case CMD_HDRNOTES: hdrnotes_fn(hwnd, 0); return 1;
    case CMD_ROOFPROPS:
        if (roofprops_fn(hwnd, 0) == 1) request_redraw(0, 0);
        return 1;
    case CMD_COPYROOFPROPS: copyroofprops_fn(hwnd); return 1;
    case CMD_SECSUMMARY:
        if (secsumm_fn(hwnd) == 1) request_redraw(0, 0);
        return 1;
    case CMD_LISTROOFS: listroof_fn(hwnd, 1); return 1;
    case CMD_DRAWOPTIONS:
        drawoptions_cmd(hwnd, 1);
        repaint_worldmap();
        return 1;
    case CMD_ZOOMCURRENT: zoom_current(hwnd); return 1;
    case CMD_UNZOOM: unzoom_cmd(hwnd); return 1;
    case CMD_AUTODIMENSION: auto_dimension(hwnd); return 1;
    case CMD_SETTINGS: settings_fn(hwnd); return 1;
    case CMD_ESTIMATEREDRAW:
        estimate_redraw(hwnd);
        repaint_worldmap();
        return 1;
    case CMD_IMPORTDXF: import_dxfimage(hwnd); return 1;
    case CMD_IMPORTPLAN: open_tiff(hwnd); return 1;
    case CMD_REPORTS: viewreports_fn(hwnd); return 1;
    case CMD_PLOT: plot_fn(); return 1;
    case CMD_CLIPBOARD:
        // The clipboard gets the back buffer, so that is asked for first; the test below covers
        // the case that there is still no bitmap.
        need_backbuffer();
        if (back_bitmap) pl_clipboard_put_bitmap(back_bitmap);
        return 1;
    case CMD_LETTERSCHEME: letterscheme_fn(hwnd); return 1;
    case CMD_MATERIALS: setupmaterials_fn(hwnd); return 1;
    case CMD_IMPORTMATERIALS: import_materials(hwnd); return 1;
    case CMD_EXPORTMATERIALS: export_materials(); return 1;
    case CMD_STDITEMS: setupitems_fn(hwnd, 0); return 1;
    case CMD_USERITEMS: setupitems_fn(hwnd, 1); return 1;
    case CMD_EDGETYPES: setupedgetypes_fn(hwnd); return 1;
    case CMD_EDGEPROPS: setupedgeprops_fn(hwnd); return 1;
    case CMD_DEFHDRLAYOUT: hdrlayout_fn(hwnd, 1, -1); return 1;
    case CMD_DEFHDRNOTES: hdrnotes_fn(hwnd, 1); return 1;
    case CMD_TEMPLATES: templates_fn(hwnd); return 1;
    case CMD_COMPANYNAME:
        cmpnydlg_run(hwnd);
        pl_update_window(hwnd);
        return 1;
    case CMD_DIGITIZER:
        if (commdlg_run(hwnd) == 1) {
            // Paints at once what the closed dialog uncovered, before the new settings are
            // applied.
            pl_update_window(hwnd);
            apply_commsettings();
            update_scrollbars(1, 1);
        } else {
            pl_update_window(hwnd);
        }
        return 1;
    case CMD_COLORS:
        if (colorsdlg_run(hwnd) == 1) {
            pl_update_window(hwnd);
            request_redraw(1, 0);
        } else {
            pl_update_window(hwnd);
        }
        return 1;
    case CMD_CURRENTBORDER:
        currentborder_fn(hwnd);
        // The button has to be up before the group is repainted, so this body does its own ending
        // and returns 0.
        release(ci);
        toolbar_repaintgroup();
        help_context = 0;
        return 0;
    case CMD_HELPCONTENTS: {
        char file[300];
        helpfile(file, sizeof file, "");
        pl_help_contents(hwnd, file);
        return 1;
    }
    case CMD_SMARTMOUSE: smartmouse_switch(hwnd); return 1;
    case CMD_ABOUT:
        about_box(hwnd);
        pl_update_window(hwnd);
        return 1;
    }
    // A number without a case does nothing here but still gets the common ending.
    return 1;
}

// The keyboard-only commands 11000-11010.
void keyboard_command(HWND hwnd, int cmd)
{
    switch (cmd) {
    case CMD_KEYS_FIRST: giline_setfocus(0); break;
    case CMD_KEY_ITEMBOX: giline_setfocus(2); break;
    case CMD_KEY_SETTINGS: {
        // This command can come in the middle of a mode, so the topic set before is put back
        // instead of 0.
        int prev = help_context;
        help_context = 408;
        settings_fn(hwnd);
        help_context = prev;
        break;
    }
    case CMD_KEY_POINTSNAP:
    case CMD_KEY_POINTSNAP_F3:
        toggle_pointsnap();
        // The button follows the flag after the toggle, so the two stay in step whichever key was
        // used.
        if (pointsnap_on)
            toolbar_press(0, 3);
        else
            toolbar_release(0, 3);
        pl_send_message(hwnd_main, WM_RESUMEMODE, 0, 0);
        break;
    case CMD_KEY_ORTHO:
    case CMD_KEY_ORTHO_F12:
        toggle_ortho();
        if (ortho_on)
            toolbar_press(0, 1);
        else
            toolbar_release(0, 1);
        cursor_onitself();
        break;
    case CMD_KEY_SNAPVALUE: {
        int prev = help_context;
        help_context = 1003;
        toolbar_press(0, 2);
        snapvalue_fn(hwnd);
        toolbar_release(0, 2);
        help_context = prev;
        break;
    }
    case CMD_KEY_REFPNT:
        // The key does nothing while refmode_on is 1, in a border mode, in the two modes named
        // here and during a selection.
        if (refmode_on == 1 || border_mode || cur_mode == MODE_WINADJ || cur_mode == MODE_SCALEPLAN || selectmode_on ||
            selectcur_on)
            break;
        refpnt_key();
        break;
    case CMD_KEY_DEBUGMODE: debugmode_cmd(); break;
    }
}

}  // namespace

namespace {

void dispatch_command(HWND hwnd, WPARAM wp)
{
    int cmd = LOWORD(wp);
    CMDINFO ci;
    if (!command_info(cmd, &ci)) return;
    int busy = cur_mode != MODE_IDLE || selectmode_on || selectcur_on;
    // Comes before the first change, so a refused command leaves the buttons, the help topic and
    // last_cmdid as they were.
    if (busy && !allowed_in_mode(cmd)) return;
    // Damage the store meets again is said again once in each command.
    store_command_begins();
    // Keyboard commands skip what follows: they leave last_cmdid alone and look after help_context
    // and the toolbar buttons themselves.
    if (cmd >= CMD_KEYS_FIRST) {
        keyboard_command(hwnd, cmd);
        return;
    }
    if (ci.last) last_cmdid = cmd;
    int prev_help = help_context;
    if (!ci.helpmap) help_context = ci.help;
    press(ci);
    if (ci.mode >= 0) {
        // The button stays down and the help topic stays set, since the mode goes on after this
        // return.
        mode_start(ci.mode, ci.sub);
        return;
    }
    // The tool windows are off while the body runs and come back on below even when it returns 0.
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

}  // namespace

void do_command(HWND hwnd, WPARAM wp, LPARAM)
{
    int cmd = LOWORD(wp);
    // The File commands open, close and copy whole projects, each safe in
    // its own way: they are no change of one project.
    if (cmd >= CMD_OPENPROJECT && cmd <= CMD_RECENT5) {
        dispatch_command(hwnd, wp);
        return;
    }
    cmdstep_enter(cmd);
    // dispatch_command returns from several places, so the step is opened and closed out here,
    // where each enter meets its leave.
    dispatch_command(hwnd, wp);
    cmdstep_leave();
}

// Runs while the program's globals are initialised: the comma expression stores do_command in the
// hook and yields true, so callers of the hook need not know this module.
const bool do_command_hooked = (do_command_hook = do_command, true);

void help_map(WPARAM wp)
{
    int cmd = LOWORD(wp);
    CMDINFO ci;
    int id = 0;
    // command_info has to succeed before ci.help is read, so the order of these tests matters.
    // CMD_NONE, unknown numbers and the keyboard commands keep id 0 and open the contents.
    if (cmd != CMD_NONE && command_info(cmd, &ci) && cmd < CMD_KEYS_FIRST) id = ci.help;
    char file[300];
    if (id == 0) {
        helpfile(file, sizeof file, "");
        pl_help_contents(hwnd_main, file);
    } else {
        // A name after the > tells the Windows help viewer which of its windows to use.
        helpfile(file, sizeof file, ">window1");
        pl_help_context(hwnd_main, file, id);
    }
}
