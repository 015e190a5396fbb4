// The names of title-header elements: plain labels, automatic keywords,
// item-legend keywords and the bitmap form "%BMP(name)".
#pragma once
#include <cstdint>

#include "model/header.h"

// 1 when name is one of the twelve automatic keywords (any case, whole).
int is_autokeyword(const char *name);
// Sets *type to the item type of an item keyword (any case, whole) and
// returns 1; 0 with *type 0 otherwise.
int parse_itemkeyword(const char *name, int16_t *type);
// 1 when name is "%BMP(" (any case) ... ")", bitmap then receiving what
// stands between the parentheses; 0 with bitmap untouched otherwise. The
// buffer holds at least as many characters as name.
int parse_bmpkeyword(const char *name, char *bitmap);

// Classes of a header element, in the order callers test them.
enum HDRCLASS {
    HDR_LABEL = 0,     // a plain label, or records 0 to 2 where they count as labels
    HDR_AUTOKEY = 1,   // automatic keyword other than "%SECTIONNAME"
    HDR_SECTIONNAME = 2,
    HDR_ITEMKEY = 3,
    HDR_BITMAP = 4,
    HDR_DRAWAREA = 5,
    HDR_PLACEHOLDER = 6  // records 4 to 12
};
// The class of a record. fixed_as_label 1 takes records 0 to 2 as labels
// whatever their names (values sheet, plot); 0 classifies them by name
// (border view, header-move mode).
int hdr_elemclass(const HDRREC *rec, int fixed_as_label);
