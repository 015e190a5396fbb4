// Every row of the command table: what do_command records and starts.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "import/dxf.h"
#include "import/planimage.h"
#include "model/project.h"
#include "platform/dialog_driver.h"
#include "platform/messagebox.h"
#include "platform/testdrv.h"
#include "shell/command.h"
#include "modes/modes.h"
#include "services/progdir.h"
#include "services/runstate.h"
#include "modes/toolbar.h"
#include "tests/support/command_fixture.h"
#include "tests/support/modes_standin.h"
#include "tests/support/standin_log.h"
#include "tests/support/testenv.h"
#include "view/helplines.h"

namespace {

// One row of the table. The row of 2105 reads: the command is kept in last_cmdid, help id 125 is
// set, the toolbar shows group 0, button 8 of page 1 is pressed, and mode 18 starts with sub 20.
// For group, page and mode, -1 means none; button is then compared only when there is a page, and
// sub only when there is a mode.
struct Expect {
    int cmd, last, help, maponly, group, page, button, mode, sub, toolwins;
    // The name the command's work leaves in the log, or an empty string when the row names none.
    // It must not be null, since its first character is read without a check.
    const char *body;
};

// One line per command number, transcribed from the command table.
const Expect table[] = {
    {1000, 0, 50, 0, -1, -1, 0, -1, 0, 0, ""},  // the open dialog is cancelled
    {1100, 0, 51, 0, -1, -1, 0, -1, 0, 0, ""},  // no project: its message
    {1200, 0, 52, 0, -1, -1, 0, -1, 0, 0, ""},
    {1300, 0, 53, 0, -1, -1, 0, -1, 0, 0, ""},  // the open dialog is cancelled
    {1400, 0, 54, 0, -1, -1, 0, -1, 0, 0, ""},  // no project: its message
    {1450, 0, 58, 0, -1, -1, 0, -1, 0, 0, ""},  // the search dialog is cancelled
    {1500, 0, 57, 0, -1, -1, 0, -1, 0, 0, ""},  // the dialog is cancelled
    {1600, 0, 55, 1, -1, -1, 0, -1, 0, 0, ""},
    {1601, 0, 56, 1, -1, -1, 0, -1, 0, 0, ""},
    {1602, 0, 56, 1, -1, -1, 0, -1, 0, 0, ""},
    {1603, 0, 56, 1, -1, -1, 0, -1, 0, 0, ""},
    {1604, 0, 56, 1, -1, -1, 0, -1, 0, 0, ""},
    {1605, 0, 56, 1, -1, -1, 0, -1, 0, 0, ""},
    {2000, 1, 100, 0, -1, 0, 0, 40, 0, 0, ""},
    {2100, 1, 120, 0, 0, 1, 0, 18, 0, 0, ""},
    {2101, 1, 121, 0, 0, 1, 1, 18, 1, 0, ""},
    {2102, 1, 122, 0, 0, 1, 2, 18, 2, 0, ""},
    {2103, 1, 123, 0, 0, 1, 3, 18, 3, 0, ""},
    {2104, 1, 124, 0, 0, 1, 5, 35, 0, 0, ""},
    {2105, 1, 125, 0, 0, 1, 8, 18, 20, 0, ""},
    {2106, 1, 126, 0, 0, 1, 4, 18, 4, 0, ""},
    {2200, 1, 130, 0, 4, 1, 0, 18, 10, 0, ""},
    {2201, 1, 131, 0, 4, 1, 1, 18, 11, 0, ""},
    {2202, 1, 132, 0, 4, 1, 2, 18, 12, 0, ""},
    {2203, 1, 133, 0, 4, 1, 3, 18, 13, 0, ""},
    {2204, 1, 134, 0, 4, 1, 5, 35, 1, 0, ""},
    {2205, 1, 135, 0, 4, 1, 4, 18, 14, 0, ""},
    {2300, 1, 103, 0, -1, 0, 666, 20, 0, 0, ""},
    {2400, 1, 140, 0, 1, 1, 0, 36, 0, 0, ""},
    {2401, 1, 141, 0, 1, 1, 1, 36, 1, 0, ""},
    {2402, 1, 142, 0, 1, 1, 2, 36, 2, 0, ""},
    {2403, 1, 143, 0, 1, 1, 3, 36, 3, 0, ""},
    {2404, 1, 144, 0, 1, 1, 4, 36, 4, 0, ""},
    {2405, 1, 145, 0, 1, 1, 5, 36, 5, 0, ""},
    {2406, 1, 146, 0, 1, 1, 6, 36, 6, 0, ""},
    {2407, 1, 147, 0, 1, 1, 7, 36, 7, 0, ""},
    {2408, 1, 148, 0, 1, 1, 8, 42, 0, 0, ""},
    {2409, 1, 149, 0, 1, 1, 9, 43, 0, 0, ""},
    {2410, 1, 150, 0, 1, 1, 10, 44, 0, 0, ""},
    {2411, 1, 151, 0, 1, 1, 11, 45, 0, 0, ""},
    {2412, 1, 152, 0, 1, 1, 12, -1, 0, 0, ""},
    {2500, 1, 105, 0, 0, 1, 6, -1, 0, 0, ""},  // no project: its message
    {2600, 1, 106, 0, 0, 1, 7, -1, 0, 0, ""},  // no project: its message
    {2700, 1, 107, 0, 4, 1, 6, -1, 0, 0, ""},  // no project: its message
    {2800, 1, 700, 0, 0, 1, 0, 20, 2, 0, ""},
    {2801, 1, 701, 0, 0, 1, 1, 20, 3, 0, ""},
    {2802, 1, 702, 0, 0, 1, 2, 20, 4, 0, ""},
    {2803, 1, 703, 0, 0, 1, 3, 20, 5, 0, ""},
    {2804, 1, 704, 0, 0, 1, 4, 20, 6, 0, ""},
    {2805, 1, 705, 0, 0, 1, 5, 20, 7, 0, ""},
    {2806, 1, 706, 0, 0, 1, 6, 20, 8, 0, ""},
    {2807, 1, 707, 0, 0, 1, 7, 20, 9, 0, ""},
    {2808, 1, 708, 0, 0, 1, 8, 20, 10, 0, ""},
    {2809, 1, 709, 0, 0, 1, 9, 20, 11, 0, ""},
    {2810, 1, 710, 0, 0, 1, 10, 20, 12, 0, ""},
    {2811, 1, 711, 0, 0, 1, 11, 20, 13, 0, ""},
    {2812, 1, 712, 0, 0, 1, 12, 20, 14, 0, ""},
    {2813, 1, 713, 0, 0, 1, 13, 20, 15, 0, ""},
    {2814, 1, 714, 0, 1, 1, 0, 35, 16, 0, ""},
    {2815, 1, 715, 0, 1, 1, 1, 35, 17, 0, ""},
    {2816, 1, 716, 0, 1, 1, 2, 35, 18, 0, ""},
    {2817, 1, 717, 0, 1, 1, 3, 35, 19, 0, ""},
    {2818, 1, 718, 0, 1, 1, 4, 35, 20, 0, ""},
    {2819, 1, 719, 0, 1, 1, 5, 35, 21, 0, ""},
    {2820, 1, 720, 0, 1, 1, 6, 35, 22, 0, ""},
    {2821, 1, 721, 0, 1, 1, 7, 35, 23, 0, ""},
    {2822, 1, 722, 0, 1, 1, 8, 35, 24, 0, ""},
    {2823, 1, 723, 0, 1, 1, 9, 35, 25, 0, ""},
    {2824, 1, 724, 0, 1, 1, 10, 35, 26, 0, ""},
    {2900, 1, 725, 0, 1, 1, 11, -1, 0, 0, ""},  // no project: its message
    {3000, 1, 220, 0, 4, 1, 0, 13, 0, 0, ""},
    {3001, 1, 221, 0, 4, 1, 1, 23, 0, 0, ""},
    {3002, 1, 222, 0, 4, 1, 2, 21, 0, 0, ""},
    {3003, 1, 223, 0, 4, 1, 4, 24, 0, 0, ""},
    {3004, 1, 224, 0, 4, 1, 5, 61, 0, 0, ""},
    {3005, 1, 225, 0, 4, 1, 6, 33, 0, 0, ""},
    {3008, 1, 228, 0, 4, 1, 7, -1, 0, 0, ""},
    {3009, 1, 229, 0, 4, 1, 8, 34, 0, 0, ""},
    {3010, 1, 230, 0, 4, 1, 9, -1, 0, 0, ""},  // no project: its message
    {3011, 1, 231, 0, 4, 1, 10, -1, 0, 0, ""},  // no project: its message
    {3012, 1, 232, 0, 4, 1, 11, -1, 0, 0, ""},  // no project: its message
    {3013, 1, 233, 0, 4, 1, 12, 65, 0, 0, ""},
    {3100, 1, 240, 0, 5, 1, 0, 13, 2, 0, ""},
    {3101, 1, 241, 0, 5, 1, 6, 27, 0, 0, ""},
    {3102, 1, 242, 0, 5, 1, 7, 29, 0, 0, ""},
    {3103, 1, 243, 0, 5, 1, 8, 29, 1, 0, ""},
    {3104, 1, 244, 0, 5, 1, 3, 25, 0, 0, ""},
    {3105, 1, 245, 0, 5, 1, 9, 22, 0, 0, ""},
    {3106, 1, 246, 0, 5, 1, 10, -1, 0, 0, ""},  // no project: its message
    {3107, 1, 247, 0, 5, 1, 1, 23, 1, 0, ""},
    {3108, 1, 248, 0, 5, 1, 2, 21, 1, 0, ""},
    {3109, 1, 249, 0, 5, 1, 11, 30, 0, 0, ""},
    {3110, 1, 250, 0, 5, 1, 4, 31, 0, 0, ""},
    {3111, 1, 251, 0, 5, 1, 12, 28, 0, 0, ""},
    {3112, 1, 252, 0, 5, 1, 13, 60, 0, 0, ""},
    {3113, 1, 253, 0, 5, 1, 14, 62, 0, 0, ""},
    {3200, 1, 202, 0, -1, 0, 667, 13, 1, 0, ""},
    {3300, 1, 260, 0, 7, 1, 0, 13, 3, 0, ""},
    {3301, 1, 261, 0, 7, 1, 1, 17, 0, 0, ""},
    {3302, 1, 262, 0, 7, 1, 2, 26, 0, 0, ""},
    {3303, 1, 263, 0, 7, 1, 3, 16, 0, 0, ""},
    {3304, 1, 264, 0, 7, 1, 4, 49, 0, 0, ""},
    {3305, 1, 265, 0, 7, 1, 5, 50, 0, 0, ""},
    {3306, 1, 266, 0, 7, 1, 6, 51, 0, 0, ""},
    {3307, 1, 267, 0, 7, 1, 7, 63, 0, 0, ""},
    {3308, 1, 268, 0, 7, 1, 8, -1, 0, 0, ""},  // no project: its message
    {3400, 1, 204, 0, 4, 1, 13, 41, 0, 0, ""},
    {3500, 0, 270, 0, -1, -1, 0, -1, 0, 0, ""},
    {3600, 0, 271, 0, -1, -1, 0, -1, 0, 0, ""},
    {3700, 1, 234, 0, 4, 1, 3, 72, 0, 0, ""},
    {4000, 1, 300, 0, 6, 1, 0, -1, 0, 0, ""},
    {4100, 1, 301, 0, 6, 1, 2, 19, 0, 0, ""},
    {4200, 1, 302, 0, 6, 1, 4, 19, 2, 0, ""},
    {4300, 1, 303, 0, 6, 1, 5, 19, 1, 0, ""},
    {4400, 1, 304, 0, 6, 1, 3, -1, 0, 0, ""},
    {4500, 1, 305, 0, 6, 1, 1, -1, 0, 0, ""},
    {5000, 0, 350, 0, -1, -1, 0, -1, 0, 0, ""},  // no project: its message
    {5100, 0, 370, 0, -1, -1, 0, -1, 0, 0, ""},  // no project: its message
    {5101, 0, 371, 0, -1, -1, 0, -1, 0, 1, ""},  // no project: its message
    {5102, 0, 372, 0, -1, -1, 0, -1, 0, 0, ""},  // no project: its message
    {5103, 0, 373, 0, -1, -1, 0, -1, 0, 1, ""},  // no project: its message
    {5200, 1, 352, 0, -1, -1, 0, -1, 0, 1, ""},  // no project: its message
    {5300, 0, 353, 0, -1, -1, 0, -1, 0, 0, ""},  // no project: its message
    {5400, 0, 354, 0, -1, -1, 0, -1, 0, 1, ""},
    {5600, 0, 356, 0, -1, -1, 0, -1, 0, 0, ""},  // no project: its message
    {6000, 0, 400, 0, -1, 0, 4, -1, 0, 0, ""},  // the dialog is cancelled
    {6100, 0, 401, 0, -1, 0, 6, 12, 0, 0, ""},
    {6200, 0, 402, 0, -1, 0, 7, -1, 0, 0, ""},  // no project: its message
    {6300, 0, 403, 0, -1, 0, 9, -1, 0, 0, ""},  // no project: its message
    {6400, 1, 420, 0, 3, 1, 0, 10, 0, 0, ""},
    {6401, 1, 421, 0, 3, 1, 8, 10, 1, 0, ""},
    {6402, 1, 422, 0, 3, 1, 1, 10, 2, 0, ""},
    {6403, 1, 423, 0, 3, 1, 9, 10, 3, 0, ""},
    {6404, 1, 424, 0, 3, 1, 3, 53, 0, 0, ""},
    {6500, 1, 430, 0, 2, 1, 0, 37, 0, 0, ""},
    {6501, 1, 431, 0, 2, 1, 1, 37, 1, 0, ""},
    {6502, 1, 432, 0, 2, 1, 2, 37, 2, 0, ""},
    {6503, 1, 433, 0, 2, 1, 4, 38, 0, 0, ""},
    {6504, 1, 434, 0, 2, 1, 5, 39, 0, 0, ""},
    {6505, 1, 435, 0, 2, 1, 3, -1, 0, 0, ""},
    {6600, 1, 440, 0, 2, 1, 6, 46, 0, 0, ""},
    {6601, 1, 441, 0, 2, 1, 7, 47, 0, 0, ""},
    {6602, 1, 442, 0, 2, 1, 8, 48, 0, 0, ""},
    {6650, 1, 445, 0, 3, 1, 4, 52, 0, 0, ""},
    {6651, 1, 446, 0, 3, 1, 5, 54, 0, 0, ""},
    {6700, 0, 407, 0, -1, 0, 8, 11, 0, 0, ""},
    {6800, 0, 408, 0, -1, -1, 0, -1, 0, 0, ""},
    {6900, 0, 1011, 0, -1, 0, 668, -1, 0, 0, ""},  // no project: its message
    {6910, 0, 409, 0, -1, -1, 0, -1, 0, 0, ""},
    {6911, 0, 411, 0, -1, -1, 0, 64, 0, 0, ""},
    {6912, 0, 412, 0, -1, -1, 0, -1, 0, 0, ""},  // no project: its message
    {6913, 0, 413, 0, -1, -1, 0, 67, 0, 0, ""},
    {6914, 0, 414, 0, -1, -1, 0, 66, 0, 0, ""},
    {6915, 1, 443, 0, 2, 1, 9, 68, 0, 0, ""},
    {6916, 1, 444, 0, 2, 1, 10, 69, 0, 0, ""},
    {6917, 0, 447, 0, 3, 1, 6, 70, 0, 0, ""},
    {6918, 0, 448, 0, 3, 1, 7, 71, 0, 0, ""},
    {6919, 1, 425, 0, 3, 1, 2, 73, 0, 0, ""},
    {7000, 0, 450, 0, -1, -1, 0, -1, 0, 0, ""},  // no project: its message
    {7100, 0, 500, 0, -1, -1, 0, -1, 0, 0, ""},  // no project: its message
    {7500, 0, 504, 1, -1, -1, 0, -1, 0, 0, ""},
    {8000, 0, 550, 0, -1, -1, 0, -1, 0, 0, ""},  // the manager is closed
    {8100, 0, 551, 0, -1, -1, 0, -1, 0, 1, ""},  // the sheet is cancelled
    {8101, 0, 557, 0, -1, -1, 0, -1, 0, 0, ""},  // no MATERIAL.TXT: its message
    {8102, 0, 558, 0, -1, -1, 0, -1, 0, 0, ""},  // the question is cancelled
    {8150, 0, 580, 0, -1, -1, 0, -1, 0, 0, ""},  // the dialog is cancelled
    {8151, 0, 581, 0, -1, -1, 0, -1, 0, 0, ""},  // the dialog is cancelled
    {8152, 0, 582, 0, -1, -1, 0, -1, 0, 0, ""},  // the dialog is cancelled
    {8153, 0, 583, 0, -1, -1, 0, -1, 0, 0, ""},  // the dialog is cancelled
    {8200, 0, 567, 0, -1, -1, 0, -1, 0, 1, ""},  // the sheet is cancelled
    {8201, 0, 559, 0, -1, -1, 0, -1, 0, 1, ""},  // the sheet is cancelled
    {8300, 0, 553, 0, -1, -1, 0, -1, 0, 0, ""},  // its dialog is closed
    {8400, 0, 554, 0, -1, -1, 0, -1, 0, 1, ""},
    {8500, 0, 555, 0, -1, -1, 0, -1, 0, 1, ""},  // the dialog is cancelled
    {8600, 0, 556, 0, -1, -1, 0, -1, 0, 1, ""},  // the dialog is cancelled
    {8700, 0, 561, 0, 7, 1, 0, -1, 0, 0, ""},  // the dialog is cancelled
    {8701, 1, 562, 0, 7, 1, 1, 55, 0, 0, ""},
    {8702, 1, 563, 0, 7, 1, 2, 56, 0, 0, ""},
    {8703, 1, 564, 0, 7, 1, 3, 57, 0, 0, ""},
    {8704, 1, 565, 0, 7, 1, 4, 58, 0, 0, ""},
    {8705, 1, 566, 0, 7, 1, 5, 59, 0, 0, ""},
    {9000, 0, 602, 1, -1, -1, 0, -1, 0, 0, "prog_dir"},
    {9100, 0, 600, 1, -1, -1, 0, -1, 0, 0, "smartmouse_on"},
    {9200, 0, 601, 0, -1, -1, 0, -1, 0, 1, ""},
    {11000, 0, 0, 0, -1, -1, 0, -1, 0, 0, "giline_setfocus"},
    {11001, 0, 0, 0, -1, -1, 0, -1, 0, 0, "giline_setfocus"},
    {11003, 0, 408, 0, -1, -1, 0, -1, 0, 0, ""},
    {11004, 0, 0, 0, -1, -1, 0, -1, 0, 0, "toggle_pointsnap"},
    {11009, 0, 0, 0, -1, -1, 0, -1, 0, 0, "toggle_pointsnap"},
    {11005, 0, 0, 0, -1, -1, 0, -1, 0, 0, "toggle_ortho"},
    {11010, 0, 0, 0, -1, -1, 0, -1, 0, 0, "toggle_ortho"},
    {11006, 0, 1003, 0, -1, 0, 2, -1, 0, 0, ""},
    {11007, 0, 0, 0, -1, 0, 5, -1, 0, 0, "refmode_on"},
    {11008, 0, 0, 0, -1, -1, 0, -1, 0, 0, "debugmode_cmd"},
};

// Looks for the exact text anywhere in the toolbar log. It says nothing about order or number, so
// tests that care about those look at the front, the back or the whole list.
bool has_event(const std::string &e)
{
    return std::find(toolbar_events.begin(), toolbar_events.end(), e) != toolbar_events.end();
}

// Builds a toolbar event as the log spells it: press with page 1 and button 7 gives "press 1 7".
std::string ev(const char *what, int a, int b)
{
    return std::string(what) + " " + std::to_string(a) + " " + std::to_string(b);
}

// Gives the place of the first match, or -1 when the name is missing. Two places can be compared
// to prove an order, but only after both are known not to be -1, as -1 would pass for the earliest
// place.
int index_of(const std::vector<std::string> &v, const std::string &s)
{
    auto it = std::find(v.begin(), v.end(), s);
    return it == v.end() ? -1 : (int)(it - v.begin());
}

// Bodies with paths of their own, tested one by one elsewhere.
bool special(int cmd)
{
    // Exit (1600) is among these because it closes the main window, which the commands after it in
    // the loop still need. From 11000 up are the numbers that come from keys and not from the
    // menu.
    return cmd == 1600 || cmd == 7500 || cmd == 9000 || cmd == 9100 || cmd >= 11000;
}

}  // namespace

