// The preview window "PLNR:PREVIEW" beside the open and search dialogs:
// the sketch of a project (model/preview.h) or a DXF file.
#pragma once
#include "platform/types.h"

// The window: registered at start-up, made by the dialogs whose preview box
// is on (box: that box's id, unchecked when the user closes the window).
// With dxf 1 it shows DXF files, the project's underlay and import scale set
// aside until it is destroyed.
void register_previewwindow();
HWND create_previewwindow(HWND owner, int box, int dxf = 0);
void destroy_previewwindow();
HWND previewwindow();
// Shows the project folder/name".DIR" (a DXF preview: the file
// folder/name".DXF"); an empty name or a missing folder or file shows an
// empty preview titled "Preview:".
void preview_load(const char *folder, const char *name);
LRESULT PreviewWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
