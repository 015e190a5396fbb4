// The scroll-back bars: two scroll bars that move the view window over the
// project's world in whole percent steps (the view is then replayed from
// the display list), the zoom button, the plan and map buttons, and the
// keys that scroll and zoom.
#pragma once
#include "platform/types.h"

// What the bars stand on; read by the world map and the tests.
struct SCROLLSTATE {
    double worldx, worldy;  // extent of the drawing
    double sizex, sizey;    // 100 percent of a bar
    int hpos, vpos;         // thumb positions, 0-99
    int hpage, vpage;       // the view's span in percent, at least 1
    int disabled;           // 1 while the bars are disabled (no project)
    int plan_disabled;      // 1 while no plan image is loaded
    int zoom_pressed, zoom_side;  // side 1 left button, 0 right
    int plan_pressed, map_pressed;
};
extern SCROLLSTATE scroll_state;
// The two bar controls inside the scroll-back windows; null before them.
extern HWND hwnd_hscrollbar, hwnd_vscrollbar;

// Recomputes the world and sets both bars: enabled with project 1 and an
// open project, else disabled. map 1 repaints the world map.
void update_scrollbars(int project, int map);
// The thumbs set again for the current view over the world last computed
// (a view moved without the drawing changing); reads no project file.
void place_scrollthumbs();
// One scroll request (SB_ code, thumb position) on one bar; the view is
// redrawn when the position changed.
void scroll_view(int code, int thumb, HWND bar);
// 1 when the key scrolled or zoomed, 0 when ignored.
int scroll_bykey(int key);
// 1 zooms in, 0 out, by a fixed step about the view's centre.
void zoom_step(int zoomin);
// The plan-window button: enabled with flag 1 while a plan image is loaded.
void enable_planbutton(int flag);
// The digitizer tablet's area in drawing units (its settings are inches).
void tablet_area(double *x, double *y);
// The largest xmax and ymax of the sections' boxes, the root's left out;
// 0 when there are none.
void sections_reach(double *maxx, double *maxy);
