// The settings file "PLNR.INI" and the private-profile format beneath it.
#pragma once

// Private-profile files: "[section]" lines, then "key=value" lines.
// Sections and keys match without regard to case, the first match wins,
// blanks around keys and values are ignored and a value enclosed in a
// matching pair of quotes loses them. Lines are written with CR LF.

// Copies the value of key (or def when the key is missing) into buf, at
// most size - 1 characters and a NUL; returns the number copied.
int profile_getstring(const char *path, const char *section, const char *key,
                      const char *def, char *buf, int size);
// The value of key as a decimal integer: def when the key is missing or
// empty, 0 when it does not start with a number.
int profile_getint(const char *path, const char *section, const char *key, int def);
// Sets key to value, replacing the first matching line or adding one at
// the end of the section (the section is added when missing, the file
// created when missing); every other line is kept. Returns 1, or 0 when
// the file could not be written.
int profile_putstring(const char *path, const char *section, const char *key,
                      const char *value);

// Files read are kept parsed in memory and read again only when they were
// changed on disk. Between ini_holdwrites() and ini_writeall() (pairs may
// nest) the puts above change only the memory and return 1; the outermost
// ini_writeall() writes each changed file once, whole, and returns 0 (each
// failure counted by ini_writefailures) when one could not be written.
// While held, a file is looked at on disk once: later reads see it as it was
// then, with the held changes, as the writing at the end replaces it.
void ini_holdwrites();
int ini_writeall();
// Drops what is kept in memory, held writes included (tests).
void ini_forget();

// Full path of the settings file: prog_dir + "PLNR.INI".
void ini_path(char *buf, int size);

// Accessors of section "SETTINGS"; ini_haskey: 1 when the key is there.
int ini_haskey(const char *key);
int ini_getbool(const char *key, int def, int *out);
int ini_getint(const char *key, int def, int *out);
double ini_getreal(const char *key, const char *def, double *out);
int ini_getstr(const char *key, const char *def, int size, char *buf);
int ini_putbool(const char *key, int value);
int ini_putint(const char *key, int value);
int ini_putreal(const char *key, double value);
int ini_putstr(const char *key, const char *text);

// The same for the other sections of the settings file.
int inisec_getint(const char *section, const char *key, int def);
int inisec_getstr(const char *section, const char *key, const char *def, int size, char *buf);
int inisec_putint(const char *section, const char *key, int value);
int inisec_putstr(const char *section, const char *key, const char *text);

// Number of writes to the settings file that failed since the last clear.
int ini_writefailures();
void ini_clear_writefailures();

// Real values as text, independent of the locale: the leading number of
// text (blanks skipped; 0.0 when there is none), and the text written for
// a value ("%.4f" when that reads back equal, else exact).
double ini_textreal(const char *text);
void ini_realtext(double value, char *buf, int size);
