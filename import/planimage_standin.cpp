/*
 * Gives the world map a background painter that draws nothing.
 */
#include "import/planimage_standin.h"

void draw_viewbackground(HDC hdc) { (void)hdc; }
