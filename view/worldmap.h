// The world map: a small floating window showing the whole drawing with
// the current view as a rectangle. Dragging in it pans the main view, a
// box dragged in it (Zoom mode) becomes the view.
#pragma once
#include "platform/types.h"
#include "view/transform.h"

// The map window, null while there is none.
extern HWND hwnd_worldmap;

void create_worldmap();
void destroy_worldmap();
// Shown without taking activation from the main window, or hidden.
void show_worldmap(int show);
// Greyed around modal dialogs.
void enable_worldmap(int enable);
// Paints the map when it exists and worldmap_show is 1.
void repaint_worldmap();
// With worldmap_show 1: paints the map, or creates it when missing.
void ensure_worldmap();
// Moves any tool window, size kept, next to a corner of the view: 0 upper
// right, 1 lower right, 2 upper left, 3 lower left; nothing for null.
void dock_worldmap(HWND wnd, int corner);

// The map area: the client less the button strip. 0 when it is empty
// (less than one pixel high or wide).
int worldmap_area(HWND map, int *w, int *h);
// The world window that shows a scroll size sx, sy on a map area w x h,
// world (0, 0) at its top right; 0 when the area or the size is empty.
int worldmap_scale(int w, int h, double sx, double sy, VIEWWIN *out);
// Draws the map into its bitmap and shows it. The picture under the
// view's rectangle is kept and drawn again only when what it shows
// changed (the display list, the map's size or scale, the colours, the
// underlay shown).
void paint_worldmap(HWND map);
// Drops the kept picture: the next paint draws it whole.
void forget_worldmap_picture();
// Times the picture was drawn whole, for tests.
extern long worldmap_pictures;
// Centres the view on a map pixel; 1 when the view moved.
int pan_worldmap(HWND map, int px, int py);
// Makes the box between two map pixels the view.
void zoom_worldmapbox(HWND map, int x1, int y1, int x2, int y2);

LRESULT WorldMapWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT WorldMapButtonsWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
void register_worldmapbuttons();

// Height of the Pan/Zoom strip along the map's bottom edge; the map area
// ends one pixel above it, where the strip's top border lies.
enum { WORLDMAP_STRIP = 25, WORLDMAP_STRIPTOP = 24 };
