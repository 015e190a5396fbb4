// Stand-in: the project's annotations (dimensions, notes, arrows) until
// their store exists. It holds none.
#pragma once
#include <cstdint>

struct DIMREC {
    int16_t kind;   // 0 dimension, 1 note, 2 arrow
    int16_t state;
    int16_t index;
    double x1, y1, x2, y2;
    char text[81];
};

// First / next live annotation of a kind: 0 found, -1 none.
int d_first_rec(int kind, DIMREC *rec);
int d_next_rec(int kind, DIMREC *rec);
void copy_dimentext(DIMREC *dst, const DIMREC *src);
