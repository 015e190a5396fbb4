// The Undo and Redo commands, the labels of the kinds, the menu texts and
// the dispatcher that runs a kind's handler.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "estimate/setuptables.h"
#include "model/commitmark.h"
#include "model/project.h"
#include "model/section.h"
#include "model/undo.h"
#include "project/undo_helpline.h"
#include "project/undo_many.h"
#include "project/undo_sections.h"
#include "model/undo_shape.h"
#include "edit/sectmove.h"
#include "shell/quickmenu.h"
#include "project/workanglecmd.h"
#include "platform/cursor.h"
#include "platform/menu.h"
#include "services/handles.h"
#include "services/msgbox.h"
#include "services/settings.h"
#include "view/annotundo.h"
#include "view/redraw.h"

namespace {

// A handler returns nothing, so apply_undo learns of success from commit_begin and commit_end and
// not from the handler itself.
typedef void (*UNDOHANDLER)(const unsigned char *rec, int len, int undo);

// The handler of each kind. Every kind from 1 to UNDO_MAXKIND has one; a
// number outside them (a damaged undo list) has none and restores nothing.
UNDOHANDLER handler_of(int kind)
{
    // Kinds 13 and 14 share a handler, as do 19 and 20; they stay separate kinds because
    // kind_label names them differently.
    switch (kind) {
    case 1: return undoredo_eraseobj;
    case 2: return undoredo_addarea;
    case 3: return undoredo_addcrik;
    case 4: return undoredo_manualarea;
    case 5: return undoredo_openclosearea;
    case 6: return undoredo_orientarea;
    case 7: return undoredo_annot;
    case 8: return undoredo_lowall;
    case 9: return undoredo_additem;
    case 10: return undoredo_fullseq;
    case 11: return undoredo_moveitem;
    case 12: return undoredo_movecrik;
    case 13:
    case 14: return undoredo_autoarea;
    case 15: return undoredo_criktype;
    case 16: return undoredo_ridge;
    case 17: return undoredo_explodecrik;
    case 18: return undoredo_wacrik;
    case 19:
    case 20: return undoredo_copycrik;
    case 21: return undoredo_eaarea;
    case 22: return undoredo_copyitem;
    case 23: return undoredo_dualarea;
    case 25: return undoredo_erasepnt;
    case 26: return undoredo_adjust;
    case 27: return undoredo_addpnt;
    case 28: return undoredo_expandareas;
    case 38: return undoredo_multwacrik;
    case 41: return undoredo_edgeprops;
    case 24: return undoredo_rename;
    case 29: return undoredo_addroof;
    case 30: return undoredo_sectype;
    case 31: return undoredo_moveroof;
    case 32: return undoredo_helpline;
    case 33: return undoredo_eraseall;
    case 34: return undoredo_eraseroof;
    case 35: return undoredo_splitroof;
    case 36: return undoredo_addroofs;
    case 37: return undoredo_stretch;
    case 39: return undoredo_autodimen;
    case 40: return undoredo_workingangle;
    default: return nullptr;
    }
}

// The project files the kind's handler rewrites, each kept whole by the
// commit marker while it runs. Add a kind's files with its handler.
std::vector<std::string> handler_files(int kind, const unsigned char *rec, int len)
{
    std::vector<std::string> files;
    auto shape = [&files](const char *file) {
        // An empty name or one with a path separator adds no file to the list; delete_shapefile
        // refuses the same names.
        if (!file[0] || strpbrk(file, "/\\")) return;
        std::string f = std::string(file) + ".R80";
        for (char &c : f) c = (char)toupper((unsigned char)c);
        files.push_back(f);
    };
    // A kind missing here, such as the help line (32), gives an empty list, and its handler then
    // runs without a file named to the marker.
    switch (kind) {
    case 1: case 9: case 11: case 22:
    case 2: case 3: case 4: case 5: case 6: case 8: case 10: case 12: case 13: case 14: case 15:
    case 16: case 17: case 18: case 19: case 20: case 21: case 23: case 25: case 26: case 27:
    case 28: case 38: case 41: {
        // The item type stands in front of the section's prefix in some.
        int at = kind == 1 || kind == 9 || kind == 11 || kind == 22 ? 2 : 0;
        // For kinds 1, 9, 11 and 22 the prefix starts at byte 2, after the 16-bit item type, so
        // the record must be two bytes longer. Without this offset the type would be read as part
        // of the file name.
        if (len < at + UNDOSHP_SIZE) break;
        UNDOSHP s;
        undoshp_decode(rec + at, &s);
        files.push_back("FILE00.S80");  // marks and boxes
        shape(s.file);
        break;
    }
    case 7:
    case 39: files.push_back("DIMEN.D80"); break;
    case 24:
    case 30: files.push_back("FILE00.S80"); break;
    case 29:
        // A record too short for its kind lists no files; the handler makes the same length test
        // and changes nothing.
        if (len >= UNDO_ADDROOF_SIZE) {
            std::unique_ptr<UNDO_ADDROOF> r(new UNDO_ADDROOF);
            undo_addroof_decode(rec, r.get());
            files.push_back("FILE00.S80");
            shape(r->file);
        }
        break;
    case 34:
    case 36:
        if (len >= UNDO_SECTS_SIZE) {
            std::unique_ptr<UNDO_SECTS> r(new UNDO_SECTS);
            undo_sects_decode(rec, r.get());
            files.push_back("FILE00.S80");
            // The loop is bounded by the count and by the array length, so a negative count lists
            // no shape file and one that is too large stops at UNDO_MAXSECTS.
            for (int i = 0; i < r->n && i < UNDO_MAXSECTS; i++) shape(r->files[i]);
        }
        break;
    case 35:
        if (len >= UNDO_SPLITROOF_SIZE) {
            UNDO_SPLITROOF r;
            undo_splitroof_decode(rec, &r);
            files.push_back("FILE00.S80");
            // Both parts are listed in either direction: undo rewrites the first and deletes the
            // new one, redo writes both.
            shape(r.file);
            shape(r.newfile);
        }
        break;
    case 31:
        if (len >= UNDO_MOVESECT_SIZE) {
            std::unique_ptr<UNDO_MOVESECT> r(new UNDO_MOVESECT);
            undo_movesect_decode(rec, r.get());
            files.push_back("FILE00.S80");
            for (int i = 0; i < r->n && i < UNDO_MAXSECTS; i++) shape(r->s.files[i]);
        }
        break;
    case 37:
        if (len >= UNDO_STRETCH_SIZE) {
            std::unique_ptr<UNDO_STRETCH> r(new UNDO_STRETCH);
            undo_stretch_decode(rec, r.get());
            files.push_back("FILE00.S80");
            for (int i = 0; i < r->n && i < UNDO_MAXSECTS; i++) shape(r->s.files[i]);
        }
        break;
    case 33:
        if (len >= UNDO_ERASEALL_SIZE) {
            UNDO_ERASEALL r;
            undo_eraseall_decode(rec, &r);
            files.push_back("FILE00.S80");
            files.push_back("DIMEN.D80");
            shape(r.file);
        }
        break;
    case 40:
        if (len >= UNDO_WORKANGLE_SIZE) {
            std::unique_ptr<UNDO_WORKANGLE> r(new UNDO_WORKANGLE);
            undo_workangle_decode(rec, r.get());
            // The files are listed just for a step that also rotated the project; for any other
            // value of rotated the list stays empty.
            if (r->rotated != 1) break;
            files.push_back("FILE00.S80");
            files.push_back("DIMEN.D80");
            files.push_back("SETTINGS.G80");
            for (int i = 0; i < r->n && i < UNDO_MAXSECTS; i++) shape(r->files[i]);
        }
        break;
    default: break;
    }
    return files;
}

// Reads a little-endian 32-bit number at off; the bytes 2C 01 00 00 give 300. When rec is null or
// fewer than four bytes remain, ok becomes 0 and the returned 0 must not be taken for a value.
int32_t rec_i32(const unsigned char *rec, int len, int off, int *ok)
{
    if (!rec || off + 4 > len) {
        *ok = 0;
        return 0;
    }
    *ok = 1;
    // The bytes are put together one at a time because off need not be aligned, and as unsigned
    // numbers so that a high top byte is not shifted into a sign bit.
    return (int32_t)((uint32_t)rec[off] | (uint32_t)rec[off + 1] << 8 | (uint32_t)rec[off + 2] << 16 |
                     (uint32_t)rec[off + 3] << 24);
}

// Label of a kind whose text is chosen by an int32 sub-kind at off.
const char *by_what(const unsigned char *rec, int len, int off, const char *const *texts, int n)
{
    int ok;
    int32_t v = rec_i32(rec, len, off, &ok);
    // The sub-kind is checked against the table before it is used as an index, and a null entry
    // marks a number with no label. In k2, 13 gives "Add High Area on Edge" while 7 gives "Unknown
    // Command".
    if (!ok || v < 0 || v >= n || !texts[v]) return "Unknown Command";
    return texts[v];
}

const char *by_char(const unsigned char *rec, int len, int off, const char *keys, const char *const *texts)
{
    // The zero byte has to be refused here: strchr would match it with the end of keys, and the
    // index would lie one past the last text.
    if (!rec || off >= len || !rec[off]) return "Unknown Command";
    const char *k = strchr(keys, rec[off]);
    // The position of the letter in keys is the index into texts, so for kind 3 the letter F, at
    // position 2, gives "Add Full Cricket".
    return k ? texts[k - keys] : "Unknown Command";
}

enum { SHP_END = UNDOSHP_SIZE, BOXES = 64 };

// Returns a fixed text for all kinds but 9, which writes into buf; the result must therefore not
// be used after the caller's buf is gone.
const char *kind_label(int kind, const unsigned char *rec, int len, char *buf, size_t buflen)
{
    static const char *const k1[] = {"Erase Drain", "Erase Item", "Erase Cricket"};
    // The index is the area's sub-kind: low areas from 0, the matching high areas from 10, the
    // sump at 20. The null entries keep these positions and must stay when a text is added.
    static const char *const k2[21] = {
        "Add Low Area on Drain", "Add Low Area Between Drains", "Add Low Area on Corner",
        "Add Low Area on Edge", "Add Low Area Between Points", nullptr, nullptr, nullptr, nullptr, nullptr,
        "Add High Area on Drain", "Add High Area Between Drains", "Add High Area on Corner",
        "Add High Area on Edge", "Add High Area Between Points", nullptr, nullptr, nullptr, nullptr, nullptr,
        "Add Sump on Drain"};
    // The order follows the key letters given for kind 3 below; a new text needs its letter at the
    // same position in that string.
    static const char *const k3[] = {
        "Add Four Sided Cricket", "Add Corner Cricket", "Add Full Cricket", "Add Long Cricket",
        "Add Quarter Cricket", "Add Full Snub Nosed Cricket", "Add To Wall Cricket", "Add V-Shape Cricket",
        "Add Wide Cricket", "Add Long Snub Nosed Cricket", "Add Wide Snub Nosed Cricket",
        "Add Quarter Snub Nosed Cricket"};
    static const char *const k4[] = {"Manual Expand Low/High Area", "Manual Shrink Low/High Area"};
    static const char *const k7[] = {
        "Add Horizontal Dimension", "Add Vertical Dimension", "Add Sloped Dimension", "Delete Dimension",
        "Change Dimension Text", "Add Note", "Delete Note", "Change Note", "Add Arrow", "Delete Arrow"};
    static const char *const k8[] = {"Low All Drains", "Low All Edges", "High All Edges"};
    static const char *const k25[] = {"Remove Point from Section", "Remove Point from Item"};
    static const char *const k26[] = {"Change Drain", "Point Adjust Section", "Point Adjust Item",
                                      "Point Adjust Cricket"};
    static const char *const k27[] = {"Add Point to Section", "Add Point to Item"};
    static const char *const k30[] = {"Change Section Type", "Change Multiple Section Types"};
    static const char *const k31[] = {"Move Section", "Rotate Section"};
    static const char *const k32[] = {"Add Help Line", "Delete Help Line"};
    static const char *const k34[] = {"Erase Current Roof Section", "Erase Multiple Roof Sections"};
    static const char *const k36[] = {"Copy Section", "Mirror Section", "Import DXF Add Sections",
                                      "Add Sequence of Voids/Interiors"};
    static const char *const k41[] = {"Edge Properties", "Item Edge Properties"};
    switch (kind) {
    // The extra 2 steps over the item type that kind 1 carries in front of the section prefix, as
    // in handler_files.
    case 1: return by_what(rec, len, 2 + SHP_END, k1, 3);
    case 2: return by_what(rec, len, SHP_END, k2, 21);
    case 3: return by_char(rec, len, SHP_END, "4CFLQSTVWXYZ", k3);
    case 4: return by_char(rec, len, SHP_END, "ES", k4);
    case 5: return "Open/Close Low/High Area";
    case 6: return "Set Low/High Area Orientation";
    case 7: return by_what(rec, len, 2 * UNDO_NAMELEN, k7, 10);
    case 8: return by_what(rec, len, SHP_END, k8, 3);
    case 9: {
        if (!rec || len < 2) return "Unknown Command";
        int16_t type = (int16_t)(rec[0] | rec[1] << 8);
        ITEMDEF def;
        // An item type without a definition still gets a label, "Add Unknown", so the menu line is
        // never empty.
        snprintf(buf, buflen, "Add %s", find_itemdef(type, &def) ? def.name : "Unknown");
        return buf;
    }
    case 10: return "Add Sequence of Full Crickets";
    case 11: return "Move Item";
    case 12: return "Move Cricket";
    case 13: return "Auto Low/High Area";
    case 14: return "Extend Low/High Area";
    case 15: return "Change Cricket Type";
    case 16: return "Valley/Hip Adjust Cricket";
    case 17: return "Explode Cricket";
    case 18: return "Width Adjust Cricket";
    case 19: return "Copy Cricket";
    case 20: return "Mirror Cricket";
    case 21: return "Edge Adjust Low/High Area";
    case 22: return "Copy Item";
    case 23: return "Dual Adjust Low/High Area Edges";
    case 24: return "Rename Section";
    // In the point kinds 25 to 27 the sub-kind stands behind the section prefix and the boxes,
    // hence the added BOXES.
    case 25: return by_what(rec, len, SHP_END + BOXES, k25, 2);
    case 26: return by_what(rec, len, SHP_END + BOXES, k26, 4);
    case 27: return by_what(rec, len, SHP_END + BOXES, k27, 2);
    case 28: return "Expand Low/High Areas";
    case 29: return "Add Section";
    case 30: return by_what(rec, len, 2 * UNDO_NAMELEN, k30, 2);
    case 31: return by_what(rec, len, 302500, k31, 2);
    case 32: return by_what(rec, len, 2 * UNDO_NAMELEN, k32, 2);
    case 33: return "Erase All";
    // Kinds 34 and 36 are decoded by the same undo_sects_decode, so their sub-kind is read at the
    // same offset; a change to that layout has to be made in both lines.
    case 34: return by_what(rec, len, 151520, k34, 2);
    case 35: return "Split Section";
    case 36: return by_what(rec, len, 151520, k36, 4);
    case 37: return "Stretch";
    case 38: return "Multiple Width Adjust Crickets";
    case 39: return "Auto Dimension";
    case 40: return "Set Working Angle";
    case 41: return by_what(rec, len, SHP_END, k41, 2);
    default: return "Unknown Command";
    }
}

// Sets the text of item id in menu, the shortcut text appended or the
// mnemonic's '&' taken out.
void set_item(HMENU menu, UINT id, const char *text, int main_menu, const char *shortcut, int amp)
{
    char buf[160];
    if (main_menu) {
        snprintf(buf, sizeof buf, "%s\t%s", text, shortcut);
    } else {
        size_t n = strlen(text);
        // amp is the position of the '&' in text: 1 turns "R&edo: Move Item" into "Redo: Move
        // Item". A position beyond the end leaves the text whole.
        if ((size_t)amp < n) {
            memcpy(buf, text, (size_t)amp);
            // Copying resumes one character after amp, which drops the '&', and the space already
            // used is taken off the buffer size.
            snprintf(buf + amp, sizeof buf - (size_t)amp, "%s", text + amp + 1);
        } else {
            snprintf(buf, sizeof buf, "%s", text);
        }
    }
    pl_modify_menu(menu, id, MF_BYCOMMAND | MF_STRING, id, buf);
}

}  // namespace

