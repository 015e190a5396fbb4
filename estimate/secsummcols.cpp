// The columns of the Section Summary pages: how each cell is shown from a
// section's roof-properties record and read back into it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "estimate/secsummsheet.h"
#include "model/lengthtext.h"
#include "model/project.h"
#include "services/msgbox.h"
#include "services/settings.h"
#include "services/ssdata.h"

namespace {

// Moves values between the roof-property records in secsumm_inflist and the cells of four
// spreadsheet pages, driven by tables of column definitions. fill_page puts the nth list node on
// the nth line, and apply_page walks both in step, so the list must keep its order in between. On
// apply, a cell is compared with what show_cell makes of the stored record, and only a changed one
// goes through read_cell, which converts it and replaces bad input. Warnings are gathered over the
// whole page and shown once per kind.
enum COLTYPE { C_NUM, C_MAT, C_LTR, C_LETTER, C_MITPRC };

// A field of the record the column edits.
using FieldFn = void *(*)(INFREC &);

// type decides which of the later members are read. It also fixes the C type behind field, because
// show_cell and read_cell cast the address unchecked: float for C_NUM, int16_t for C_MAT, a
// 256-byte text for C_LTR and uint8_t for C_LETTER.
struct COLDEF {
    const char *title;
    COLTYPE type;
    FieldFn field;
    const char *units;   // numbers
    float zeroreset;     // numbers: 0 becomes this; 0 keeps 0
    int negreset;        // numbers: below 0 becomes 0
    int choice;          // letters
    uint8_t mask;        // letters: the bits of the field
    int shift;
    const char *letters; // letters: the letter of each value
    int reset;           // letters: the value a bad letter gives
    uint8_t clear;       // letters: further bits cleared on every apply
    int upper;           // letters: upper-cased cell
    int warn;            // index of the page's warning, -1 none
};

// The lambda captures nothing, so it converts to the plain function pointer FieldFn. The
// expression has to name the record r.
#define FLD(expr) [](INFREC &r) -> void * { return &(expr); }

// By default a zero is kept, a negative number is kept and no warning is tied to the column.
COLDEF num(const char *t, FieldFn f, const char *u, float zr = 0, int warn = -1, int neg = 0)
{
    return COLDEF{t, C_NUM, f, u, zr, neg, 0, 0, 0, "", 0, 0, 0, warn};
}
COLDEF mat(const char *t, FieldFn f) { return COLDEF{t, C_MAT, f, "", 0, 0, 1, 0, 0, "", 0, 0, 0, -1}; }
COLDEF ltr(const char *t, FieldFn f) { return COLDEF{t, C_LTR, f, "", 0, 0, 2, 0, 0, "", 0, 0, 1, -1}; }
COLDEF let(const char *t, FieldFn f, int choice, uint8_t mask, const char *letters, int reset, int warn,
           uint8_t clear = 0, int upper = 1)
{
    // The shift is the position of the mask's lowest set bit: 0x0E gives 1, 0xC0 gives 6. The mask
    // must have a bit set, or the loop has nothing to stop it.
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    return COLDEF{t, C_LETTER, f, "", 0, 0, choice, mask, shift, letters, reset, clear, upper, warn};
}

// The place of a letter in its string is the stored value, so letters can't be reordered without
// changing the meaning of saved records. G in "CMLGB" is 3, kept under mask 0x0E as 0x06. Warning
// numbers are positions in SECTION_WARN.
const COLDEF SECTION_COLS[] = {
    num("Tap Thick", FLD(r.tap_thick), "in"),
    mat("Tap Mat", FLD(r.tap_mat)),
    ltr("Tap Ltr", FLD(r.tap_ltr)),
    let("Val Des", FLD(r.tap_opts), 3, 0x0E, "CMLGB", 0, 0),
    let("Reuse", FLD(r.tap_opts), 4, 0xC0, "NAHQ", 0, 1),
    let("Use Half", FLD(r.tap_opts), 5, 0x20, "NY", 0, 2),
    COLDEF{"Mit Prc", C_MITPRC, FLD(r.tap_opts), "", 0, 0, 6, 0, 0, "", 0, 0, 1, 3},
    let("One/Two", FLD(r.tap_opts), 7, 0x01, "12", 0, 4, 0, 0),
    mat("Fill Mat", FLD(r.fill_mat)),
    num("Fill Wid", FLD(r.fill_wid), "ft", 4, 5),
    num("Fill Len", FLD(r.fill_len), "ft", 4, 6),
    num("Max Fill", FLD(r.max_fill), "in", 1, 7),
    let("Optimize", FLD(r.fill_opts), 8, 0x01, "NY", 1, 8, 0x02),
    let("Fill Reuse", FLD(r.fill_opts), 14, 0x0C, "ANHQ", 0, 9),
    num("Slope", FLD(r.slope), "in 12", 0, 10, 1),
};
// The texts quote the replacement values, so a changed zeroreset in the columns needs its message
// changed too.
const char *const SECTION_WARN[] = {
    "WARNING(section): Bad Valley/Hip Design was reset.",
    "WARNING(section): Bad Reuse Partial Panels was reset.",
    "WARNING(section): Bad Use Half Panels was reset.",
    "WARNING(section): Bad Mitre Pricing was reset.",
    "WARNING(section): Bad One/Two Piece was reset.",
    "WARNING(section): Fill width was 0; has been reset to 4.",
    "WARNING(section): Fill length was 0; has been reset to 4.",
    "WARNING(section): Maximum fill was 0; has been reset to 1.",
    "WARNING(section): Bad Optimize was reset.",
    "WARNING(section): Bad Reuse Fill was reset.",
    "WARNING(section): Non-Taper slope was negative; has been reset to 0.",
};

// An unknown Optimize letter becomes value 1, which is Y, while most other letter columns fall
// back to 0. Changing this cell also clears bit 0x02 of area_opts.
const COLDEF LOWAREA_COLS[] = {
    num("Depth", FLD(r.area_depth), "in"),
    mat("Fill Mat", FLD(r.area_mat)),
    num("Fill Wid", FLD(r.area_wid), "ft", 4, 0),
    num("Fill Len", FLD(r.area_len), "ft", 4, 1),
    num("Max Fill", FLD(r.area_maxfill), "in", 1, 2),
    let("Optimize", FLD(r.area_opts), 8, 0x01, "NY", 1, 3, 0x02),
};
const char *const LOWAREA_WARN[] = {
    "WARNING(low area): Fill width was 0; has been reset to 4.",
    "WARNING(low area): Fill length was 0; has been reset to 4.",
    "WARNING(low area): Maximum fill was 0; has been reset to 1.",
    "WARNING(low area): Bad Optimize was reset.",
};

// Reuse, half panels and stacking share crik_opts under the masks 0x03, 0x04 and 0x18. These don't
// overlap, so an edit to one leaves the others alone. The warning numbers don't follow the column
// order here.
const COLDEF CRICKET_COLS[] = {
    num("Crik Thick", FLD(r.crik_thick), "in"),
    mat("Crik Mat", FLD(r.crik_mat)),
    ltr("Crik Ltr", FLD(r.crik_ltr)),
    let("Crik Reuse", FLD(r.crik_opts), 15, 0x03, "NAHQ", 0, 0),
    let("Use Half", FLD(r.crik_opts), 5, 0x04, "NY", 0, 4),
    num("Edge Wid", FLD(r.edge_wid), "in"),
    num("Edge Len", FLD(r.edge_len), "ft", 1, 7),
    mat("Edge Mat", FLD(r.edge_mat)),
    mat("Cr Fill Mat", FLD(r.crfill_mat)),
    num("Cr Fill Wid", FLD(r.crfill_wid), "ft", 4, 1),
    num("Cr Fill Len", FLD(r.crfill_len), "ft", 4, 2),
    let("Fill Reuse", FLD(r.crfill_opts), 9, 0x0C, "ANHQ", 0, 3),
    num("Cr Max Fill", FLD(r.crmax_fill), "in", 1, 5),
    let("Cr Optz", FLD(r.crfill_opts), 8, 0x01, "NY", 1, 6, 0x02),
    let("Stacking", FLD(r.crik_opts), 25, 0x18, "NDTQ", 0, 8),
};
const char *const CRICKET_WARN[] = {
    "WARNING(crickets): Bad Reuse Partial Panels was reset.",
    "WARNING(crickets): Fill width was 0; has been reset to 4.",
    "WARNING(crickets): Fill length was 0; has been reset to 4.",
    "WARNING(crickets): Bad Reuse Fill was reset.",
    "WARNING(crickets): Bad Use Half Panels was reset.",
    "WARNING(crickets): Maximum fill was 0; has been reset to 1.",
    "WARNING(crickets): Bad Optimize was reset.",
    "WARNING(crickets): Edge strip length was 0; has been reset to 1.",
    "WARNING(crickets): Bad Cricket Stacking was reset.",
};

// Builds the seven columns of one layer. Thickness and material have no warning; the other five
// use w to w + 4 in the order width, length, maximum, optimize, area. The area letters are "YN"
// because a clear bit means yes.
#define LAYER(P, fld, maxname, kopt, karea, w)                                                               \
    num(P " Thick", FLD(r.fld.thick), "in"), mat(P " Mat", FLD(r.fld.mat)),                                        \
        num(P " Wid", FLD(r.fld.width), "ft", 4, w), num(P " Len", FLD(r.fld.length), "ft", 4, w + 1),             \
        num(maxname, FLD(r.fld.maxthick), "in", 1, w + 2), let("Optz " P, FLD(r.fld.opts), kopt, 0x01, "NY", 1, w + 3), \
        let(P " Area", FLD(r.fld.opts), karea, 0x02, "YN", 0, w + 4)

// Each layer uses five warnings, hence the starts 0, 5 and 10 into LAYER_WARN.
const COLDEF LAYER_COLS[] = {
    LAYER("Base", base, "Max Base", 18, 22, 0),
    LAYER("Ovly", ovly, "Max Ovly", 19, 23, 5),
    LAYER("Thml", thml, "Max Thml", 20, 24, 10),
};
const char *const LAYER_WARN[] = {
    "WARNING(layers): Base width was 0; has been reset to 4.",
    "WARNING(layers): Base length was 0; has been reset to 4.",
    "WARNING(layers): Maximum base thickness was 0; has been reset to 1.",
    "WARNING(layers): Bad optimize base was reset.",
    "WARNING(layers): Bad add base at low/high area was reset.",
    "WARNING(layers): Overlay width was 0; has been reset to 4.",
    "WARNING(layers): Overlay length was 0; has been reset to 4.",
    "WARNING(layers): Maximum overlay thickness was 0; has been reset to 1.",
    "WARNING(layers): Bad optimize overlay was reset.",
    "WARNING(layers): Bad add overlay at low/high area was reset.",
    "WARNING(layers): Thermal width was 0; has been reset to 4.",
    "WARNING(layers): Thermal length was 0; has been reset to 4.",
    "WARNING(layers): Maximum thermal thickness was 0; has been reset to 1.",
    "WARNING(layers): Bad optimize thermal was reset.",
    "WARNING(layers): Bad add thermal at low/high area was reset.",
};

struct PAGEDEF {
    const COLDEF *cols;
    int ncols;
    const char *const *warn;
    int nwarn;
};

// The counts come from sizeof, so the arguments must be the arrays themselves and not pointers to
// them.
#define PAGE(c, w) PAGEDEF{c, (int)(sizeof c / sizeof c[0]), w, (int)(sizeof w / sizeof w[0])}
// The index is the page number k that fill_page and apply_page also use for secsumm_pagedata.
const PAGEDEF PAGES[SECSUMM_NPAGES] = {PAGE(SECTION_COLS, SECTION_WARN), PAGE(LOWAREA_COLS, LOWAREA_WARN),
                                       PAGE(CRICKET_COLS, CRICKET_WARN), PAGE(LAYER_COLS, LAYER_WARN)};

// Section and Type come before the defined columns, so definition c sits in cell column c + 2.
enum { NAMECOLS = 2, NUMCHARS = 6 };

void define_col(SSCOLUMN *c, const COLDEF &d)
{
    switch (d.type) {
    case C_NUM: define_sscolumn(c, d.title, NUMCHARS, NUMCHARS, 0, 0, 0, d.units); break;
    case C_MAT: define_sscolumn(c, d.title, 3, 6, 0, 0, 1, ""); break;
    // 255 characters and the terminator match the 256 bytes that read_cell may write to the field.
    case C_LTR: define_sscolumn(c, d.title, 255, 8, 0, 1, 2, ""); break;
    // Letter columns and mitre pricing both land here, as cells of one character.
    default: define_sscolumn(c, d.title, 1, 6, 0, d.upper, d.choice, ""); break;
    }
}

// Besides filling the page, this gives apply_page the text to compare with, so both callers must
// pass the same size for a column.
void show_cell(const COLDEF &d, INFREC &r, char *out, int size)
{
    void *f = d.field(r);
    switch (d.type) {
    case C_NUM: format_num(*(float *)f, out, NUMCHARS < size ? NUMCHARS : size - 1, 4); break;
    case C_MAT: snprintf(out, (size_t)size, "%d", *(int16_t *)f); break;
    case C_LTR: snprintf(out, (size_t)size, "%s", (char *)f); break;
    // The fill_opts bit takes precedence, as in the printed taper table.
    case C_MITPRC: snprintf(out, (size_t)size, "%s", (r.fill_opts & 0x80) ? "N" : (r.tap_opts & 0x10) ? "M" : "A"); break;
    case C_LETTER: {
        // A field may hold more values than it has letters: valley design has three bits but five
        // letters, so 0x0A, value 5, shows as a question mark.
        int v = (*(uint8_t *)f & d.mask) >> d.shift;
        snprintf(out, (size_t)size, "%c", v < (int)strlen(d.letters) ? d.letters[v] : '?');
        break;
    }
    }
}

// The letter's value, or -1 when it is none of the field's letters.
int letter_value(const char *letters, const char *text)
{
    // An empty cell or one with a second character, even a blank, counts as a bad letter.
    if (strlen(text) != 1) return -1;
    for (int i = 0; letters[i]; i++)
        if (strncasecmp(&letters[i], text, 1) == 0) return i;
    return -1;
}

// Stores one cell into r; 1 when it raised the column's warning.
int read_cell(const COLDEF &d, INFREC &r, const char *text)
{
    void *f = d.field(r);
    switch (d.type) {
    case C_NUM: {
        char buf[256];
        // The expression is evaluated in place, so it works on a copy and the cell's own text
        // stays as typed.
        snprintf(buf, sizeof buf, "%s", text);
        eval_lengthtext(buf, 255);
        // Text that isn't a number gives 0 and so meets the zero rule next.
        float v = (float)atof(buf);
        int bad = 0;
        // A fill width of 0 is stored as 4 and reported; a thickness, whose zeroreset is 0, may
        // stay 0.
        if (d.zeroreset != 0 && v == 0.0f) v = d.zeroreset, bad = 1;
        if (d.negreset && v < 0) v = 0, bad = 1;
        *(float *)f = v;
        return bad;
    }
    // Text without a leading number stores material 0, with no warning.
    case C_MAT: *(int16_t *)f = (int16_t)atoi(text); return 0;
    case C_LTR: {
        char *s = (char *)f;
        snprintf(s, 256, "%s", text);
        // Only a to z are changed; other bytes, accented letters included, stay as they are.
        for (; *s; ++s)
            if (*s >= 'a' && *s <= 'z') *s = (char)(*s - 'a' + 'A');
        return 0;
    }
    case C_MITPRC: {
        // Both bits are cleared before one is set, so they are never left on together. A bad
        // letter sets neither, which is Average.
        int v = letter_value("AMN", text);
        r.tap_opts &= (uint8_t)~0x10;
        r.fill_opts &= (uint8_t)~0x80;
        if (v == 1) r.tap_opts |= 0x10;
        else if (v == 2) r.fill_opts |= 0x80;
        return v < 0;
    }
    case C_LETTER: {
        // The column's own bits and its clear bits are emptied, then the value is shifted in. H in
        // "NAHQ" is 2, and under mask 0xC0 it becomes 0x80. A bad letter stores the reset value
        // and returns 1.
        int v = letter_value(d.letters, text);
        uint8_t *b = (uint8_t *)f;
        *b &= (uint8_t) ~(d.mask | d.clear);
        *b |= (uint8_t)(((v < 0 ? d.reset : v) << d.shift) & d.mask);
        return v < 0;
    }
    }
    return 0;
}

void fill_page(int k)
{
    SSDATA *data = secsumm_pagedata[k];
    // Without data there is no page to fill; apply_page makes the same test.
    if (!data) return;
    const PAGEDEF &p = PAGES[k];
    data->ncols = NAMECOLS + p.ncols;
    data->fitwidth = 0;
    data->markers = 0;
    define_sscolumn(&data->cols[0], "Section", 20, 13, 1, 1, 0, "");
    define_sscolumn(&data->cols[1], "Type", 1, 2, 1, 1, 0, "");
    for (int c = 0; c < p.ncols; c++) define_col(&data->cols[NAMECOLS + c], p.cols[c]);
    int line = 0;
    // Sections beyond SS_MAXLINES get no line, so apply_page doesn't reach them either.
    for (SECSUMM_LIST *n = secsumm_inflist; n && line < SS_MAXLINES; n = n->next, ++line) {
        // A failed line ends the page early. nlines then counts only complete lines, which keeps
        // apply_page within them.
        if (!malloc_ssline(data, line)) break;
        char **cells = data->cells[line];
        // The list keeps the root as its first node, and only that node may show the project's
        // name.
        int root = n == secsumm_inflist;
        if (root && refer_mainsection == 1 && strcasecmp(n->sect.name, "PROJECT") == 0)
            snprintf(cells[0], 21, "%.20s", proj_shownname().c_str());
        else snprintf(cells[0], 21, "%s", n->sect.name);
        snprintf(cells[1], 2, "%s", n->sect.kind == SECT_REGULAR ? "R" : n->sect.kind == SECT_VOID ? "V" : "I");
        for (int c = 0; c < p.ncols; c++)
            show_cell(p.cols[c], n->inf, cells[NAMECOLS + c], data->cols[NAMECOLS + c].maxchars + 1);
    }
    data->nlines = line;
}

void apply_page(int k)
{
    SSDATA *data = secsumm_pagedata[k];
    if (!data) return;
    const PAGEDEF &p = PAGES[k];
    // Sixteen slots cover the longest warning list, the 15 of the layers page; a longer list needs
    // a bigger array.
    int warned[16] = {0};
    SECSUMM_LIST *n = secsumm_inflist;
    for (int line = 0; line < data->nlines && n; ++line, n = n->next) {
        // The pages edit fields of their own, so the record as it stands
        // shows what this page was filled with. A cell left as it was shown
        // keeps the stored value: its text may be cut or have no letter.
        INFREC filled = n->inf;
        for (int c = 0; c < p.ncols; c++) {
            const char *text = data->cells[line][NAMECOLS + c];
            char shown[256];
            // The comparison uses the copy because earlier columns of the row may already have
            // changed a shared byte such as tap_opts.
            show_cell(p.cols[c], filled, shown, data->cols[NAMECOLS + c].maxchars + 1);
            // A stored width of 0 that nobody touched therefore stays 0 and raises no warning.
            if (strcmp(shown, text) == 0) continue;
            if (read_cell(p.cols[c], n->inf, text) && p.cols[c].warn >= 0) warned[p.cols[c].warn] = 1;
        }
    }
    // However many lines had the same bad input, its message appears once.
    for (int w = 0; w < p.nwarn; w++)
        if (warned[w]) error_box(p.warn[w]);
}

}  // namespace

// The numbers are positions in PAGES and secsumm_pagedata, and must agree with the order of the
// sheet's pages.
void fill_secsumm_section() { fill_page(0); }
void fill_secsumm_lowarea() { fill_page(1); }
void fill_secsumm_crickets() { fill_page(2); }
void fill_secsumm_layers() { fill_page(3); }
void apply_secsumm_section() { apply_page(0); }
void apply_secsumm_lowarea() { apply_page(1); }
void apply_secsumm_crickets() { apply_page(2); }
void apply_secsumm_layers() { apply_page(3); }
