#include "services/ssdata.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "services/msgbox.h"

int ss_allocs_left = -1;

char *ss_alloccell(int maxchars)
{
    if (ss_allocs_left == 0) return nullptr;
    // Starting from 2, two cells succeed and the third fails; -1 never counts down.
    if (ss_allocs_left > 0) ss_allocs_left--;
    return (char *)calloc((size_t)(maxchars < 0 ? 0 : maxchars) + 1, 1);
}

// Cleared so that an owner that skips a field reads an empty text and zeros.
SSDATA *new_ssdata() { return (SSDATA *)calloc(1, sizeof(SSDATA)); }

void define_sscolumn(SSCOLUMN *col, const char *title, int maxchars, int widthchars, int readonly, int uppercase,
                     int choicekind, const char *units)
{
    snprintf(col->title, sizeof col->title, "%s", title ? title : "");
    snprintf(col->units, sizeof col->units, "%s", units ? units : "");
    col->maxchars = maxchars;
    col->widthchars = widthchars;
    col->readonly = readonly;
    col->uppercase = uppercase;
    col->choicekind = choicekind;
}

int malloc_ssline(SSDATA *data, int line)
{
    if (line < 0 || line >= SS_MAXLINES) return 0;
    for (int c = 0; c < data->ncols; c++) {
        data->cells[line][c] = ss_alloccell(data->cols[c].maxchars);
        if (!data->cells[line][c]) {
            error_box("ERROR(malloc_ssline): Couldn't allocate memory!");
            // Only the cells before c were allocated; they are released and nulled so that no
            // half-built line remains.
            for (int k = 0; k < c; k++) {
                free(data->cells[line][k]);
                data->cells[line][k] = nullptr;
            }
            return 0;
        }
    }
    return 1;
}

void free_ssline(SSDATA *data, int line)
{
    if (line < 0 || line >= SS_MAXLINES) return;
    for (int c = 0; c < data->ncols; c++) {
        free(data->cells[line][c]);
        data->cells[line][c] = nullptr;
    }
}

void free_ssdata(SSDATA *data)
{
    if (!data) return;
    for (int l = 0; l < data->nlines && l < SS_MAXLINES; l++) free_ssline(data, l);
    free(data);
}

int ss_addline(SSDATA *data)
{
    if (data->nlines >= SS_MAXLINES) {
        error_box("WARNING: Maximum number of spreadsheet lines reached.");
        return -1;
    }
    if (!malloc_ssline(data, data->nlines)) return -1;
    // nlines grows only after the whole line exists, so a failed call leaves the table unchanged.
    // With 5 lines, the new one gets index 5.
    return data->nlines++;
}
