// Title-header files: the project's "MULT.H80" and the program folder's
// "DEFMULT.H80". One header file is open at a time.
#pragma once
#include <cstdint>
#include <string>

enum { HDRREC_SIZE = 440, HDR_NSIZES = 5 };

// One title-header element; per-size arrays are indexed A = 0 .. E = 4.
struct HDRREC {
    int16_t index;
    char cont;                  // '0' live, '1' skipped
    char name[20];
    char value[33];
    int32_t res56, res60;       // carried unchanged
    char show[HDR_NSIZES];      // 'Y' / 'N'
    char flags69[HDR_NSIZES];
    char flags74[HDR_NSIZES];
    uint8_t pad79;
    int32_t namex[HDR_NSIZES], namey[HDR_NSIZES];
    int32_t valx[HDR_NSIZES], valy[HDR_NSIZES];
    int32_t angle[HDR_NSIZES], size[HDR_NSIZES];
    int32_t res200[HDR_NSIZES], res220[HDR_NSIZES];
    char font[HDR_NSIZES][32];
    uint8_t res400[40];
};

void hdrrec_encode(const HDRREC *rec, unsigned char *out);
void hdrrec_decode(const unsigned char *in, HDRREC *rec);

extern int hdr_fd;          // descriptor of the open header file, -1 none
extern int hdr_lastindex;   // its header word while open

int h_open(const char *path);
int h_crt(const char *path);
void h_cls();
int h_get_rec(int index, HDRREC *out);
int h_put_rec(int index, const HDRREC *rec);
// The open header file's bytes, header word first; 1, or 0 when it cannot
// be read.
int h_read_whole(std::string *out);
// Puts rec as record index into bytes of a whole header file, growing them
// as needed.
void h_put_bytes(std::string *bytes, int index, const HDRREC *rec);
// Replaces the open header file whole with bytes and keeps it open on the
// new file: a reader, or a run killed meanwhile, finds all the old file or
// all the new one. 1; 0 with the old file kept.
int h_replace(const std::string &bytes);
int h_first_rec(HDRREC *out);
int h_next_rec(HDRREC *rec);
