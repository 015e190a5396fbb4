/*
 * Keeps one letter scheme in globals and moves it between memory and its file. ltr_name must be
 * set before a read or write, since both find the file by it. Reading replaces ltr_info and the
 * panel list; writing encodes both into one buffer that replaces the file in a single step. The
 * list is linked, with a private tail and count, so append_node and free_ltrpanels change head,
 * tail and count together.
 */
#include "estimate/letterscheme.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/lebytes.h"
#include "model/section.h"
#include "platform/files.h"
#include "services/msgbox.h"

char ltr_name[LTR_NAMELEN];
LTRINFO ltr_info;
LTRNODE *ltr_panels = nullptr;
int ltr_printflag = 0;
int ltr_allocs_left = -1;

namespace {

LTRNODE *ltr_tail = nullptr;
int ltr_count = 0;

void free_list(LTRNODE *n)
{
    while (n) {
        // The link is taken before the node is freed, as it cannot be read afterwards.
        LTRNODE *next = n->next;
        free(n);
        n = next;
    }
}

LTRNODE *new_node()
{
    if (ltr_allocs_left == 0) return nullptr;
    if (ltr_allocs_left > 0) ltr_allocs_left--;
    return (LTRNODE *)calloc(1, sizeof(LTRNODE));
}

// Appends a copy of p; 0 when memory is short.
int append_node(const LTRPANEL *p)
{
    LTRNODE *n = new_node();
    if (!n) return 0;
    n->p = *p;
    n->next = nullptr;
    // A null tail means an empty list, so the first panel becomes the head.
    if (ltr_tail) ltr_tail->next = n;
    else ltr_panels = n;
    ltr_tail = n;
    ltr_count++;
    return 1;
}

}  // namespace

int ltr_panelcount() { return ltr_count; }

void free_ltrpanels()
{
    free_list(ltr_panels);
    // The tail is cleared with the head; otherwise the next append would write through a freed
    // node.
    ltr_panels = ltr_tail = nullptr;
    ltr_count = 0;
}

void init_letterinfo(int type)
{
    LTRZONE zones[LTR_MAXZONES];
    // The zones are set aside and put back, so whatever ltrinfo_defaults does to them is undone.
    memcpy(zones, ltr_info.zones, sizeof zones);
    ltrinfo_defaults(&ltr_info);
    memcpy(ltr_info.zones, zones, sizeof zones);
    ltr_info.type = (int16_t)type;
    ltr_info.repname = 2;
    ltr_info.separator = 2;
    free_ltrpanels();
}

int append_ltrpanel(const char *name, const char *suffix, double tmin, double tmax, double fill, double slope)
{
    // Indexes are 16-bit: one more panel would wrap or be left out of the file.
    if (ltr_count >= LTR_MAXPANELS) {
        error_box("WARNING: Maximum number of panels reached.");
        return 0;
    }
    LTRPANEL p;
    memset(&p, 0, sizeof p);
    snprintf(p.name, sizeof p.name, "%s", name);
    // The suffix is cut to seven characters, the limit the editor also applies when it reads its
    // cells back.
    snprintf(p.suffix, sizeof p.suffix, "%.7s", suffix);
    p.tmin = (float)tmin;
    p.tmax = (float)tmax;
    p.fill = (float)fill;
    p.slope = (float)slope;
    if (!append_node(&p)) {
        error_box("ERROR(append_ltrpanel): Could not allocate memory.");
        return 0;
    }
    return 1;
}

int read_letterinfo()
{
    if (open_storefile(ltr_name, 5, 1) < 0) {
        error_box("ERROR(read_letterinfo): Could not open letter scheme file.");
        return 0;
    }
    // The header goes into a local first, so a failed read leaves ltr_info as it was.
    LTRINFO info;
    // A header cut short would put another scheme's settings under this name.
    if (!l_get_info(&info)) {
        close_storefile(5);
        error_box("ERROR(read_letterinfo): Could not open letter scheme file.");
        return 0;
    }
    ltr_info = info;
    // The old panels go only now, after the last exit that must leave them in place.
    free_ltrpanels();
    LTRPANEL rec;
    for (int ok = l_first_rec(&rec); ok; ok = l_next_rec(&rec))
        if (!append_node(&rec)) break;
    close_storefile(5);
    return 1;
}

int write_letterinfo()
{
    std::string file = std::string(ltr_name) + ".L80", path;
    // The size rests on ltr_count, while the loop below follows the links; if the two disagreed,
    // it would write past the buffer.
    std::vector<unsigned char> bytes(LTRINFO_SIZE + (size_t)LTRPANEL_SIZE * (size_t)ltr_count);
    ltrinfo_encode(&ltr_info, bytes.data());
    int16_t i = 0;
    for (LTRNODE *n = ltr_panels; n; n = n->next, i++) {
        // Indexes are numbered afresh from 0 in list order: the third panel gets index 2 and
        // starts 2 * LTRPANEL_SIZE bytes after the header.
        n->p.index = i;
        ltrpanel_encode(&n->p, bytes.data() + LTRINFO_SIZE + (size_t)LTRPANEL_SIZE * (size_t)i);
    }
    // Written beside the old file and renamed over it: a failure keeps the
    // old scheme whole.
    if (!l_filepath(file.c_str(), &path) ||
        !pl_replace_file(path, bytes.data(), bytes.size(), nullptr, PL_REPLACE_NOREADONLY)) {
        error_box("ERROR(write_letterinfo): Could not create letter scheme file.");
        return 0;
    }
    return 1;
}
