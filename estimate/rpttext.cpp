/*
 * Writes fixed-width report lines to a stdio stream and gets or puts single text values in the
 * project's header records. Page headers are put together from rpt_center and rpt_fill;
 * rpt_flashline works out its figures and leaves the columns to rpt_line. The two header-value
 * functions open and close the store themselves on each call.
 */
#include "estimate/rpttext.h"

#include <cmath>
#include <cstring>

#include <unistd.h>

#include "model/header.h"
#include "model/recfile.h"
#include "model/section.h"
#include "services/settings.h"

// A zero or negative count writes nothing, which rpt_pagehdr relies on when a date is longer than
// 24 characters.
void rpt_fill(FILE *f, int count, char ch)
{
    for (int i = 0; i < count; i++) fputc(ch, f);
}

void rpt_blankline(FILE *f) { fputc('\n', f); }

void rpt_dashline(FILE *f)
{
    rpt_fill(f, RPT_WIDTH, '-');
    fputc('\n', f);
}

void rpt_center(FILE *f, int width, int left, int right, const char *text)
{
    int n = width - left - right;
    int len = (int)strlen(text);
    // Text that would leave less than two blanks is cut: in 31 columns, 29 characters remain
    // between single blanks.
    if (len > n - 2) {
        fprintf(f, " %.*s ", n - 2 > 0 ? n - 2 : 0, text);
        return;
    }
    int before = (n - len) / 2;
    rpt_fill(f, before, ' ');
    fputs(text, f);
    rpt_fill(f, n - before - len, ' ');
}

void rpt_pagehdr(FILE *f, const char *title, int page, const char *date, int dashline)
{
    if (page > 0)
        fprintf(f, "PAGE %-3d                ", page);
    else
        rpt_fill(f, 24, ' ');
    rpt_center(f, RPT_WIDTH, 24, 24, cmpnyname);
    rpt_fill(f, 24 - (int)strlen(date), ' ');
    fprintf(f, "%s\n", date);
    rpt_center(f, RPT_WIDTH, 0, 0, title);
    fputc('\n', f);
    if (dashline == 1) rpt_dashline(f);
}

// std::round takes halves away from zero: 2.25 becomes 22.5, then 23, then 2.3.
double round_tenth(double x) { return std::round(x * 10.0) / 10.0; }
double round_hundredth(double x) { return std::round(x * 100.0) / 100.0; }

void rpt_line(FILE *f, const char *label, int quantity, double linear, double square, int showqty, int showlin,
              int showsq)
{
    // A column that is switched off stays an empty string and prints as ten blanks, so the columns
    // after it keep their place.
    char q[32] = "", l[32] = "", s[32] = "";
    if (showqty) snprintf(q, sizeof q, "%10d", quantity);
    if (showlin) snprintf(l, sizeof l, "%10.1f", round_tenth(linear));
    if (showsq) snprintf(s, sizeof s, "%10.1f", round_tenth(square));
    fprintf(f, "%-35.35s %10s     %10s     %10s\n", label, q, l, s);
}

void rpt_flashline(FILE *f, double height, int count, double linear)
{
    char label[64];
    snprintf(label, sizeof label, "Flashing Height (%.2f in):", round_hundredth(height));
    // The height is in inches, hence the 12: 120.0 linear at 8 inches gives 80.0 square. The
    // unrounded height is used, the rounded one just labels the line.
    rpt_line(f, label, count, linear, linear * height / 12.0, 0, 1, 1);
}

void get_hdrvalue(int index, char *dst)
{
    // Set first, so that every early return leaves an empty string. dst must have room for the
    // whole value field.
    dst[0] = '\0';
    // Opening would create a missing header file: a read must not.
    char path[STORE_PATHLEN];
    if (!proj_filepath("MULT.H80", path, sizeof path) || access(path, F_OK) != 0) return;
    if (open_storefile("MULT", 4, 0) < 0) return;
    HDRREC rec;
    if (h_get_rec(index, &rec) == HDRREC_SIZE && rec.cont == '0') {
        memcpy(dst, rec.value, sizeof rec.value);
        dst[sizeof rec.value - 1] = '\0';
    }
    close_storefile(4);
}

void put_hdrvalue(int index, const char *text)
{
    if (open_storefile("MULT", 4, 0) < 0) return;
    HDRREC rec;
    if (h_get_rec(index, &rec) == HDRREC_SIZE && rec.cont == '0') {
        // strncpy stops one byte short and adds no terminator to a text that fills its limit; the
        // cleared last byte supplies it.
        memset(rec.value, 0, sizeof rec.value);
        strncpy(rec.value, text, sizeof rec.value - 1);
        h_put_rec(index, &rec);
    }
    close_storefile(4);
}

