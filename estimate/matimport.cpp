/*
 * Parses the text form of the materials into a linked list and hands that list to the import
 * dialog. importmat_getline splits one line into eight fields, and read_importlist uses the first
 * field to start a material or to add an entry to the current one. A malformed line stops the
 * reading, but the materials gathered before it stay in the list. import_materials owns the list:
 * it closes the text file before the dialog opens and frees what is left of the list afterwards.
 */
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "estimate/materials.h"
#include "model/textcopy.h"
#include "platform/cursor.h"
#include "platform/files.h"
#include "platform/window.h"
#include "services/handles.h"
#include "services/ini.h"
#include "services/msgbox.h"
#include "services/progdir.h"

namespace {

void line_error(const char *format, int line)
{
    char msg[200];
    std::snprintf(msg, sizeof msg, format, line);
    error_box(msg);
}

// Only the first character of a code field counts, in either case: "taper" and "T" both give 'T'.
// An empty field gives a zero character.
char first_upper(const char *s) { return (char)std::toupper((unsigned char)s[0]); }

// The next entry of the current material; null when it holds all it can
// (the material is then marked incomplete and the line is left out).
MATENTRY *new_entry(IMPMAT *m)
{
    if (m->rec.count >= MAT_ENTRIES) {
        m->incomplete = 1;
        return nullptr;
    }
    return &m->rec.entry[m->rec.count++];
}

}  // namespace

int importmat_getline(FILE *f, char field[MATFIELDS][MATFIELD_SIZE], int *stop, int line)
{
    *stop = 0;
    // Cleared up front so that a short line leaves empty strings behind, not the fields of the
    // line before.
    for (int k = 0; k < MATFIELDS; k++) field[k][0] = '\0';
    int k = 0, n = 0, c;
    char text[MATFIELD_SIZE + 1];
    text[0] = '\0';
    while ((c = std::fgetc(f)) != EOF && c != '\n') {
        if (c == ',') {
            // Commas past the eighth field are still counted in k but store nothing; the count is
            // what lets the check below reject the line.
            if (k < MATFIELDS) strcpy_max(text, field[k], MATFIELD_SIZE - 1);
            k++;
            n = 0;
            text[0] = '\0';
        } else if (n < MATFIELD_SIZE) {
            // Characters after the 80th of a field are dropped while reading goes on to the next
            // comma, so an overlong field does not shift the ones after it.
            text[n++] = (char)c;
            text[n] = '\0';
        }
    }
    // A CR LF line end leaves its carriage return on the last field.
    if (c == '\n' && n > 0 && text[n - 1] == '\r') text[--n] = '\0';
    if (k < MATFIELDS) strcpy_max(text, field[k], MATFIELD_SIZE - 1);
    // Set even when the line is good: a last line without a line end is returned with 1 and still
    // processed, and the caller's loop ends after it.
    if (c == EOF) *stop = 1;
    // k counts commas, so seven of them mean eight fields.
    if (k == MATFIELDS - 1) return 1;
    // Nothing was read before the end, as after a final line end: a normal finish without a
    // message. An empty line inside the file is not covered by this and gets the error.
    if (c == EOF && k == 0 && n == 0) return 0;
    line_error("ERROR(importmat_getline): Line #%d - incorrect number of fields; reading stopped.", line);
    *stop = 1;
    return 0;
}

