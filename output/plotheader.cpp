// The title header of a plot: labels, values, keywords, the item legend,
// the north arrow, the comments and header notes, and header bitmaps.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "estimate/setuptables.h"
#include "estimate/timedate.h"
#include "model/geometry.h"
#include "model/header.h"
#include "model/lengthtext.h"
#include "model/project.h"
#include "model/recfile.h"
#include "model/section.h"
#include "output/device.h"
#include "output/plotclass.h"
#include "output/dxfwrite.h"
#include "output/hdrkeywords.h"
#include "output/plotdriver.h"
#include "output/plotsetup.h"
#include "output/printplot.h"
#include "output/pvlist.h"
#include "platform/files.h"
#include "platform/textfile.h"
#include "services/msgbox.h"
#include "services/scale.h"
#include "services/settings.h"
#include "view/symbols.h"

namespace {

// A plot_size out of range falls back to column 0, so the per-size arrays of a header record are
// never indexed past their HDR_NSIZES entries.
int cur_size() { return plot_size >= 0 && plot_size < HDR_NSIZES ? plot_size : 0; }

bool shown(const HDRREC &r) { return r.show[cur_size()] == 'Y' || r.show[cur_size()] == 'y'; }

// Size, angle and font come from the record's column for the current sheet size, so a record's
// name and value share one style. An empty text draws nothing.
void hdrtext(const char *text, int32_t x, int32_t y, const HDRREC &r)
{
    int s = cur_size();
    if (text[0]) plot_hdrstr(text, x, y, r.size[s], r.angle[s], r.font[s]);
}

// The world point of a sheet position; false after the message.
bool sheet_toworld(int32_t x, int32_t y, pnt *p, const char *who)
{
    char msg[80];
    if (output_device == OUT_PRINTER || output_device == OUT_RASTER) {
        // Reads plot_window, so plotter_init must have set it before a printer or raster header is
        // drawn.
        hdr_toworld(x, y, &p->x, &p->y);
        return true;
    }
    if (output_device == OUT_DXF) {
        // The inverse of world times plot_mult plus plot_origin: with an origin of 5000 and a
        // factor of 100, sheet x 7000 gives world x 20.
        if (plot_mult != 0) {
            p->x = (x - plot_origin.x) / plot_mult;
            p->y = (y - plot_origin.y) / plot_mult;
            return true;
        }
        snprintf(msg, sizeof msg, "ERROR(%s): Divide By Zero.", who);
    } else {
        snprintf(msg, sizeof msg, "ERROR(%s): Unknown plot type.", who);
    }
    error_box(msg);
    return false;
}

// The lines of a project text file, each at most maxlen characters (a
// longer one goes on as the next line); CR LF or LF ends.
void textfile_lines(const char *file, int maxlen, int32_t x, int32_t y, int32_t size, const char *font)
{
    char path[PROJ_PATHLEN * 2 + 32];
    std::string found;
    // A project without the file gets no text and no message.
    if (!proj_filepath(file, path, sizeof path) || !pl_find_path(path, &found)) return;
    FILE *f = pl_fopen_read(found, PL_MAX_TEXT);
    if (!f) return;
    std::vector<std::string> lines;
    pl_read_lines(f, &lines, maxlen > 0 ? (size_t)maxlen : 0);
    fclose(f);
    // The index counts empty lines too, so a blank line keeps its height although nothing is drawn
    // for it.
    for (size_t i = 0; i < lines.size(); i++)
        if (!lines[i].empty()) pl_textline(x, y, (int)i, lines[i].c_str(), size, font);
}

}  // namespace

void plot_labelstr(const char *text, double x, double y, int32_t size, const char *font)
{
    if (output_device == OUT_DXF) {
        double X, Y;
        // dxf_hdrstr is given plot units, whereas printplot_hdrstr below takes the world point as
        // it is.
        convert_toplot(x, y, &X, &Y);
        dxf_hdrstr(text, X, Y, size, 0);
    } else if (output_device == OUT_PRINTER || output_device == OUT_RASTER) {
        printplot_hdrstr(text, x, y, size, 0, font);
    }
}

void pl_textline(int32_t x, int32_t y, int i, const char *text, int32_t size, const char *font)
{
    if (output_device == OUT_DXF) {
        dxf_hdrstr(text, x, y + i * (size / 72.27 * 1000), size, 0);
    } else if (output_device == OUT_PRINTER || output_device == OUT_RASTER) {
        double wx, wy, h = sheet_size[cur_size()][1];
        hdr_toworld(x, y, &wx, &wy);
        // The same line height in world units: size / 72.27 inch times the window's height per
        // inch of sheet. A window 88 high on an 11 inch sheet has 8 units to the inch, so size 12
        // gives a pitch of about 1.33. A sheet height of 0 puts all lines on one spot.
        double pitch = h != 0 ? size * (plot_window[1] - plot_window[3]) / (h * 72.27) : 0;
        printplot_hdrstr(text, wx, wy + i * pitch, size, 0, font);
    }
}

void pl_comments(int32_t x, int32_t y, int32_t size, const char *font)
{
    textfile_lines("COMMENTS.TXT", 149, x, y, size, font);
}

