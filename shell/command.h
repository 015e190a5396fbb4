// Command dispatch: every menu item, accelerator, toolbar button and
// shortcut delivers a command number to do_command.
#pragma once
#include "platform/types.h"

// The command numbers, fixed: menus, accelerators, the toolbar, the user's
// shortcuts and the string table hold them.
enum {
    CMD_NONE = 666,  // last_cmdid before any command
    CMD_OPENPROJECT = 1000, CMD_SAVEPROJECT = 1100, CMD_SAVEPROJECTAS = 1200, CMD_DELETEPROJECT = 1300,
    CMD_BACKUPPROJECT = 1400, CMD_SEARCHPROJECT = 1450, CMD_PRINTERSETUP = 1500, CMD_EXIT = 1600,
    CMD_RECENT1 = 1601, CMD_RECENT2 = 1602, CMD_RECENT3 = 1603, CMD_RECENT4 = 1604, CMD_RECENT5 = 1605,
    CMD_ADDROOF = 2000, CMD_FULLSEQUENCE = 2412, CMD_LOWALLDRAINS = 2500, CMD_LOWALLEDGES = 2600,
    CMD_HIGHALLEDGES = 2700, CMD_USERITEM = 2900,
    CMD_COPYROOF = 3008, CMD_RENAMEROOF = 3010, CMD_ROOFTYPE = 3011, CMD_MULTROOFTYPE = 3012, CMD_EXPLOW = 3106,
    CMD_MULTWACRIK = 3308, CMD_UNDO = 3500, CMD_REDO = 3600, CMD_EDGEPROPERTIES = 3700,
    CMD_ERASEROOF = 4000, CMD_ERASEALL = 4400, CMD_ERASEMULTIPLE = 4500,
    CMD_TITLE = 5000, CMD_HDRVALUES = 5100, CMD_HDRLAYOUT = 5101, CMD_HDRRESET = 5102, CMD_HDRNOTES = 5103,
    CMD_ROOFPROPS = 5200, CMD_COPYROOFPROPS = 5300, CMD_SECSUMMARY = 5400, CMD_LISTROOFS = 5600,
    CMD_DRAWOPTIONS = 6000, CMD_ZOOMCURRENT = 6200, CMD_UNZOOM = 6300, CMD_AUTODIMENSION = 6505,
    CMD_SETTINGS = 6800, CMD_ESTIMATEREDRAW = 6900, CMD_IMPORTDXF = 6910, CMD_IMPORTPLAN = 6912,
    CMD_REPORTS = 7000, CMD_PLOT = 7100, CMD_CLIPBOARD = 7500,
    CMD_LETTERSCHEME = 8000, CMD_MATERIALS = 8100, CMD_IMPORTMATERIALS = 8101, CMD_EXPORTMATERIALS = 8102,
    CMD_STDITEMS = 8150, CMD_USERITEMS = 8151, CMD_EDGETYPES = 8152, CMD_EDGEPROPS = 8153,
    CMD_DEFHDRLAYOUT = 8200, CMD_DEFHDRNOTES = 8201, CMD_TEMPLATES = 8300, CMD_COMPANYNAME = 8400,
    CMD_DIGITIZER = 8500, CMD_COLORS = 8600, CMD_CURRENTBORDER = 8700,
    CMD_HELPCONTENTS = 9000, CMD_SMARTMOUSE = 9100, CMD_ABOUT = 9200,
    // Keyboard only.
    CMD_KEYS_FIRST = 11000,
    CMD_KEY_SECTIONBOX = 11000, CMD_KEY_ITEMBOX = 11001, CMD_KEY_SETTINGS = 11003, CMD_KEY_POINTSNAP = 11004,
    CMD_KEY_ORTHO = 11005, CMD_KEY_SNAPVALUE = 11006, CMD_KEY_REFPNT = 11007, CMD_KEY_DEBUGMODE = 11008,
    CMD_KEY_POINTSNAP_F3 = 11009, CMD_KEY_ORTHO_F12 = 11010,
};

// What the command table says of one command number.
struct CMDINFO {
    int last;       // 1: sets last_cmdid
    int help;       // help id; 0 none
    int helpmap;    // 1: the help id serves only F1 on the menu item
    int group;      // toolbar group shown first, -1 none
    int page;       // pressed button: page 0 fixed, 1 group; -1 none
    int button;
    int mode;       // mode started, -1 for a body command
    int sub;
    int toolwins;   // 1: plan window and world map disabled around the body
};

// 1 and *out filled when the table lists the number.
int command_info(int cmd, CMDINFO *out);
// The command whose row starts that mode and sub-kind; 0 when none.
int command_for_mode(int mode, int sub);

// Runs one command (low word of wp).
void do_command(HWND hwnd, WPARAM wp, LPARAM lp = 0);
// F1 held on a menu item: the command's help page instead of the command.
void help_map(WPARAM wp);
