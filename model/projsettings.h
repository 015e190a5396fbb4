// Name/value settings of the open project, "SETTINGS.G80": 290-byte records
// of a 34-byte name and a 256-byte value, in the order first written.
#pragma once
#include <string>

enum { SETREC_SIZE = 290, SETREC_NAMELEN = 34, SETREC_VALLEN = 256 };

int projset_getstr(const char *name, char *out, const char *def, int maxlen);
int projset_putstr(const char *name, const char *value);
int projset_getint(const char *name, int *out, int def);
int projset_putint(const char *name, int value);
int projset_getreal(const char *name, double *out, double def);
int projset_putreal(const char *name, double value);
// The value with four decimals, "%.4f", as the plan offsets are kept.
int projset_putfixed(const char *name, double value);

// One key of projset_putall and the texts the single puts store.
struct SETPUT {
    const char *name;
    std::string value;
};
std::string projset_inttext(int value);
std::string projset_realtext(double value);
std::string projset_fixedtext(double value);
// Puts n keys in one replacement of the file: a reader, or a kill on the
// way, meets all of them old or all new. Other keys keep their places. 1,
// or 0 when no project is open or the file could not be replaced.
int projset_putall(const SETPUT *puts, int n);