void pl_hdrnote(int32_t x, int32_t y, int32_t size, const char *font, int n)
{
    char file[24];
    snprintf(file, sizeof file, "HDRNOTE%d.TXT", n + 1);
    textfile_lines(file, 249, x, y, size, font);
}

// Draws one legend entry, the item's symbol with its name beside it. The result is 0 only when the
// position has no world point; a type outside the ranges below draws nothing and still returns 1.
int pl_item(int16_t type, int32_t x, int32_t y, int32_t size, const char *font)
{
    pnt p;
    if (!sheet_toworld(x, y, &p, "pl_item")) return 0;
    // Half the symbol's extent: the two-point symbols are 2 * s long and the four-point ones are
    // squares of side 2 * s, all centred on p.
    double s = plot_pointobjectsize * dpsqr;
    pnt pts[4];
    int n;
    if ((type >= 2 && type <= 15) || type == 1000) {
        pts[0] = p;
        n = 1;
    } else if (type == 24 || type == 25) {
        pts[0] = {p.x + s, p.y};
        pts[1] = {p.x - s, p.y};
        n = 2;
    } else if ((type >= 16 && type <= 23) || type == 26) {
        // The corners go round the square in order; swapping two of them would cross its sides.
        pts[0] = {p.x + s, p.y - s};
        pts[1] = {p.x - s, p.y - s};
        pts[2] = {p.x - s, p.y + s};
        pts[3] = {p.x + s, p.y + s};
        n = 4;
    } else {
        return 1;
    }
    draw_itemsymbol(pts, n, type, PENMODE_ITEMCOLOR, nullptr, nullptr);
    // Type 1000 skips the definition lookup, so this text stays as its label.
    char label[64] = "User-Defined";
    if (type != 1000) {
        ITEMDEF def{};
        find_itemdef(type, &def);
        snprintf(label, sizeof label, "%s", def.name);
    }
    plot_labelstr(label, p.x - 2 * s, p.y + s, size, font);
    return 1;
}

// The arrow is built from o by polar steps whose lengths are all fractions of L, so it scales and
// turns as a whole.
int pl_northarrow(int32_t angle, int32_t length, int32_t x, int32_t y)
{
    pnt o;
    if (!sheet_toworld(x, y, &o, "pl_northarrow")) return 0;
    double L = length * dpsqr;
    // D points opposite to the given angle, P and Q to either side of it: angle 0 gives D 180, P
    // 270 and Q 90.
    double D = ma_mod360(angle + 180.0), P = ma_mod360(D + 90), Q = ma_mod360(P + 180);
    auto at = [](const pnt &r, double dist, double a) {
        pnt out;
        ma_polarpnt(&out, &r, dist, a);
        return out;
    };
    auto stroke = [](const pnt &a, const pnt &b) {
        plot_moveto(&a);
        plot_lineto(&b);
    };
    // The head is a closed triangle with its tip on o and a base 0.1 L wide half way along.
    pnt a1 = at(o, 0.5 * L, D), b1 = at(a1, 0.05 * L, P), c1 = at(a1, 0.05 * L, Q);
    plot_moveto(&o);
    plot_lineto(&b1);
    plot_lineto(&c1);
    plot_lineto(&o);
    // The letter N: two uprights 0.16 L long and 0.16 L apart, with two parallel slanting strokes
    // between them as a double diagonal.
    pnt a2 = at(o, 0.67 * L, D), b2 = at(a2, 0.08 * L, P), c2 = at(a2, 0.08 * L, Q);
    pnt e = at(b2, 0.16 * L, D), f = at(c2, 0.16 * L, D), g = at(b2, 0.105 * L, D), h = at(c2, 0.055 * L, D);
    stroke(c2, f);
    stroke(b2, e);
    stroke(c2, g);
    stroke(h, e);
    // The shaft is drawn in two pieces, 0.5 to 0.625 L here and 0.875 to 1 L below, which leaves
    // the letter between them clear.
    pnt lo = at(o, 0.5 * L, D);
    stroke(lo, at(lo, 0.125 * L, D));
    // Two side arms level with the letter's middle, each from 0.125 to 0.25 L off the axis.
    pnt a4 = at(o, 0.75 * L, D);
    stroke(at(a4, 0.125 * L, P), at(a4, 0.25 * L, P));
    stroke(at(a4, 0.125 * L, Q), at(a4, 0.25 * L, Q));
    pnt hi = at(o, 0.875 * L, D);
    stroke(hi, at(hi, 0.125 * L, D));
    return 1;
}

// A pass of its own over the same records that pl_header walks, since header_element leaves the
// bitmap keywords out. It returns 0 only when the store cannot be opened.
int pl_bitmaps()
{
    plotpreview_setelement(PVE_HEADER);
    if (open_storefile("MULT", 4, 1) < 0) return 0;
    HDRREC r;
    // Keyword records start at index 13, and h_next_rec goes on from the record read here.
    if (h_get_rec(13, &r) >= 0) {
        do {
            char name[sizeof r.name];
            if (r.cont == '0' && shown(r) && parse_bmpkeyword(r.name, name)) {
                int s = cur_size();
                plot_bitmap(name, r.valx[s], r.valy[s], r.namex[s], r.namey[s]);
            }
        } while (h_next_rec(&r) >= 0);
    }
    close_storefile(4);
    return 1;
}

