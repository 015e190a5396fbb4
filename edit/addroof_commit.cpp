/*
 * Holds the dialog that asks for the new section's name and kind, and the step that turns a
 * finished outline into a stored section. The last OK leaves its choices in static variables,
 * which are read through ret_addroof_choices before drawing starts and again when the section is
 * committed. The commit runs in a fixed order: snapshot for undo, commit_begin, section record,
 * outline shapes, info record, commit_end, and then the snapshots after and the undo record. A
 * failure on the way drops the snapshots and restores the cursor.
 */
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <strings.h>

#include "edit/addroof.h"
#include "edit/newsect.h"
#include "model/pointcheck.h"
#include "edit/sectguards.h"
#include "model/commitmark.h"
#include "model/folderlist.h"
#include "model/reclist.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "model/hlplist.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/messagebox.h"
#include "platform/window.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "services/msgbox.h"
#include "modes/prompt.h"
#include "services/runstate.h"
#include "view/redraw.h"

namespace {

// The choices of the last OK in AddRoofDlg, kept for the program run.
char choice_name[SEC_NAMELEN + 1];
// choice_type is 0 for regular, 1 for interior and 2 for void; addroof_commit uses it as an index.
int choice_type, choice_useref, choice_ignoresnap;

enum {
    // The three kind buttons must keep consecutive numbers, because the dialog checks them as the
    // range ID_REGULAR to ID_VOID.
    ID_NAME = 100, ID_TYPEGROUP = 101, ID_REGULAR = 102, ID_INTERIOR = 103, ID_VOID = 104,
    ID_USEREF = 105, ID_OK = 106, ID_CANCEL = 107, ID_IGNORESNAP = 108,
};

void trimmed_text(HWND dlg, char *out)
{
    // Emptied first, so out is a valid string even if no text is read. It must hold SEC_NAMELEN +
    // 1 characters.
    out[0] = '\0';
    pl_get_dlg_item_text(dlg, ID_NAME, out, SEC_NAMELEN + 1);
    trim_blanks(out);
}

// A name of nothing but blanks counts as empty, because the text is trimmed before the test.
void enable_ok(HWND dlg)
{
    char text[SEC_NAMELEN + 1];
    trimmed_text(dlg, text);
    pl_enable_window(pl_get_dlg_item(dlg, ID_OK), text[0] != '\0');
}

int sections_besides_root() { return sec_livecount() - 1; }

// No stored coordinate may be negative; markers are not points.
int outline_ok(const ADDROOFSTATE *st) { return store_pointsok(st->pts, st->count); }

// Builds the undo step from the outline with the first point repeated at the end: four entries
// become five.
void record_undo(UNDO_ADDROOF *u, const ADDROOFSTATE *st, const char *name)
{
    snprintf(u->name, sizeof u->name, "%s", name);
    // One place is kept back for the repeated first point, so npnts never exceeds UNDO_MAXPNTS.
    int n = st->count < UNDO_MAXPNTS - 1 ? st->count : UNDO_MAXPNTS - 1;
    for (int i = 0; i < n; i++) u->pnts[i] = st->pts[i];
    u->pnts[n] = st->pts[0];
    u->npnts = n + 1;
    unsigned char bytes[UNDO_ADDROOF_SIZE];
    undo_addroof_encode(u, bytes);
    addto_undo(29, bytes, UNDO_ADDROOF_SIZE);
}

}  // namespace

void ret_addroof_choices(char *name, int *type, int *usereference, int *ignoresnap)
{
    snprintf(name, SEC_NAMELEN + 1, "%s", choice_name);
    *type = choice_type;
    *usereference = choice_useref;
    *ignoresnap = choice_ignoresnap;
}