void undo_label(int kind, const void *rec, int len, int undo, char *out)
{
    char buf[128];
    // A null record is passed with length 0, so a kind with a fixed text still gets its label and
    // one that reads a sub-kind becomes "Unknown Command".
    const char *label = kind_label(kind, (const unsigned char *)rec, rec ? len : 0, buf, sizeof buf);
    // out must have room for 128 bytes; a longer label is cut to fit.
    snprintf(out, 128, undo == 1 ? "&Undo: %s" : "R&edo: %s", label);
}

int apply_undo(int kind, void *rec, int len, int undo)
{
    HCURSOR old = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    // The flag is cleared before the handler runs, so that it does not work with crickets cached
    // earlier, and again afterwards for whatever was cached meanwhile.
    crik_cache_valid = 0;
    UNDOHANDLER h = handler_of(kind);
    // A kind without a handler counts as done, so the cursor moves past such an entry and the
    // older steps stay within reach.
    int done = 1;
    // The files a step made are kept for Redo before they go.
    if (h && kind == 36 && undo == 1 && !addroofs_keep_made((unsigned char *)rec, rec ? len : 0)) {
        // Clearing the handler skips the whole commit block, and done 0 tells undo_cmd to put the
        // cursor back. The sections are not removed, because Redo could not bring them back.
        h = nullptr;
        done = 0;
    }
    if (h) {
        std::vector<std::string> names = handler_files(kind, (const unsigned char *)rec, rec ? len : 0);
        std::vector<COMMITFILE> files;
        // Each COMMITFILE points into a string of names, so names must not change after this loop;
        // it lives until commit_end has run.
        for (const std::string &n : names) files.push_back({n.c_str(), COMMIT_WHOLE});
        char label[128];
        undo_label(kind, rec, len, undo, label);
        // The menu text without its mnemonic names the step in messages.
        std::string what;
        for (const char *c = label; *c; c++)
            if (*c != '&') what += *c;
        // The marker is set before the handler writes anything. If that fails, the handler does
        // not run and the step is reported as not made.
        done = commit_begin(what.c_str(), files.data(), (int)files.size());
        if (done) {
            h((const unsigned char *)rec, rec ? len : 0, undo);
            done = commit_end();
        }
    }
    crik_cache_valid = 0;
    // This is reached after a failed step too, so the screen is drawn again from the project as it
    // now stands.
    set_fullredraw(1);
    pl_set_cursor(old);
    // The rotated project is redrawn whatever the automatic-redraw setting.
    int saved = autoredraw;
    if (kind == 40) autoredraw = 1;
    request_redraw(0, 0);
    if (kind == 40) autoredraw = saved;
    return done;
}

