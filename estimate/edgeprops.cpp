/*
 * Runs the edge property sheet on a working copy: the caller's record goes into
 * roofprops_work.defedge and comes back only when roofprops_ok is 1 after the sheet, so otherwise
 * *rec stays as it was.
 */
#include <cstdio>

#include "estimate/roofprops.h"
#include "estimate/roofprops_sheet.h"
#include "model/section.h"
#include "platform/window.h"

int edgeprops_sheet(HWND hwnd, EDGEPROPS *rec, int count)
{
    roofprops_clearflags();
    SECREC sect;
    // The kind is looked at only when the section was found, since sect is not filled before; a
    // failed lookup shows the upper edge page alone.
    bool interior = find_sect(cur_section, &sect, 0) && sect.kind == SECT_INTERIOR;
    PROPSHEETPAGE pages[2] = {
        {sizeof(PROPSHEETPAGE), PSP_USETITLE, "EdgePropsDlg", UpperEdgePageProc, "     Upper Edge     ", 0},
        {sizeof(PROPSHEETPAGE), PSP_USETITLE, "EdgePropsDlg", LowerEdgePageProc, "     Lower Edge     ", 0},
    };
    char caption[64];
    if (count == 1) snprintf(caption, sizeof caption, "Edge Properties (for Single Edge)");
    else snprintf(caption, sizeof caption, "Edge Properties (for %d Multiple Edges)", count);
    roofprops_work.defedge = *rec;
    roofprops_runsheet(hwnd, caption, pages, interior ? 2 : 1);
    if (roofprops_ok != 1) return 0;
    *rec = roofprops_work.defedge;
    return 1;
}
