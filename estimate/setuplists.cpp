// The three list editors (items, edge types, edge properties) share one
// dialog procedure; the kind being edited decides the fields, the new
// record and the first free id.
#include "estimate/setuplists.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "estimate/setuptables.h"
#include "platform/controls.h"
#include "platform/message.h"
#include "platform/window.h"
#include "services/gdiobjs.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "view/redraw.h"

namespace {

// The table being edited. Standard items keep their number, order, names and geometry, and only
// their abbreviation and colour can change; edge properties have nothing but an id and a name.
enum KIND { KIND_STDITEMS, KIND_USERITEMS, KIND_EDGETYPES, KIND_EDGEPROPS };
// Fifty characters and a terminator exactly fill the 51 bytes of WORKREC's abbrev, so raising this
// means enlarging that field too.
enum { NAME_MAX = 50 };

// One record of any of the three tables while it is edited.
struct WORKREC {
    // Carried unchanged through renames and moves, because project data refers to records by it.
    int16_t id;
    char name[52];
    char abbrev[51];
    // Index into geom_names, 0 to 3, and equally the entry selected in the type box.
    int16_t geom;
    // Palette index, and equally the entry selected in the colour box.
    int32_t color;
};

// Entry i of the list box shows the name of work[i]. Position is the only link between the two, so
// each addition, deletion, move or rename has to change both.
std::vector<WORKREC> work;
// Set by run_editor before the dialog opens, since filling the dialog already depends on it.
KIND kind;
bool showing;  // the fields are being set from the record: their change notes are not edits

// The order matters: the index of the chosen entry is stored as the record's geom, so reordering
// these names would change what existing records mean.
const char *const geom_names[] = {"Point", "Polyline", "Polygon (Subtract from Roof)",
                                  "Polygon (Don't Subtract from Roof)"};

bool has_abbrev() { return kind != KIND_EDGEPROPS; }
bool has_type() { return kind == KIND_STDITEMS || kind == KIND_USERITEMS; }

// Text too long for dst is cut, and the result is terminated either way.
void copy_text(char *dst, size_t size, const char *src)
{
    snprintf(dst, size, "%s", src);
}

void build_work()
{
    work.clear();
    if (kind == KIND_STDITEMS || kind == KIND_USERITEMS) {
        for (ITEMDEF *r = kind == KIND_STDITEMS ? stditem_list : userdefitem_list; r; r = r->next) {
            WORKREC w{};
            w.id = r->id;
            copy_text(w.name, sizeof w.name, r->name);
            copy_text(w.abbrev, sizeof w.abbrev, r->abbrev);
            w.geom = r->geom;
            w.color = r->color;
            work.push_back(w);
        }
    } else if (kind == KIND_EDGETYPES) {
        for (EDGETYPEDEF *r = edgetype_list; r; r = r->next) {
            WORKREC w{};
            w.id = r->id;
            copy_text(w.name, sizeof w.name, r->name);
            copy_text(w.abbrev, sizeof w.abbrev, r->abbrev);
            w.color = r->color;
            work.push_back(w);
        }
    } else {
        for (EDGEPROPDEF *r = edgeprop_list; r; r = r->next) {
            // The abbreviation, geometry and colour stay zero here, as an edge property has none
            // of them.
            WORKREC w{};
            w.id = r->id;
            copy_text(w.name, sizeof w.name, r->name);
            work.push_back(w);
        }
    }
}

// The working list made into table records by fill; it replaces *table
// (the old records freed). 0 when memory ran short: the table stays.
template <class REC, class FILL> int replace_table(REC **table, FILL fill)
{
    // The new list is built completely before the old one is touched. tail points at the link to
    // fill next, so the records keep their working order and the first one needs no special case.
    REC *head = nullptr, **tail = &head;
    for (const WORKREC &w : work) {
        REC *r = table_newrec<REC>();
        if (!r) {
            // The half-built list is released; *table has not been changed yet.
            table_freelist(&head);
            return 0;
        }
        r->id = w.id;
        copy_text(r->name, sizeof r->name, w.name);
        fill(r, w);
        *tail = r;
        tail = &r->next;
    }
    // From here nothing can fail, so the old records can go.
    table_freelist(table);
    *table = head;
    return 1;
}

// The working list becomes the table; 0 when it could not (kept as it was).
int put_in_place()
{
    // replace_table copies the id and name itself; the function passed to it adds the fields
    // peculiar to the record type.
    if (kind == KIND_STDITEMS || kind == KIND_USERITEMS)
        return replace_table(kind == KIND_STDITEMS ? &stditem_list : &userdefitem_list,
                             [](ITEMDEF *r, const WORKREC &w) {
                                 copy_text(r->abbrev, sizeof r->abbrev, w.abbrev);
                                 r->geom = w.geom;
                                 r->color = w.color;
                             });
    if (kind == KIND_EDGETYPES)
        return replace_table(&edgetype_list, [](EDGETYPEDEF *r, const WORKREC &w) {
            copy_text(r->abbrev, sizeof r->abbrev, w.abbrev);
            r->color = w.color;
        });
    return replace_table(&edgeprop_list, [](EDGEPROPDEF *, const WORKREC &) {});
}

LRESULT item_msg(HWND dlg, int id, UINT msg, WPARAM wp = 0, LPARAM lp = 0)
{
    return pl_send_dlg_item_message(dlg, id, msg, wp, lp);
}

// Index of the selected record, or -1. LB_GETCURSEL gives a negative value when nothing is
// selected, and the upper bound keeps the result usable as an index into work.
int cursel(HWND dlg)
{
    int i = (int)item_msg(dlg, SETUP_LIST, LB_GETCURSEL);
    return i >= 0 && i < (int)work.size() ? i : -1;
}

// The name and type of a standard item stay disabled even when on is true. Controls that the kind
// does not use are not looked up at all.
void enable_fields(HWND dlg, bool on)
{
    pl_enable_window(pl_get_dlg_item(dlg, SETUP_NAME), on && kind != KIND_STDITEMS);
    if (has_abbrev()) pl_enable_window(pl_get_dlg_item(dlg, SETUP_ABBREV), on);
    if (has_type()) pl_enable_window(pl_get_dlg_item(dlg, SETUP_TYPE), on && kind != KIND_STDITEMS);
    if (has_abbrev()) pl_enable_window(pl_get_dlg_item(dlg, SETUP_COLOR), on);
}

// Copies the selected record into the fields, or blanks them when there is no selection. Setting a
// text raises EN_CHANGE, so showing is held true meanwhile and field_changed ignores those notes.
void show_record(HWND dlg)
{
    int i = cursel(dlg);
    showing = true;
    if (i < 0) {
        pl_set_dlg_item_text(dlg, SETUP_NAME, "");
        if (has_abbrev()) {
            pl_set_dlg_item_text(dlg, SETUP_ABBREV, "");
            item_msg(dlg, SETUP_COLOR, CB_SETCURSEL, (WPARAM)-1);
        }
        if (has_type()) item_msg(dlg, SETUP_TYPE, CB_SETCURSEL, (WPARAM)-1);
    } else {
        const WORKREC &w = work[i];
        pl_set_dlg_item_text(dlg, SETUP_NAME, w.name);
        if (has_abbrev()) {
            pl_set_dlg_item_text(dlg, SETUP_ABBREV, w.abbrev);
            item_msg(dlg, SETUP_COLOR, CB_SETCURSEL, (WPARAM)w.color);
        }
        if (has_type()) item_msg(dlg, SETUP_TYPE, CB_SETCURSEL, (WPARAM)w.geom);
    }
    showing = false;
}

// Setting the selection by message sends no LBN_SELCHANGE, so the fields have to be refreshed
// here. An index of -1 clears both the selection and the fields.
void select_entry(HWND dlg, int i)
{
    item_msg(dlg, SETUP_LIST, LB_SETCURSEL, (WPARAM)i);
    show_record(dlg);
}

void init_dialog(HWND dlg)
{
    center_dialog(dlg);
    if (kind == KIND_STDITEMS) pl_set_window_text(dlg, "Setup Standard Items");
    if (kind == KIND_USERITEMS) pl_set_window_text(dlg, "Setup User-Defined Items");
    // Relies on the list box keeping insertion order; a sorted one would break the match with
    // work.
    for (const WORKREC &w : work) item_msg(dlg, SETUP_LIST, LB_ADDSTRING, 0, (LPARAM)w.name);
    if (!work.empty()) item_msg(dlg, SETUP_LIST, LB_SETCURSEL, 0);
    pl_set_focus(pl_get_dlg_item(dlg, SETUP_LIST));
    item_msg(dlg, SETUP_NAME, EM_LIMITTEXT, NAME_MAX);
    if (has_abbrev()) {
        item_msg(dlg, SETUP_ABBREV, EM_LIMITTEXT, NAME_MAX);
        for (const char *c : palette_name) item_msg(dlg, SETUP_COLOR, CB_ADDSTRING, 0, (LPARAM)c);
    }
    if (has_type())
        for (const char *g : geom_names) item_msg(dlg, SETUP_TYPE, CB_ADDSTRING, 0, (LPARAM)g);
    // Comes after the combo boxes are filled, because an entry can only be selected once it
    // exists.
    show_record(dlg);
    if (kind == KIND_STDITEMS) {
        for (int id : {SETUP_ADD, SETUP_DELETE, SETUP_UP, SETUP_DOWN}) pl_show_window(pl_get_dlg_item(dlg, id), SW_HIDE);
    }
    // With an empty table there is no record to receive edits, so the fields stay disabled until
    // add_record makes the first one.
    enable_fields(dlg, kind == KIND_STDITEMS || !work.empty());
}

// A list box has no message to replace a string, so the entry is deleted and inserted again at the
// same place. Deleting it loses the selection, which is why it is set again.
void rename_entry(HWND dlg, int i)
{
    item_msg(dlg, SETUP_LIST, LB_DELETESTRING, (WPARAM)i);
    item_msg(dlg, SETUP_LIST, LB_INSERTSTRING, (WPARAM)i, (LPARAM)work[i].name);
    item_msg(dlg, SETUP_LIST, LB_SETCURSEL, (WPARAM)i);
}

// Appends a record with default values and selects it. User-defined item ids start at
// USERITEM_FIRST and the other kinds at 0; gaps left by deleted records are filled first.
void add_record(HWND dlg)
{
    std::vector<int16_t> ids;
    for (const WORKREC &w : work) ids.push_back(w.id);
    WORKREC w{};
    bool items = kind == KIND_USERITEMS;
    w.id = setup_newid(ids.data(), (int)ids.size(), items ? USERITEM_FIRST : 0);
    const char *name = items ? "New Item" : kind == KIND_EDGETYPES ? "New Edge Type" : "New Edge Property";
    copy_text(w.name, sizeof w.name, name);
    copy_text(w.abbrev, sizeof w.abbrev, name);
    w.geom = ITEMGEOM_POINT;
    w.color = items ? 8 : 7;
    work.push_back(w);
    int i = (int)item_msg(dlg, SETUP_LIST, LB_ADDSTRING, 0, (LPARAM)w.name);
    select_entry(dlg, i);
    // Only the step from empty to one record needs this; otherwise the fields are enabled already.
    if (work.size() == 1) enable_fields(dlg, true);
}

// Removes the selected record from work and the list box, then selects its successor, or the new
// last record if it was the last. Deleting index 2 of three records leaves two, so index 1 is
// selected.
void delete_record(HWND dlg)
{
    int i = cursel(dlg);
    if (i < 0) return;
    work.erase(work.begin() + i);
    item_msg(dlg, SETUP_LIST, LB_DELETESTRING, (WPARAM)i);
    if (work.empty()) {
        select_entry(dlg, -1);
        enable_fields(dlg, false);
        return;
    }
    select_entry(dlg, i < (int)work.size() ? i : (int)work.size() - 1);
}

// Swaps the selected record with its neighbour, step being -1 for up and 1 for down, and keeps the
// moved record selected.
void move_record(HWND dlg, int step)
{
    int i = cursel(dlg);
    int j = i + step;
    // i needs its own test: with no selection, i is -1 and a step of 1 gives j = 0, which looks
    // valid.
    if (i < 0 || j < 0 || j >= (int)work.size()) return;
    std::swap(work[i], work[j]);
    // Both entries are rewritten from the swapped records. Each call moves the selection, so the
    // final one is made by select_entry.
    rename_entry(dlg, i);
    rename_entry(dlg, j);
    select_entry(dlg, j);
}

// Writes an edit into the selected record at once, so OK has nothing left to collect. Notes caused
// by show_record and those without a selection are dropped.
void field_changed(HWND dlg, int id, int code)
{
    int i = cursel(dlg);
    if (showing || i < 0) return;
    WORKREC &w = work[i];
    if (id == SETUP_NAME && code == EN_CHANGE && kind != KIND_STDITEMS) {
        // The size counts the terminator: 51 bytes for 50 characters.
        pl_get_dlg_item_text(dlg, SETUP_NAME, w.name, NAME_MAX + 1);
        rename_entry(dlg, i);
    } else if (id == SETUP_ABBREV && code == EN_CHANGE) {
        pl_get_dlg_item_text(dlg, SETUP_ABBREV, w.abbrev, NAME_MAX + 1);
    } else if (id == SETUP_TYPE && code == CBN_SELCHANGE && kind != KIND_STDITEMS) {
        int g = (int)item_msg(dlg, SETUP_TYPE, CB_GETCURSEL);
        // CB_GETCURSEL gives a negative value without a selection; the record then keeps its old
        // value.
        if (g >= 0 && g < 4) w.geom = (int16_t)g;
    } else if (id == SETUP_COLOR && code == CBN_SELCHANGE) {
        int c = (int)item_msg(dlg, SETUP_COLOR, CB_GETCURSEL);
        if (c >= 0 && c < PALETTE_COLORS) w.color = c;
    }
}

intptr_t list_dlgproc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    // FALSE tells the dialog manager to leave the focus where init_dialog put it, on the list.
    case WM_INITDIALOG: init_dialog(dlg); return FALSE;
    case WM_MEASUREITEM: ((MEASUREITEMSTRUCT *)lp)->itemHeight = COLORENTRY_HEIGHT; return TRUE;
    case WM_DRAWITEM: draw_colorentry((const DRAWITEMSTRUCT *)lp); return TRUE;
    case WM_COMMAND: {
        int id = LOWORD(wp), code = HIWORD(wp);
        // The buttons are hidden for standard items, and this also refuses their commands should
        // one still arrive.
        bool editing = kind != KIND_STDITEMS;
        switch (id) {
        case SETUP_LIST:
            if (code == LBN_SELCHANGE) show_record(dlg);
            return TRUE;
        case SETUP_ADD: if (editing) add_record(dlg); return TRUE;
        case SETUP_DELETE: if (editing) delete_record(dlg); return TRUE;
        case SETUP_UP: if (editing) move_record(dlg, -1); return TRUE;
        case SETUP_DOWN: if (editing) move_record(dlg, 1); return TRUE;
        case SETUP_OK: pl_end_dialog(dlg, IDOK); return TRUE;
        case SETUP_CANCEL:
        case IDCANCEL: pl_end_dialog(dlg, IDCANCEL); return TRUE;
        default: field_changed(dlg, id, code); return FALSE;
        }
    }
    }
    return FALSE;
}

