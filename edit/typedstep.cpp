/*
 * Turns steps typed on the command line into world points. typedstep_ask offers the cursor's
 * present offset from the last point as the default and returns the entered values in feet or
 * degrees; typedstep_point then converts them with the key that typedstep_ask has rewritten to its
 * letter. typed_offset does both in one call for a running mode, measuring from refpnt.
 */
#include "edit/typedstep.h"

#include <cmath>

#include "model/workangle.h"
#include "platform/window.h"
#include "modes/modes.h"
#include "modes/refpnt.h"
#include "services/scale.h"
#include "services/settings.h"
#include "modes/strips.h"

namespace {

// The four straight steps, by letter or by the number pad's arrows: the
// component of the cursor's offset offered, and whether as a magnitude.
struct STEPKEY {
    int key, pad;
    const char *label;
    int across, magnitude;
};
// DOWN and LEFT offer magnitudes because typedstep_point applies them at 270 and 180 degrees. With
// the cursor 3 ft below, across is -3, D offers 3, and 3 at 270 degrees leads back to the cursor.
const STEPKEY step_keys[] = {
    {'U', VK_NUMPAD0 + 8, "UP:", 1, 0},
    {'D', VK_NUMPAD0 + 2, "DOWN:", 1, 1},
    {'R', VK_NUMPAD0 + 6, "RIGHT:", 0, 0},
    {'L', VK_NUMPAD0 + 4, "LEFT:", 0, 1},
};

const STEPKEY *step_key(int key)
{
    for (const STEPKEY &k : step_keys)
        if (key == k.key || key == k.pad) return &k;
    return nullptr;
}

int ask1(HWND hwnd, const char *label, double *v, int nonzero)
{
    cmdline_nonzero(nonzero ? STRIP_NONZERO : STRIP_ANYVALUE);
    return cmdline_getnum(hwnd, label, v, "ft") == 1;
}

int ask2(HWND hwnd, const char *label1, const char *label2, double *v, double *w, const char *unit2, int how)
{
    cmdline_nonzero(how);
    return cmdline_get2nums(hwnd, label1, label2, v, w, "ft", unit2) == 1;
}

}  // namespace

// Returns 1 when values were entered, 0 when the prompt was not completed and -1 for a key that is
// no step. Number pad keys are replaced in *key, as typedstep_point knows just the letters.
int typedstep_ask(HWND hwnd, int *key, pnt last, pnt cur, int nonzero, double *v, double *w)
{
    double along, across;
    wa_components(cur.x, cur.y, last.x, last.y, &along, &across);
    along /= dpsqr;
    across /= dpsqr;
    *v = *w = 0.0;
    const STEPKEY *step = step_key(*key);
    if (step) {
        double c = step->across ? across : along;
        *v = step->magnitude ? fabs(c) : c;
        *key = step->key;
        return ask1(hwnd, step->label, v, nonzero);
    }
    switch (*key) {
    case 'H':
        *v = horizvert_input == 1 ? fabs(along) : along;
        return ask1(hwnd, "HORIZONTAL:", v, nonzero);
    case 'V':
        *v = horizvert_input == 1 ? fabs(across) : across;
        return ask1(hwnd, "VERTICAL:", v, nonzero);
    case 'S':
        *v = fabs(along);
        *w = fabs(across);
        return ask2(hwnd, "HORIZONTAL:", "VERTICAL:", v, w, "ft", nonzero ? STRIP_NONZERO_PAIR : STRIP_ANYVALUE);
    case 'A':
        *v = ma_dist(&last, &cur) / dpsqr;
        *w = ma_angle(&last, &cur);
        wa_fromworldangle(w);
        return ask2(hwnd, "LENGTH:", "ANGLE:", v, w, "degrees", nonzero ? STRIP_NONZERO : STRIP_ANYVALUE);
    default: return -1;
    }
}

pnt typedstep_point(int key, pnt last, pnt cur, double v, double w)
{
    pnt np = last;
    // The polar calls take the scaled distance d, while wa_offsetpnt is given v and w unscaled. An
    // unknown key returns last unchanged.
    double d = v * dpsqr;
    switch (key) {
    case 'U': wa_polarpnt(&np, &last, d, 90.0); break;
    case 'D': wa_polarpnt(&np, &last, d, 270.0); break;
    case 'R': wa_polarpnt(&np, &last, d, 0.0); break;
    case 'L': wa_polarpnt(&np, &last, d, 180.0); break;
    case 'H':
        // Has to test horizvert_input the same way as typedstep_ask, which offers a magnitude in
        // this case and a signed value otherwise.
        if (horizvert_input == 1)
            wa_offsetpnt(cur.x, cur.y, last.x, last.y, v, 0.0, &np.x, &np.y);
        else
            wa_polarpnt(&np, &last, d, 0.0);
        break;
    case 'V':
        if (horizvert_input == 1)
            wa_offsetpnt(cur.x, cur.y, last.x, last.y, 0.0, v, &np.x, &np.y);
        else
            wa_polarpnt(&np, &last, d, 90.0);
        break;
    case 'S': wa_offsetpnt(cur.x, cur.y, last.x, last.y, v, w, &np.x, &np.y); break;
    case 'A': {
        double a = w;
        ma_normangle(&a);
        wa_polarpnt(&np, &last, d, a);
        break;
    }
    }
    return np;
}

int typed_offset(HWND hwnd, const void *state, pnt from, pnt *out)
{
    double along, across;
    wa_components(from.x, from.y, refpnt.x, refpnt.y, &along, &across);
    double h = std::fabs(along) / dpsqr, v = std::fabs(across) / dpsqr;
    int answer = cmdline_get2nums(hwnd, "HORIZONTAL:", "VERTICAL:", &h, &v, "ft", "ft");
    // Tested before *out is written, since out may point into the mode's own state, as it does
    // when the stretch passes its cur.
    if (!mode_alive(state)) return -1;
    if (answer != 1) return 0;
    wa_offsetpnt(from.x, from.y, refpnt.x, refpnt.y, h, v, &out->x, &out->y);
    return 1;
}
