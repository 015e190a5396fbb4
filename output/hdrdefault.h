// The default title header "DEFMULT.H80", copying it into a project's
// "MULT.H80" with the header notes, and the drawing area of a sheet size.
#pragma once
#include <cstdint>

#include "model/header.h"

enum { HDR_NDEFAULTS = 13 };

// The drawing area of one sheet size, taken from record 3.
struct DRAWAREA {
    char shown;           // 'Y' or 'y': the drawing is centred on it
    int32_t x1, y1;       // name point
    int32_t x2, y2;       // value point
    int32_t size;
    char font[32];
};

// The default record i (0 .. 12).
void default_hdrrec(int i, HDRREC *out);
// Writes the thirteen default records into the open, empty header file,
// sets its header word to 12 and flushes it. 1, or 0 when a write failed.
int create_defheader();
// Appends every record of "DEFMULT.H80" (built when missing or empty),
// whatever its flag, to the open project header, renumbered after its last
// index; the project header stays open. 1, or 0 when the defaults could not
// be read or a write failed.
int copy_defheader();
// Copies "HDRNOTE1.TXT" .. "HDRNOTE5.TXT" of the program folder into the
// project folder where they exist. Each copy replaces its target whole; a
// failed one is reported and leaves the target as it was. 1, or 0 when a
// copy failed.
int copy_defhdrnotes();
// The drawing area of record for the current plot_size.
void pl_getdrawarea(DRAWAREA *out, const HDRREC *record);