// Needs no window, because it only asks command_info for the rows and runs no command. The tests
// further down prove that the commands behave as the rows say.
TEST(CommandTable, EveryRowAsListed)
{
    for (const Expect &e : table) {
        // Puts the command number into each failure message, as the same checks run for every row
        // and the line alone would not tell them apart.
        SCOPED_TRACE(e.cmd);
        CMDINFO ci;
        // Stops the test if the number is unknown, because the checks that follow read fields of
        // ci that would not have been filled in.
        ASSERT_TRUE(command_info(e.cmd, &ci));
        EXPECT_EQ(ci.last, e.last);
        EXPECT_EQ(ci.help, e.help);
        EXPECT_EQ(ci.helpmap, e.maponly);
        EXPECT_EQ(ci.group, e.group);
        EXPECT_EQ(ci.page, e.page);
        // Without a page there is no button to press, so the 0 written in such a row has no
        // meaning and is not compared. The same goes for sub when there is no mode.
        if (e.page >= 0) {
            EXPECT_EQ(ci.button, e.button);
        }
        EXPECT_EQ(ci.mode, e.mode);
        if (e.mode >= 0) {
            EXPECT_EQ(ci.sub, e.sub);
        }
        EXPECT_EQ(ci.toolwins, e.toolwins);
    }
}

