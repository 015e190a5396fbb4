/*
 * Lays panels side by side from the scheme's lowest thickness, each covering the rise of one panel
 * width. Pass 0 covers the basic range; each further pass up to maxrep reuses the names with a
 * suffix, while its panels go on upward and carry a fill of the pass number times the shift. Names
 * and suffixes are built separately and handed with the thicknesses to append_ltrpanel.
 */
#include "estimate/ltrsingle.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "estimate/letterscheme.h"
#include "model/lengthtext.h"

namespace {

// A count from a thickness range, truncated toward zero; held where a
// double cannot become an int and far past the most panels a scheme holds.
long panel_count(double range, double d)
{
    double v = range / d;
    if (std::isnan(v)) return 0;
    if (v > 1e6) return 1000000;
    if (v < -1e6) return -1000000;
    return (long)v;
}

// At most 7 characters into dst (8 bytes).
void cut7(char *dst, const char *src)
{
    size_t n = strnlen(src, 7);
    memcpy(dst, src, n);
    dst[n] = '\0';
}

}  // namespace

void make_panelname(char *dst, char c, int dbl, int k)
{
    const LTRINFO &f = ltr_info;
    char name[64];
    int n = 0;
    if (f.seqtype == 1) {
        if (f.nspecial > 0) {
            name[n++] = f.specialletter;
            if (dbl == 1) name[n++] = f.specialletter;
        }
        if (f.useconst == 1) name[n++] = f.constletter;
        // The character's digit value is the first number: '1' with k = 4 gives 5, or "XX5" behind
        // a doubled special letter X.
        snprintf(name + n, sizeof name - (size_t)n, "%d", ((unsigned char)c - 48) + k);
    } else {
        name[n++] = c;
        if (dbl == 1) name[n++] = c;
        if (f.useconst == 1) name[n++] = f.constletter;
        name[n] = '\0';
    }
    cut7(dst, name);
}

void make_repsuffix(char *dst, int i, double q)
{
    const LTRINFO &f = ltr_info;
    dst[0] = '\0';
    // The first pass has no suffix, nor has a fill suffix without a shift.
    if (f.repname == 0 || i <= 0 || (f.repname == 2 && q == 0)) return;
    static const char *const open[] = {"", " ", "+", "-", "_", "[", "(", "{"};
    // Only the bracket kinds, 5 to 7, have a closing part: separator 5 in pass 2 gives "[2]" with
    // numeric naming.
    static const char *const close[] = {"", "", "", "", "", "]", ")", "}"};
    int sep = f.separator >= 0 && f.separator <= 7 ? f.separator : 0;
    char number[64];
    if (f.repname == 1) {
        snprintf(number, sizeof number, "%d", i);
    } else {
        // The fill as "%f" gives it, then in its shortest form (2 for 2.0).
        format_num(i * q, number, 40, 6);
        eval_lengthtext(number, 40);
    }
    char text[128];
    snprintf(text, sizeof text, "%s%s%s", open[sep], number, close[sep]);
    cut7(dst, text);
}

int generate_singleslope()
{
    free_ltrpanels();
    const LTRINFO &f = ltr_info;
    double d = (double)f.width * (double)f.slope;
    long n = 0;
    double q = 0;
    int specials = f.nspecial;
    if (d != 0 && f.seqtype == 1) {
        n = panel_count((double)f.tmax - (double)f.tmin, d);
        q = (double)n * d;
    } else if (d != 0) {
        // With a range of 4, d = 0.5 and two specials, whole is 8 and n is 6. If the specials
        // repeat, q is 4; otherwise it is 3, so pass 1 runs from 4 to 7 and, less its fill, lands
        // on the lettered panels at 1 to 4.
        long whole = panel_count((double)f.tmax - (double)f.tmin, d);
        n = whole - specials;
        q = (f.repspecial == 1 ? (double)whole : (double)(whole - specials)) * d;
    }
    int k = 0;
    // k counts panels across all passes, which keeps the thickness rising without a break from one
    // pass to the next.
    auto append = [&](const char *name, int i) {
        char suffix[8];
        make_repsuffix(suffix, i, q);
        double lo = (double)f.tmin + k * d;
        if (!append_ltrpanel(name, suffix, lo, lo + d, i * q, (double)f.slope)) return 0;
        k++;
        return 1;
    };
    char name[8];
    for (int i = 0; i <= f.maxrep; i++) {
        if (f.seqtype == 1) {
            for (long j = 0; j < n; j++) {
                make_panelname(name, f.minletter, f.dblspecial, k);
                if (!append(name, i)) return 0;
            }
            continue;
        }
        if (f.repspecial == 1 || i == 0)
            for (int j = 0; j < specials; j++) {
                make_panelname(name, (char)(f.specialletter + j), f.dblspecial, k);
                if (!append(name, i)) return 0;
            }
        int skipped = 0;
        for (long j = 0; j < n; j++) {
            int c = f.minletter + (int)j;
            if (f.skipio == 1) {
                // Each skipped letter shifts the rest of the pass: starting at H the names run H,
                // J, K.
                c += skipped;
                if (c == 'i' || c == 'I' || c == 'o' || c == 'O') {
                    skipped++;
                    c++;
                }
            }
            make_panelname(name, (char)c, f.dblletters, k);
            if (!append(name, i)) return 0;
        }
    }
    return 1;
}
