#include "import/planimage_standin.h"

int draw_planimage(HDC hdc)
{
    (void)hdc;
    return 0;
}

void draw_viewbackground(HDC hdc) { (void)hdc; }
