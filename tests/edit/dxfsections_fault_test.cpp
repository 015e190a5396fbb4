// Sections made from a drawing's outlines, killed at each write in turn:
// the project opened again holds the sections it had and none of the new
// ones, or every new one whole.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "import/dxf.h"
#include "import/dxfimage.h"
#include "import/opendlg.h"
#include "model/commitmark.h"
#include "model/section.h"
#include "model/undo.h"
#include "platform/testdrv.h"
#include "services/scale.h"
#include "tests/edit/fault_support.h"
#include "tests/support/sectfixture.h"
#include "tests/support/writefault.h"

namespace {

// Three squares of side 40 (world = DXF negated) and the sections made of them.
void make_sections()
{
    dpsqr = 1.0;
    import_scale = 1.0;
    free_dxfsections();
    for (int i = 0; i < 3; i++) {
        double x = 3000 + 100 * i, y = 3000;
        double xs[5] = {-x, -x - 40, -x - 40, -x, -x}, ys[5] = {-y, -y, -y - 40, -y - 40, -y}, b[5] = {};
        addto_dxf_sections(xs, ys, 5, b);
    }
    create_dxfsections();
    free_dxfsections();
}

}  // namespace

TEST(DxfSectionsFault, KilledAtEachWriteLeavesAllOrNothing)
{
    FaultProject f;
    fp_setup(&f, "dxfkill");
    f.open();
    sectfix_addsection("A", '0', {{1000, 1000}, {1500, 1000}, {1500, 1500}, {1000, 1500}});
    f.close();
    auto pristine = wf_folder(f.proj);
    auto open = [&f] { f.open(); };
    ASSERT_EQ(wf_child(open, make_sections, 0), 0);
    auto complete = wf_folder(f.proj);
    ASSERT_EQ(complete.count("FILE04.R80"), 1u);
    auto reopen = [&f] {
        td_msgbox_clear();
        f.open();
        f.close();
        return fp_messages();
    };
    FPKILLS k = fp_kill_each_write(f, pristine, pristine, complete, open, make_sections, reopen, 1000, "import");
    EXPECT_TRUE(k.ended);
    // The lists' records reach their files together at the end: fewer
    // writes than records.
    EXPECT_GT(k.kills, 10);
    EXPECT_GT(k.recovered, 5);
}
