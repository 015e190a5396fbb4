#include "tests/support/freshstate.h"

#include <cstring>

#include "estimate/timedate.h"
#include "model/project.h"
#include "project/projopen.h"
#include "platform/dialog_driver.h"
#include "platform/testdrv.h"
#include "services/scale.h"
#include "shell/cmdnames.h"
#include "shell/quickmenu.h"
#include "modes/toolbar.h"
#include "tests/support/qtapp.h"
#include "tests/support/sectfixture.h"

void fresh_state()
{
    ensure_gui_app();
    td_init();
    td_reset_queue();
    td_msgbox_autoanswer(1);
    td_msgbox_clear();
    td_dialog_clear();
    td_popup_clear();
    // The prompt line keeps the command names once a command step needed
    // them; a test that loads them itself expects none loaded.
    destroy_quickmenu();
    free_cmdnames();
    if (proj_open) sectfix_closeproject();
    std::memset(recent_projects, 0, sizeof recent_projects);
    timedate_testclock = 0;
    // A project sets the scale when it opens and keeps it after closing; a
    // test that set it itself would pass it on to the next.
    dpsqr = 0.0;
    pick_tol = 1.0;
    // Buttons a mode left pressed when a test ended it another way.
    tb_pressed.clear();
}
