// The toolbar's buttons: picture, command and F1 help of each.
#include "modes/toolbar.h"

namespace {


// Each row holds picture name, command and help id. The index of a row is the button number, which
// also decides its cell on the toolbar and its text id, so inserting a row shifts those for the
// rows after it.
const TBBUTTON item1[] = {
    {"ADD_NEWDRAIN", 2800, 700},      {"ADD_EXISTINGDRAIN", 2801, 701}, {"ADD_SCUPPER", 2802, 702},
    {"ADD_DOWNORVENTPIPE", 2803, 703}, {"ADD_GASVENT", 2804, 704},      {"ADD_HOTSTACK", 2805, 705},
    {"ADD_SLEEVE", 2806, 706},        {"ADD_PITCHPAN", 2807, 707},      {"ADD_ROOFBREATHER", 2808, 708},
    {"ADD_ANTENNA", 2809, 709},       {"ADD_SATELLITEDISH", 2810, 710}, {"ADD_LIGHTNINGROD", 2811, 711},
    {"ADD_ROOFANCHOR", 2812, 712},    {"ADD_LADDER", 2813, 713},
};
// Commands run on from item1 up to 2824, but the last row uses 2900, so a command cannot be worked
// out from the button number.
const TBBUTTON item2[] = {
    {"ADD_UNITONCURB", 2814, 714},  {"ADD_CURB", 2815, 715},           {"ADD_ROOFHATCH", 2816, 716},
    {"ADD_SMOKEHATCH", 2817, 717},  {"ADD_SKYLIGHT", 2818, 718},       {"ADD_CHIMNEY", 2819, 719},
    {"ADD_PAVER", 2820, 720},       {"ADD_WALKWAY", 2821, 721},        {"ADD_EXPANSIONJOINT", 2822, 722},
    {"ADD_CONTROLJOINT", 2823, 723}, {"ADD_UNITONSLEEPERS", 2824, 724}, {"ADD_USERDEFINEDITEM", 2900, 725},
};
// AUTODIMEN sits in slot 3 with command 6505, ahead of 6503 and 6504: the rows follow the layout,
// not the numbers.
const TBBUTTON dimen[] = {
    {"DIMENH", 6500, 430},   {"DIMENV", 6501, 431},  {"DIMENS", 6502, 432},   {"AUTODIMEN", 6505, 435},
    {"DELDIMEN", 6503, 433}, {"CHNGDIMEN", 6504, 434}, {"ADDNOTE", 6600, 440}, {"DELNOTE", 6601, 441},
    {"CHNGNOTE", 6602, 442}, {"ADDARROW", 6915, 443}, {"DELARROW", 6916, 444},
};
const TBBUTTON inspect[] = {
    {"INSPECTROOF", 6400, 420}, {"INSPECTAREAS", 6402, 422}, {"INSPECTEDGEPROPS", 6919, 425},
    {"MEASUREDIST", 6404, 424}, {"ADDHELPLINE", 6650, 445},  {"DELHELPLINE", 6651, 446},
    {"HELPGRID", 6917, 447},    {"WORKANGLE", 6918, 448},
};
const TBBUTTON chgroof[] = {
    {"PAROOF", 3000, 220},     {"APROOF", 3001, 221},       {"RPROOF", 3002, 222},
    {"ROOFEDGEPROPS", 3700, 234}, {"MOVEROOF", 3003, 223},  {"ROTATEROOF", 3004, 224},
    {"SPLIT", 3005, 225},      {"COPYROOF", 3008, 228},     {"MIRRORROOF", 3009, 229},
    {"RENAMEROOF", 3010, 230}, {"ROOFTYPE", 3011, 231},     {"MULTROOFTYPE", 3012, 232},
    {"VOIDSEQUENCE", 3013, 233}, {"STRETCH", 3400, 204},
};
const TBBUTTON chgitem[] = {
    {"PAAREA", 3100, 240}, {"APAREA", 3107, 247}, {"RPAREA", 3108, 248}, {"MMAREA", 3104, 244},
    {"COPYAREA", 3110, 250},
};
const TBBUTTON erase[] = {
    {"ERASEROOF", 4000, 300}, {"ERASEMULTROOF", 4500, 305}, {"ERASEAREA", 4100, 301}, {"ERASEALL", 4400, 304},
};
const TBBUTTON border[] = {
    {"CURRENTBORDER", 8700, 561}, {"ADDBORDER", 8701, 562}, {"DELBORDER", 8702, 563},
    {"PABORDER", 8703, 564},      {"MOVEBORDER", 8704, 565}, {"MOVEHEADER", 8705, 566},
};

}  // namespace

// The order matters beyond layout: the busy and holding rules address ORTHO, SNAP, ATTACH and
// REFPNT by their indexes 1, 2, 3 and 5.
const TBBUTTON tb_fixed[TB_FIXED] = {
    {"ADDROOF", 2000, 100}, {"ORTHO", 11010, 1001},      {"SNAP", 11006, 1003},   {"ATTACH", 11009, 1002},
    {"DRAW", 6000, 400},    {"REFPNT", 11007, 1004},     {"ZOOM", 6100, 401},     {"ZOOMCURRENT", 6200, 402},
    {"WINADJ", 6700, 407},  {"UNZOOM", 6300, 403},
};
// The index is the group number, shared with the arrays below; they must be changed together.
const TBBUTTON *const tb_group_buttons[TB_GROUPS] = {item1, item2, dimen, inspect, chgroof, chgitem, erase, border};
// Has to match the array lengths above, as painting and hit testing loop up to these counts and a
// larger one would read past the end.
const int tb_group_count[TB_GROUPS] = {14, 12, 11, 8, 14, 5, 4, 6};
// The last title is replaced in draw_title by "Border" and a letter.
const char *const tb_group_title[TB_GROUPS] = {"Item 1", "Item 2", "Dimen", "Inspect",
                                              "Chg Roof", "Chg Item", "Erase", "Border"};
// A single & marks the access key, while && shows one ampersand.
const char *const tb_group_menu[TB_GROUPS] = {"Add Items &1", "Add Items &2", "&Dimensions, Notes && Arrows",
                                             "&Inspect && Help Lines", "Change &Roof", "Change Ite&m",
                                             "&Erase", "&Border"};
// Indexed by group; the value stored under a key is that group's position.
const char *const tb_position_key[TB_GROUPS] = {"additem1_pos", "additem2_pos", "dimen_pos", "inspect_pos",
                                               "chngroof_pos", "chngitem_pos", "erase_pos", "border_pos"};

int tb_text_id(int group, int button)
{
    // Fixed button 3 gives 13, and button 4 of group 2 gives 50 + 100 + 4 = 154. Steps of 50 keep
    // groups of at most 14 buttons apart.
    return group < 0 ? 10 + button : 50 + 50 * group + button;
}
