#include "import/planimage_standin.h"

int planimage_shown = 0;

void draw_planimage(HDC hdc) { (void)hdc; }
