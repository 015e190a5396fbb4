// The toolbar's pictures, drawn when first needed from small line
// descriptions on a 24 x 24 button face. The pressed form sits on the
// pressed face one pixel down and right; the greyed form draws every line
// grey.
//
// Description tokens (coordinates in pixels of the face):
//   M x y      start a line          L x y   line to
//   R l t r b  rectangle outline     F l t r b  filled rectangle
//   C x y r    circle outline        D x y r    filled disc
//   A x y r s e  arc of a circle from angle s to e (degrees, counter-clockwise)
//   k / r / g / b / w  pen colour: black, red, green, blue; w two pixels wide
//   n          back to one pixel
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "platform/gdi.h"
#include "services/gdiobjs.h"
#include "modes/toolbar.h"

namespace {

// These fragments are joined to other literals at compile time. Each ends in a blank so the next
// token stays separate, and those that change colour or width set black and one pixel again, so
// what follows starts from the default style.
#define SEC "M 3 6 L 14 6 L 14 11 L 19 11 L 19 19 L 3 19 L 3 6 "
#define SECSMALL "M 3 8 L 11 8 L 11 12 L 15 12 L 15 18 L 3 18 L 3 8 "
// Stays in the top right corner, x 15 to 22 and y 1 to 8, as a mark added to a main shape.
#define PLUS "g M 18 1 L 18 8 M 15 4 L 22 4 k "
#define MINUS "r M 15 4 L 22 4 k "
// Covers only the lower right part of the face, leaving the shape beneath readable; BIGCROSS spans
// nearly the whole face.
#define CROSS "r w M 14 13 L 21 20 M 21 13 L 14 20 n k "
#define BIGCROSS "r w M 4 4 L 20 20 M 20 4 L 4 20 n k "
#define HANDLE "F 12 9 16 13 "
#define PENCIL "b M 13 21 L 21 13 L 22 14 L 14 22 L 12 22 L 13 21 k "
#define MOVE4 "b M 17 12 L 17 22 M 12 17 L 22 17 M 15 14 L 17 12 L 19 14 M 15 20 L 17 22 L 19 20 M 14 15 L 12 17 L 14 19 M 20 15 L 22 17 L 20 19 k "
#define INFO "b D 18 17 4 k "
// Shared by DIMENH, DELDIMEN and CHNGDIMEN, so a change here alters all three pictures.
#define DIMH "b M 3 7 L 3 15 M 20 7 L 20 15 M 3 11 L 20 11 M 5 9 L 3 11 L 5 13 M 18 9 L 20 11 L 18 13 k "
#define NOTE "R 3 3 15 19 M 5 7 L 13 7 M 5 10 L 13 10 M 5 13 L 11 13 "
#define ARROW "w M 3 20 L 15 8 n M 10 8 L 16 7 L 15 13 L 10 8 "
#define HELPLINE "b M 2 12 L 4 12 M 6 12 L 8 12 M 10 12 L 12 12 M 14 12 L 16 12 M 18 12 L 20 12 k "
#define ITEM "R 5 7 15 17 "
#define FRAME "R 2 3 22 21 R 14 15 22 21 "
// The lens and handle are two pixels wide; the closing n lets the marks inside the lens be drawn
// thin.
#define MAG "w C 9 9 5 M 13 13 L 20 20 n "

// The name has to equal the bitmap field of a TBBUTTON, as the two tables are linked by this text
// alone.
struct ICONDEF {
    const char *name;
    const char *lines;
};

// Pictures are found by name, so the order of entries and the group headings have no effect on the
// toolbar. A button whose name is absent here gets a null bitmap and is left undrawn.
const ICONDEF icons[] = {
    // fixed buttons
    {"ADDROOF", SEC PLUS},
    {"ORTHO", "w M 5 3 L 5 19 L 21 19 n R 5 14 11 20 "},
    {"SNAP", "F 4 4 6 6 F 11 4 13 6 F 18 4 20 6 F 4 11 6 13 F 18 11 20 13 F 4 18 6 20 F 11 18 13 20 "
             "F 18 18 20 20 b C 12 12 3 k "},
    {"ATTACH", "M 3 19 L 12 12 L 21 16 b R 9 9 16 16 k "},
    {"DRAW", "M 3 18 L 8 8 L 13 14 L 19 5 " PENCIL},
    {"REFPNT", "C 12 12 6 M 12 2 L 12 22 M 2 12 L 22 12 "},
    {"ZOOM", MAG "M 6 9 L 13 9 M 9 6 L 9 13 "},
    {"ZOOMCURRENT", MAG "R 7 7 12 12 "},
    {"WINADJ", "b R 3 5 21 19 k M 12 8 L 12 16 M 8 12 L 16 12 "},
    {"UNZOOM", MAG "M 6 9 L 13 9 "},
    // group 0: add items
    {"ADD_NEWDRAIN", "C 10 13 7 M 6 13 L 15 13 M 10 9 L 10 18 " PLUS},
    {"ADD_EXISTINGDRAIN", "C 10 13 7 D 10 13 3 " PLUS},
    {"ADD_SCUPPER", "w M 3 6 L 3 20 n M 3 10 L 12 10 L 12 16 L 3 16 b M 14 13 L 20 13 M 18 11 L 20 13 L 18 15 k " PLUS},
    {"ADD_DOWNORVENTPIPE", "C 10 13 7 C 10 13 3 " PLUS},
    {"ADD_GASVENT", "C 10 15 4 A 10 12 7 0 180 M 3 12 L 17 12 " PLUS},
    {"ADD_HOTSTACK", "C 10 17 4 r M 7 11 L 8 9 L 7 7 L 8 5 M 12 11 L 13 9 L 12 7 L 13 5 k " PLUS},
    {"ADD_SLEEVE", "R 3 6 17 20 C 10 13 4 " PLUS},
    {"ADD_PITCHPAN", "R 3 6 17 20 R 7 10 13 16 " PLUS},
    {"ADD_ROOFBREATHER", "A 10 12 7 0 180 M 3 12 L 17 12 M 9 12 L 9 20 M 11 12 L 11 20 M 6 20 L 14 20 " PLUS},
    {"ADD_ANTENNA", "M 10 4 L 10 21 M 5 8 L 15 8 M 6 12 L 14 12 M 7 16 L 13 16 M 6 21 L 14 21 " PLUS},
    {"ADD_SATELLITEDISH", "A 10 10 8 180 360 M 2 10 L 18 10 M 10 10 L 10 4 M 10 14 L 10 20 M 6 20 L 14 20 " PLUS},
    {"ADD_LIGHTNINGROD", "b w M 12 3 L 6 12 L 12 12 L 7 21 n k " PLUS},
    {"ADD_ROOFANCHOR", "C 10 7 3 w M 10 10 L 10 19 n M 5 20 L 15 20 " PLUS},
    {"ADD_LADDER", "M 5 3 L 5 21 M 13 3 L 13 21 M 5 6 L 13 6 M 5 10 L 13 10 M 5 14 L 13 14 M 5 18 L 13 18 " PLUS},
    // group 1: add items
    {"ADD_UNITONCURB", "R 5 6 15 15 R 3 15 17 20 " PLUS},
    {"ADD_CURB", "R 3 6 17 20 R 6 9 14 17 " PLUS},
    {"ADD_ROOFHATCH", "R 3 7 17 20 M 3 7 L 17 20 " PLUS},
    {"ADD_SMOKEHATCH", "R 3 11 17 20 M 6 9 L 7 7 L 6 5 M 10 9 L 11 7 L 10 5 M 14 9 L 15 7 L 14 5 " PLUS},
    {"ADD_SKYLIGHT", "R 3 6 17 20 b M 3 6 L 16 19 M 16 6 L 3 19 k " PLUS},
    {"ADD_CHIMNEY", "R 5 9 15 21 F 3 6 17 9 " PLUS},
    {"ADD_PAVER", "R 3 6 10 13 R 10 6 17 13 R 3 13 10 20 R 10 13 17 20 " PLUS},
    {"ADD_WALKWAY", "R 2 9 22 16 M 6 9 L 6 16 M 10 9 L 10 16 M 14 9 L 14 16 M 18 9 L 18 16 " PLUS},
    {"ADD_EXPANSIONJOINT", "M 2 14 L 7 14 A 11 14 4 0 180 M 15 14 L 21 14 M 2 19 L 21 19 " PLUS},
    {"ADD_CONTROLJOINT", "M 2 12 L 21 12 M 2 16 L 21 16 M 5 10 L 5 18 M 11 10 L 11 18 M 17 10 L 17 18 " PLUS},
    {"ADD_UNITONSLEEPERS", "R 3 6 17 15 F 4 15 7 20 F 13 15 16 20 " PLUS},
    {"ADD_USERDEFINEDITEM", "M 10 4 L 17 12 L 10 20 L 3 12 L 10 4 M 10 9 L 10 14 F 9 16 11 18 " PLUS},
    // group 2: dimensions, notes, arrows
    {"DIMENH", DIMH},
    {"DIMENV", "b M 7 3 L 15 3 M 7 20 L 15 20 M 11 3 L 11 20 M 9 5 L 11 3 L 13 5 M 9 18 L 11 20 L 13 18 k "},
    {"DIMENS", "b M 4 17 L 17 4 M 4 17 L 7 17 M 4 17 L 4 14 M 17 4 L 14 4 M 17 4 L 17 7 k M 6 21 L 21 6 "},
    {"AUTODIMEN", "R 8 8 20 20 b M 8 4 L 20 4 M 8 2 L 8 6 M 20 2 L 20 6 M 4 8 L 4 20 M 2 8 L 6 8 M 2 20 L 6 20 k "},
    {"DELDIMEN", DIMH CROSS},
    {"CHNGDIMEN", DIMH PENCIL},
    {"ADDNOTE", NOTE PLUS},
    {"DELNOTE", NOTE CROSS},
    {"CHNGNOTE", NOTE PENCIL},
    {"ADDARROW", ARROW PLUS},
    {"DELARROW", ARROW CROSS},
    // group 3: inspect and help lines
    {"INSPECTROOF", SEC INFO},
    {"INSPECTAREAS", "C 9 10 6 " INFO},
    {"INSPECTEDGEPROPS", "M 3 6 L 14 6 L 14 19 L 3 19 L 3 6 r w M 14 6 L 14 19 n k " INFO},
    {"MEASUREDIST", "R 2 9 22 16 M 5 9 L 5 12 M 9 9 L 9 13 M 13 9 L 13 12 M 17 9 L 17 13 "},
    {"ADDHELPLINE", HELPLINE PLUS},
    {"DELHELPLINE", HELPLINE CROSS},
    {"HELPGRID", "b M 2 7 L 4 7 M 6 7 L 8 7 M 10 7 L 12 7 M 14 7 L 16 7 M 18 7 L 20 7 "
                 "M 2 16 L 4 16 M 6 16 L 8 16 M 10 16 L 12 16 M 14 16 L 16 16 M 18 16 L 20 16 "
                 "M 7 2 L 7 4 M 7 6 L 7 8 M 7 10 L 7 12 M 7 14 L 7 16 M 7 18 L 7 20 "
                 "M 16 2 L 16 4 M 16 6 L 16 8 M 16 10 L 16 12 M 16 14 L 16 16 M 16 18 L 16 20 k "},
    {"WORKANGLE", "w M 3 20 L 21 20 M 3 20 L 17 5 n b A 3 20 10 0 47 k "},
    // group 4: change sections
    {"PAROOF", SEC HANDLE "b M 17 4 L 21 1 k "},
    {"APROOF", SEC HANDLE PLUS},
    {"RPROOF", SEC HANDLE MINUS},
    {"ROOFEDGEPROPS", SEC "r w M 3 19 L 19 19 n k "},
    {"MOVEROOF", SECSMALL MOVE4},
    {"ROTATEROOF", SECSMALL "b A 15 14 6 270 180 M 21 14 L 19 11 M 21 14 L 22 11 k "},
    {"SPLIT", SEC "r M 9 3 L 9 22 k "},
    {"COPYROOF", "R 2 2 13 13 R 9 9 21 21 "},
    {"MIRRORROOF", "M 2 6 L 9 6 L 9 19 L 2 19 L 2 15 L 5 15 L 5 10 L 2 10 L 2 6 "
                   "M 22 6 L 15 6 L 15 19 L 22 19 L 22 15 L 19 15 L 19 10 L 22 10 L 22 6 "
                   "b M 12 2 L 12 5 M 12 8 L 12 11 M 12 14 L 12 17 M 12 20 L 12 22 k "},
    {"RENAMEROOF", SEC "b M 5 16 L 7 10 L 9 16 M 6 14 L 8 14 k " PENCIL},
    {"ROOFTYPE", SEC "M 3 10 L 7 6 M 3 14 L 11 6 M 3 18 L 14 7 M 6 19 L 14 11 M 10 19 L 18 11 M 14 19 L 19 14 "},
    {"MULTROOFTYPE", "R 2 2 11 11 R 13 13 22 22 M 2 7 L 7 2 M 5 11 L 11 5 M 13 18 L 18 13 M 16 22 L 22 16 "},
    {"VOIDSEQUENCE", "R 2 3 22 21 F 5 7 9 11 F 11 7 15 11 F 5 13 9 17 " PLUS},
    {"STRETCH", "M 3 6 L 12 6 L 12 19 L 3 19 L 3 6 b w M 12 12 L 21 12 n M 18 9 L 21 12 L 18 15 k "},
    // group 5: change items
    {"PAAREA", ITEM "F 13 5 17 9 b M 17 5 L 21 1 k "},
    {"APAREA", ITEM "F 13 5 17 9 " PLUS},
    {"RPAREA", ITEM "F 13 5 17 9 " MINUS},
    {"MMAREA", "R 3 3 11 11 " MOVE4},
    {"COPYAREA", "R 3 3 13 13 R 9 9 19 19 "},
    // group 6: erase
    {"ERASEROOF", SEC CROSS},
    {"ERASEMULTROOF", "R 2 2 11 11 R 6 6 15 15 " CROSS},
    {"ERASEAREA", ITEM CROSS},
    {"ERASEALL", "R 3 3 21 21 " BIGCROSS},
    // group 7: border
    {"CURRENTBORDER", FRAME "g w M 5 11 L 8 15 L 14 6 n k "},
    {"ADDBORDER", "R 2 3 16 21 " PLUS},
    {"DELBORDER", "R 2 3 16 21 " CROSS},
    {"PABORDER", "R 2 3 20 21 F 18 1 22 5 "},
    {"MOVEBORDER", "R 2 3 15 16 " MOVE4},
    {"MOVEHEADER", "R 2 3 22 21 F 3 4 13 9 " MOVE4},
};

// Owns the bitmaps. The key is the name plus the suffix of its form, and a null value records a
// picture that could not be made.
std::map<std::string, HBITMAP> cache;

const char *find_lines(const char *name)
{
    // A linear search is enough, since tb_bitmap remembers the result for each name and form,
    // misses included.
    for (const ICONDEF &d : icons)
        if (strcmp(d.name, name) == 0) return d.lines;
    return nullptr;
}

COLORREF pen_colour(char c, int grey)
{
    // Greyed pictures keep two shades, darker for black lines and lighter for coloured ones, so
    // their parts can still be told apart.
    if (grey) return c == 'k' ? RGB(128, 128, 128) : RGB(160, 160, 160);
    switch (c) {
    case 'r': return RGB(200, 0, 0);
    case 'g': return RGB(0, 140, 0);
    case 'b': return RGB(0, 0, 200);
    }
    // Black serves 'k' and any other letter without a case above.
    return RGB(0, 0, 0);
}

void draw_lines(HDC hdc, const char *s, int dx, int dy, int grey)
{
    char colour = 'k';
    int width = 1;
    HPEN pen = pl_create_pen(PS_SOLID, width, pen_colour(colour, grey));
    HBRUSH brush = pl_create_solid_brush(pen_colour(colour, grey));
    HGDIOBJ oldpen = pl_select_object(hdc, pen);
    // With the null brush selected, R and C draw hollow outlines. The coloured brush is used only
    // by F, which passes it directly, and by D, which selects it for one disc.
    HGDIOBJ oldbrush = pl_select_object(hdc, pl_get_stock_object(NULL_BRUSH));
    auto restyle = [&]() {
        HPEN np = pl_create_pen(PS_SOLID, width, pen_colour(colour, grey));
        HBRUSH nb = pl_create_solid_brush(pen_colour(colour, grey));
        // The new pen is selected before the old one is deleted, because GDI objects must not be
        // deleted while selected in a device context. The old brush is not selected at this point,
        // so it can go at once.
        pl_select_object(hdc, np);
        pl_delete_object(pen);
        pl_delete_object(brush);
        pen = np;
        brush = nb;
    };
    const char *p = s;
    char *end;
    auto num = [&]() {
        // strtol skips the blanks before a number and leaves end just after it. Where no number
        // follows, it returns 0 and p stays put, so a description cut short does not run past its
        // terminator.
        long v = strtol(p, &end, 10);
        p = end;
        return (int)v;
    };
    // One letter is taken per round and its case consumes its own numbers. Colour and width stay
    // in force until another letter changes them.
    while (*p) {
        while (*p == ' ') p++;
        if (!*p) break;
        char op = *p++;
        switch (op) {
        case 'k': case 'r': case 'g': case 'b':
            colour = op;
            restyle();
            break;
        case 'w': width = 2; restyle(); break;
        case 'n': width = 1; restyle(); break;
        // Separate declarators are initialised from left to right, so x is read before y. Calling
        // num() twice inside one argument list would leave that order open.
        case 'M': { int x = num(), y = num(); pl_move_to(hdc, x + dx, y + dy, nullptr); break; }
        case 'L': {
            int x = num(), y = num();
            // Line drawing leaves out its last pixel, which would clip open ends such as the tips
            // of the plus sign.
            pl_line_to(hdc, x + dx, y + dy);
            pl_set_pixel(hdc, x + dx, y + dy, pen_colour(colour, grey));  // the end point too
            break;
        }
        case 'R': {
            int l = num(), t = num(), r = num(), b = num();
            // The right and bottom edges are exclusive: "R 3 3 15 19" draws its last column at x
            // 14 and its last row at y 18.
            pl_rectangle(hdc, l + dx, t + dy, r + dx, b + dy);
            break;
        }
        case 'F': {
            int l = num(), t = num(), r = num(), b = num();
            // Exclusive at the right and bottom as well, so "F 4 4 6 6" fills a square of two by
            // two pixels.
            RECT rc = {l + dx, t + dy, r + dx, b + dy};
            pl_fill_rect(hdc, &rc, brush);
            break;
        }
        case 'C': case 'D': {
            int x = num(), y = num(), r = num();
            if (op == 'D') pl_select_object(hdc, brush);
            // The added 1 makes up for the exclusive right and bottom of the box. "C 12 12 3" gets
            // a box from 9 to 16 and so covers 9 to 15, centred on 12.
            pl_ellipse(hdc, x - r + dx, y - r + dy, x + r + 1 + dx, y + r + 1 + dy);
            // The null brush goes back at once, so later circles stay hollow and restyle may
            // delete the coloured brush.
            if (op == 'D') pl_select_object(hdc, pl_get_stock_object(NULL_BRUSH));
            break;
        }
        case 'A': {
            int x = num(), y = num(), r = num(), a0 = num(), a1 = num();
            const double rad = 3.14159265358979 / 180.0;
            // The arc call takes points that only give the direction of its two ends, so they may
            // lie far outside the circle; 100 pixels keeps the rounding error of the angle small.
            // Sine is subtracted because y grows downward. "A 10 12 7 0 180" gives (110, 12) and
            // (-90, 12), and running counter-clockwise between them draws the upper half.
            int xs = x + (int)lround(100 * cos(a0 * rad)), ys = y - (int)lround(100 * sin(a0 * rad));
            int xe = x + (int)lround(100 * cos(a1 * rad)), ye = y - (int)lround(100 * sin(a1 * rad));
            pl_arc(hdc, x - r + dx, y - r + dy, x + r + 1 + dx, y + r + 1 + dy, xs + dx, ys + dy, xe + dx, ye + dy);
            break;
        }
        default:
            break;  // unknown letters are skipped
        }
    }
    // The original pen must be back in the device context before the current one is deleted.
    pl_select_object(hdc, oldpen);
    pl_select_object(hdc, oldbrush);
    pl_delete_object(pen);
    pl_delete_object(brush);
}

HBITMAP make_icon(const char *lines, int form)
{
    enum { SIZE = 24 };
    HBITMAP bmp = pl_create_bitmap(SIZE, SIZE, 1, 32, nullptr);
    // A null result passes through tb_bitmap to draw_button, which then draws nothing.
    if (!bmp) return nullptr;
    HDC dc = pl_create_compatible_dc(nullptr);
    HGDIOBJ old = pl_select_object(dc, bmp);
    draw_3dbutton(dc, 0, 0, SIZE - 1, SIZE - 1, form == 1);
    // Only the pressed form moves its lines, by the same pixel in both directions, so the picture
    // seems to sink with the face.
    int off = form == 1 ? 1 : 0;
    draw_lines(dc, lines, off, off, form == 2);
    // The bitmap has to leave this device context before it is handed out, since it can be
    // selected into only one at a time and draw_button selects it into its own.
    pl_select_object(dc, old);
    pl_delete_dc(dc);
    return bmp;
}

}  // namespace

HBITMAP tb_bitmap(const char *name, int form)
{
    // SNAP is cached as "SNAP", "SNAP_" and "SNAP+". No picture name ends in either suffix, so the
    // forms of different pictures cannot share a key.
    std::string key = std::string(name) + (form == 1 ? "_" : form == 2 ? "+" : "");
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    const char *lines = find_lines(name);
    HBITMAP bmp = lines ? make_icon(lines, form) : nullptr;
    // Null is stored too, so an unknown name is searched for only once per form. The cache remains
    // the owner; callers must not delete the handle.
    cache[key] = bmp;
    return bmp;
}

void tb_free_bitmaps()
{
    // Handles given out earlier are invalid after this. Clearing the map lets tb_bitmap draw the
    // pictures afresh when they are next asked for.
    for (auto &e : cache)
        if (e.second) pl_delete_object(e.second);
    cache.clear();
}

int tb_icon_count()
{
    // Follows the table by itself when entries are added or removed.
    return (int)(sizeof icons / sizeof icons[0]);
}
