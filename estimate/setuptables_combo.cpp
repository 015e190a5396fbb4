/*
 * Fills list and combo boxes from the setup tables and turns selections back into ids. Entries
 * follow table order, with "None" ahead of the records for edge types and materials but not for
 * user-defined items. The entry lookups rely on that order, so a box must be filled again after
 * its table changes, and filled before anything is selected in it.
 */
#include "estimate/setuptables_combo.h"

#include <vector>

#include "estimate/setuptables.h"
#include "platform/controls.h"
#include "platform/message.h"

namespace {

LRESULT send(HWND box, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return pl_send_message(box, msg, wp, lp); }

void add_combo(HWND combo, const char *text) { send(combo, CB_ADDSTRING, 0, (LPARAM)text); }

// Turns CB_ERR, meaning no selection, into -1 for the entry lookups.
int combo_selection(HWND combo)
{
    LRESULT sel = send(combo, CB_GETCURSEL);
    return sel == CB_ERR ? -1 : (int)sel;
}

}  // namespace

void fill_edgetypecombo(HWND combo)
{
    send(combo, CB_RESETCONTENT);
    add_combo(combo, "None");
    for (const EDGETYPEDEF *p = edgetype_list; p; p = p->next) add_combo(combo, p->name);
}

void select_edgetypecombo(HWND combo, int16_t id) { send(combo, CB_SETCURSEL, (WPARAM)edgetype_entry(id)); }

int16_t get_edgetypecombo(HWND combo) { return edgetype_at_entry(combo_selection(combo)); }

void fill_edgeproplist(HWND listbox)
{
    send(listbox, LB_RESETCONTENT);
    for (const EDGEPROPDEF *p = edgeprop_list; p; p = p->next) send(listbox, LB_ADDSTRING, 0, (LPARAM)p->name);
    send(listbox, LB_SETCARETINDEX, 0);
}

// Only adds selections and clears none, so the list should be freshly filled. Ids without an entry
// are skipped.
void select_edgeproplist(HWND listbox, int16_t count, const int16_t ids[])
{
    for (int i = 0; i < count; i++) {
        int entry = edgeprop_entry(ids[i]);
        if (entry >= 0) send(listbox, LB_SETSEL, TRUE, (LPARAM)entry);
    }
}

int get_edgeproplist(HWND listbox, int16_t *count, int16_t ids[EDGEPROPS_MAX])
{
    LRESULT n = send(listbox, LB_GETCOUNT);
    // A failed count is negative and is treated as an empty list.
    std::vector<int> selected(n > 0 ? (size_t)n : 0);
    // LB_GETSEL gives a negative value on error, which counts as not selected.
    for (size_t i = 0; i < selected.size(); i++) selected[i] = send(listbox, LB_GETSEL, i) > 0;
    return edgeprops_from_selection(selected.data(), (int)selected.size(), count, ids);
}

void fill_matdefcombo(HWND combo, int list)
{
    send(combo, CB_RESETCONTENT);
    add_combo(combo, "None");
    // An unknown list number leaves "None" as the only entry.
    if (list < 0 || list >= MATLIST_COUNT) return;
    for (const MATDEF *p = matdef_lists[list]; p; p = p->next) add_combo(combo, p->name);
}

void select_matdefcombo(HWND combo, int list, int16_t id)
{
    // An id no longer in the list leaves no selection.
    send(combo, CB_SETCURSEL, (WPARAM)(intptr_t)matdef_entry(list, id));
}

int16_t get_matdefcombo(HWND combo, int list) { return matdef_at_entry(list, combo_selection(combo)); }

void fill_userdefitemcombo(HWND combo)
{
    send(combo, CB_RESETCONTENT);
    for (const ITEMDEF *p = userdefitem_list; p; p = p->next) add_combo(combo, p->name);
}

int16_t get_userdefitemcombo(HWND combo) { return userdefitem_at_entry(combo_selection(combo)); }