TEST(CommandTable, UnlistedNumbersAreNotCommands)
{
    CMDINFO ci;
    // The numbers are taken from below the table, from gaps within a range and from just past its
    // end. For example, 2412 is the last of its range, so 2413 must fail, while 3006 and 3007 lie
    // between two listed commands.
    for (int cmd : {0, 999, 1606, 2001, 2413, 2825, 3006, 3007, 3114, 4600, 6406, 7200, 9300, 11002, 11011})
        EXPECT_FALSE(command_info(cmd, &ci)) << cmd;
}

TEST_F(ShellWindow, EveryModeCommandStartsItsModeAndReleasesItsButtonAtTheEnd)
{
    // The flag alone makes the mode commands believe a project is open; none is loaded here.
    proj_open = 1;
    // Delete Help Line needs a line to start.
    helpline_list = new HLPNODE{0, {0.0, 0.0}, {15000.0, 0.0}, nullptr};
    int modes = 0;
    // Every row with a mode goes through the same round: prepare what the mode needs, start it,
    // check the state while it runs, end it, and check that all is back at rest.
    for (const Expect &e : table) {
        if (e.mode < 0) continue;
        SCOPED_TRACE(e.cmd);
        modes++;
        // 666 is no command number in the table, so it shows whether the command wrote last_cmdid.
        // Rows with last 0, such as Zoom (6100), must leave it alone.
        last_cmdid = 666;
        toolbar_events.clear();
        // Set to -1, which no row expects here, so that values left by the mode of the round
        // before cannot satisfy the check.
        standin_mode = standin_sub = -1;
        // Help Grid Properties stays running while a point is picked.
        if (e.mode == MODE_HELPGRIDPROPS)
            td_dialog_queue_answer("HELPGRIDPROPSDLG", [](HWND dlg, int, void *) {
                // The answer is queued before the command because the dialog opens while the
                // command runs. Leaving it with this button keeps the mode going, so that cur_mode
                // can still be checked afterwards.
                td_dlg_press(dlg, 103);
                return 0;
            });
        // Set Working Angle goes on to picking, so the mode stays.
        if (e.mode == MODE_WORKINGANGLE)
            td_dialog_queue_answer("WORKINGANGLEDLG", [](HWND dlg, int, void *) {
                td_dlg_press(dlg, 102);
                return 0;
            });
        // Move DXF Image needs an image to move.
        if (e.mode == MODE_MOVEDXF) {
            // A single line from (-10, -10) to (-20, -20) is enough. It is added afresh in the
            // round that needs it and freed at the end of every round.
            double xs[2] = {-10, -20}, ys[2] = {-10, -20}, b[2] = {0, 0};
            addto_dxflist(DXF_LINE, xs, ys, 2, b, nullptr);
        }
        // The plan image's commands need an image; its properties stay
        // running while two points are measured.
        plan_image.loaded = e.mode == MODE_SCALEPLAN || e.mode == MODE_MOVEPLAN;
        // Only the properties command gets an answer. Move Plan Image needs the loaded flag as
        // well, but no dialog is prepared for it.
        if (e.mode == MODE_SCALEPLAN)
            td_dialog_queue_answer("PlanPropsDlg", [](HWND dlg, int, void *) {
                td_dlg_press(dlg, 109);
                return 0;
            });
        command(e.cmd);
        // Checked for every mode, whichever procedure it runs. The check on standin_mode below is
        // narrower, since it only holds for modes whose start is recorded there.
        EXPECT_EQ(cur_mode, e.mode);
        // The modes built so far run their own procedures.
        if (e.mode != MODE_MEASUREDIST && e.mode != MODE_ZOOM && e.mode != MODE_WINADJ && e.mode != MODE_ADDDIMEN &&
            e.mode != MODE_DELDIMEN && e.mode != MODE_CHNGDIMEN && e.mode != MODE_ADDHELPLINE &&
            e.mode != MODE_DELHELPLINE && e.mode != MODE_HELPGRIDPROPS && e.mode != MODE_DELNOTE &&
            e.mode != MODE_CHNGNOTE && e.mode != MODE_ADDARROW && e.mode != MODE_DELARROW &&
            e.mode != MODE_WORKINGANGLE && e.mode != MODE_MOVEDXF && e.mode != MODE_MOVEPLAN &&
            e.mode != MODE_SCALEPLAN && (e.mode < MODE_ADDBORDER || e.mode > MODE_MOVEHEADER)) {
            // Proves that the right procedure was reached with the right variant. Commands 2100
            // and 2101 both start mode 18 and differ only in sub, 0 and 1, which cur_mode alone
            // would not show.
            EXPECT_EQ(standin_mode, e.mode);
            EXPECT_EQ(standin_sub, e.sub);
        }
        EXPECT_EQ(help_context, e.help);
        // Rows with last 1 must store their own number and the others must keep the 666 set above.
        EXPECT_EQ(last_cmdid, e.last ? e.cmd : 666);
        if (e.group >= 0) {
            // The group has to be shown as well as the button pressed, because the same page and
            // button mean different commands in different groups: button 0 of page 1 is 2800 in
            // group 0 and 2814 in group 1.
            EXPECT_TRUE(has_event("group " + std::to_string(e.group)));
        }
        if (e.page >= 0) {
            EXPECT_TRUE(has_event(ev("press", e.page, e.button)));
        }
        // The toolbar counts as busy for as long as the mode runs. mode_end must clear this again,
        // which is checked after the call.
        EXPECT_TRUE(toolbar_busy);
        // Ending the mode is what lets the button up and resets the help id. It has to happen in
        // each round, since a mode that is still running can hold back the next command.
        mode_end();
        // Called in every round, also when no image line was added, so only the Move DXF Image
        // round ever finds one.
        free_dxflist();
        plan_image.loaded = 0;
        EXPECT_EQ(cur_mode, 0);
        EXPECT_EQ(help_context, 0);
        EXPECT_FALSE(toolbar_busy);
        // The release must be the very last event, so nothing may touch the toolbar after it. For
        // a row without a page, such as 6911, no release may appear at all, as no button was ever
        // pressed.
        if (e.page >= 0)
            EXPECT_EQ(toolbar_events.back(), ev("release", e.page, e.button));
        else
            EXPECT_EQ(std::count_if(toolbar_events.begin(), toolbar_events.end(),
                                    [](const std::string &s) { return s.rfind("release", 0) == 0; }),
                      0);
    }
    // Guards the loop itself. If rows lost their mode by mistake they would be skipped without a
    // failure, and only this count would show it. It has to be changed whenever a command with a
    // mode is added or taken out.
    EXPECT_EQ(modes, 117);
    // Gives back the help line made before the loop. It has to last through all rounds, because
    // Delete Help Line comes late in the table.
    free_helplines();
}

