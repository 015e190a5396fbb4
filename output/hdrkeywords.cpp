/*
 * Sorts header records into element classes by their index and by keywords in their names.
 * hdr_elemclass decides, trying the fixed indexes first, then the automatic keywords, the item
 * keywords and the bitmap form; what is left is a plain label. Keywords match without regard to
 * case.
 */
#include "output/hdrkeywords.h"

#include <cstring>
#include <strings.h>

namespace {

const char *const autokeys[] = {"%PROJECTCOMMENTS", "%COMPANYNAME", "%SCALE",    "%TIMEDATE",
                                "%SECTIONNAME",     "%HDRNOTE1",    "%HDRNOTE2", "%HDRNOTE3",
                                "%HDRNOTE4",        "%HDRNOTE5",    "%NORTHARROW", "%FILENAME"};

struct ITEMKEY {
    const char *name;
    int16_t type;
};
// Compared in this order.
const ITEMKEY itemkeys[] = {
    {"%NEWDRAIN", 2},        {"%EXISTINGDRAIN", 3},  {"%SCUPPER", 4},        {"%DOWNORVENTPIPE", 5},
    {"%GASVENT", 6},         {"%HOTSTACK", 7},       {"%SLEEVE", 8},         {"%PITCHPAN", 9},
    {"%ROOFBREATHER", 10},   {"%ANTENNA", 11},       {"%SATELLITEDISH", 12}, {"%LIGHTNINGROD", 13},
    {"%ROOFANCHOR", 14},     {"%LADDER", 15},        {"%UNITONCURB", 16},    {"%CURB", 17},
    {"%ROOFHATCH", 18},      {"%SMOKEHATCH", 19},    {"%SKYLIGHT", 20},      {"%CHIMNEY", 21},
    {"%PAVER", 22},          {"%WALKWAY", 23},       {"%EXPANSIONJOINT", 24}, {"%CONTROLJOINT", 25},
    {"%UNITONSLEEPERS", 26}, {"%USERDEFINEDITEM", 1000}};

}  // namespace

int is_autokeyword(const char *name)
{
    // Whole names are compared, so a keyword with further text after it does not match.
    for (const char *k : autokeys)
        if (strcasecmp(name, k) == 0) return 1;
    return 0;
}

int parse_itemkeyword(const char *name, int16_t *type)
{
    *type = 0;
    for (const ITEMKEY &k : itemkeys)
        if (strcasecmp(name, k.name) == 0) {
            *type = k.type;
            return 1;
        }
    return 0;
}

// Takes the text between "%BMP(" and the closing bracket. "%BMP(logo.bmp)" has 14 characters, so 8
// are copied and ended with a zero. "%BMP()" is accepted and gives an empty string. bitmap needs
// room for the name's length less 5.
int parse_bmpkeyword(const char *name, char *bitmap)
{
    size_t n = strlen(name);
    if (n < 6 || strncasecmp(name, "%BMP(", 5) != 0 || name[n - 1] != ')') return 0;
    memcpy(bitmap, name + 5, n - 6);
    bitmap[n - 6] = '\0';
    return 1;
}

int hdr_elemclass(const HDRREC *rec, int fixed_as_label)
{
    if (rec->index == 3) return HDR_DRAWAREA;
    if (rec->index >= 4 && rec->index <= 12) return HDR_PLACEHOLDER;
    // With fixed_as_label set, records 0 to 2 are labels even when their names are keywords;
    // otherwise their names are examined like those of later records.
    if (fixed_as_label && rec->index >= 0 && rec->index <= 2) return HDR_LABEL;
    if (is_autokeyword(rec->name)) return strcasecmp(rec->name, "%SECTIONNAME") == 0 ? HDR_SECTIONNAME : HDR_AUTOKEY;
    int16_t type;
    if (parse_itemkeyword(rec->name, &type)) return HDR_ITEMKEY;
    // Names hold at most 19 characters.
    char bitmap[sizeof rec->name];
    if (parse_bmpkeyword(rec->name, bitmap)) return HDR_BITMAP;
    return HDR_LABEL;
}
