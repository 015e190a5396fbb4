// Import settings read by the DXF reader, until the settings module holds them.
#pragma once

extern int import_autoshape;     // 1: collect closed outlines as candidate sections
extern int import_ignoreshape;   // 1: outlines on any layer qualify
extern char import_shapelayer[256];  // the layer whose outlines qualify
extern int import_ignoretext;    // 1: TEXT entities are skipped