namespace {
// These answers each leave one dialog by its own Cancel or Close button. The button ids differ
// from dialog to dialog, here 106 for the open dialog and 115 for the drawing options, so one
// shared answer would not do.
int press_cancel(HWND dlg, int, void *)
{
    td_dlg_press(dlg, 106);
    return 0;
}
int drawdlg_cancel(HWND dlg, int, void *)
{
    td_dlg_press(dlg, 115);
    return 0;
}
int border_cancel(HWND dlg, int, void *)
{
    td_dlg_press(dlg, 102);
    return 0;
}
int searchdlg_cancel(HWND dlg, int, void *)
{
    td_dlg_press(dlg, 112);
    return 0;
}
int printersetup_cancel(HWND dlg, int, void *)
{
    td_dlg_press(dlg, 151);
    return 0;
}
int settings_close(HWND dlg, int, void *)
{
    td_dlg_press(dlg, 99);
    return 0;
}
// The setup dialogs, each left with its Cancel button.
struct SetupDlg {
    // The command that opens the dialog, the name under which it is queued and logged, and the id
    // of the button that leaves it. A command must appear only once, because the lookup keeps the
    // last match.
    int cmd;
    const char *name;
    int cancel;
};
// Two commands may share a dialog: 8150 and 8151 both open SetupItemsDlg. The property sheets are
// known by their title and left with the standard IDCANCEL, while the plain dialogs have button
// ids of their own.
const SetupDlg setup_dialogs[] = {{8400, "CmpnyDlg", 102},          {8500, "CommDlg", 111},
                                  {8600, "ColorsDlg", 131},         {8100, "Setup Materials", IDCANCEL},
                                  {8150, "SetupItemsDlg", 110},     {8151, "SetupItemsDlg", 110},
                                  {8152, "SetupEdgeTypesDlg", 110}, {8153, "SetupEdgePropsDlg", 110}, {8000, "LetterDlg", 104},
                                  {8200, "Setup Default Header Layout", IDCANCEL},
                                  {8201, "Setup Default Header Notes", IDCANCEL}, {8300, "TemplateDlg", 105}};
// One answer for all the setup dialogs. ctx must point to the int holding the button id, and that
// int has to live until the dialog opens.
int press_ctx(HWND dlg, int, void *ctx)
{
    td_dlg_press(dlg, *(const int *)ctx);
    return 0;
}
}  // namespace

