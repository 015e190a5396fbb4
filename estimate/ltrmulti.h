// Multi-slope letter schemes: the set-up dialog with its zone list, the
// dialog of one zone, and the generation of the panels from the zones.
#pragma once
#include <cstdint>

#include "model/ltrfile.h"
#include "platform/types.h"

// The zones MultiDlg works on; copied back into ltr_info only on
// "Generate Scheme".
struct LTRZONES {
    LTRZONE zone[LTR_MAXZONES];
    int count;    // 0-32
    int current;  // the zone ZoneDlg edits
};
extern LTRZONES ltr_zones;

// "MultiDlg": ends with 1 after generating, 0 on Cancel.
intptr_t MultiDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// "ZoneDlg" on the current zone of ltr_zones: 1 after OK stored it, 0.
intptr_t ZoneDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp);
// Rebuilds ltr_panels from the zones of ltr_info, recording each zone's
// panel size; 0 after a message when a zone's scheme cannot be opened or a
// panel could not be appended (the panels made so far stay).
int generate_multislope();
// The list line of a zone (dst holds at least 80 bytes).
void zone_line(char *dst, int k, const LTRZONE *z);