IMPMAT *read_importlist(FILE *f)
{
    // tail points at the link to fill next, so materials are appended in file order without a
    // special case for the first one.
    IMPMAT *list = nullptr, **tail = &list, *cur = nullptr;
    char kind = 0;  // of the current material: 'T', 'F' or none
    char field[MATFIELDS][MATFIELD_SIZE];
    int stop = 0;
    for (int line = 1; !stop; line++) {
        // A 0 comes with stop set in importmat_getline, so continue leaves the loop here.
        if (!importmat_getline(f, field, &stop, line)) continue;
        switch (first_upper(field[0])) {
        case 'M': {
            char sub = first_upper(field[2]);
            if (sub != 'T' && sub != 'F') {
                line_error("ERROR(import_materials): Line #%d - unknown taper/fill code; reading stopped.", line);
                stop = 1;
                break;
            }
            kind = sub;
            // Zeroed memory gives count 0, incomplete 0 and a null next, which new_entry and the
            // list walks rely on.
            IMPMAT *m = (IMPMAT *)std::calloc(1, sizeof(IMPMAT));
            if (!m) {
                line_error("ERROR(import_materials): Could not allocate memory; reading stopped at line #%d.", line);
                stop = 1;
                break;
            }
            strcpy_max(field[1], m->rec.name, (int)sizeof m->rec.name - 1);
            m->rec.subtype = sub;
            m->rec.unit = first_upper(field[3]);
            m->rec.real1 = (float)ini_textreal(field[4]);
            m->rec.real2 = (float)ini_textreal(field[5]);
            // Text that is no number gives 0 here; repair_material later raises a bundle of 0 or
            // less to 1. The bundle stands between real2 and real3, as material_text writes it.
            m->rec.bundle = (int16_t)std::atoi(field[6]);
            m->rec.real3 = (float)ini_textreal(field[7]);
            *tail = cur = m;
            tail = &m->next;
            break;
        }
        case 'T': {
            // kind starts as 0 and takes the code of the latest M line, so this rejects entries
            // before any material as well as entries of the other kind. Past this check cur is not
            // null.
            if (kind != 'T') {
                line_error("ERROR(import_materials): Line #%d - improper itemize taper code; reading stopped.", line);
                stop = 1;
                break;
            }
            MATENTRY *e = new_entry(cur);
            // From the 101st entry on, the line is skipped and reading continues with the next
            // one.
            if (!e) break;
            strcpy_max(field[1], e->name, (int)sizeof e->name - 1);
            e->type = first_upper(field[2]);
            e->slope = (float)ini_textreal(field[3]);
            e->real2 = (float)ini_textreal(field[4]);
            e->real3 = (float)ini_textreal(field[5]);
            e->bundle = (int16_t)std::atoi(field[6]);
            e->real4 = (float)ini_textreal(field[7]);
            break;
        }
        case 'F': {
            if (kind != 'F') {
                line_error("ERROR(import_materials): Line #%d - improper itemize fill code; reading stopped.", line);
                stop = 1;
                break;
            }
            MATENTRY *e = new_entry(cur);
            if (!e) break;
            // For a fill entry slope holds the thickness, and the field order differs from that of
            // the taper line.
            e->slope = (float)ini_textreal(field[1]);
            e->type = first_upper(field[2]);
            e->real2 = (float)ini_textreal(field[3]);
            e->real3 = (float)ini_textreal(field[4]);
            e->bundle = (int16_t)std::atoi(field[5]);
            e->real4 = (float)ini_textreal(field[6]);
            strcpy_max(field[7], e->desc, 15);
            break;
        }
        default:
            line_error("ERROR(import_materials): Line #%d - unknown code; reading stopped.", line);
            stop = 1;
        }
    }
    return list;
}

void free_importlist(IMPMAT **list)
{
    while (*list) {
        IMPMAT *next = (*list)->next;
        std::free(*list);
        *list = next;
    }
}

int import_materials(HWND parent)
{
    std::string path;
    pl_find_path(std::string(prog_dir) + "MATERIAL.TXT", &path);
    FILE *f = pl_fopen_read(path, PL_MAX_CHOSEN, PL_LINK::FOLLOW);
    if (!f) {
        error_box("ERROR(import_materials): Could not open MATERIAL.TXT.");
        return 0;
    }
    HCURSOR cursor = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    IMPMAT *list = read_importlist(f);
    std::fclose(f);
    pl_set_cursor(cursor);
    // The dialog gets the address of the list head, because save_importmatdlg removes unmarked
    // materials and may change the head. Freeing through the same variable then covers exactly the
    // nodes still linked.
    modal_dialog("ImportMatDlg", parent, ImportMatDlgProc, (LPARAM)&list);
    if (parent) pl_invalidate_rect(parent, nullptr, 1);
    free_importlist(&list);
    return 1;
}
