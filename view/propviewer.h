// The property viewer "PLNR:PROPERTYVIEWER": a small yellow pop-up beside
// an edge of a roof section listing its edge types, flashing heights and
// edge properties. It never takes the activation from the main window.
#pragma once
#include "model/records.h"
#include "platform/types.h"

extern HWND hwnd_propviewer;  // null while no viewer exists
// The viewer's lines, separated by line feeds.
extern char propviewer_text[];
// Times the viewer's text was built and the window placed (tests).
extern int propviewer_builds;

void register_propertyviewer();
void create_propertyviewer();
void destroy_propertyviewer();
// Builds the text of props, sizes the viewer to it and places it beside
// the world point (x, y), away from an edge of direction edgeangle (arcturn
// 0 straight, 1 or 2 an arc's turning direction), shown without
// activation.
void show_propertyviewer(double x, double y, EDGEPROPS props, double edgeangle, int arcturn);
LRESULT PropertyViewerWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// The top-left corner of a w x h box whose side faces direction a (degrees)
// at pixel (px, py).
void propviewer_corner(double a, int px, int py, int w, int h, int *x, int *y);
