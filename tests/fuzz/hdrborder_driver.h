// Reads one input as a default title header, as a project header and as a
// border file, and does with them what the program does: walks and
// classifies the header, copies it into a project, loads, saves and reloads
// the border. Shared by the fuzz target and the regression test of its
// finds.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "model/header.h"
#include "model/project.h"
#include "model/section.h"
#include "output/borderlist.h"
#include "output/hdrdefault.h"
#include "output/hdrkeywords.h"
#include "platform/testdrv.h"
#include "services/progdir.h"
#include "services/settings.h"

namespace hdrborder_driver {

inline void put(const std::string &path, const uint8_t *data, size_t size)
{
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) abort();
    if (size && fwrite(data, 1, size, f) != size) abort();
    fclose(f);
}

// Makes dir the program folder and dir/F.DIR the project folder.
inline void setup(const std::string &dir)
{
    snprintf(prog_dir, sizeof prog_dir, "%s/", dir.c_str());
    snprintf(proj_dir, sizeof proj_dir, "%s/", dir.c_str());
    snprintf(proj_name, sizeof proj_name, "F");
    mkdir((dir + "/F.DIR").c_str(), 0700);
    td_msgbox_autoanswer(1);
}

inline void walk_header(size_t size)
{
    HDRREC r;
    int steps = 0;
    for (int st = h_first_rec(&r); st == 0; st = h_next_rec(&r)) {
        if (++steps > (int)(size / HDRREC_SIZE) + 1) abort();
        if (!memchr(r.name, 0, sizeof r.name) || !memchr(r.value, 0, sizeof r.value)) abort();
        for (int s = 0; s < HDR_NSIZES; s++)
            if (!memchr(r.font[s], 0, sizeof r.font[s])) abort();
        char bitmap[sizeof r.name];
        parse_bmpkeyword(r.name, bitmap);
        hdr_elemclass(&r, 0);
        hdr_elemclass(&r, 1);
        DRAWAREA a;
        pl_getdrawarea(&a, &r);
        if (!memchr(a.font, 0, sizeof a.font)) abort();
    }
}

inline void run(const uint8_t *data, size_t size, const std::string &dir)
{
    td_msgbox_clear();
    put(dir + "/DEFMULT.H80", data, size);
    put(dir + "/F.DIR/MULT.H80", data, size);
    put(dir + "/A.B80", data, size);

    if (open_storefile("DEFMULT", 4, 1) >= 0) {
        if (hdr_lastindex == -1) create_defheader();
        walk_header(size + 13 * HDRREC_SIZE);
        close_storefile(4);
    }
    if (open_storefile("F", 4, 0) >= 0) {
        if (hdr_lastindex == -1) copy_defheader();
        walk_header(2 * size + 13 * HDRREC_SIZE);
        close_storefile(4);
    }

    current_border = 0;
    if (!readin_borderlist()) abort();
    size_t lines = 0;
    for (const BORDERLINE *n = border_list; n; n = n->next) lines++;
    if (lines != size / BORDERREC_SIZE) abort();
    writeout_borderlist();
    free_borderlist();
    if (!readin_borderlist()) abort();
    size_t again = 0;
    for (const BORDERLINE *n = border_list; n; n = n->next) again++;
    if (again != lines) abort();
    free_borderlist();
}

}  // namespace hdrborder_driver
