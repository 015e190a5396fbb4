/*
 * Keeps the output device and border flags and, while the device is the screen, selects the pen
 * colour of a drawing class.
 */
#include "output/drawclass_standin.h"

#include "shell/settings.h"
#include "view/screen.h"

int output_device = OUTPUT_SCREEN;
int border_mode = 0;

void set_drawclass(int drawclass, int wide)
{
    if (output_device != OUTPUT_SCREEN) return;
    int colour;
    switch (drawclass) {
    case DRAW_BACKGROUND: colour = screen; break;
    case DRAW_HELPLINE:
    case DRAW_HELPGRID: colour = helpline; break;
    // Background colour 0 gets palette colour 1, any other gets 0.
    case DRAW_CONTRAST: colour = screen == 0 ? 1 : 0; break;
    case DRAW_SHAPE: colour = shape; break;
    case DRAW_LOWAREA: colour = lowarea; break;
    case DRAW_DRAIN: colour = drain; break;
    case DRAW_CRICKET: colour = cricket; break;
    case DRAW_OUTLINES: colour = outlines; break;
    // An unlisted class leaves the current pen selected.
    default: return;
    }
    scr_selectpen(colour, wide);
}
