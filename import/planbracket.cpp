#include "import/planbracket.h"

#include "platform/window.h"
#include "services/handles.h"

HWND hwnd_plan = nullptr;

void enable_planwindow(int enable)
{
    // A handle left behind by a destroyed viewer is passed over too.
    if (hwnd_plan && pl_is_window(hwnd_plan)) pl_enable_window(hwnd_plan, enable ? 1 : 0);
}
const bool planbracket_hooked = (enable_planwindow_hook = enable_planwindow, true);
