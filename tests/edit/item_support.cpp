/*
 * Scripts a run of the main window that draws a section and posts commands to it, then checks the
 * outcome in the raw bytes of the shape file. raw_at picks fields out by offset, so the checks do
 * not depend on the program's own reader.
 */
#include "tests/edit/item_support.h"

#include <cstring>
#include <gtest/gtest.h>

#include "model/reclist.h"
#include "model/undo.h"
#include "platform/message.h"
#include "shell/mainwnd.h"
#include "services/repeatcmds.h"
#include "services/runstate.h"
#include "tests/support/testenv.h"

ItemRun::ItemRun(const char *tag, bool lshape) : ArRun(tag)
{
    start();
    // The L's five moves go from (0, 0) to (0, 8) and the plain outline's three to (0, 4); the
    // side back to the start is left to the Q step.
    if (lshape) {
        key('R', "num:8");
        key('U', "num:4");
        key('L', "num:4");
        key('U', "num:4");
        key('L', "num:4");
    } else {
        key('R', "num:8");
        key('U', "num:4");
        key('L', "num:8");
    }
    key('Q', "choose:&Sloped");
}

void ItemRun::command(int cmd)
{
    step([cmd] { pl_post_message(hwnd_main, WM_COMMAND, (WPARAM)cmd, 0); });
}

void ItemRun::repeat(int on)
{
    step([on] { repeat_flags[0] = on; });
}

std::string ItemRun::bytes() { return read_file_bytes(r.proj + "FILE01.R80"); }

RawRec raw_at(const std::string &b, int index)
{
    RawRec r{};
    // Records of 232 bytes follow a 512-byte header, so index 2 starts at byte 976. The index is
    // not checked against the size of b.
    const char *p = b.data() + 512 + 232 * index;
    memcpy(&r.x, p + 8, 8);
    memcpy(&r.y, p + 16, 8);
    memcpy(&r.attr, p + 24, 2);
    memcpy(&r.upper_type, p + 32, 2);
    memcpy(&r.upper_height, p + 40, 8);
    memcpy(&r.upper_nprops, p + 48, 2);
    r.upper_text0 = (unsigned char)p[32 + 58];
    memcpy(&r.res[0], p + 32 + 80, 8);
    memcpy(&r.res[1], p + 32 + 88, 8);
    memcpy(&r.lower_type, p + 128, 2);
    memcpy(&r.res[2], p + 128 + 80, 8);
    memcpy(&r.res[3], p + 128 + 88, 8);
    return r;
}

void expect_defaultsides(const RawRec &r)
{
    EXPECT_EQ(r.upper_type, -1);
    EXPECT_EQ(r.lower_type, -1);
    EXPECT_EQ(r.upper_height, 0.0);
    EXPECT_EQ(r.upper_nprops, 0);
    EXPECT_EQ(r.upper_text0, 0);
    for (double v : r.res) EXPECT_EQ(v, -31.0);
}

std::string newest_label()
{
    if (!undo_newest) return "";
    char out[128];
    undo_label(undo_newest->kind, undo_newest->rec, undo_newest->len, 1, out);
    return out;
}

void put_objects(int list, int n, int16_t type)
{
    EDGEPROPS e;
    edgeprops_default(&e);
    for (int i = 0; i < n; i++) {
        // Each object is one point and a separator at -2, and shp_lastrec is asked again for each
        // so that both go at the end.
        addto_shplist_full(list, 100.0 + i, 100.0, type, e, shp_lastrec(list), -1);
        addto_shplist_full(list, -2.0, -2.0, type, e, shp_lastrec(list), -1);
    }
}
