/*
 * Changes a section's type by moving its record in the section tree, which is held together by
 * child and next indexes inside the records. OK reaches apply_rooftype through typedlg_command; it
 * reads the choice with chosen_place and hands a relinking step to sect_change. That function
 * copies the section list, runs the step, and then either stores one undo step or writes the old
 * records back. Enclosers pass through the combo box as trimmed upper-case names and are looked up
 * again by name on OK.
 */
#include "edit/secttype.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <strings.h>

#include "edit/sectguards.h"
#include "model/folderlist.h"
#include "model/project.h"
#include "model/section.h"
#include "model/undo.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/window.h"
#include "platform/writegate.h"
#include "services/handles.h"
#include "services/msgbox.h"
#include "view/redraw.h"

// ---- Shared ----

void sect_trimupper(const char *src, char *dst)
{
    // The cut to SEC_NAMELEN comes before the trimming, so leading blanks use up room in the
    // result. src and dst must not overlap.
    snprintf(dst, SEC_NAMELEN + 1, "%s", src);
    trim_blanks(dst);
    // The cast matters for accented letters: toupper is undefined for a negative char.
    for (char *c = dst; *c; c++) *c = (char)toupper((unsigned char)*c);
}

int combo_seltext(HWND combo, char *out)
{
    out[0] = '\0';
    int sel = (int)pl_send_message(combo, CB_GETCURSEL, 0, 0);
    if (sel < 0) return 0;
    char buf[80] = "";
    // CB_GETLBTEXT takes no buffer size, so the length is asked first and a text that would not
    // fit in buf counts as no selection.
    if (pl_send_message(combo, CB_GETLBTEXTLEN, (WPARAM)sel, 0) >= (LRESULT)sizeof buf) return 0;
    pl_send_message(combo, CB_GETLBTEXT, (WPARAM)sel, (LPARAM)buf);
    snprintf(out, SEC_NAMELEN + 1, "%s", buf);
    return 1;
}

void fill_typebox(HWND combo, int sel)
{
    // The order must match the SECTTYPE_ values, because chosen_place and typedlg_command read the
    // type back as a line number.
    for (const char *t : {"Regular", "Interior", "Void"}) pl_send_message(combo, CB_ADDSTRING, 0, (LPARAM)t);
    pl_send_message(combo, CB_SETCURSEL, (WPARAM)sel, 0);
}

namespace {

struct Walk {
    HWND combo;
    bool (*left)(const SECREC &, void *);
    void *ctx;
    int budget;  // records still to visit: a looped tree ends
};

void add_below(Walk &w, SECREC rec, int depth)
{
    // The budget is shared by the whole walk, not counted per branch.
    if (w.budget-- <= 0) return;
    // Depth 0 is the root, which is walked but not offered as an encloser.
    if (depth > 0) {
        char name[SEC_NAMELEN + 1];
        sect_trimupper(rec.name, name);
        pl_send_message(w.combo, CB_ADDSTRING, 0, (LPARAM)name);
    }
    // s_first_child and s_next_sibling overwrite the record they are given, so the walk steps
    // through a copy.
    SECREC child = rec;
    for (int r = s_first_child(&child); r == SECREC_SIZE && w.budget > 0; r = s_next_sibling(&child)) {
        // Skipping the call leaves out the section and its whole subtree; its next siblings are
        // still visited.
        if (w.left(child, w.ctx)) continue;
        add_below(w, child, depth + 1);
    }
}

// The record whose link names index, deleted ones too (the store's own
// search sees live records only): 0 its first child, 1 its next sibling.
int find_link(int index, SECREC *out)
{
    int r = s_find_parent(index, out);
    if (r >= 0) return r;
    for (int i = 0; i < sec_count(); i++) {
        if (s_get_rec(i, out) != SECREC_SIZE) continue;
        if (out->child == index) return 0;
        if (out->next == index) return 1;
    }
    return -1;
}

}  // namespace

void fill_enclosers(HWND combo, bool (*left)(const SECREC &, void *), void *ctx)
{
    pl_send_message(combo, CB_RESETCONTENT, 0, 0);
    SECREC root;
    if (s_get_rec(0, &root) != SECREC_SIZE) return;
    // One visit for each record and one to spare: with 5 records the budget starts at 6.
    Walk w{combo, left, ctx, sec_count() + 1};
    add_below(w, root, 0);
}

void list_sections(HWND list)
{
    SECREC r;
    char name[SEC_NAMELEN + 1];
    for (int ok = s_first_rec(&r); ok != -1; ok = s_next_rec(&r)) {
        if (r.index == 0) continue;
        sect_trimupper(r.name, name);
        pl_send_message(list, LB_ADDSTRING, 0, (LPARAM)name);
    }
    pl_send_message(list, LB_SETCARETINDEX, 0, 0);
}

