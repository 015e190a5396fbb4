#include "edit/sectguards.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "model/folderlist.h"
#include "model/records.h"
#include "model/section.h"
#include "shell/giline.h"
#include "shell/msgbox.h"
#include "shell/settings.h"
#include "view/redraw.h"

namespace {
void trimmed_upper(const char *in, char *out)
{
    snprintf(out, SEC_NAMELEN + 1, "%s", in);
    trim_blanks(out);
    for (char *c = out; *c; c++) *c = (char)toupper((unsigned char)*c);
}
}  // namespace

int need_current_section()
{
    SECREC rec;
    if (find_sect(cur_section, &rec, 1) && strcasecmp(rec.name, "PROJECT") != 0) return 1;
    SECREC walk, only;
    int n = 0;
    for (int r = s_first_rec(&walk); r != -1 && n < 3; r = s_next_rec(&walk)) {
        if (n == 1) only = walk;
        n++;
    }
    if (n != 2) {
        error_box("Select a Roof Section First.");
        return 0;
    }
    char name[SEC_NAMELEN + 1];
    trimmed_upper(only.name, name);
    giline_showsection(name);
    request_redraw(0, 0);
    return 1;
}

int sect_maxreached()
{
    if (sec_livecount() < SECT_MAXRECORDS) return 0;
    error_box("WARNING: Maximum Number of Sections Already Exist!");
    return 1;
}

int section_exists(const char *name)
{
    SECREC walk;
    char have[SEC_NAMELEN + 1];
    for (int r = s_first_rec(&walk); r != -1; r = s_next_rec(&walk)) {
        trimmed_upper(walk.name, have);
        if (strcasecmp(have, name) == 0) return 1;
    }
    return 0;
}

int next_section_name(char *out)
{
    char cand[SEC_NAMELEN + 1];
    out[0] = '\0';
    if (autoname_type == 1) {
        for (int n = 1; n <= SECT_MAXRECORDS; n++) {
            snprintf(cand, sizeof cand, "%d", n);
            if (!section_exists(cand)) {
                strcpy(out, cand);
                return 1;
            }
        }
        return 1;
    }
    // A..Z, then AA..ZZ, then AAA..ZZZ, the first letter outermost.
    for (int len = 1; len <= 3; len++) {
        int total = 1;
        for (int i = 0; i < len; i++) total *= 26;
        for (int k = 0; k < total; k++) {
            int v = k;
            for (int i = len - 1; i >= 0; i--) {
                cand[i] = (char)('A' + v % 26);
                v /= 26;
            }
            cand[len] = '\0';
            if (!section_exists(cand)) {
                strcpy(out, cand);
                return 1;
            }
        }
    }
    return 1;
}
