/*
 * Follows the current section to its info record, takes the letter scheme's name from there and
 * reads the panel width from that scheme's file header.
 */
#include "crickets/crikpanel.h"

#include <cstdio>

#include "model/ltrfile.h"
#include "model/secinfo.h"
#include "model/section.h"

namespace {
enum { CRIK_HALFPANEL = 4 };
}

int crik_panelsize(double *panelsize, CRIKSCHEME *names)
{
    SECREC sec;
    INFREC inf;
    names->section[0] = names->scheme[0] = '\0';
    if (!find_sect(cur_section, &sec, 1) || i_get_rec(sec.infindex, &inf) != INFREC_SIZE) return 0;
    snprintf(names->section, sizeof names->section, "%s", sec.name);
    snprintf(names->scheme, sizeof names->scheme, "%.*s", (int)sizeof inf.crik_ltr - 1, inf.crik_ltr);
    if (open_storefile(names->scheme, 5, 0) < 0) return 0;
    float width = 0.0f, length = 0.0f;
    int ok = l_panelsize(&width, &length);
    // Closed before ok is tested, so a failed header read does not leave slot 5 open.
    close_storefile(5);
    if (!ok) return 0;
    *panelsize = (inf.crik_opts & CRIK_HALFPANEL) ? width / 2.0 : width;
    return 1;
}
