// What the undo tests that look at the immediate drawing share: the
// palette set to known colours, automatic redraw off, a back buffer of one
// pixel per world unit read back by world point, and snapshots around a
// change.
#pragma once
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "model/records.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "platform/gdi.h"
#include "platform/testdrv.h"
#include "services/drawing.h"
#include "services/gdiobjs.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/support/qtapp.h"
#include "tests/support/testenv.h"
#include "tests/support/undo_fixture.h"
#include "view/screen.h"
#include "view/transform.h"

const COLORREF UNDO_FILL = RGB(1, 2, 3);

// Moves the k-th outline record of the current section; the outline is
// never emptied (an empty outline takes the section with it).
inline void undo_move_outline_point(int k, pnt to)
{
    SHPREC r;
    int at = f_ret_head(SHP_OUTLINE);
    ASSERT_NE(at, -1);
    for (int i = 0; i < k; i++) at = f_get_rec(SHP_OUTLINE, at, &r) != -1 ? r.next : -1;
    ASSERT_NE(f_get_rec(SHP_OUTLINE, at, &r), -1);
    r.x = to.x;
    r.y = to.y;
    f_put_rec(SHP_OUTLINE, at, &r);
}

class UndoDrawTest : public UndoTest {
protected:
    int saved[6];
    void SetUp() override
    {
        proj = undo_test_project(::testing::UnitTest::GetInstance()->current_test_info()->name());
        pick_tol = 1.0;  // voids find their enclosing section
        ensure_gui_app();
        create_brushes();
        create_thinpens();
        create_thickpens();
        int *colours[] = {&screen, &cricket, &lowarea, &drain, &::shape, &autoredraw};
        int want[] = {15, 12, 10, 9, 14, 0};
        for (int i = 0; i < 6; i++) {
            saved[i] = *colours[i];
            *colours[i] = want[i];
        }
        back_bitmap = pl_create_compatible_bitmap(nullptr, 1000, 1000);
        fill();
        td_msgbox_clear();
    }
    void TearDown() override
    {
        int *colours[] = {&screen, &cricket, &lowarea, &drain, &::shape, &autoredraw};
        for (int i = 0; i < 6; i++) *colours[i] = saved[i];
        pl_delete_object(back_bitmap);
        back_bitmap = nullptr;
        UndoTest::TearDown();
    }

    template <class F> void on_back(F f)
    {
        HDC dc = pl_create_compatible_dc(nullptr);
        HGDIOBJ old = pl_select_object(dc, back_bitmap);
        f(dc);
        pl_select_object(dc, old);
        pl_delete_dc(dc);
    }
    void fill()
    {
        on_back([](HDC dc) {
            HBRUSH b = pl_create_solid_brush(UNDO_FILL);
            RECT r = {0, 0, 1000, 1000};
            pl_fill_rect(dc, &r, b);
            pl_delete_object(b);
        });
    }
    COLORREF at(pnt p)
    {
        int x, y;
        worldtoscreen(p.x, p.y, &x, &y);
        COLORREF c = 0;
        on_back([&](HDC dc) { c = pl_get_pixel(dc, x, y) & 0xFFFFFF; });
        return c;
    }
    COLORREF mid(pnt a, pnt b) { return at({(a.x + b.x) / 2, (a.y + b.y) / 2}); }
    // Every segment of the pairs of points has colour c at its middle.
    void expect_figure(const pnt *p, const char *pairs, COLORREF c)
    {
        for (const char *q = pairs; q[0] && q[1]; q += 2) {
            int i = q[0] >= 'a' ? q[0] - 'a' + 10 : q[0] - '0';
            int j = q[1] >= 'a' ? q[1] - 'a' + 10 : q[1] - '0';
            EXPECT_EQ(mid(p[i], p[j]), c) << "segment P" << i << "-P" << j;
        }
    }
    COLORREF colour(int index) { return ret_colorref(index) & 0xFFFFFF; }

    // Takes the before-snapshot, makes change, takes the after-snapshot.
    UNDOSHP snapped(const std::function<void()> &change)
    {
        UNDOSHP s = {};
        snprintf(s.file, sizeof s.file, "%s", cur_section);
        EXPECT_EQ(snap_shpfile(s.before), 1);
        change();
        EXPECT_EQ(snap_shpfile(s.after), 1);
        return s;
    }
    std::string snapshot(const char *name) { return read_file_bytes(std::string(undo_dir) + "/" + name); }
    void record(int kind, const std::vector<unsigned char> &b)
    {
        ASSERT_EQ(addto_undo(kind, b.data(), (int)b.size()), 1);
    }
    SECREC sect(const char *file)
    {
        SECREC r = {};
        EXPECT_TRUE(find_sect(file, &r, 0));
        return r;
    }
    void clear_marks()
    {
        for (const char *f : {"FILE00", "FILE01", "FILE02"}) {
            SECREC r;
            if (!find_sect(f, &r, 0)) continue;
            r.flags &= (uint8_t)~SEC_CHANGED;
            s_put_rec(r.index, &r);
        }
    }
};
