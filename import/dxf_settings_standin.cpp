/*
 * Holds the DXF import settings' starting values: outline collection off, texts kept.
 */
#include "import/dxf_settings_standin.h"

int import_autoshape = 0;
int import_ignoreshape = 0;
char import_shapelayer[256] = "SHAPE";
int import_ignoretext = 0;