// The cursor marks the step undone last, and null means that none is undone. With steps A, B and
// C, the first undo sets it to C and the second to B; a redo then runs B and moves it on to C.
int undo_cmd()
{
    if (!undo_enabled) {
        error_box("Undo is currently disabled.");
        return 0;
    }
    if (!proj_open) {
        error_box("No Project is Currently Open.");
        return 0;
    }
    if (undo_count == 0) {
        error_box("Nothing to undo!");
        return 0;
    }
    // The cursor is moved before the step is tried, so its old value is kept for a step that
    // fails.
    UNDOENTRY *was = undo_cursor;
    if (!undo_cursor) {
        undo_cursor = undo_newest;
    } else if (undo_cursor->older) {
        // The entry under the cursor is already undone, so the next undo takes the one before it;
        // with none older the cursor stays where it is.
        undo_cursor = undo_cursor->older;
    } else {
        error_box("Nothing to undo!");
        return 0;
    }
    // A step that could not be made leaves the cursor where it was.
    if (!apply_undo(undo_cursor->kind, undo_cursor->rec, undo_cursor->len, 1)) {
        undo_cursor = was;
        return 0;
    }
    return 1;
}

int redo_cmd()
{
    if (!undo_enabled) {
        error_box("Redo is currently disabled.");
        return 0;
    }
    if (!proj_open) {
        error_box("No Project is Currently Open.");
        return 0;
    }
    if (undo_count == 0 || !undo_cursor) {
        error_box("Nothing to redo!");
        return 0;
    }
    UNDOENTRY *e = undo_cursor;
    // Redo repeats the entry under the cursor itself, since that one was undone last. A failure
    // returns before the cursor has moved, so there is nothing to put back.
    if (!apply_undo(e->kind, e->rec, e->len, 0)) return 0;
    // When newer is null the cursor is back in the state where no step is undone, and redo_cmd
    // reports nothing to redo.
    undo_cursor = e->newer;
    return 1;
}

