// Name/value settings of the open project, "SETTINGS.G80": 290-byte records
// of a 34-byte name and a 256-byte value, in the order first written.
#pragma once

enum { SETREC_SIZE = 290, SETREC_NAMELEN = 34, SETREC_VALLEN = 256 };

int projset_getstr(const char *name, char *out, const char *def, int maxlen);
int projset_putstr(const char *name, const char *value);
int projset_getint(const char *name, int *out, int def);
int projset_putint(const char *name, int value);
int projset_getreal(const char *name, double *out, double def);
int projset_putreal(const char *name, double value);
// The value with four decimals, "%.4f", as the plan offsets are kept.
int projset_putfixed(const char *name, double value);
