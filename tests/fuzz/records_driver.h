// Loads a section list, a roof-properties file and a section shape file
// made of one input and walks, measures and changes them as the program
// does. Shared by the fuzz target and the regression test of its finds.
// Input: two little-endian 16-bit lengths (section list, roof properties),
// those two files, the rest is the shape file "FILE01.R80".
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "model/outline.h"
#include "model/project.h"
#include "model/recfile.h"
#include "model/reclist.h"
#include "model/records.h"
#include "services/runstate.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "platform/testdrv.h"
#include "services/settings.h"

namespace records_driver {

inline void put(const std::string &pdir, const char *name, const uint8_t *data, size_t size)
{
    std::string path = pdir + "/" + name;
    FILE *f = fopen(path.c_str(), "wb");
    if (!f) abort();
    if (size && fwrite(data, 1, size, f) != size) abort();
    fclose(f);
}

// A walk that does not end within bound steps is a fault of the readers.
inline void bounded(int steps, int bound)
{
    if (steps > bound) abort();
}

// Makes dir the program folder and dir/F.DIR the project folder.
inline std::string setup(const std::string &dir)
{
    snprintf(prog_dir, sizeof prog_dir, "%s/", dir.c_str());
    snprintf(proj_dir, sizeof proj_dir, "%s/", dir.c_str());
    snprintf(proj_name, sizeof proj_name, "F");
    std::string pdir = dir + "/F.DIR";
    mkdir(pdir.c_str(), 0700);
    td_msgbox_autoanswer(1);
    if (!sh_abv) sh_abv = (unsigned char *)malloc(SH_ABV_SIZE);
    return pdir;
}

inline void run(const uint8_t *data, size_t size, const std::string &pdir)
{
    td_msgbox_clear();
    if (size < 4) return;
    size_t slen = data[0] | (data[1] << 8), ilen = data[2] | (data[3] << 8);
    data += 4;
    size -= 4;
    if (slen > size) slen = size;
    if (ilen > size - slen) ilen = size - slen;
    put(pdir, "FILE00.S80", data, slen);
    put(pdir, "FILE00.I80", data + slen, ilen);
    put(pdir, "FILE01.R80", data + slen + ilen, size - slen - ilen);

    int fd = s_open();
    readin_sec(fd);
    close(fd);
    fd = i_open();
    readin_inf(fd);
    close(fd);

    int n = sec_count();
    SECREC r, c;
    int live = 0;
    for (int ok = s_first_rec(&r); ok != -1; ok = s_next_rec(&r)) {
        bounded(++live, n);
        c = r;
        int kids = 0;
        for (int k = s_first_child(&c); k != -1; k = s_next_sibling(&c)) bounded(++kids, n);
        SECREC p;
        s_find_parent(r.index, &p);
        INFREC inf;
        i_get_rec(r.infindex, &inf);
    }

    proj_open = 1;
    snprintf(cur_section, sizeof cur_section, "FILE01");
    open_storefile("FILE01", 0, 0);
    for (int list = 0; list < SHP_NLISTS; list++) {
        SHPREC rec;
        int steps = 0;
        if (f_get_rec(list, f_ret_head(list), &rec) != -1)
            while (f_next_rec(list, &rec) != -1) bounded(++steps, shp_count);
        int objs[SHP_MAXOBJECTS];
        pnt pts[SHP_MAXOBJPOINTS];
        shp_polycount(list);
        int k = shp_polylist(list, objs);
        for (int i = 0; i < k && i < 4; i++) shp_getpoly(list, pts, objs[i]);
        shp_polystart(list, 1);
        shp_listempty(list);
        cur_area = cur_cricket = 0;
        shp_lastrec(list);
        cur_area = cur_cricket = -1;
        shp_lastrec(list);
        int head = f_ret_head(list);
        if (f_get_rec(list, head, &rec) != -1) {
            shp_nextpnt(list, &rec);
            shp_prevpnt(list, &rec);
        }
    }
    crik_cache_valid = 0;
    pnt cp[CRIK_MAXPOINTS + 1];
    shp_getcrikpoly(cp, 0);
    is_tandemcrik(0);
    shp_isnotpolyline(2, 0);
    if (cache_section(0)) {
        for (int which = -4; which <= -1; which++) outline_extent(which, 0);
        pnt p, all[SH_MAXPOINTS];
        EDGEPROPS e;
        int steps = 0, cnt = 0;
        cache_firstpnt(&p, &e, 0);
        while (cache_nextpnt(&p, &e, 0) == 1) bounded(++steps, SH_ENTRIES);
        cache_getpnts(0, all, &cnt);
    }
    update_sect_extents();
    close_storefile(0);
    proj_open = 0;
    free_seclist();
    free_inflist();
    sect_stack_top = -1;
}

}  // namespace records_driver
