// Reading a project for its preview, straight from the files of its folder:
// nothing of it is opened, so any project can be shown while another is.
#include "model/preview.h"

#include <cstring>
#include <new>

#include "model/header.h"
#include "model/itemdefs.h"
#include "model/records.h"
#include "platform/files.h"
#include "services/msgbox.h"

// Shared by the readers below, which only add entries and widen the extents: free_previewlist must
// run between two projects or their sketches mix.
PREVIEWDATA preview;

namespace {

// Outside files are read with limits: a walk ends at the record count,
// an outline at 200 records and an object at 100 points.
enum { OUTLINE_MAXRECS = 200, OBJECT_MAXPOINTS = 100 };

// Keeps a long list from raising one message box per lost entry; free_previewlist clears it for
// the next preview.
bool alloc_reported;

struct SHAPEFILE {
    std::string bytes;
    int count;
    SHPHDR hdr;
};

// The count comes from the file's header and may promise more than the file holds, so the byte
// range is checked besides the index. False ends a walk.
bool get_rec(const SHAPEFILE &f, int index, SHPREC *out)
{
    if (index < 0 || index >= f.count) return false;
    size_t off = SHPHDR_SIZE + (size_t)index * SHPREC_SIZE;
    if (off + SHPREC_SIZE > f.bytes.size()) return false;
    shprec_decode((const unsigned char *)f.bytes.data() + off, out);
    return true;
}

// The records of a list in link order, at most limit of them.
std::vector<SHPREC> walk(const SHAPEFILE &f, int list, int limit)
{
    std::vector<SHPREC> out;
    SHPREC r;
    int i = f.hdr.head[list];
    // The links come from the file and may run in a circle, so the count bounds the walk: with 3
    // records and links 0, 1, 0 it returns records 0, 1, 0 and stops.
    while ((int)out.size() < limit && (int)out.size() < f.count && get_rec(f, i, &r)) {
        out.push_back(r);
        i = r.next;
    }
    return out;
}

void grow(double x, double y)
{
    // The first point sets all four limits; starting from zeros would pull the origin into the
    // extents.
    if (!preview.have_extents) {
        preview.xmin = preview.xmax = x;
        preview.ymin = preview.ymax = y;
        preview.have_extents = true;
        return;
    }
    if (x < preview.xmin) preview.xmin = x;
    if (x > preview.xmax) preview.xmax = x;
    if (y < preview.ymin) preview.ymin = y;
    if (y > preview.ymax) preview.ymax = y;
}

bool is_marker(const SHPREC &r) { return r.x == ARC_MARKER || r.x == ARC_MARKER_ALL; }

int edge_colour(const SHPREC &r)
{
    EDGETYPEDEF t;
    find_edgetype(r.edge.upper.edgetype, &t);
    return t.color;
}

void line(pnt a, pnt b, int colour)
{
    pnt pts[2] = {a, b};
    addto_previewlist(PREVIEW_LINE, pts, 2, 0, colour);
    grow(a.x, a.y);
    grow(b.x, b.y);
}

// A record's properties belong to the edge leaving it, so colour is renewed only after the edge
// before has been added. An arc takes a marker, its centre and its end. Records A, B, marker, C, D
// give the line A-B, an arc from B to D about C and the closing line D-A.
void read_outline(const SHAPEFILE &f)
{
    std::vector<SHPREC> recs = walk(f, SHP_OUTLINE, OUTLINE_MAXRECS);
    if (recs.empty() || is_marker(recs[0])) return;
    pnt first = {recs[0].x, recs[0].y};
    grow(first.x, first.y);
    pnt last = first;
    int colour = edge_colour(recs[0]);
    bool closed = false;
    for (size_t k = 1; k < recs.size() && !closed; k++) {
        const SHPREC &r = recs[k];
        if (!is_marker(r)) {
            pnt p = {r.x, r.y};
            line(last, p, colour);
            last = p;
            colour = edge_colour(r);
            continue;
        }
        // A marker without a centre record ends the outline, which the line after the loop then
        // closes.
        if (k + 1 >= recs.size()) break;
        pnt centre = {recs[k + 1].x, recs[k + 1].y};
        // An arc with no end record runs back to the first point and so closes the outline itself.
        closed = k + 2 >= recs.size();
        pnt end = closed ? first : pnt{recs[k + 2].x, recs[k + 2].y};
        pnt pts[3] = {last, end, centre};
        int dir = marker_dir(r.y);
        addto_previewlist(PREVIEW_ARC, pts, 3, dir, colour);
        double minx, miny, maxx, maxy;
        // An arc can bulge past its end points, so its own extent is added instead of theirs.
        ma_arcextent(last, centre, end, dir, &minx, &miny, &maxx, &maxy, 1);
        grow(minx, miny);
        grow(maxx, maxy);
        last = end;
        if (!closed) colour = edge_colour(recs[k + 2]);
        // With the loop's own step this passes the marker, centre and end.
        k += 2;
    }
    if (!closed && (last.x != first.x || last.y != first.y)) line(last, first, colour);
}

// A separator follows the points of its object and carries its attr, so points are gathered until
// one turns up. Three points give two lines for a polyline and three for a closed item. Points
// after the last separator are not drawn.
void read_objects(const SHAPEFILE &f, int list)
{
    std::vector<SHPREC> recs = walk(f, list, f.count);
    std::vector<pnt> pts;
    for (const SHPREC &r : recs) {
        if (r.x != SEP_X) {
            // Points over the limit are dropped, but the walk goes on to the separator so that the
            // next object starts clean.
            if (pts.size() < OBJECT_MAXPOINTS) pts.push_back({r.x, r.y});
            continue;
        }
        ITEMDEF item;
        find_itemdef(r.attr, &item);
        if (!pts.empty()) {
            if (item.geom == ITEMGEOM_POINT) {
                addto_previewlist(PREVIEW_MARK, pts.data(), 1, 0, item.color);
                grow(pts[0].x, pts[0].y);
            } else {
                for (size_t i = 1; i < pts.size(); i++) line(pts[i - 1], pts[i], item.color);
                if (item.geom != ITEMGEOM_POLYLINE && pts.size() >= 2) line(pts.back(), pts[0], item.color);
            }
        }
        pts.clear();
    }
}

}  // namespace

