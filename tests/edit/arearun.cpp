/*
 * Builds a rectangular section as a queue of steps, puts low/high areas and a scheme file to it,
 * and compares what the program stored. The constructor queues the drawing first, so the later
 * steps find the section in FILE01. World points depend on the start point and scale read during
 * the run, so feet() is usable only once the start step has run.
 */
#include "tests/edit/arearun.h"

#include <cstdio>
#include <gtest/gtest.h>

#include "model/lebytes.h"
#include "model/reclist.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "platform/message.h"
#include "shell/mainwnd.h"
#include "modes/modes.h"
#include "services/repeatcmds.h"
#include "services/runstate.h"
#include "modes/toolbar.h"
#include "tests/support/testenv.h"

const pnt SEP{-2.0, -2.0};

AreaEditRun::AreaEditRun(const char *tag, double width, double height) : ArRun(tag)
{
    // A width of 8 becomes "num:8" and 12.5 becomes "num:12.5". Three sides are typed; Q closes
    // the fourth.
    char w[32], h[32];
    snprintf(w, sizeof w, "num:%g", width);
    snprintf(h, sizeof h, "num:%g", height);
    start();
    key('R', w);
    key('U', h);
    key('L', w);
    key('Q', "choose:&Sloped");
    step([] {
        for (int i = 0; i < REPEAT_COUNT; i++) repeat_flags[i] = 0;
    });
}

void AreaEditRun::command(int cmd)
{
    step([cmd] { pl_post_message(hwnd_main, WM_COMMAND, (WPARAM)cmd, 0); });
}

void AreaEditRun::areas(std::vector<std::vector<std::pair<double, double>>> objs, double sep)
{
    step([this, objs, sep] {
        for (auto &o : objs) {
            for (auto &p : o) {
                pnt w = at(p.first, p.second);
                addto_shplist(SHP_AREAS, w.x, w.y, shp_lastrec(SHP_AREAS), -1);
            }
            addto_shplist(SHP_AREAS, -2.0, sep, shp_lastrec(SHP_AREAS), -1);
        }
    });
}

std::vector<pnt> AreaEditRun::feet(std::vector<std::pair<double, double>> ft) const
{
    std::vector<pnt> out;
    // An x of -2.0 stands for a separator here, so a point 2 ft left of the start cannot be
    // expressed.
    for (auto &p : ft) out.push_back(p.first == -2.0 ? SEP : at(p.first, p.second));
    return out;
}

void AreaEditRun::scheme(float width, const char *name)
{
    // Apart from the two little-endian floats at offsets 28 and 32 the file is all zero bytes. It
    // is written at once, while the section is pointed to it by name only in the queued step.
    std::string file(8920, '\0');
    le_putf32((unsigned char *)&file[28], width);
    le_putf32((unsigned char *)&file[32], 8.0f);
    FILE *f = fopen((r.prog + "/" + name + ".L80").c_str(), "wb");
    ASSERT_TRUE(f);
    fwrite(file.data(), 1, file.size(), f);
    fclose(f);
    std::string n = name;
    step([n] {
        SECREC sec;
        INFREC inf;
        ASSERT_TRUE(find_sect("FILE01", &sec, 0));
        ASSERT_EQ(i_get_rec(sec.infindex, &inf), INFREC_SIZE);
        snprintf(inf.tap_ltr, sizeof inf.tap_ltr, "%s", n.c_str());
        i_put_rec(sec.infindex, &inf);
    });
}

std::vector<SHPREC> AreaEditRun::list2() { return ar_list(r.proj, "FILE01", 2); }

std::string AreaEditRun::bytes() { return read_file_bytes(r.proj + "FILE01.R80"); }

void AreaEditRun::undo_redo(Done *d)
{
    step([this, d] {
        d->mode = cur_mode;
        d->pressed = tb_pressed.size();
        d->stored = bytes();
        // The label must be read before the undo posted below takes this entry off; with no entry,
        // d->label stays as it was.
        if (undo_newest) undo_label(undo_newest->kind, undo_newest->rec, undo_newest->len, 1, d->label);
        pl_post_message(hwnd_main, WM_COMMAND, 3500, 0);
    });
    step([this, d] {
        d->undone = bytes();
        pl_post_message(hwnd_main, WM_COMMAND, 3600, 0);
    });
    step([this, d] { d->redone = bytes(); });
}

std::vector<SHPREC> records(int list)
{
    std::vector<SHPREC> out;
    SHPREC r;
    for (int h = f_get_rec(list, f_ret_head(list), &r); h != -1; h = f_next_rec(list, &r)) out.push_back(r);
    return out;
}

void expect_points(const std::vector<SHPREC> &got, const std::vector<pnt> &want)
{
    // A failed ASSERT leaves only this helper, so the caller's test carries on. It also keeps the
    // loop from reading past the shorter list.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-6) << "entry " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-6) << "entry " << i;
    }
}
