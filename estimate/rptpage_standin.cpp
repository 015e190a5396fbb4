/*
 * Prints a two-line report page header, with an optional dash line, by centring texts in fixed
 * column ranges.
 */
#include "estimate/rptpage_standin.h"

#include <cstring>

#include "shell/settings.h"

namespace {
// text centred in width - left - right columns, cut between two blanks
// when it does not fit.
void center(FILE *f, int width, int left, int right, const char *text)
{
    int n = width - left - right;
    int len = (int)strlen(text);
    if (len > n - 2) {
        fprintf(f, " %.*s ", n - 2, text);
        return;
    }
    // An odd remainder goes to the right: 10 characters in 31 columns get 10 blanks before and 11
    // after, so the date still starts at the same column.
    int before = (n - len) / 2;
    fprintf(f, "%*s%s%*s", before, "", text, n - before - len, "");
}
}  // namespace

void rpt_pagehdr(FILE *f, const char *title, int page, const char *date, int dashline)
{
    if (page > 0)
        fprintf(f, "PAGE %-3d                ", page);
    else
        fprintf(f, "%24s", "");
    center(f, 79, 24, 24, cmpnyname);
    int len = (int)strlen(date);
    fprintf(f, "%*s%s\n", len < 24 ? 24 - len : 0, "", date);
    center(f, 79, 0, 0, title);
    fprintf(f, "\n");
    if (dashline == 1) {
        for (int i = 0; i < 79; i++) fputc('-', f);
        fputc('\n', f);
    }
}
