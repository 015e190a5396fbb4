/*
 * Fills title-header files with default records and copies defaults into a project. The header
 * store has a single set of globals, so copy_defheader puts the project's descriptor and last
 * index aside, gathers the live defaults in memory, puts the two back and only then appends.
 * create_defheader serves it when the defaults file holds no records. The note files are copied
 * separately and touch none of that state.
 */
#include "model/header_standin.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/header.h"
#include "model/projfolder.h"
#include "model/recfile.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "platform/files.h"
#include "shell/msgbox.h"

namespace {

// Records 0 to 2 are shown, one below the other: record 1 has its name at y 2000 and its value at
// 2250. Record 3 is not shown and carries a pair from sheet for each size in valx and valy, such
// as 17000 and 11000 for B. The rest are reserved places.
void default_record(int i, HDRREC *r)
{
    static const char *names[4] = {"Project:", "Address:", "Architect:", "Drawing Area:"};
    static const int32_t sheet[5][2] = {{11000, 8500}, {17000, 11000}, {24000, 18000}, {36000, 24000}, {48000, 36000}};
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

}  // namespace

int create_defheader()
{
    HDRREC r;
    for (int i = 0; i < 13; i++) {
        default_record(i, &r);
        if (h_put_rec(i, &r) != HDRREC_SIZE) return 0;
    }
    // This is the last index, not a count: thirteen records end at 12. h_put_rec does not keep it
    // up to date.
    hdr_lastindex = 12;
    if (!f_put_count(hdr_fd, 12)) return 0;
    return rec_sync(hdr_fd);
}

int copy_defheader()
{
    // Read the defaults with the project header set aside, then append.
    int saved_fd = hdr_fd, saved_last = hdr_lastindex;
    // h_open closes whatever hdr_fd names, so the project's descriptor must be out of its sight.
    hdr_fd = -1;
    std::vector<HDRREC> recs;
    int ok = open_storefile("DEFMULT", 4, 1) >= 0;
    if (ok && hdr_lastindex == -1) ok = create_defheader();
    HDRREC r;
    if (ok && h_first_rec(&r) == 0) {
        do recs.push_back(r);
        while (h_next_rec(&r) == 0);
    }
    // Done even after a failure above, since the next lines overwrite the descriptor.
    if (hdr_fd >= 0) close_storefile(4);
    hdr_fd = saved_fd;
    hdr_lastindex = saved_last;
    if (!ok || recs.empty()) {
        error_box("ERROR(copy_defheader): Could not read DEFMULT.H80.");
        return 0;
    }
    // An empty project header has -1 here, so its records start at 0; one ending at 12 goes on at
    // 13.
    int next = hdr_lastindex + 1;
    for (HDRREC &d : recs) {
        // The copy takes its position in the project file as its index, because skipped defaults
        // and earlier records shift it.
        d.index = (int16_t)next;
        if (h_put_rec(next, &d) != HDRREC_SIZE) {
            error_box("ERROR(copy_defheader): Could not write MULT.H80.");
            return 0;
        }
        // Raised only after a complete write, so that a failure midway leaves it at the last good
        // record.
        hdr_lastindex = next++;
    }
    if (!f_put_count(hdr_fd, (int16_t)hdr_lastindex) || !rec_sync(hdr_fd)) return 0;
    return 1;
}

// A note that is not in the program folder is passed over without failing; a copy that fails is
// reported and the remaining notes are still tried.
int copy_defhdrnotes()
{
    int ok = 1;
    for (int i = 1; i <= 5; i++) {
        char file[16], src[STORE_PATHLEN], dst[STORE_PATHLEN];
        snprintf(file, sizeof file, "HDRNOTE%d.TXT", i);
        std::string found;
        if (!prog_filepath(file, src, sizeof src) || !pl_find_path(src, &found) || !pl_file_exists(found)) continue;
        if (!proj_filepath(file, dst, sizeof dst) || !copy_file(found.c_str(), dst)) {
            char text[STORE_PATHLEN + 64];
            snprintf(text, sizeof text, "ERROR(copy_defhdrnotes): Could not copy %s.", file);
            error_box(text);
            ok = 0;
        }
    }
    return ok;
}
