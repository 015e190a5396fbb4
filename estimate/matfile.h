// The taper and fill materials of the tapered-insulation system: the file
// "MATERIAL.M80" in the program folder, one 4848-byte record per material,
// read and written through one descriptor between m_open and m_cls. (The
// roof materials of "PLNR.MAT" are another thing: MATDEF.)
#pragma once
#include <cstdint>
#include <string>

enum { MATREC_SIZE = 4848, MATENTRY_SIZE = 48, MAT_ENTRIES = 100, MAT_NUMBERS = 1000 };

struct MATENTRY {
    char name[8];  // panel name (taper entries)
    char type;     // taper: 'N', 'V', 'H', 'G'; fill: 'N', 'G'
    float slope;   // taper: inches per foot; fill: thickness in inches
    float real2, real3, real4;
    int16_t bundle;
    char desc[18];  // fill entries
};

struct MATREC {
    int16_t index;   // the record's own position in the file
    int16_t number;  // 0-999, what roof properties refer to
    char name[26];
    char subtype;  // 'T' taper, 'F' fill
    char unit;     // 'I' item, 'B' board feet, 'S' square feet
    float real1, real2, real3;
    int16_t bundle;
    int16_t count;  // entries in use, 0-100
    MATENTRY entry[MAT_ENTRIES];
};

void encode_matrec(const MATREC *rec, unsigned char *out);
// Counts outside 0-100 are held to that range.
void decode_matrec(const unsigned char *in, MATREC *rec);
// The record written when the file is created.
void default_matrec(MATREC *rec);
// "<prog_dir>MATERIAL.M80" (found whatever its case).
std::string matfile_path();

// Opens the file for reading and writing; a missing file is first created
// with the default material (m_crt). 1, or 0 after a message.
int m_open();
// The same for reading only.
int m_open_read();
// Creates the file with the default material and opens it.
int m_crt();
void m_cls();
// Record n; 0 for n < 0 or past the end.
int m_get_rec(int n, MATREC *rec);
// Writes the record at its own index; 1, or 0 after a message (nothing for
// a negative index).
int m_put_rec(const MATREC *rec);
int m_first_rec(MATREC *rec);
int m_next_rec(MATREC *rec);
