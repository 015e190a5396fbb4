/*
 * Turns the zones in ltr_info into the scheme's panel list. A zone whose upper thickness lies
 * above its lower one borrows panels from the scheme file it names; a zone without height yields a
 * number of identical flat panels. Zones are taken in index order and panels appended as they
 * come, so the zone order is the panel order.
 */
#include "estimate/ltrmulti.h"

#include <cstdio>

#include "estimate/letterscheme.h"
#include "model/section.h"
#include "services/msgbox.h"
#include "services/progdir.h"

LTRZONES ltr_zones;

void zone_line(char *dst, int k, const LTRZONE *z)
{
    if (z->tmin >= z->tmax)
        snprintf(dst, 80, " %2d     %8.4f    %8.4f                    %2d", k, z->tmin, z->tmax, z->nflat);
    else
        snprintf(dst, 80, " %2d     %8.4f    %8.4f     %-13.13s", k, z->tmin, z->tmax, z->scheme);
}

namespace {

// The panels of the zone's scheme that lie within it, up to the first that
// ends above it.
int sloped_zone(LTRZONE *z)
{
    LTRINFO info;
    // A name that cannot be a scheme file is a scheme that does not exist.
    int open = progfile_name_ok(z->scheme, ".L80") && open_storefile(z->scheme, 5, 0) >= 0;
    // Store 5 is already open here, so it is closed before joining the common error path.
    if (open && !l_get_info(&info)) {
        close_storefile(5);
        open = 0;
    }
    if (!open) {
        char text[LTR_NAMELEN + 64];
        snprintf(text, sizeof text, "ERROR(generate_multislope): Can't open letter scheme %s.", z->scheme);
        error_box(text);
        return 0;
    }
    z->width = info.width;
    z->length = info.length;
    LTRPANEL rec;
    for (int ok = l_first_rec(&rec); ok; ok = l_next_rec(&rec)) {
        // Only whole panels count: for a zone 2 to 4, a panel 1.9 to 2.1 is passed over and one
        // 3.9 to 4.1 ends the loop.
        if (rec.tmax > z->tmax) break;
        if (rec.tmin < z->tmin) continue;
        if (!append_ltrpanel(rec.name, rec.suffix, rec.tmin, rec.tmax, rec.fill, rec.slope)) {
            close_storefile(5);
            return 0;
        }
    }
    close_storefile(5);
    return 1;
}

}  // namespace

int generate_multislope()
{
    free_ltrpanels();
    int n = ltr_zonecount(ltr_info.nzones);
    for (int k = 0; k < n; k++) {
        LTRZONE *z = &ltr_info.zones[k];
        if (z->tmax > z->tmin) {
            if (!sloped_zone(z)) return 0;
            continue;
        }
        z->width = ltr_info.width;
        z->length = ltr_info.length;
        // A flat panel has one thickness as its lower edge, upper edge and fill, with slope 0.
        for (int i = 0; i < z->nflat; i++)
            if (!append_ltrpanel("flat", "", z->tmax, z->tmax, z->tmax, 0)) return 0;
    }
    return 1;
}
