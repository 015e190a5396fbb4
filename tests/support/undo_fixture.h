// What the undo tests share: a fresh project with an empty undo folder and a
// view of one pixel per world unit (the undo handlers draw at once).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/multisect.h"
#include "model/geometry.h"
#include "model/records.h"
#include "model/undo.h"
#include "edit/sectmove.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "view/helplines.h"
#include "import/dxfimage.h"
#include "view/transform.h"

inline const std::vector<pnt> undo_square = {{100, 100}, {200, 100}, {200, 200}, {100, 200}};

// A fresh project named name, undo on, its folder made and emptied; the path.
inline std::string undo_test_project(const char *name)
{
    undo_enabled = 1;
    std::string proj = sectfix_newproject(name);
    draw_left = 0, draw_top = 0, draw_right = 1000, draw_bottom = 1000;
    view_xmax = 1000, view_ymax = 1000, view_xmin = 0, view_ymin = 0;
    double xmax = 1000, ymax = 1000, xmin = 0, ymin = 0;
    set_worldwindow(&xmax, &ymax, &xmin, &ymin);
    EXPECT_EQ(init_undodir(), 1);
    free_undolist();
    multisect_count = 0;
    return proj;
}

// A section file with the changed flag of every record masked out: undo
// marks the sections it touches for the next redraw, which clears it again.
inline std::string undo_unflagged(std::string sec)
{
    for (size_t off = 41; off < sec.size(); off += SECREC_SIZE) sec[off] = (char)(sec[off] & ~SEC_CHANGED);
    return sec;
}

class UndoTest : public ::testing::Test {
protected:
    std::string proj;
    void TearDown() override
    {
        undo_enabled = 1;
        free_helplines();
        free_undolist();
        remove_undodir();
    }
    std::string sec() { return read_file_bytes(proj + "/FILE00.S80"); }
    std::string shape(const char *file) { return read_file_bytes(proj + "/" + file + ".R80"); }
};