std::vector<SECREC> sect_saveall()
{
    std::vector<SECREC> all;
    SECREC r;
    for (int i = 0; i < sec_count(); i++)
        if (s_get_rec(i, &r) == SECREC_SIZE) all.push_back(r);
    return all;
}

void sect_putback(const std::vector<SECREC> &saved)
{
    SECREC now;
    // Only records that differ now are written, so putting back after an early failure touches
    // little.
    for (const SECREC &r : saved)
        if (s_get_rec(r.index, &now) == SECREC_SIZE && memcmp(&now, &r, sizeof r) != 0) s_put_rec(r.index, &r);
}

// Example: with root.child = 4 and 4.next = 7, unlinking 4 sets root.child = 7. The record's own
// next is left as it was, so whoever hangs it elsewhere must set next anew. A record that no link
// names counts as unlinked already and nothing is written.
int sect_unlink(int index)
{
    SECREC rec, up;
    if (s_get_rec(index, &rec) != SECREC_SIZE) return 0;
    int how = find_link(index, &up);
    if (how == 0) up.child = rec.next;
    else if (how == 1) up.next = rec.next;
    return how < 0 || s_put_rec(up.index, &up) == SECREC_SIZE;
}

// Only the record itself is changed, so everything below it moves along. The parent must not be
// the section or lie below it, or the links would close into a loop; that is not checked here. A
// failure can leave some records written, which is why callers run this inside sect_change.
int sect_relink(int index, int parent, char kind)
{
    SECREC rec;
    if (!sect_unlink(index)) return 0;
    // The new parent afresh: the unlinking may just have written it.
    SECREC par;
    if (s_get_rec(parent, &par) != SECREC_SIZE || s_get_rec(index, &rec) != SECREC_SIZE) return 0;
    // Example: moving 5 under a parent whose first child is 3 gives 5.next = 3 and parent.child =
    // 5, so the chain reads 5, 3.
    rec.next = par.child;
    rec.kind = kind;
    par.child = (int16_t)index;
    return s_put_rec(index, &rec) == SECREC_SIZE && s_put_rec(parent, &par) == SECREC_SIZE;
}

namespace {

// The undo files are named inside an encoded undo record, so one holding just the before snapshot
// is built to have that file deleted.
void drop_before(const char *sec_before)
{
    UNDO_SECTYPE u = {};
    memcpy(u.sec_before, sec_before, sizeof u.sec_before);
    unsigned char bytes[UNDO_SECTYPE_SIZE];
    undo_sectype_encode(&u, bytes);
    delete_undofiles(30, bytes, UNDO_SECTYPE_SIZE);
}

}  // namespace

int sect_change(int what, const std::function<int()> &relink)
{
    HCURSOR old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    std::vector<SECREC> saved = sect_saveall();
    // The failure count is compared after relink, so a failed write counts even when relink itself
    // reports success.
    unsigned long failed = pl_write_failures();
    UNDO_SECTYPE u = {};
    u.what = what;
    // A failed snapshot has been reported; the change is then made without
    // an undo step.
    int recording = undo_enabled && snap_secfile(u.sec_before);
    // A changed flag that did not reach the file fails the change as well.
    if (!relink() || pl_write_failures() != failed) {
        sect_putback(saved);
        if (recording) drop_before(u.sec_before);
        pl_set_cursor(old);
        return 0;
    }
    if (recording) {
        unsigned char bytes[UNDO_SECTYPE_SIZE];
        // Without the after snapshot the change stays and still returns 1, but it cannot be
        // undone.
        if (snap_secfile(u.sec_after)) {
            undo_sectype_encode(&u, bytes);
            addto_undo(30, bytes, UNDO_SECTYPE_SIZE);
        } else {
            drop_before(u.sec_before);
        }
    }
    pl_set_cursor(old);
    return 1;
}

int chosen_place(HWND dlg, char *kind, int *parent)
{
    // With no line selected CB_GETCURSEL gives -1, which ends up as Regular under the root, index
    // 0.
    int type = (int)pl_send_dlg_item_message(dlg, 101, CB_GETCURSEL, 0, 0);
    *parent = 0;
    *kind = type == SECTTYPE_VOID ? SECT_VOID : (type == SECTTYPE_INTERIOR ? SECT_INTERIOR : SECT_REGULAR);
    if (*kind == SECT_REGULAR) return 1;
    char name[SEC_NAMELEN + 1];
    if (pl_send_dlg_item_message(dlg, 102, CB_GETCOUNT, 0, 0) <= 0 ||
        !combo_seltext(pl_get_dlg_item(dlg, 102), name)) {
        error_box("Sorry, no enclosing section is available.");
        return 0;
    }
    SECREC encl;
    if (!ret_sect(name, &encl)) return 0;
    *parent = encl.index;
    return 1;
}

