/*
 * Lets the user choose which of the parsed materials to store, and writes them to the material
 * file. The dialog procedure keeps the address of the caller's list head, fills the list box from
 * it, and on import drops the unmarked nodes and repairs bad values in the others. store_materials
 * then builds the complete new file in memory, either from nothing or after the existing records,
 * and replaces the file in one call. Notices about repairs come last, after a successful write.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "estimate/materials.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/messagebox.h"
#include "platform/window.h"
#include "services/handles.h"
#include "services/msgbox.h"
#include "modes/panes.h"

namespace {

// Borrowed from import_materials, which frees the nodes that remain; save_importmatdlg frees the
// ones it unlinks.
IMPMAT **import_list;  // while the dialog is open

// These values index both bad_text and the bad[] flags, so the order of the texts must follow
// them. A flag is set, not counted: a repair made on fifty entries gives one warning.
enum { BAD_UM, BAD_BUNDLE, BAD_TYPE, BAD_NAME, BAD_SLOPE, BAD_THICKNESS, BAD_COUNT };
const char *const bad_text[BAD_COUNT] = {
    "WARNING: Bad UM was reset.",
    "WARNING: Bad Bundle was reset.",
    "WARNING: Bad Type was reset.",
    "WARNING: Bad Tandem Pre-Cut cricket name was reset.",
    "WARNING: Bad Tandem Pre-Cut cricket slope was reset.",
    "WARNING: Bad Tandem Pre-Cut cricket thickness was reset.",
};

void repair_entry(char subtype, MATENTRY *e, int bad[BAD_COUNT])
{
    if (subtype == 'T') {
        // strchr also finds the terminating zero of its string, so an empty type would pass
        // without the second test.
        if (!std::strchr("NVHG", e->type) || !e->type) {
            e->type = 'N';
            bad[BAD_TYPE] = 1;
        }
        if (e->type == 'G') {
            // The slope is settled before the name because the name depends on it: 0.5 goes with
            // "Q", 0.25 with "X" or "Y". An entry with slope 0.3 and name "Y" becomes 0.5 and then
            // "Q", and sets both flags. Both slopes are exact in binary, so comparing floats with
            // != works here.
            if (e->slope != 0.5f && e->slope != 0.25f) {
                e->slope = 0.5f;
                bad[BAD_SLOPE] = 1;
            }
            bool named = e->slope == 0.5f ? !std::strcmp(e->name, "Q")
                                          : !std::strcmp(e->name, "X") || !std::strcmp(e->name, "Y");
            if (!named) {
                std::strcpy(e->name, e->slope == 0.5f ? "Q" : "X");
                bad[BAD_NAME] = 1;
            }
        }
    } else {
        if (e->type != 'N' && e->type != 'G') {
            e->type = 'N';
            bad[BAD_TYPE] = 1;
        }
        // A fill entry of type 'G' has a single permitted thickness, 2 inches, held in slope.
        if (e->type == 'G' && e->slope != 2.0f) {
            e->slope = 2.0f;
            bad[BAD_THICKNESS] = 1;
        }
    }
    if (e->bundle <= 0) {
        e->bundle = 1;
        bad[BAD_BUNDLE] = 1;
    }
}

void repair_material(MATREC *m, int bad[BAD_COUNT])
{
    if (m->unit != 'B' && m->unit != 'I' && m->unit != 'S') {
        m->unit = 'B';
        bad[BAD_UM] = 1;
    }
    if (m->bundle <= 0) {
        m->bundle = 1;
        bad[BAD_BUNDLE] = 1;
    }
    for (int i = 0; i < m->count; i++) repair_entry(m->subtype, &m->entry[i], bad);
}

int confirm(const char *text)
{
    return pl_message_box(nullptr, text, "Import Materials", MB_OKCANCEL | MB_TASKMODAL) == IDOK;
}

void warn_incomplete(const IMPMAT *m)
{
    if (!m->incomplete) return;
    char msg[100];
    std::snprintf(msg, sizeof msg, "WARNING: Could not import all itemized panels for %s.", m->rec.name);
    error_box(msg);
}

// Appends one encoded record to the file image. The index must equal the number of records already
// in the image, since m_put_rec later writes a record to the place its index names.
void add_record(std::string &file, IMPMAT *m, int index, int number)
{
    m->rec.index = (int16_t)index;
    m->rec.number = (int16_t)number;
    warn_incomplete(m);
    unsigned char bytes[MATREC_SIZE];
    encode_matrec(&m->rec, bytes);
    file.append((const char *)bytes, sizeof bytes);
}

// The existing file's whole records and the material numbers they take.
int read_existing(std::string *bytes, bool taken[MAT_NUMBERS])
{
    if (!m_open()) return 0;
    int n = 0;
    MATREC rec;
    for (int ok = m_first_rec(&rec); ok; ok = m_next_rec(&rec)) {
        // Numbers outside 0-999 are ignored: they would fall outside taken[] and are not handed
        // out to new materials either.
        if (rec.number >= 0 && rec.number < MAT_NUMBERS) taken[rec.number] = true;
        n++;
    }
    m_cls();
    if (!pl_read_chosen(matfile_path(), bytes, PL_MAX_RECORDS)) {
        error_box("ERROR(m_open): Can't open Material File.");
        return 0;
    }
    // Cuts off a partial record at the end, so that appended ones start on a record boundary. With
    // three records and 100 stray bytes, n is 3 and 14544 bytes remain. The old records are kept
    // as raw bytes and are not encoded again.
    bytes->resize((size_t)n * MATREC_SIZE);
    return 1;
}

// Writes the materials of the list as the option says; 0 when nothing was
// written because the user cancelled or a write failed (after its message).
int store_materials(IMPMAT *list, int overwrite, int *leftover)
{
    if (!confirm(overwrite ? "About to overwrite materials with materials from MATERIAL.TXT.  OK?"
                           : "About to append materials with materials from MATERIAL.TXT.  OK?"))
        return 0;
    HCURSOR cursor = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    std::string file;
    *leftover = 0;
    if (overwrite) {
        int n = 0;
        // When overwriting, position and number are the same, counting from 0; the 1001st material
        // sets leftover and ends the loop.
        for (IMPMAT *m = list; m; m = m->next, n++) {
            if (n >= MAT_NUMBERS) {
                *leftover = 1;
                break;
            }
            add_record(file, m, n, n);
        }
    } else {
        bool taken[MAT_NUMBERS] = {};
        if (!read_existing(&file, taken)) {
            pl_set_cursor(cursor);
            return 0;
        }
        // Index and number part ways when appending: the index goes on from the end of the file,
        // while the number takes the lowest free value. With existing numbers 0, 1 and 3, three
        // new materials get indexes 3, 4, 5 and numbers 2, 4, 5. number only moves upward, so
        // taken[] needs no update for the new ones.
        int index = (int)(file.size() / MATREC_SIZE), number = 0;
        for (IMPMAT *m = list; m; m = m->next) {
            while (number < MAT_NUMBERS && taken[number]) number++;
            if (number >= MAT_NUMBERS) {
                *leftover = 1;
                break;
            }
            add_record(file, m, index++, number++);
        }
    }
    std::string why;
    int ok = pl_replace_file(matfile_path(), file.data(), file.size(), &why);
    pl_set_cursor(cursor);
    if (!ok) {
        error_box(overwrite ? "ERROR(save_importmatdlg): Could not recreate Material File."
                            : "ERROR(save_importmatdlg): Could not write Material File.");
        return 0;
    }
    return 1;
}

}  // namespace

void init_importmatdlg(HWND dlg)
{
    HWND box = pl_get_dlg_item(dlg, IMPMATDLG_LIST);
    subclass_shiftlist(box);
    // List box entry i must stand for the i-th node of the list; save_importmatdlg pairs them by
    // that position alone.
    for (IMPMAT *m = *import_list; m; m = m->next) pl_send_message(box, LB_ADDSTRING, 0, (LPARAM)m->rec.name);
    pl_send_message(box, LB_SETSEL, TRUE, -1);
    pl_send_message(box, LB_SETCARETINDEX, 0, 0);
    HWND option = pl_get_dlg_item(dlg, IMPMATDLG_OPTION);
    // The position in the combo box is the option: 0 appends, 1 overwrites, as save_importmatdlg
    // tests it.
    pl_send_message(option, CB_ADDSTRING, 0, (LPARAM) "Append to Existing Materials");
    pl_send_message(option, CB_ADDSTRING, 0, (LPARAM) "Overwrite Existing Materials");
    pl_send_message(option, CB_SETCURSEL, 0, 0);
    pl_set_focus(box);
}

int save_importmatdlg(HWND dlg)
{
    int bad[BAD_COUNT] = {};
    // at points at the link leading to the current node, so unlinking works the same for the head
    // as for later nodes. i counts list box entries and advances for removed nodes too: with B
    // unmarked in A, B, C, entry 1 unlinks B, and entry 2 is then matched with C through the link
    // of A.
    IMPMAT **at = import_list;
    for (int i = 0; *at; i++) {
        IMPMAT *m = *at;
        // An error result is negative and counts as unmarked.
        if (pl_send_dlg_item_message(dlg, IMPMATDLG_LIST, LB_GETSEL, (WPARAM)i, 0) <= 0) {
            *at = m->next;
            std::free(m);
            continue;
        }
        repair_material(&m->rec, bad);
        at = &m->next;
    }
    if (!*import_list) {
        error_box("No materials were selected therefore none were imported.");
        return 1;
    }
    int overwrite = pl_send_dlg_item_message(dlg, IMPMATDLG_OPTION, CB_GETCURSEL, 0, 0) == 1;
    int leftover = 0;
    // Returns 1 here as well, after a cancel or a failed write. The unmarked nodes are gone by
    // now, so the list no longer matches the list box and the dialog must not run this a second
    // time.
    if (!store_materials(*import_list, overwrite, &leftover)) return 1;
    if (leftover) error_box("WARNING: Maximum number of materials reached.");
    for (int k = 0; k < BAD_COUNT; k++)
        if (bad[k]) error_box(bad_text[k]);
    error_box("Materials have been successfully imported from MATERIAL.TXT.");
    return 1;
}

intptr_t ImportMatDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG:
        // Must come before init_importmatdlg, which reads the list through this pointer.
        import_list = (IMPMAT **)lp;
        center_dialog(dlg);
        init_importmatdlg(dlg);
        return FALSE;  // the focus is on the list
    case WM_COMMAND:
        switch (LOWORD(wp)) {
        case IMPMATDLG_MARKALL:
        case IMPMATDLG_UNMARKALL: {
            HWND box = pl_get_dlg_item(dlg, IMPMATDLG_LIST);
            // Index -1 applies the mark to all entries at once.
            pl_send_message(box, LB_SETSEL, LOWORD(wp) == IMPMATDLG_MARKALL, -1);
            pl_send_message(box, LB_SETCARETINDEX, 0, 0);
            return TRUE;
        }
        case IMPMATDLG_IMPORT:
            if (save_importmatdlg(dlg)) pl_end_dialog(dlg, IDOK);
            return TRUE;
        case IMPMATDLG_CANCEL:
        case IDCANCEL: pl_end_dialog(dlg, 0); return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
