// The program's settings: one global per key of section "SETTINGS" of
// "PLNR.INI", read with their defaults at start-up and written at exit.
#pragma once

#include "platform/window.h"  // SW_SHOW, SW_MAXIMIZE, CW_USEDEFAULT
#include "platform/types.h"

// Start-up reading of every setting and reset of the run-time state;
// 1 when done, 0 when the work buffers could not be had (the message has
// been shown and the main window asked to close).
int init_globvar(HWND main_window);
// The fixed plot tables (sheet sizes, margins, pen limits) init_globvar sets.
void set_plottables();
// Exit writing of every setting, and of what more() writes (the window's
// place), the file written once; one WARNING when it could not be written.
// Returns 1 when every write succeeded.
int save_globvar(void (*more)() = nullptr);
// The colour keys.
void read_layercolors();
// Template name for new projects (256-character buffer).
void get_templatename(char *buf);
void put_templatename(const char *name);

// Main window placement. show gets SW_MAXIMIZE or SW_SHOW; a maximised
// window gets CW_USEDEFAULT position and width. A normal window's
// rectangle is kept inside the work area.
void read_windowplacement(int *show, int *x, int *y, int *width, int *height);
// Writes window_show = 1 alone for a maximised or minimised window, else
// window_show = 0 and the rectangle.
void save_windowplacement(int maximized_or_minimized, int left, int top, int right, int bottom);
// The desktop work area the placement is kept in; the window layer sets
// the function that reports it (default: 0, 0, 640, 480).
struct WORKAREA { int left, top, right, bottom; };
typedef WORKAREA (*workarea_fn)();
void set_workarea_source(workarea_fn fn);
WORKAREA get_workarea();

// Where the settings file lives: nothing to move on this system (see .cpp).
void move_inifile();

// Tool-window placement with the defaults that depend on the drawing
// rectangle's screen corners (top-left tl, bottom-right br).
void read_toolwindowplacement(int tl_x, int tl_y, int br_x, int br_y);

// Fixed plot tables (sizes A = 0 .. E = 4).
extern double sheet_size[5][2];      // width, height in inches
extern double sheet_margin[2];       // across the width, across the height
extern int hpgl_p1p2[2][5][4];       // HPGL P1 and P2 by plotter kind and size
extern int plot_frame[2][5][4];      // plottable-area frame of the preview

// Work buffers of the outline caches.
extern unsigned char *sh_abv;
extern unsigned char *cr_abv;
// The cricket cache holds one 112-byte row per cricket of a section (250 at
// most); a single row would be overrun by the second cricket.
enum { SH_ABV_SIZE = 21008000, CR_ABV_ROW = 112, CR_ABV_SIZE = 250 * CR_ABV_ROW };
void free_globvar_buffers();

// Application shell.
extern int preview_show, preview_x, preview_y, preview_width, preview_height;
extern int worldmap_show, worldmap_width, worldmap_height, worldmap_x, worldmap_y, worldmap_mode;
extern int planwindow_show, planwindow_width, planwindow_height, planwindow_x, planwindow_y;
extern int crikhelpwindow_show, crikhelpwindow_width, crikhelpwindow_height, crikhelpwindow_x,
    crikhelpwindow_y;
extern int smartmouse, cb_accuracy, selectboxsize, horizvert_input, expand_menu, refer_mainsection,
    dichromatic_cursor, dragthumb_update, undoredo_isenabled, autoname_type;
extern char cmpnyname[30];

// Colours (palette indexes 0-15).
extern int shape, arrow, drain, lowarea, letter1, letter2, letter3, cricket, screen, importdxf, note,
    border, helpline, outlines, noneedgetype;

// Project store.
extern char kvbkup[259];
extern int projects_usepath;
extern char projects_path[259];
extern double default_scale;

// View, drawing aids and annotations.
extern int show_refpnt, show_outlines, snapval, autoredraw, line_thickness, arrow_offset, arrow_draw,
    crikarrow_draw, mitredlabel_draw, outsidelabel_draw, indicate_halfpanels, areaontop_draw,
    labeltype_draw, propfont_maxsize;
extern char label_font[32];
extern double draw_pointobjectsize;
extern int show_itemabbrev, show_itemlabel, show_edgeabbrev, show_notes, show_dimensions, show_arrows;
extern char item_font[32];
extern int item_fontsize;
extern char edge_font[32];
extern int edge_fontsize, edgeprops_showprops;
extern int dimen_unittype, dimen_arrowtype;
extern double dimen_textsize;
extern char dimen_font[32];
extern double note_textsize;
extern char note_font[32];
extern int autodimen_type;
extern double autodimen_offset;
extern int autodimen_skiparcs, autodimen_prompt;

// Roof section, area and item editing.
extern double sumpwidth, sumpheight;
extern int sumpprompt;
extern double voidseq_width, voidseq_height;
extern int lowarc_knownumsegments;
extern double lowarc_numberorlength;

// Crickets.
extern int crik_widthtype;
extern double crik_widthpercentage;
extern int crik_widthround, crik_resetattach, crik_fullseqwidthtype, crsec_ltrsize, crsec_ltrdir,
    crsec_3d, crsec_showelev, crsec_showrep, crsec_showthick, crsec_plotcrickets,
    tandem_isinterchangeable;
extern double tandem_minlength;

// Roof properties, letter schemes and reports.
extern int estimate_showcrickets, tabbed_do, default_report, ignore_layerinfo, exclude_nonins;
extern char report_font[32];
extern int report_fontsize, allsummary_displaynames, minmaxavg_layers, minmaxavg_excludearea,
    minmaxavg_excludenonins, include_fillcomposition;
extern char tdformat_report[81];

// Plotting, printing and export.
extern int printerplot_monochrome, printerplot_linesize, printerplot_boldoutline, tiff_linesize,
    tiff_boldoutline, printer_plotsize, plotter_plotsize, export_plotsize, tiff_plotsize,
    header_plotsize, exportdxf_monochrome, export_units, export_precision, export_useextralayers,
    export_cltype, export_usepath;
extern char export_path[259];
extern int exporttiff_usepath;
extern char exporttiff_path[259];
extern int plot_clmaterial, plot_clltrscheme, plot_clpanelsize;
extern char plot_clquantitytext[11];
extern int current_border, border_snapval, border_dots, plot_plottype, plot_exporttype,
    plot_sectiontaper, plot_sectionletters, plot_crickettaper, plot_cricketletters, plot_notes,
    plot_dimensions, plot_arrows, plot_border;
extern char report_printer[260], plot_printer[260];
extern char tdformat_plot_time[81], tdformat_plot_date[81];
extern int printerplot_fontweight, plot_labelsize, printerplot_numcopies;
extern double plot_pointobjectsize;
extern int plot_item, plot_edge;

// Drawing import.
extern int import_usepath;
extern char import_path[259];
extern int plan_usepath;
extern char plan_path[259];

enum { RECENT_COUNT = 5, RECENT_FIRSTID = 1601 };

// Five project paths (projects folder and name, without ".DIR"), entry 0
// the most recent; empty entries unused. Kept as "pp_1" .. "pp_5".
extern char recent_projects[RECENT_COUNT][260];
extern char plan_userextension[255];
extern int plan_extension, auto_importplan, plan_reminder, import_autoshape, import_ignoreshape;
extern char import_shapelayer[256];
extern int import_ignoretext;
extern double importdxf_scale, importplan_scale;
extern int dxf_advanced;