intptr_t AddRoofDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG: {
        center_dialog(dlg);
        // Each opening starts with the regular kind and a fresh name; just the snap choice is
        // carried over from the last OK.
        pl_check_radio_button(dlg, ID_REGULAR, ID_VOID, ID_REGULAR);
        char name[SEC_NAMELEN + 1];
        next_section_name(name);
        pl_set_dlg_item_text(dlg, ID_NAME, name);
        pl_send_dlg_item_message(dlg, ID_NAME, EM_LIMITTEXT, SEC_NAMELEN, 0);
        pl_send_dlg_item_message(dlg, ID_NAME, EM_SETSEL, 0, -1);
        pl_set_focus(pl_get_dlg_item(dlg, ID_NAME));
        enable_ok(dlg);
        // An interior section, a void or a reference corner needs another section to refer to, so
        // with the root alone these are disabled.
        if (sections_besides_root() < 1) {
            pl_enable_window(pl_get_dlg_item(dlg, ID_INTERIOR), FALSE);
            pl_enable_window(pl_get_dlg_item(dlg, ID_VOID), FALSE);
            pl_enable_window(pl_get_dlg_item(dlg, ID_USEREF), FALSE);
        }
        pl_check_dlg_button(dlg, ID_IGNORESNAP, choice_ignoresnap ? BST_CHECKED : BST_UNCHECKED);
        // FALSE tells the dialog manager that the focus has been set here; TRUE would let it
        // choose the control itself.
        return FALSE;
    }
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case ID_NAME:
            if (HIWORD(wp) == EN_CHANGE) enable_ok(dlg);
            return TRUE;
        case IDOK:
        case ID_OK: {
            char name[SEC_NAMELEN + 1];
            trimmed_text(dlg, name);
            // An empty name closes the dialog like Cancel, with the choices of the last OK
            // untouched.
            if (!name[0]) {
                pl_end_dialog(dlg, 0);
                return TRUE;
            }
            // toupper is undefined for negative values other than EOF, so a plain char must go
            // through unsigned char first.
            for (char *c = name; *c; c++) *c = (char)toupper((unsigned char)*c);
            snprintf(choice_name, sizeof choice_name, "%s", name);
            choice_type = pl_is_dlg_button_checked(dlg, ID_REGULAR) == BST_CHECKED    ? 0
                          : pl_is_dlg_button_checked(dlg, ID_INTERIOR) == BST_CHECKED ? 1
                                                                                      : 2;
            choice_useref = pl_is_dlg_button_checked(dlg, ID_USEREF) == BST_CHECKED;
            choice_ignoresnap = pl_is_dlg_button_checked(dlg, ID_IGNORESNAP) == BST_CHECKED;
            // start_checks goes on for the result 1 alone, and the choices are all stored by then.
            pl_end_dialog(dlg, 1);
            return TRUE;
        }
        case ID_CANCEL:
        case IDCANCEL:
            pl_end_dialog(dlg, 0);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

