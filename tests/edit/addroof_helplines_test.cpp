// Add Roof Section with point snap on takes a help-line crossing near the
// click as its first point.
#include <cmath>
#include <gtest/gtest.h>

#include "edit/addroof.h"
#include "platform/testdrv.h"
#include "services/handles.h"
#include "modes/modes.h"
#include "services/runstate.h"
#include "tests/edit/addroof_support.h"
#include "view/helplines.h"
#include "view/transform.h"

TEST(AddRoofRun, PointSnapTakesAHelpLineCrossing)
{
    ARRUN r = ar_setup("addroof_helpsnap");
    static pnt cross;
    r.steps.push_back([] {
        cross = pnt{std::round((view_xmin + view_xmax) / 2), std::round((view_ymin + view_ymax) / 2)};
        // A horizontal and a vertical line across the drawing meet there.
        add_helpline({15000.0, cross.y}, 0.0);
        add_helpline({cross.x, 10000.0}, 90.0);
        pointsnap_on = 1;
        ar_queue_addroofdlg(nullptr);
        ar_command();
    });
    r.steps.push_back([] {
        ASSERT_EQ(cur_mode, MODE_ADDROOF);
        int px = 0, py = 0;
        worldtoscreen(cross.x, cross.y, &px, &py);
        td_mouse_move(hwnd_main, px + 2, py - 2);
        td_click(hwnd_main, px + 2, py - 2);
    });
    r.steps.push_back([] {
        ASSERT_TRUE(addroof_state);
        ASSERT_EQ(addroof_state->count, 1);
        EXPECT_EQ(addroof_state->pts[0].x, cross.x);
        EXPECT_EQ(addroof_state->pts[0].y, cross.y);
        pointsnap_on = 0;
        mode_end();
    });
    EXPECT_EQ(ar_run(r), 0);
    EXPECT_EQ(ar_messages(), std::vector<std::string>{});
}
