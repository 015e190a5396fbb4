#include "view/redraw_standin.h"

#include "shell/standin_log.h"

void zoom_current(HWND)
{
    standin_called("zoom_current");
}

void auto_dimension(HWND)
{
    standin_called("auto_dimension");
}

void scroll_bykey(int)
{
    standin_called("scroll_bykey");
}
