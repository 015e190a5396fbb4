/*
 * Turns the stored column orders into rpt_colpos and back. The text lists column numbers by
 * display position, while the array is the inverse and gives the position for each column.
 */
#include "services/rptcolumns.h"

#include <cstring>

#include "services/ini.h"

int rpt_colpos[3][RPT_MAXCOLUMNS + 1];

namespace {

struct ColumnKey {
    const char *key;
    const char *def;
    int columns;
};
const ColumnKey column_keys[3] = {
    {"rowsrpt_columnorder", "010203040506", 6},
    {"cutlistrpt_columnorder", "0102030405060708", 8},
    {"pricerpt_columnorder", "01020304050607080910", 10},
};

bool digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void read_rptcolumnorder()
{
    for (int k = 0; k < 3; k++) {
        const ColumnKey &ck = column_keys[k];
        for (int c = 0; c <= RPT_MAXCOLUMNS; c++) rpt_colpos[k][c] = -1;
        char text[81] = "";
        ini_getstr(ck.key, ck.def, sizeof text, text);
        int len = (int)strlen(text);
        // A pair needs both digits, so an odd last character is ignored. For the first report
        // "0301" puts column 3 at position 0 and column 1 at position 1, and the other columns
        // stay -1.
        for (int i = 0; i < ck.columns && 2 * i + 1 < len; i++) {
            char a = text[2 * i], b = text[2 * i + 1];
            if (!digit(a) || !digit(b)) continue;
            int c = (a - '0') * 10 + (b - '0');
            if (c >= 1 && c <= ck.columns) rpt_colpos[k][c] = i;
        }
    }
}

void write_rptcolumnorder()
{
    for (int k = 0; k < 3; k++) {
        const ColumnKey &ck = column_keys[k];
        char text[2 * RPT_MAXCOLUMNS + 1];
        // Positions no column fills stay "00", which the reader skips because columns count from
        // 1.
        memset(text, '0', 2 * ck.columns);
        text[2 * ck.columns] = 0;
        for (int c = 1; c <= ck.columns; c++) {
            int p = rpt_colpos[k][c];
            if (p == -1) break;
            if (p < 0 || p >= ck.columns) continue;
            text[2 * p] = (char)('0' + c / 10);
            text[2 * p + 1] = (char)('0' + c % 10);
        }
        ini_putstr(ck.key, text);
    }
}
