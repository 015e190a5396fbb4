// Letter-scheme files "<NAME>.L80" of the program folder: an 8920-byte
// header with 32 zone records, then 36-byte panel records to the end of the
// file. One scheme file is open at a time through the l_ functions.
#pragma once
#include <cstdint>
#include <string>

enum {
    LTRINFO_SIZE = 8920,
    LTRZONE_SIZE = 276,
    LTRPANEL_SIZE = 36,
    LTR_MAXZONES = 32,
    // Panel indexes are 16-bit: no scheme holds more.
    LTR_MAXPANELS = 32767,
    LTR_NAMELEN = 256,
};

// A thickness zone of a multi-slope scheme.
struct LTRZONE {
    float tmin, tmax;          // inches; equal for a flat zone
    char scheme[LTR_NAMELEN];  // single-slope scheme a sloped zone uses
    int16_t nflat;             // flat panels of a flat zone
    float width, length;       // the zone's panel size, feet
};

struct LTRINFO {
    int16_t type;  // 0 single slope, 1 multi slope
    char desc[26];
    float width, length;       // panel size, feet
    float tmin, tmax, slope;   // inches, inches per foot
    int16_t maxrep;
    int16_t repname;    // 0 No, 1 Numeric, 2 Fill
    int16_t separator;  // 0 None, 1 Space, 2 "+", 3 "-", 4 "_", 5 "[ ]", 6 "( )", 7 "{ }"
    char valley, hip;   // mitred panel indicators
    int16_t seqtype;    // 0 Alpha, 1 Numeric
    char minletter;
    int32_t dblletters;
    int16_t nspecial;
    char specialletter;
    int32_t dblspecial, repspecial, useconst, skipio;
    char constletter;
    int16_t nzones;  // 0-32
    LTRZONE zones[LTR_MAXZONES];
};

struct LTRPANEL {
    int16_t index;  // position in the file
    char name[8];
    char suffix[10];
    float tmin, tmax, fill, slope;
};

// A zone count held to the table: 0-32.
inline int ltr_zonecount(int n) { return n < 0 ? 0 : n > (int)LTR_MAXZONES ? (int)LTR_MAXZONES : n; }

void ltrinfo_encode(const LTRINFO *rec, unsigned char *out);
// Zone count held to 0-32 and every text terminated, whatever the bytes.
void ltrinfo_decode(const unsigned char *in, LTRINFO *rec);
void ltrpanel_encode(const LTRPANEL *rec, unsigned char *out);
void ltrpanel_decode(const unsigned char *in, LTRPANEL *rec);

// The header a file created by l_crt holds.
void ltrinfo_defaults(LTRINFO *info);

// Path of file_name (".L80" included) in the program folder: an existing
// file whatever its case, else the name in upper case. 0 when the name
// cannot be a file of the program folder.
int l_filepath(const char *file_name, std::string *path);

// file_name includes ".L80"; it is found in the program folder whatever its
// case. A missing file is created (l_crt) when create is 1. A name that
// cannot be a file of the program folder opens nothing. fd or -1.
int l_opn(const char *file_name, int create);
// Creates or truncates the file with the default header; fd or -1.
int l_crt(const char *file_name);
// 0 when closed.
int l_cls();
int l_get_info(LTRINFO *out);
int l_put_info(const LTRINFO *in);
// Record n of the open file; its index is set to n. 1, or 0 (n < 0, past
// the end, or a partial record).
int l_get_rec(int n, LTRPANEL *out);
int l_put_rec(const LTRPANEL *rec);
int l_first_rec(LTRPANEL *rec);
// The record after rec (by position).
int l_next_rec(LTRPANEL *rec);
// Panel size in feet from the open file's header; 0 (values unchanged)
// when the header cannot be read whole.
int l_panelsize(float *width, float *length);
