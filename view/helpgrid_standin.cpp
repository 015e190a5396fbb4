/*
 * Holds the four help-grid settings as globals, reads them from the ini settings with a default
 * for each, and writes them back under the same keys so that they last between runs.
 */
#include "view/helpgrid_standin.h"

#include "shell/ini.h"

double helpgrid_width = 4.0, helpgrid_length = 4.0, helpgrid_angle = 0.0;
int helpgrid_visible = 0;

void readin_helpgrid()
{
    ini_getreal("helpgrid_width", "4.0", &helpgrid_width);
    ini_getreal("helpgrid_length", "4.0", &helpgrid_length);
    ini_getreal("helpgrid_angle", "0.0", &helpgrid_angle);
    ini_getbool("helpgrid_visible", 0, &helpgrid_visible);
}

void writeout_helpgrid()
{
    ini_putreal("helpgrid_width", helpgrid_width);
    ini_putreal("helpgrid_length", helpgrid_length);
    ini_putreal("helpgrid_angle", helpgrid_angle);
    ini_putbool("helpgrid_visible", helpgrid_visible);
}