// Runs one editor from loading the working copy to saving. The tables change only after OK, and
// the result is 1 on every path, so callers cannot tell Cancel from OK.
int run_editor(HWND parent, KIND k, const char *dlgname, DLGPROC proc)
{
    kind = k;
    build_work();
    enable_toolwindows(0);
    intptr_t r = pl_dialog_box(dlgname, parent, proc, 0);
    if (parent) pl_update_window(parent);
    enable_toolwindows(1);
    if (r != IDOK) {
        work.clear();
        return 1;
    }
    int placed = put_in_place();
    work.clear();
    if (!placed) return 1;
    // Standard items are saved through the settings file, the other kinds by rewriting "PLNR.MAT"
    // whole. Either way the new table must be in place first, because the writers take no list.
    if (kind == KIND_STDITEMS) save_stditems();
    else write_plnrmat();
    if (kind == KIND_USERITEMS) {
        giline_fillitems();
        giline_selitem();
    }
    request_redraw(0, 0);
    return 1;
}

}  // namespace

// Tries candidates upward from `from`. For ids {1, 0} and from 0, the 0 is found second, then the
// 1 on the new pass, and the result is 2. An empty list gives `from` itself.
int16_t setup_newid(const int16_t *ids, int n, int from)
{
    int id = from;
    for (int i = 0; i < n;) {
        if (ids[i] == id) {
            id++;
            // The scan starts over since the ids are in no particular order and an earlier one may
            // equal the new candidate.
            i = 0;
        } else {
            i++;
        }
    }
    return (int16_t)id;
}

// All three procedures lead to list_dlgproc, where `kind` and not the procedure decides the
// behaviour.
intptr_t SetupItemsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) { return list_dlgproc(dlg, msg, wp, lp); }
intptr_t SetupEdgeTypesDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) { return list_dlgproc(dlg, msg, wp, lp); }
intptr_t SetupEdgePropsDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) { return list_dlgproc(dlg, msg, wp, lp); }

int setupitems_fn(HWND parent, int userdefined)
{
    return run_editor(parent, userdefined ? KIND_USERITEMS : KIND_STDITEMS, "SetupItemsDlg", SetupItemsDlgProc);
}

int setupedgetypes_fn(HWND parent) { return run_editor(parent, KIND_EDGETYPES, "SetupEdgeTypesDlg", SetupEdgeTypesDlgProc); }

int setupedgeprops_fn(HWND parent) { return run_editor(parent, KIND_EDGEPROPS, "SetupEdgePropsDlg", SetupEdgePropsDlgProc); }
