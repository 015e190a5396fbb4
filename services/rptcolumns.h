// The column orders of three reports, kept in the settings as two-digit
// column numbers per display position.
#pragma once

enum { RPT_ROWS = 0, RPT_CUTLIST = 1, RPT_PRICE = 2, RPT_MAXCOLUMNS = 10 };

// For each report, indexed by column 1..N: its display position (0-based)
// or -1.
extern int rpt_colpos[3][RPT_MAXCOLUMNS + 1];

void read_rptcolumnorder();
void write_rptcolumnorder();