void addroof_commit(HWND, ADDROOFSTATE *st)
{
    // Nothing has been opened or changed yet, so a plain return is enough; the callers end the
    // command.
    if (!outline_ok(st)) return;
    // Every return below has to put the old cursor back.
    HCURSOR old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    std::unique_ptr<UNDO_ADDROOF> u(new UNDO_ADDROOF());
    // A failed snapshot has been reported; the change is then made without
    // an undo step.
    int recording = undo_enabled && snap_secfile(u->sec_before);
    // Deletes the snapshot files taken so far and clears recording, so a second call does nothing
    // and no undo step is written at the end.
    auto drop_snapshots = [&u, &recording] {
        if (!recording) return;
        unsigned char bytes[UNDO_ADDROOF_SIZE];
        undo_addroof_encode(u.get(), bytes);
        delete_undofiles(29, bytes, UNDO_ADDROOF_SIZE);
        recording = 0;
    };
    char name[SEC_NAMELEN + 1];
    int type = 0, useref = 0, ignoresnap = 0;
    ret_addroof_choices(name, &type, &useref, &ignoresnap);
    // The files the new section touches, kept until it is stored whole.
    char file[SEC_NAMELEN + 1], shape[SEC_NAMELEN + 8];
    if (!next_sectfile(file)) file[0] = '\0';
    snprintf(shape, sizeof shape, "%s.R80", file);
    COMMITFILE files[] = {{"FILE00.S80", COMMIT_RECORDS}, {"FILE00.I80", COMMIT_GROWS}, {shape, COMMIT_WHOLE}};
    // Without a new file name there is no shape file to list, so the count leaves out the third
    // entry.
    if (!commit_begin("Add Section", files, file[0] ? 3 : 2)) {
        drop_snapshots();
        pl_set_cursor(old);
        return;
    }
    cur_area = cur_cricket = -1;
    giline_setsection(name);
    static const char kinds[3] = {'R', 'I', '1'};
    if (!create_section_shown(name, kinds[type >= 0 && type <= 2 ? type : 0])) {
        // Nothing may stay of it; the snapshot taken for it goes too.
        if (commit_ok()) commit_cancel();
        else commit_end();
        drop_snapshots();
        pl_set_cursor(old);
        return;
    }
    // The result is kept because the section's info is written below only if the shape list was
    // created.
    int placed = shp_create_shown(name);
    // After a failed write the rest would only fail again.
    for (int i = 0; i < st->count && commit_ok(); i++)
        addto_shplist_full(SHP_OUTLINE, st->pts[i].x, st->pts[i].y, 0, st->defedge, shp_lastrec(SHP_OUTLINE), -1);
    SECREC rec;
    if (placed && commit_ok() && find_sect(cur_section, &rec, 1)) {
        place_newsect(&rec);
        // The record is looked up again after place_newsect, so infindex comes from the record as
        // it stands after placing.
        if (find_sect(cur_section, &rec, 1)) i_put_rec(rec.infindex, &newsect_inf);
    }
    // Comes before commit_end, so the parent's change belongs to the same commit as the section.
    if (commit_ok()) mark_parent_changed();
    // The commit failed: without its section the undo step is pointless, and a redraw brings the
    // view back in line.
    if (!commit_end()) {
        drop_snapshots();
        pl_set_cursor(old);
        request_redraw(0, 0);
        return;
    }

    // The snapshots after, taken while the new section is current.
    if (recording && (!snap_secfile(u->sec_after) || !snap_shpfile(u->shp))) drop_snapshots();
    snprintf(u->file, sizeof u->file, "%s", cur_section);
    // The root's file stands as the parent unless the search below finds another one.
    snprintf(u->parent, sizeof u->parent, "FILE00");

    // The section it hangs under: back over earlier siblings to the parent.
    SECREC parent;
    int haveparent = 0;
    if (find_sect(cur_section, &rec, 0)) {
        int index = rec.index;
        // s_find_parent gives 0 for the parent, a negative value when there is none, and otherwise
        // an earlier sibling from which the search goes on. The step limit ends the loop even if
        // the links run in a circle.
        for (int steps = 0; steps <= sec_count(); steps++) {
            SECREC up;
            int r = s_find_parent(index, &up);
            if (r < 0) break;
            if (r == 0) {
                parent = up;
                haveparent = 1;
                snprintf(u->parent, sizeof u->parent, "%s", up.file);
                break;
            }
            index = up.index;
        }
        // After a void its enclosing section is current.
        if (rec.kind == SECT_VOID && haveparent) {
            enter_sect(1, parent.file);
            char pname[SEC_NAMELEN + 1];
            snprintf(pname, sizeof pname, "%s", parent.name);
            trim_blanks(pname);
            giline_setsection(pname);
        }
    }
    // Written last, when both snapshots exist and the parent is known.
    if (recording) record_undo(u.get(), st, name);
    giline_fillsections();
    giline_showcurrent();
    calc_helplinepnts(0);
    pl_set_cursor(old);
    request_redraw(0, 0);
}
