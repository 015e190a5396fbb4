// Reset to Default Layout: the project header becomes the default header,
// keeping the values of same-named elements.
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "model/lebytes.h"
#include "model/project.h"
#include "model/recfile.h"
#include "model/section.h"
#include "output/hdrdefault.h"
#include "output/hdredit.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "platform/window.h"
#include "services/msgbox.h"

namespace {

// Every record of the open header file, whatever its flag.
std::vector<HDRREC> all_records()
{
    std::vector<HDRREC> v;
    HDRREC r;
    for (int k = 0; h_get_rec(k, &r) == HDRREC_SIZE; k++) v.push_back(r);
    return v;
}

void failed()
{
    error_box("ERROR(reset_projheader): Could not write the project header; it was left as it was.");
}

}  // namespace

int reset_projheader(HWND parent)
{
    if (!proj_open) {
        error_box("No Project is Currently Open.");
        return 0;
    }
    int answer = pl_message_box(nullptr, "About to Reset Project Header to Default Header.", "Reset Project Header",
                                MB_OKCANCEL | MB_TASKMODAL);
    if (parent) pl_update_window(parent);
    if (answer != IDOK) return 0;
    if (open_storefile("MULT", 4, 1) < 0) return 0;
    if (hdr_lastindex == -1) {
        int ok = copy_defheader();
        close_storefile(4);
        if (!ok) failed();
        return ok;
    }
    std::vector<HDRREC> old = all_records();
    close_storefile(4);
    // The new header is built whole beside the old one and put in its place
    // in one step: a failure on the way leaves "MULT.H80" as it was.
    if (open_storefile("DEFMULT", 4, 1) < 0) {
        failed();
        return 0;
    }
    if (hdr_lastindex == -1 && !create_defheader()) {
        close_storefile(4);
        failed();
        return 0;
    }
    std::vector<HDRREC> fresh = all_records();
    close_storefile(4);
    for (size_t i = 0; i < fresh.size(); i++) {
        HDRREC &n = fresh[i];
        n.index = (int16_t)i;
        if (n.cont == '1') continue;
        for (const HDRREC &o : old)
            if (o.cont != '1' && strcasecmp(o.name, n.name) == 0) {
                memcpy(n.value, o.value, sizeof n.value);
                break;
            }
    }
    std::vector<unsigned char> bytes(2 + (size_t)HDRREC_SIZE * fresh.size());
    le_put16(bytes.data(), (int16_t)((int)fresh.size() - 1));
    for (size_t i = 0; i < fresh.size(); i++) hdrrec_encode(&fresh[i], bytes.data() + 2 + (size_t)HDRREC_SIZE * i);
    char path[STORE_PATHLEN];
    std::string found;
    if (!proj_filepath("MULT.H80", path, sizeof path)) {
        failed();
        return 0;
    }
    pl_find_path(path, &found);
    if (!pl_replace_file(found, bytes.data(), bytes.size())) {
        failed();
        return 0;
    }
    return 1;
}
