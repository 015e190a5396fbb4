// The pages of the Roof Properties and Edge Properties sheets: each fills
// itself from the working record at its first activation and reads itself
// back on OK; a page never shown leaves the record as loaded.
#include <algorithm>

#include "estimate/dlgnum.h"
#include "estimate/roofprops_sheet.h"
#include "estimate/setuptables_combo.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/handles.h"
#include "modes/panes.h"

INFREC roofprops_work;
int roofprops_kind;
int roofprops_ok;

namespace {

bool centred;
// Guards two things: returning to a tab doesn't refill it over the user's input, and a page
// without loaded values is not read back on OK. An edge page uses index 1 + side.
bool filled[3];  // roof, upper edge, lower edge
// Controls the user changed: a box left alone keeps the loaded id even when
// the setup tables can no longer show it.
bool mat_changed[6];
// Indexed by side: 0 upper, 1 lower.
bool type_changed[2], props_changed[2];

// Material combos of the roof page, their lists and what they hold.
const int MAT_COMBO[6] = {100, 101, 102, 103, 107, 111};
// The setup list behind the combo at the same index of MAT_COMBO; the three insulation layers
// share list 3.
const int MAT_LIST[6] = {0, 1, 2, 3, 3, 3};
// Points into roofprops_work, so callers can read or assign through it. i must be 0 to 5, and the
// order must match MAT_COMBO and MAT_LIST.
int16_t *mat_field(int i)
{
    int16_t *f[6] = {&roofprops_work.sys_mat, &roofprops_work.deck_mat, &roofprops_work.subst_mat,
                     &roofprops_work.ins[0].mat, &roofprops_work.ins[1].mat, &roofprops_work.ins[2].mat};
    return f[i];
}

// Insulation layers: combo, thickness edit, Tapered and Crickets boxes.
struct LAYERCTL {
    int combo, edit, tapered, crickets;
};
// The combo ids repeat the last three of MAT_COMBO: layer i here is material i + 3 there.
const LAYERCTL LAYER[3] = {{103, 104, 105, 106}, {107, 108, 109, 110}, {111, 112, 113, 114}};

HWND item(HWND page, int id) { return pl_get_dlg_item(page, id); }

void set_layer_enabled(HWND page, const LAYERCTL &l, bool on)
{
    pl_enable_window(item(page, l.edit), on);
    pl_enable_window(item(page, l.tapered), on);
    pl_enable_window(item(page, l.crickets), on);
}

void clear_layer(HWND page, const LAYERCTL &l)
{
    pl_set_dlg_item_text(page, l.edit, "0");
    pl_check_dlg_button(page, l.tapered, BST_UNCHECKED);
    pl_check_dlg_button(page, l.crickets, BST_UNCHECKED);
    set_layer_enabled(page, l, false);
}

void fill_roofpropspage(HWND page)
{
    for (int i = 0; i < 6; i++) {
        HWND combo = item(page, MAT_COMBO[i]);
        fill_matdefcombo(combo, MAT_LIST[i]);
        select_matdefcombo(combo, MAT_LIST[i], *mat_field(i));
    }
    pl_set_focus(item(page, 100));
    for (int i = 0; i < 3; i++) {
        const INFINSUL &ins = roofprops_work.ins[i];
        // A material of -1 means the layer is absent, so its stored thickness and flags are not
        // shown.
        if (ins.mat == -1) {
            clear_layer(page, LAYER[i]);
            continue;
        }
        set_dlgnum(page, LAYER[i].edit, ins.thick, 6, 4, 0);
        // Bit 0x01 is Tapered and bit 0x02 Crickets; the reading side uses the same two.
        pl_check_dlg_button(page, LAYER[i].tapered, (ins.flags & 0x01) ? BST_CHECKED : BST_UNCHECKED);
        pl_check_dlg_button(page, LAYER[i].crickets, (ins.flags & 0x02) ? BST_CHECKED : BST_UNCHECKED);
    }
}

// Materials go first because the layer loop tests ins.mat to decide whether the thickness and
// boxes count.
void read_roofpropspage(HWND page)
{
    for (int i = 0; i < 6; i++)
        if (mat_changed[i]) *mat_field(i) = get_matdefcombo(item(page, MAT_COMBO[i]), MAT_LIST[i]);
    for (int i = 0; i < 3; i++) {
        INFINSUL &ins = roofprops_work.ins[i];
        if (ins.mat == -1) {
            ins.thick = 0;
            // Clears the two box bits and keeps the rest: flags 0x07 become 0x04.
            ins.flags &= (uint8_t)~0x03;
            continue;
        }
        ins.thick = get_dlgnum(page, LAYER[i].edit, 6);
        // Starts from the bits that have no box here. With flags 0x06, Tapered ticked and Crickets
        // not, f goes from 0x04 to 0x05.
        uint8_t f = (uint8_t)(ins.flags & ~0x03);
        if (pl_is_dlg_button_checked(page, LAYER[i].tapered) == BST_CHECKED) f |= 0x01;
        if (pl_is_dlg_button_checked(page, LAYER[i].crickets) == BST_CHECKED) f |= 0x02;
        ins.flags = f;
    }
}

EDGESIDE &side_of(int side) { return side ? roofprops_work.defedge.lower : roofprops_work.defedge.upper; }

void fill_edgepage(HWND page, int side)
{
    // A reference, so the clamp below changes the working record itself and OK stores the
    // corrected count.
    EDGESIDE &s = side_of(side);
    // A damaged count must not walk past the twenty ids.
    s.nprops = (int16_t)std::clamp<int>(s.nprops, 0, EDGE_MAXPROPS);
    HWND type = item(page, 100);
    fill_edgetypecombo(type);
    select_edgetypecombo(type, s.edgetype);
    pl_set_focus(type);
    set_dlgnum(page, 101, s.height, 6, 4, 0);
    HWND list = item(page, 102);
    subclass_shiftlist(list);
    fill_edgeproplist(list);
    select_edgeproplist(list, s.nprops, s.props);
}

void read_edgepage(HWND page, int side)
{
    EDGESIDE &s = side_of(side);
    if (type_changed[side]) s.edgetype = get_edgetypecombo(item(page, 100));
    // Unlike the type and the properties, the height has no changed flag and is taken from the
    // edit on each OK, as displayed there.
    s.height = get_dlgnum(page, 101, 6);
    if (props_changed[side]) {
        // The ids start at zero, so slots the list doesn't fill are stored as 0 instead of keeping
        // earlier ids.
        int16_t count = 0, ids[EDGEPROPS_MAX] = {};
        get_edgeproplist(item(page, 102), &count, ids);
        s.nprops = count;
        std::copy(ids, ids + EDGE_MAXPROPS, s.props);
    }
}

// What every page does with the sheet's notifications; fill and read are
// the page's own. Returns TRUE when handled.
intptr_t page_notify(HWND page, LPARAM lp, int which, void (*fill)(HWND, int), void (*read)(HWND, int), int arg)
{
    switch (((NMHDR *)lp)->code) {
    case PSN_SETACTIVE:
        center_sheet(page, &centred);
        if (!filled[which]) {
            filled[which] = true;
            fill(page, arg);
        }
        // A dialog procedure hands its notification result over in DWLP_MSGRESULT; the returned
        // TRUE merely says that the message was handled. 0 accepts the activation, FALSE below
        // lets the page be left, and PSNRET_NOERROR lets the sheet close.
        pl_set_window_long(page, DWLP_MSGRESULT, 0);
        return TRUE;
    case PSN_KILLACTIVE: pl_set_window_long(page, DWLP_MSGRESULT, FALSE); return TRUE;
    case PSN_APPLY:
        if (filled[which]) read(page, arg);
        // Set even by a page that was never filled, since OK applies to the sheet as a whole.
        roofprops_ok = 1;
        pl_set_window_long(page, DWLP_MSGRESULT, PSNRET_NOERROR);
        return TRUE;
    default: return FALSE;
    }
}

// Both edge pages use the same dialog template and control ids, so side is what tells their record
// halves and flags apart.
intptr_t edge_page(HWND page, UINT msg, WPARAM wp, LPARAM lp, int side)
{
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_NOTIFY) return page_notify(page, lp, 1 + side, fill_edgepage, read_edgepage, side);
    // Commands that arrive before the page is filled are not choices of the user and must not set
    // a changed flag.
    if (msg == WM_COMMAND && filled[1 + side]) {
        if (LOWORD(wp) == 100 && HIWORD(wp) == CBN_SELCHANGE) type_changed[side] = true;
        if (LOWORD(wp) == 102 && HIWORD(wp) == LBN_SELCHANGE) props_changed[side] = true;
    }
    return FALSE;
}

}  // namespace