int update_undomenu(HMENU menu, LPARAM lparam)
{
    // In the lParam of WM_INITMENUPOPUP a high word of 1 stands for the window menu, which has no
    // undo items.
    if (HIWORD(lparam) == 1) return 0;
    int main_menu;
    if (menu && menu == quick_menu) {
        main_menu = 0;
    } else {
        HMENU bar = hwnd_main ? pl_get_menu(hwnd_main) : nullptr;
        // Positions count from zero, so this accepts the third menu of the main window's bar; for
        // any other menu the result is 0 and no text is changed.
        if (!menu || !bar || pl_get_sub_menu(bar, 2) != menu) return 0;
        main_menu = 1;
    }
    char text[128];
    // The main menu has both items, while the quick menu may lack either, so each is set there
    // just when its flag says so.
    if (main_menu || quickmenu_hasundo) {
        snprintf(text, sizeof text, "&Undo: (Nothing)");
        if (!undo_enabled) {
            snprintf(text, sizeof text, "&Undo: (Disabled)");
        } else if (proj_open && undo_count > 0) {
            // The entry is chosen as in undo_cmd, so the menu names the step that command would
            // run. At the oldest entry e is null and "(Nothing)" stays.
            const UNDOENTRY *e = !undo_cursor ? undo_newest : undo_cursor->older;
            if (e) undo_label(e->kind, e->rec, e->len, 1, text);
        }
        // The last argument is the place of the '&' in the text, 0 here and 1 in "R&edo"; set_item
        // uses it for the quick menu, where no shortcut is added.
        set_item(menu, 3500, text, main_menu, "Ctrl+Z", 0);
    }
    if (main_menu || quickmenu_hasredo) {
        snprintf(text, sizeof text, "R&edo: (Nothing)");
        // Redo is labelled from the cursor entry itself, the one redo_cmd would run, and not from
        // its newer neighbour.
        if (!undo_enabled) snprintf(text, sizeof text, "R&edo: (Disabled)");
        else if (proj_open && undo_count > 0 && undo_cursor)
            undo_label(undo_cursor->kind, undo_cursor->rec, undo_cursor->len, 0, text);
        set_item(menu, 3600, text, main_menu, "Ctrl+Y", 1);
    }
    return 1;
}
