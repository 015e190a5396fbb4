// Rename: a new name for the current section, shown at once on the
// drawing, in the selector bar and in the marked-sections list.
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "model/multisect.h"
#include "edit/sectguards.h"
#include "edit/secttype.h"
#include "model/project.h"
#include "edit/roofnamedlg.h"
#include "model/section.h"
#include "model/undo.h"
#include "services/drawing.h"
#include "modes/giline.h"
#include "services/handles.h"
#include "services/msgbox.h"
#include "modes/refpnt.h"
#include "view/redraw.h"
#include "view/sectdraw.h"

namespace {

// Draws or erases the name label of one section, bracketed by two draw_refpnt calls within a
// single begin and end of drawing.
void draw_label(const char *file, int erase)
{
    begin_drawing(hwnd_main);
    draw_refpnt();
    draw_sectionname(file, erase);
    draw_refpnt();
    end_drawing(hwnd_main);
}

}  // namespace

// Asks for the name, refuses duplicates, rewrites the section record and then brings the marked
// list, selector bar and label into line. It returns 1 only after a real change; cancelling,
// keeping the name or a failed write gives 0 and adds no undo step.
int rename_roof(HWND hwnd)
{
    if (!need_project()) return 0;
    if (!need_current_section()) return 0;
    SECREC rec;
    if (!find_sect(cur_section, &rec, 1)) return 0;
    char name[SEC_NAMELEN + 1];
    snprintf(name, sizeof name, "%s", rec.name);
    if (!roofnamedlg_run(hwnd, name, sizeof name, ROOFNAME_RENAME)) return 0;
    char old[SEC_NAMELEN + 1];
    sect_trimupper(rec.name, old);
    // Comes before the duplicate test, which would otherwise find this section's own name and
    // report an error.
    if (strcasecmp(old, name) == 0) return 0;
    if (section_exists(name)) {
        char text[128];
        snprintf(text, sizeof text, "ERROR(rename_roof): Section %s already exists!", name);
        error_box(text);
        return 0;
    }

    UNDO_RENAME u = {};
    snprintf(u.file, sizeof u.file, "%s", rec.file);
    snprintf(u.before, sizeof u.before, "%s", rec.name);
    snprintf(u.after, sizeof u.after, "%s", name);
    SECREC renamed = rec;
    snprintf(renamed.name, sizeof renamed.name, "%s", name);
    // The label is identified by file, not by text, so it has to be erased while the record still
    // carries the old name.
    draw_label(rec.file, 1);
    if (s_put_rec(rec.index, &renamed) != SECREC_SIZE) {
        // The list in memory follows the record; the file may hold either.
        s_put_rec(rec.index, &rec);
        draw_label(rec.file, 0);
        return 0;
    }
    // The marked list stores names, so its entry must follow the rename; the stored form may be
    // trimmed or raw, hence two comparisons.
    for (int i = 0; i < multisect_count && i < MULTISECT_MAX; i++)
        if (strcasecmp(multisect_list[i], old) == 0 || strcasecmp(multisect_list[i], rec.name) == 0) {
            snprintf(multisect_list[i], sizeof multisect_list[i], "%s", name);
            break;
        }
    reopen_cursect(1);
    giline_setsection(name);
    giline_fillsections();
    giline_selsection();
    draw_label(rec.file, 0);
    set_fullredraw(1);
    unsigned char bytes[UNDO_RENAME_SIZE];
    undo_rename_encode(&u, bytes);
    addto_undo(24, bytes, UNDO_RENAME_SIZE);
    request_redraw(0, 0);
    return 1;
}
