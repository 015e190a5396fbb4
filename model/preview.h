// The project preview: a sketch of a project read straight from its files
// (section outlines, low and high areas and items, three header values),
// shown in the preview window (import/previewwnd.h).
#pragma once
#include <string>
#include <vector>

#include "model/geometry.h"
#include "platform/types.h"

enum { PREVIEW_LINE = 0, PREVIEW_MARK = 1, PREVIEW_ARC = 2 };
// Coordinates of the entries are kept shifted by this.
const double PREVIEW_SHIFT = 100000.0;

struct PREVIEWENT {
    int kind;       // PREVIEW_*
    int direction;  // an arc's turning direction (its marker's y)
    int colour;     // palette index
    pnt pts[3];     // line: 2, mark: 1, arc: start, end, centre
};

struct PREVIEWDATA {
    char header[3][33];  // value texts of header records 0-2
    std::vector<PREVIEWENT> entries;
    bool have_extents;
    double xmin, ymin, xmax, ymax;  // unshifted
};

extern PREVIEWDATA preview;

// Reads the three header texts of project folder dir ("" each when its
// "MULT.H80" cannot be read).
void preview_readheader(const char *dir);
// Reads every section shape file of dir except "FILE00.R80" into the
// entries and extents.
void preview_readsections(const char *dir);
// Appends an entry with its points shifted; 0 when it cannot be stored.
int addto_previewlist(int kind, const pnt *pts, int npts, int direction, int colour);
void free_previewlist();