// Has to run before each sheet. A filled flag left from the last one would leave the new page's
// controls without values, and an old roofprops_ok would turn Cancel into a store.
void roofprops_clearflags()
{
    centred = false;
    std::fill(filled, filled + 3, false);
    std::fill(mat_changed, mat_changed + 6, false);
    std::fill(type_changed, type_changed + 2, false);
    std::fill(props_changed, props_changed + 2, false);
    roofprops_ok = 0;
}

intptr_t RoofPropsPageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_INITDIALOG) return TRUE;
    if (msg == WM_NOTIFY)
        return page_notify(
            page, lp, 0, [](HWND p, int) { fill_roofpropspage(p); }, [](HWND p, int) { read_roofpropspage(p); }, 0);
    if (msg != WM_COMMAND || HIWORD(wp) != CBN_SELCHANGE || !filled[0]) return FALSE;
    for (int i = 0; i < 6; i++)
        if (LOWORD(wp) == MAT_COMBO[i]) {
            // The new material goes into the record at once, not just on OK, so that ins.mat
            // agrees with the layer controls set below.
            mat_changed[i] = true;
            *mat_field(i) = get_matdefcombo(item(page, MAT_COMBO[i]), MAT_LIST[i]);
        }
    for (const LAYERCTL &l : LAYER)
        if (LOWORD(wp) == l.combo) {
            // The first list entry stands for no material and empties the layer. Another entry
            // enables the controls but leaves their contents, so a layer cleared before starts at
            // thickness "0".
            if (pl_send_dlg_item_message(page, l.combo, CB_GETCURSEL, 0, 0) != 0) set_layer_enabled(page, l, true);
            else clear_layer(page, l);
        }
    return TRUE;
}

intptr_t UpperEdgePageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp) { return edge_page(page, msg, wp, lp, 0); }
intptr_t LowerEdgePageProc(HWND page, UINT msg, WPARAM wp, LPARAM lp) { return edge_page(page, msg, wp, lp, 1); }

// The sheet is modal, so pages and caption need to live just until this call returns.
intptr_t roofprops_runsheet(HWND owner, const char *caption, const PROPSHEETPAGE *pages, int n)
{
    PROPSHEETHEADER h{sizeof h, PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_USECALLBACK, owner, caption, (UINT)n, 0,
                      pages, propsheet_cb};
    return pl_property_sheet(&h);
}