int typedlg_command(HWND dlg, WPARAM wp, int (*apply)(HWND dlg))
{
    switch (LOWORD(wp)) {
    case 101:
        if (HIWORD(wp) == CBN_SELCHANGE)
            pl_enable_window(pl_get_dlg_item(dlg, 102),
                             pl_send_dlg_item_message(dlg, 101, CB_GETCURSEL, 0, 0) > SECTTYPE_REGULAR);
        return 1;
    // The dialog closes whether or not apply succeeded; its result only tells typedlg_run whether
    // to redraw.
    case 103: pl_end_dialog(dlg, apply(dlg)); return 1;
    case 104:
    case IDCANCEL: pl_end_dialog(dlg, 0); return 1;
    default: return 0;
    }
}

int typedlg_run(HWND hwnd, const char *tmpl, DLGPROC proc, int need_section)
{
    if (!proj_open) {
        error_box("No Project is Currently Open.");
        return 0;
    }
    if (need_section && !need_current_section()) return 0;
    intptr_t r = modal_dialog(tmpl, hwnd, proc, 0);
    if (hwnd_main) pl_update_window(hwnd_main);
    if (r == 1) request_redraw(0, 0);
    return 1;
}

// ---- Change Type ----

namespace {

// The current section and everything below it.
bool is_current_rec(const SECREC &rec, void *) { return strcasecmp(rec.file, cur_section) == 0; }

void init_rooftypedlg(HWND dlg)
{
    SECREC rec;
    if (!find_sect(cur_section, &rec, 1)) return;
    char name[SEC_NAMELEN + 1];
    sect_trimupper(rec.name, name);
    pl_set_dlg_item_text(dlg, 100, name);
    HWND types = pl_get_dlg_item(dlg, 101), encl = pl_get_dlg_item(dlg, 102);
    fill_typebox(types, rec.kind == SECT_VOID ? SECTTYPE_VOID : (rec.kind == SECT_INTERIOR ? SECTTYPE_INTERIOR : SECTTYPE_REGULAR));
    // The current section and its subtree are left out, since hanging it under one of them would
    // make a loop.
    fill_enclosers(encl, is_current_rec, nullptr);
    // The first line stands when the parent is not in the box, as when it is the root.
    int line = 0;
    if (rec.kind == SECT_VOID || rec.kind == SECT_INTERIOR) {
        // Back over the previous siblings to the parent.
        SECREC up;
        int index = rec.index;
        // s_find_parent gives 1 for a previous sibling and 0 for the parent. For the third child C
        // of P the steps are C to B, B to A, A to P. The step limit ends the search if the links
        // run in a circle.
        for (int steps = 0; steps <= sec_count(); steps++) {
            int r = s_find_parent(index, &up);
            if (r < 0) break;
            if (r == 0) {
                sect_trimupper(up.name, name);
                int found = (int)pl_send_message(encl, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)name);
                if (found >= 0) line = found;
                break;
            }
            index = up.index;
        }
    }
    pl_send_message(encl, CB_SETCURSEL, (WPARAM)line, 0);
    pl_enable_window(encl, rec.kind == SECT_VOID || rec.kind == SECT_INTERIOR);
    pl_set_focus(types);
}

int apply_rooftype(HWND dlg)
{
    SECREC rec;
    if (!find_sect(cur_section, &rec, 1)) return 0;
    char kind;
    int parent;
    // Regular to Regular changes nothing, so it ends here without a relink or an undo step.
    if (pl_send_dlg_item_message(dlg, 101, CB_GETCURSEL, 0, 0) <= SECTTYPE_REGULAR && rec.kind != SECT_VOID &&
        rec.kind != SECT_INTERIOR)
        return 0;
    if (!chosen_place(dlg, &kind, &parent)) return 0;
    return sect_change(0, [&] {
        // Marked before the move, while the section still hangs under its old parent, and again
        // afterwards for the new one unless that is the root.
        mark_parent_changed();
        int ok = sect_relink(rec.index, parent, kind);
        if (ok && kind != SECT_REGULAR) mark_parent_changed();
        return ok;
    });
}

}  // namespace

intptr_t RoofTypeDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM)
{
    return dialog_frame(dlg, msg, wp, init_rooftypedlg, FALSE, [](HWND d, WPARAM w) -> intptr_t {
        return typedlg_command(d, w, apply_rooftype) ? TRUE : FALSE;
    });
}

int rooftype_fn(HWND hwnd) { return typedlg_run(hwnd, "RoofTypeDlg", RoofTypeDlgProc, 1); }