namespace {

// One header record of index 13 or more.
void header_element(const HDRREC &r)
{
    int s = cur_size();
    const char *name = r.name;
    int32_t vx = r.valx[s], vy = r.valy[s];
    char text[PROJ_PATHLEN * 2];
    int16_t type;
    char bitmap[sizeof r.name];
    if (strcasecmp(name, "%PROJECTCOMMENTS") == 0) {
        // Whatever is drawn until the element is set back belongs to the comments, which have an
        // offset of their own in the preview. Without the reset the later records would be counted
        // with them.
        plotpreview_setelement(PVE_COMMENTS);
        pl_comments(vx, vy, r.size[s], r.font[s]);
        plotpreview_setelement(PVE_HEADER);
    } else if (strcasecmp(name, "%COMPANYNAME") == 0) {
        hdrtext(cmpnyname, vx, vy, r);
    } else if (strcasecmp(name, "%SCALE") == 0) {
        // This export type states full size whatever plot_scale holds.
        if (output_device == OUT_DXF && plot_exporttype == 1) {
            snprintf(text, sizeof text, "Scale: 1' = 1'");
        } else {
            char num[9];
            format_num(plot_scale, num, 8, 6);
            snprintf(text, sizeof text, "Scale: %s\" = 1'", num);
        }
        hdrtext(text, vx, vy, r);
    } else if (strcasecmp(name, "%TIMEDATE") == 0) {
        // For this keyword the name position is no place but a code for the arrangement: 100 and
        // 50 give 1, equal values give 2, a negative x alone gives 4, a negative y alone 3 and
        // both negative 0.
        int x = r.namex[s], y = r.namey[s];
        int arrangement = x < 0 && y < 0 ? 0 : x < 0 ? 4 : y < 0 ? 3 : x > y ? 1 : 2;
        char td[80];
        timedate_str(td, arrangement, 1, 79);
        hdrtext(td, vx, vy, r);
    } else if (strncasecmp(name, "%HDRNOTE", 8) == 0 && name[8] >= '1' && name[8] <= '5' && !name[9]) {
        int n = name[8] - '1';
        plotpreview_setelement(PVE_HDRNOTE1 + n);
        pl_hdrnote(vx, vy, r.size[s], r.font[s], n);
        plotpreview_setelement(PVE_HEADER);
    } else if (strcasecmp(name, "%NORTHARROW") == 0) {
        plotpreview_setelement(PVE_NORTHARROW);
        // The name position holds the arrow's angle and length; only the value position is a place
        // on the sheet.
        pl_northarrow(r.namex[s], r.namey[s], vx, vy);
        plotpreview_setelement(PVE_HEADER);
    } else if (strcasecmp(name, "%FILENAME") == 0) {
        // A name position x of 1 selects the bare name, any other value the path. A text longer
        // than the buffer is cut.
        snprintf(text, sizeof text, "%s", (r.namex[s] == 1 ? proj_shownname() : proj_shownpath()).c_str());
        // The cast matters for letters outside ASCII, since toupper is undefined for negative
        // values other than EOF.
        for (char *c = text; *c; c++) *c = (char)toupper((unsigned char)*c);
        hdrtext(text, vx, vy, r);
    } else if (parse_itemkeyword(name, &type)) {
        pl_item(type, vx, vy, r.size[s], r.font[s]);
    } else if (strcasecmp(name, "%SECTIONNAME") == 0 || parse_bmpkeyword(name, bitmap)) {
        // Drawn with the sections, and in the bitmap stage.
    } else {
        // Any other record is a user's label and value, each at its own position.
        hdrtext(r.name, r.namex[s], r.namey[s], r);
        hdrtext(r.value, vx, vy, r);
    }
}

}  // namespace

// Walks all header records once and draws those shown at the current sheet size. The result is 0
// whether or not the store could be opened.
int pl_header()
{
    plotpreview_setelement(PVE_HEADER);
    if (open_storefile("MULT", 4, 1) < 0) return 0;
    init_timedate();
    HDRREC r;
    int s = cur_size();
    if (h_get_rec(0, &r) >= 0) {
        do {
            // Set anew for every record, so a class left behind by an item symbol cannot carry
            // over to the next text. The continue statements below still reach h_next_rec in the
            // loop condition.
            set_drawclass(DRAW_HEADERTEXT, 0);
            if (r.cont != '0' || !shown(r)) continue;
            // Records 0 to 2 are plain texts. 3 to 12 are not drawn here; record 3, for one, holds
            // the drawing area.
            if (r.index < 13) {
                if (r.index > 2) continue;
                hdrtext(r.name, r.namex[s], r.namey[s], r);
                hdrtext(r.value, r.valx[s], r.valy[s], r);
            } else {
                header_element(r);
            }
        } while (h_next_rec(&r) >= 0);
    }
    close_storefile(4);
    return 0;
}