TEST_F(ShellWindow, EveryBodyCommandRunsItsBodyBetweenPressAndRelease)
{
    LoggingMap map;
    for (const Expect &e : table) {
        // Passes over the rows with a mode, which have their own test above, and the special ones.
        // What remains are commands that finish their work before command returns.
        if (e.mode >= 0 || special(e.cmd)) continue;
        SCOPED_TRACE(e.cmd);
        last_cmdid = 666;
        toolbar_events.clear();
        // Both logs are emptied in each round, because the checks below compare whole lists and
        // look for first places. An entry left from the command before would spoil either.
        standin_clear();
        td_dialog_clear();
        bool opens = e.cmd == 1000 || e.cmd == 1300;
        // A dialog opens inside the command, so its answer has to be waiting beforehand. Each
        // answer only cancels: the test is about what happens around the dialog and not about what
        // it does.
        if (opens) td_dialog_queue_answer("OpenDlg", press_cancel);
        if (e.cmd == 6000) td_dialog_queue_answer("DrawDlg", drawdlg_cancel);
        if (e.cmd == 1450) td_dialog_queue_answer("ProjSearchDlg", searchdlg_cancel);
        if (e.cmd == 6800) td_dialog_queue_answer("SettingsDlg", settings_close);
        if (e.cmd == 8700) td_dialog_queue_answer("CurrentBorderDlg", border_cancel);
        const SetupDlg *setup = nullptr;
        for (const SetupDlg &d : setup_dialogs)
            if (d.cmd == e.cmd) setup = &d;
        // The pointer goes into a constant table that lasts for the whole program, so it is still
        // good when the dialog opens. The cast takes away const to fit the parameter, and
        // press_ctx only reads through it.
        if (setup) td_dialog_queue_answer(setup->name, press_ctx, (void *)&setup->cancel);
        if (e.cmd == 1500) td_dialog_queue_answer("PrinterSetupDlg", printersetup_cancel);
        // Kept in every round, though only some commands move the program folder, so that it can
        // be put back after the command.
        std::string was_progdir = prog_dir;
        bool materials = e.cmd == 8101 || e.cmd == 8102;
        // The default header and notes live in the program folder.
        bool ownfolder = materials || e.cmd == 8200 || e.cmd == 8201 || e.cmd == 8300;
        if (ownfolder) {
            // These commands get a temporary folder so that they do not depend on files in the
            // usual one. If the folder cannot be set the test stops before the command runs.
            ASSERT_TRUE(set_programdir_to(test_tempdir("cmd-progdir").c_str()));
        }
        if (materials) {
            td_msgbox_clear();
            // The answer refuses the export question of 8102, so no file is written. Import (8101)
            // finds no MATERIAL.TXT in the temporary folder and gets no further than its message.
            td_msgbox_queue_answer(IDCANCEL);
        }
        command(e.cmd);
        if (setup) {
            // The whole log is compared, so the command must open this dialog once and no other.
            EXPECT_EQ(td_dialog_log(), std::vector<std::string>{setup->name});
        }
        if (materials) {
            // Stops here unless there was exactly one message, as the next line reads the first
            // entry.
            ASSERT_EQ(td_msgbox_log().size(), 1u);
            EXPECT_EQ(td_msgbox_log()[0].text, e.cmd == 8101 ? "ERROR(import_materials): Could not open MATERIAL.TXT."
                                                             : "About to export materials to MATERIAL.TXT.  OK?");
        }
        // Put back before the next command runs, so that only the commands listed for it work in
        // the temporary folder.
        if (ownfolder) snprintf(prog_dir, sizeof prog_dir, "%s", was_progdir.c_str());
        if (opens) {
            EXPECT_EQ(td_dialog_log(), std::vector<std::string>{"OpenDlg"});
        }
        if (e.cmd == 6000) {
            EXPECT_EQ(td_dialog_log(), std::vector<std::string>{"DrawDlg"});
        }
        if (e.cmd == 1450) {
            EXPECT_EQ(td_dialog_log(), std::vector<std::string>{"ProjSearchDlg"});
        }
        if (e.cmd == 1500) {
            EXPECT_EQ(td_dialog_log(), std::vector<std::string>{"PrinterSetupDlg"});
        }
        if (e.cmd == 6800) {
            EXPECT_EQ(td_dialog_log(), std::vector<std::string>{"SettingsDlg"});
        }
        if (e.cmd == 8700) {
            EXPECT_EQ(td_dialog_log(), std::vector<std::string>{"CurrentBorderDlg"});
        }
        // Whatever the command did, including ending in a message or a cancelled dialog, it must
        // leave no mode running and no help id set.
        EXPECT_EQ(cur_mode, 0);
        EXPECT_EQ(help_context, 0);
        EXPECT_EQ(last_cmdid, e.last ? e.cmd : 666);
        // Taken once after the command, so that the places found below all refer to the same list
        // and can be compared.
        std::vector<std::string> log = standin_names();
        // A row that names no work gets -1, and the order check further down is then left out.
        int body = e.body[0] ? index_of(log, e.body) : -1;
        if (e.body[0]) {
            EXPECT_GE(body, 0) << e.body;
        }
        if (e.group >= 0) {
            // The group must be the first event, ahead of the press, so that the button goes down
            // in the group that is already showing.
            EXPECT_EQ(toolbar_events.front(), "group " + std::to_string(e.group));
        }
        if (e.page >= 0) {
            // Both events are required here, as no mode is left to let the button up later. A
            // command that ends early, for example with the message that no project is open, still
            // has to release it.
            EXPECT_TRUE(has_event(ev("press", e.page, e.button)));
            EXPECT_TRUE(has_event(ev("release", e.page, e.button)));
        } else {
            // A command without a page must not touch the toolbar at all, not even to show a
            // group.
            EXPECT_TRUE(toolbar_events.empty());
        }
        if (e.toolwins) {
            // The plan-window half of the bracket has its own tests; the
            // world map's shows where the tool windows are switched.
            int off = index_of(log, "map disabled"), on = index_of(log, "map enabled");
            // Both halves must be present before their places are compared. A missing entry is -1
            // and would count as earlier than anything else.
            ASSERT_GE(off, 0);
            ASSERT_GE(on, 0);
            if (body >= 0) {
                // The tool windows go off before the work starts and come on only after it. With
                // places 0, 1 and 2 for off, work and on, both checks hold.
                EXPECT_LT(off, body);
                EXPECT_GT(on, body);
            }
        } else if (e.cmd == 1500) {  // from the menu its dialog greys the tool windows
            // The row of 1500 has toolwins 0, because the dialog and not the command switches the
            // windows. The pair is therefore checked here, and in the right order.
            EXPECT_GE(index_of(log, "map disabled"), 0);
            EXPECT_GT(index_of(log, "map enabled"), index_of(log, "map disabled"));
        } else if (e.cmd != 1000 && e.cmd != 1450 && e.cmd != 6000 && e.cmd != 6800 && e.cmd != 8700 && e.cmd != 8300 &&
                   e.cmd != 8000 && (e.cmd < 8150 || e.cmd > 8153)) {
            // their dialogs bracket themselves
            EXPECT_EQ(index_of(log, "map disabled"), -1);
        }
    }
}