int addto_previewlist(int kind, const pnt *pts, int npts, int direction, int colour)
{
    PREVIEWENT e = {};
    e.kind = kind;
    e.direction = direction;
    e.colour = colour;
    for (int i = 0; i < npts && i < 3; i++) e.pts[i] = {pts[i].x + PREVIEW_SHIFT, pts[i].y + PREVIEW_SHIFT};
    try {
        preview.entries.push_back(e);
    } catch (const std::bad_alloc &) {
        if (!alloc_reported) error_box("ERROR(addto_previewlist): Could not allocate memory!");
        alloc_reported = true;
        return 0;
    }
    return 1;
}

void free_previewlist()
{
    // Swapping with an empty vector gives the memory back, which clear() need not do.
    std::vector<PREVIEWENT>().swap(preview.entries);
    preview.have_extents = false;
    preview.xmin = preview.ymin = preview.xmax = preview.ymax = 0.0;
    alloc_reported = false;
}

void preview_readheader(const char *dir)
{
    memset(preview.header, 0, sizeof preview.header);
    std::string path, bytes;
    if (!pl_find_path(std::string(dir) + "/MULT.H80", &path) || !pl_read_file(path, &bytes)) return;
    for (int i = 0; i < 3; i++) {
        size_t off = 2 + (size_t)i * HDRREC_SIZE;
        if (off + HDRREC_SIZE > bytes.size()) break;
        HDRREC rec;
        hdrrec_decode((const unsigned char *)bytes.data() + off, &rec);
        // Copies one byte less than the field holds, so the zero set above still ends the text.
        memcpy(preview.header[i], rec.value, sizeof preview.header[i] - 1);
    }
}

void preview_readsections(const char *dir)
{
    std::vector<PL_DIRENT> files;
    pl_list_dir(dir, "*.R80", &files);
    std::string folder;
    if (!pl_find_path(dir, &folder)) return;
    for (const PL_DIRENT &e : files) {
        if (e.is_dir || strcasecmp(e.name.c_str(), "FILE00.R80") == 0) continue;
        SHAPEFILE f;
        // a shape file that cannot be read is passed over
        if (!pl_read_file(folder + "/" + e.name, &f.bytes) || f.bytes.size() < SHPHDR_SIZE) continue;
        shphdr_decode((const unsigned char *)f.bytes.data(), &f.hdr);
        f.count = f.hdr.count;
        read_outline(f);
        read_objects(f, SHP_AREAS);
        read_objects(f, SHP_HIGHAREAS);
    }
}
