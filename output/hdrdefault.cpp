#include "output/hdrdefault.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "estimate/title.h"
#include "model/lebytes.h"
#include "model/recfile.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "output/device.h"
#include "platform/files.h"
#include "services/msgbox.h"

void default_hdrrec(int i, HDRREC *r)
{
    static const char *names[4] = {"Project:", "Address:", "Architect:", "Drawing Area:"};
    // The drawing area's value point is the sheet's far corner, so that its
    // unset centre is the middle of the sheet.
    static const int32_t sheet[HDR_NSIZES][2] = {
        {11000, 8500}, {17000, 11000}, {24000, 18000}, {36000, 24000}, {48000, 36000}};
    memset(r, 0, sizeof *r);
    r->index = (int16_t)i;
    r->cont = '0';
    snprintf(r->name, sizeof r->name, "%s", i < 4 ? names[i] : "*** reserved ***");
    char yn = i < 3 ? 'Y' : 'N';
    for (int s = 0; s < HDR_NSIZES; s++) {
        r->show[s] = yn;
        r->flags69[s] = yn;
        r->flags74[s] = 'N';
        r->size[s] = 9;
        if (i < 3) {
            r->namex[s] = r->valx[s] = 3000;
            r->namey[s] = 1000 * (i + 1);
            r->valy[s] = 1000 * (i + 1) + 250;
        } else if (i == 3) {
            r->valx[s] = sheet[s][0];
            r->valy[s] = sheet[s][1];
        }
    }
}

int create_defheader()
{
    // Written whole: a run killed on the way leaves the file it found.
    std::string bytes;
    if (!h_read_whole(&bytes)) return 0;
    if (bytes.size() < 2) bytes.resize(2, '\0');
    HDRREC r;
    for (int i = 0; i < HDR_NDEFAULTS; i++) {
        default_hdrrec(i, &r);
        h_put_bytes(&bytes, i, &r);
    }
    le_put16((unsigned char *)&bytes[0], HDR_NDEFAULTS - 1);
    return h_replace(bytes);
}

// The Title command fills an empty project header with it.
const bool title_defheader_hooked = (title_defheader_hook = copy_defheader, true);

int copy_defheader()
{
    // Only one header file is open at a time: the project header is set
    // aside while the defaults are open and taken back afterwards.
    int proj_fd = hdr_fd, last = hdr_lastindex;
    hdr_fd = -1;
    int ok = open_storefile("DEFMULT", 4, 1) >= 0;
    if (ok && hdr_lastindex == -1) ok = create_defheader();
    int def_fd = hdr_fd, def_last = hdr_lastindex;
    HDRREC r;
    for (int k = 0; ok; k++) {
        hdr_fd = def_fd;
        if (h_get_rec(k, &r) != HDRREC_SIZE) break;
        hdr_fd = proj_fd;
        r.index = (int16_t)(last + 1);
        if (h_put_rec(last + 1, &r) != HDRREC_SIZE) ok = 0;
        else last++;
    }
    hdr_fd = def_fd;
    hdr_lastindex = def_last;
    if (hdr_fd >= 0) close_storefile(4);
    hdr_fd = proj_fd;
    hdr_lastindex = last;
    return ok && f_put_count(hdr_fd, (int16_t)last) && rec_sync(hdr_fd);
}

int copy_defhdrnotes()
{
    int ok = 1;
    for (int n = 1; n <= 5; n++) {
        char file[16], src[STORE_PATHLEN], dst[STORE_PATHLEN];
        snprintf(file, sizeof file, "HDRNOTE%d.TXT", n);
        std::string found, data;
        // A note the program folder does not hold is simply not copied.
        if (!prog_filepath(file, src, sizeof src) || !pl_find_path(src, &found) || !pl_file_exists(found)) continue;
        if (!proj_filepath(file, dst, sizeof dst) || !pl_read_file(found, &data) ||
            !pl_replace_file(dst, data.data(), data.size(), nullptr, PL_REPLACE_PRIVATE)) {
            char text[STORE_PATHLEN + 64];
            snprintf(text, sizeof text, "ERROR(copy_defhdrnotes): Could not copy %s.", file);
            error_box(text);
            ok = 0;
        }
    }
    return ok;
}

void pl_getdrawarea(DRAWAREA *out, const HDRREC *rec)
{
    int s = plot_size >= 0 && plot_size < HDR_NSIZES ? plot_size : 0;
    memset(out, 0, sizeof *out);
    out->shown = rec->show[s];
    out->x1 = rec->namex[s];
    out->y1 = rec->namey[s];
    out->x2 = rec->valx[s];
    out->y2 = rec->valy[s];
    out->size = rec->size[s];
    memcpy(out->font, rec->font[s], sizeof out->font);
    out->font[sizeof out->font - 1] = '\0';
}
