// The section summary "pr_sec.txt": up to eight tables of every section's
// roof-property settings.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "estimate/rpttext.h"
#include "estimate/summrep.h"
#include "estimate/timedate.h"
#include "model/project.h"
#include "model/records.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "services/msgbox.h"
#include "services/settings.h"

namespace {

// Prints the section summary as text. do_secsumm builds one sorted list of names, then writes a
// table for each flag that is 1, and each table walks that same list. The list holds only names
// and record indexes, so write_table reads every section and its roof properties again for each
// table and passes over deleted or unreadable ones. A table is plain data: a title, two heading
// lines and a row function, which turns the packed option bits into words. The list is freed once
// the last table is out.
struct SUMMNAME {
    char name[SEC_NAMELEN + 1];
    int index;  // the record: names may differ only in case
    SUMMNAME *next;
};

// Test hook: the next n nodes are had, then none; -1 normally.
int names_left = -1;

// The root first, the others in ascending order of their names without
// regard to case (an equal name after the ones already there).
SUMMNAME *name_list()
{
    SUMMNAME *head = nullptr;
    int skipped = 0;
    SECREC rec;
    // The walk ends at -1. Deleted sections may enter the list here, since the flag is tested
    // later, in write_table.
    for (int w = s_first_rec(&rec); w != -1; w = s_next_rec(&rec)) {
        // With names_left at 2, two nodes are allocated and the third attempt counts as out of
        // memory.
        SUMMNAME *n = names_left == 0 ? nullptr : (SUMMNAME *)calloc(1, sizeof(SUMMNAME));
        if (names_left > 0) names_left--;
        if (!n) {
            // A missing node costs only its own section: the walk goes on and one message follows
            // after the loop.
            skipped = 1;
            continue;
        }
        snprintf(n->name, sizeof n->name, "%s", rec.name);
        n->index = rec.index;
        SUMMNAME **at = &head;
        if (head) {
            // The root stays in front because it is read first and every later name steps over it.
            // With PROJECT and B listed, "a" passes PROJECT, stops at B and lands between them.
            // The <= sends an equal name past its twins.
            while (*at && (strcmp((*at)->name, "PROJECT") == 0 || strcasecmp((*at)->name, n->name) <= 0))
                at = &(*at)->next;
        }
        n->next = *at;
        *at = n;
    }
    if (skipped) error_box("ERROR(do_secsumm): Not all sections could be listed.");
    return head;
}

void free_names(SUMMNAME *n)
{
    while (n) {
        // The link is taken before the free, because the node can't be read afterwards.
        SUMMNAME *next = n->next;
        free(n);
        n = next;
    }
}

void startpage(FILE *f, int compressed, int page, const char *date)
{
    // An expanded report starts each later table on a new sheet with its own header. A compressed
    // one has a single header, on page 1, and separates the tables by blank lines.
    if (!compressed && page > 1) fputs("\n\f", f);
    if (!compressed || page == 1) rpt_pagehdr(f, "SECTION SUMMARY", page, date, 0);
    if (compressed && page > 1) fputs("\n\n", f);
}

// Always 79 characters.
void tabletitle(FILE *f, const char *title)
{
    int len = (int)strlen(title);
    // The two brackets leave 77 columns for title and dashes. SECTION FILL has 12 letters, so left
    // is 65 / 2 = 32 and the right side takes the other 33: 32 + 14 + 33 = 79.
    int left = (77 - len) / 2;
    rpt_fill(f, left, '-');
    fprintf(f, "[%s]", title);
    rpt_fill(f, 77 - len - left, '-');
    fputc('\n', f);
}

const char *yesno(int bit) { return bit ? "Yes" : "No"; }

const char *design(int opts)
{
    // Bits 1 to 3 hold the design: 0x04 shifts to 2, Laced. The values 0 and 5 to 7 print as Cut.
    switch ((opts >> 1) & 7) {
    case 1: return "Mitred";
    case 2: return "Laced";
    case 3: return "Fglass";
    case 4: return "Fboard";
    default: return "Cut";
    }
}

const char *pick4(int v, const char *a, const char *b, const char *c, const char *d)
{
    const char *t[4] = {a, b, c, d};
    // The mask keeps the index within the four texts, so callers only shift their field down and
    // may leave higher bits in place.
    return t[v & 3];
}

// One table row's subject: the section column, its kind and properties.
struct ROW {
    // Eight characters fill the section column, and the ninth is the terminator.
    char name[9];
    char kind;
    INFREC inf;
};

typedef void (*ROWFN)(FILE *f, const ROW *r);

void taper_row(FILE *f, const ROW *r)
{
    const INFREC &i = r->inf;
    const char *type = r->kind == SECT_REGULAR ? "Reg" : r->kind == SECT_VOID ? "Void" : "Int";
    // Mitre pricing is spread over two option bytes. The fill_opts bit is tested first, so Normal
    // wins if both bits are set.
    const char *mitre = (i.fill_opts & 0x80) ? "Normal" : (i.tap_opts & 0x10) ? "Maximum" : "Average";
    char ltr[9];
    snprintf(ltr, sizeof ltr, "%.8s", i.tap_ltr);
    // As an example, tap_opts 0x62 prints Mitred (bits 1 to 3 are 1), All (the top two bits are
    // 1), Yes (0x20) and One (bit 0 clear).
    fprintf(f, "%-8s  %-4s  %5.2f  %3d    %-8s  %-6s  %-4s  %-3s %-7s   %-3s\n", r->name, type, i.tap_thick, i.tap_mat,
            ltr, design(i.tap_opts), pick4(i.tap_opts >> 6, "None", "All", "Half", "Qtr"), yesno(i.tap_opts & 0x20),
            mitre, (i.tap_opts & 1) ? "Two" : "One");
}

void fill_row(FILE *f, const ROW *r)
{
    const INFREC &i = r->inf;
    // Fill reuse counts from All, unlike taper reuse, which counts from None: a zero field means
    // All here.
    fprintf(f, "%-8s  %3d   %5.2f  %5.2f  %5.2f  %-3s  %-4s               %5.2f\n", r->name, i.fill_mat, i.fill_wid,
            i.fill_len, i.max_fill, yesno(i.fill_opts & 1), pick4(i.fill_opts >> 2, "All", "None", "Half", "Qtr"),
            i.slope);
}

void lowhigh_row(FILE *f, const ROW *r)
{
    const INFREC &i = r->inf;
    fprintf(f, "%-8s   %5.2f   %3d   %5.2f  %5.2f  %5.2f  %-3s\n", r->name, i.area_depth, i.area_mat, i.area_wid,
            i.area_len, i.area_maxfill, yesno(i.area_opts & 1));
}

void criktaper_row(FILE *f, const ROW *r)
{
    const INFREC &i = r->inf;
    static const char *const stack[4] = {"None", "Double", "Triple", "Quadruple"};
    char ltr[9];
    snprintf(ltr, sizeof ltr, "%.8s", i.crik_ltr);
    // Three settings share crik_opts: bits 0-1 reuse, bit 2 half panels, bits 3-4 stacking. 0x0D
    // gives All, Yes and Double.
    fprintf(f, "%-8s  %5.2f  %3d   %-8s  %-3s  %-3s  %5.2f  %5.2f   %3d   %-9s\n", r->name, i.crik_thick, i.crik_mat, ltr,
            pick4(i.crik_opts, "No", "All", "Hlf", "Qtr"), yesno(i.crik_opts & 4), i.edge_wid, i.edge_len, i.edge_mat,
            stack[(i.crik_opts >> 3) & 3]);
}

void crikfill_row(FILE *f, const ROW *r)
{
    const INFREC &i = r->inf;
    fprintf(f, "%-8s  %3d   %5.2f  %5.2f    %-3s   %5.2f  %-3s\n", r->name, i.crfill_mat, i.crfill_wid, i.crfill_len,
            pick4(i.crfill_opts >> 2, "All", "No", "Hlf", "Qtr"), i.crmax_fill, yesno(i.crfill_opts & 1));
}

void layer_row(FILE *f, const char *name, const INFLAYER &l)
{
    // Bit 1 is stored inverted: set means No, so a cleared record reads Yes under AT AREA.
    fprintf(f, "%-8s  %5.2f  %3d   %5.2f  %5.2f  %5.2f  %-3s     %-3s\n", name, l.thick, l.mat, l.width, l.length,
            l.maxthick, yesno(l.opts & 1), (l.opts & 2) ? "No" : "Yes");
}
void base_row(FILE *f, const ROW *r) { layer_row(f, r->name, r->inf.base); }
void overlay_row(FILE *f, const ROW *r) { layer_row(f, r->name, r->inf.ovly); }
void thermal_row(FILE *f, const ROW *r) { layer_row(f, r->name, r->inf.thml); }

#define LAYER_HEAD2 "          THICK  MAT   WID    LEN    MAX    OPTZ  AT AREA\n"

struct TABLE {
    const char *title, *head1, *head2;
    ROWFN row;
};
// The position is the index into do_secsumm's flags, so reordering the rows changes which flag
// prints which table. The headings must line up with the widths in the row function's format.
const TABLE tables[SUMM_NTABLES] = {
    {"SECTION TAPER", "SECTION   TYPE  TAPER  TAPER   TAPER    VALLEY  RE-   USE  MITRE  ONE/TWO\n",
     "                THICK   MAT    SCHEME   DESIGN  USE   1/2  PRICE   PIECE \n", taper_row},
    {"SECTION FILL", "SECTION   FILL  FILL   FILL   MAX    OPT  FILL             NON-TAPER\n",
     "          MAT   WID    LEN    FILL        REUSE          SLOPE (IN 12)\n", fill_row},
    {"LOW/HIGH AREA", "SECTION    DEPTH   FILL  FILL   FILL   MAX    OPT\n",
     "          OF FILL  MAT   WID    LEN    FILL\n", lowhigh_row},
    {"CRICKET TAPER", "SECTION   CRIK   CRIK    CRIK    RE-  USE  EDGE    EDGE   EDGE  CRIK \n",
     "          THICK  MAT    SCHEME   USE  1/2  WIDTH  LENGTH  MAT   STACK\n", criktaper_row},
    {"CRICKET FILL", "SECTION   FILL  FILL   FILL    FILL   MAX    FILL\n",
     "          MAT   WIDTH  LENGTH  REUSE  FILL   OPT \n", crikfill_row},
    {"BASE LAYER", "SECTION   BASE   BASE  BASE   BASE   BASE   BASE   BASE\n", LAYER_HEAD2, base_row},
    {"OVERLAY LAYER", "SECTION   OVLY   OVLY  OVLY   OVLY   OVLY   OVLY   OVLY\n", LAYER_HEAD2, overlay_row},
    {"THERMAL LAYER", "SECTION   THML   THML  THML   THML   THML   THML   THML\n", LAYER_HEAD2, thermal_row},
};

void write_table(FILE *f, const TABLE &t, const SUMMNAME *names)
{
    tabletitle(f, t.title);
    fputs(t.head1, f);
    fputs(t.head2, f);
    rpt_dashline(f);
    for (const SUMMNAME *n = names; n; n = n->next) {
        SECREC sect;
        ROW row;
        if (s_get_rec(n->index, &sect) < 0 || (sect.flags & SEC_DELETED)) continue;
        // Cleared first, so fields that the read doesn't fill print as zeros and not as stray
        // memory.
        memset(&row.inf, 0, sizeof row.inf);
        i_get_rec(sect.infindex, &row.inf);
        // Held in a local because shown may point into its text until the name is copied.
        std::string projname = proj_shownname();
        const char *shown = refer_mainsection == 1 && strcmp(n->name, "PROJECT") == 0 ? projname.c_str() : n->name;
        snprintf(row.name, sizeof row.name, "%.8s", shown);
        // toupper needs a value in the unsigned char range; a plain char above 127 could be
        // negative.
        for (char *c = row.name; *c; c++) *c = (char)toupper((unsigned char)*c);
        row.kind = sect.kind;
        t.row(f, &row);
    }
}

}  // namespace

void do_secsumm(FILE *f, int compressed, const int flags[SUMM_NTABLES])
{
    SUMMNAME *names = name_list();
    int page = 1;
    char date[32];
    init_timedate();
    timedate_str(date, 2, 0, 24);
    for (int t = 0; t < SUMM_NTABLES; t++) {
        if (flags[t] != 1) continue;
        startpage(f, compressed, page, date);
        write_table(f, tables[t], names);
        // Only printed tables count: with flags 0 and 3 set, they become pages 1 and 2.
        page++;
    }
    fputs("\n\f", f);
    free_names(names);
}
