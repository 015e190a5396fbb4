// Redrawing the view: a full rebuild from the project that records the
// display list, or a replay of the list through the current view.
#pragma once
#include "platform/types.h"

// The ordinary request after a change; force 1 also repaints the world
// map, post 1 lets the running mode redraw its rubber band.
int request_redraw(int force, int post);
void redraw_view(int post);
// The view moved from was (the window the picture shows) to the view
// window: the picture is moved by whole pixels and only what comes into
// view replayed, when the picture is a replay of the list still current;
// the view then stands less than a pixel past the window asked. Otherwise
// as redraw_view.
struct VIEWWIN;
void redraw_moved(const VIEWWIN &was, int post);
// Redraws that moved the picture.
extern long view_moves;
// Deletes the copy of the old picture a move keeps (the main window going).
void drop_movedpicture();
// The view rebuilt from the project by the caller's drawing calls, which
// are recorded into the display list; the window then shows it.
void rebuild_view(void (*draw)(), int post);
// 1: the next redraw rebuilds from the project.
void set_fullredraw(int flag);
int get_fullredraw();
void set_redrawlayers(int mode, int a1, int a2, int a3, int notes, int dims, int arrows);
void get_redrawlayers(int *mode, int *a1, int *a2, int *a3, int *notes, int *dims, int *arrows);
// 0 or 1 sets a switch; any other value leaves it.
void set_annotationlayers(int notes, int dims, int arrows);
void get_annotationlayers(int *notes, int *dims, int *arrows);
// Each of notes, dims, arrows 0 or 1 sets show_notes, show_dimensions,
// show_arrows; another value leaves that switch. The redraw follows.
void set_showannot(int notes, int dims, int arrows);
// The whole drawing redrawn with the standard options (the reference-point
// marker included); 0 without a project (after its message).
int full_redraw(HWND hwnd);
// The options of a full redraw: section drawing mode 3, drawing arguments
// 0, 5, 0, and the three annotation switches (the view is cleared first).
void get_drawoptions(int *mode, int *a1, int *a2, int *a3, int *notes, int *dims, int *arrows);
