// Every key of section "SETTINGS" kept in a global, with its type,
// default and the values it may take.
#include "shell/settings.h"
#include "shell/settings_table.h"

int printerplot_monochrome = 0;
int printerplot_linesize = 2;
int printerplot_boldoutline = 1;
int tiff_linesize = 2;
int tiff_boldoutline = 1;
int printer_plotsize = 0;
int plotter_plotsize = 3;
int export_plotsize = 3;
int tiff_plotsize = 0;
int header_plotsize = 0;
int exportdxf_monochrome = 0;
int export_units = 3;
int export_precision = 6;
int export_useextralayers = 0;
int export_cltype = 1;
int export_usepath = 0;
int exporttiff_usepath = 0;
int plot_clmaterial = 1;
int plot_clltrscheme = 1;
int plot_clpanelsize = 1;
char plot_clquantitytext[11] = "";
int current_border = 0;
int border_snapval = 125;
int border_dots = 1000;
int plot_plottype = 0;
int plot_exporttype = 0;
int plot_sectiontaper = 2;
int plot_sectionletters = 1;
int plot_crickettaper = 1;
int plot_cricketletters = 1;
int plot_notes = 1;
int plot_dimensions = 1;
int plot_arrows = 1;
int plot_border = 1;
char tdformat_plot_time[81] = "HH:mm.ss";
char tdformat_plot_date[81] = "yyyy/MM/dd";
double plot_pointobjectsize = 2.0;
int plot_item = 1;
int plot_edge = 1;
int smartmouse = 1;
int cb_accuracy = 4;
int selectboxsize = 3;
int horizvert_input = 0;
int expand_menu = 0;
int refer_mainsection = 0;
int dichromatic_cursor = 1;
int dragthumb_update = 1;
int undoredo_isenabled = 1;
int autoname_type = 0;
int show_refpnt = 1;
int show_outlines = 1;
int snapval = 12;
int autoredraw = 1;
int line_thickness = 1;
int arrow_offset = 10;
int arrow_draw = 1;
int crikarrow_draw = 1;
int mitredlabel_draw = 1;
int outsidelabel_draw = 1;
int indicate_halfpanels = 1;
int areaontop_draw = 0;
int labeltype_draw = 0;
int propfont_maxsize = 32;
char label_font[32] = "Courier New";
double draw_pointobjectsize = 2.0;
int show_itemabbrev = 1;
int show_itemlabel = 1;
int show_edgeabbrev = 1;
int show_notes = 1;
int show_dimensions = 1;
int show_arrows = 1;
char item_font[32] = "Courier New";
int item_fontsize = 12;
char edge_font[32] = "Courier New";
int edge_fontsize = 12;
int edgeprops_showprops = 1;
int dimen_unittype = 0;
int dimen_arrowtype = 0;
double dimen_textsize = 1.0;
char dimen_font[32] = "Courier New";
double note_textsize = 1.0;
char note_font[32] = "Courier New";
int autodimen_type = 2;
double autodimen_offset = 2.0;
int autodimen_skiparcs = 0;
int autodimen_prompt = 0;
double sumpwidth = 4.0;
double sumpheight = 4.0;
int sumpprompt = 1;
double voidseq_width = 4.0;
double voidseq_height = 4.0;
int lowarc_knownumsegments = 0;
double lowarc_numberorlength = 8.0;
char export_path[259] = "";
char import_path[259] = "";
char projects_path[259] = "";
char plan_path[259] = "";
char exporttiff_path[259] = "";
char cmpnyname[30] = "";
char kvbkup[259] = "A:";
int projects_usepath = 0;
double default_scale = 0.125;
int crik_widthtype = 0;
double crik_widthpercentage = 0.5;
int crik_widthround = 0;
int crik_resetattach = 0;
int crik_fullseqwidthtype = 0;
int crsec_ltrsize = 0;
int crsec_ltrdir = 0;
int crsec_3d = 1;
int crsec_showelev = 1;
int crsec_showrep = 1;
int crsec_showthick = 0;
int crsec_plotcrickets = 1;
int tandem_isinterchangeable = 0;
double tandem_minlength = 0.0;
int estimate_showcrickets = 1;
int tabbed_do = 0;
int default_report = 0;
int ignore_layerinfo = 0;
int exclude_nonins = 0;
char report_font[32] = "Courier New";
int report_fontsize = 12;
int allsummary_displaynames = 0;
int minmaxavg_layers = 0;
int minmaxavg_excludearea = 1;
int minmaxavg_excludenonins = 0;
int include_fillcomposition = 1;
char tdformat_report[81] = "yyyy/MM/dd HH:mm.ss";
int import_usepath = 0;
int plan_usepath = 0;
char plan_userextension[255] = "PLN";
int plan_extension = 0;
int auto_importplan = 1;
int plan_reminder = 0;
int import_autoshape = 0;
int import_ignoreshape = 0;
char import_shapelayer[256] = "SHAPE";
int import_ignoretext = 0;
double importdxf_scale = 0.125;
double importplan_scale = 0.125;
int dxf_advanced = 1;
char report_printer[260] = "";
char plot_printer[260] = "";
int printerplot_fontweight = 400;
int plot_labelsize = 0;
int printerplot_numcopies = 1;
int shape = 7;
int arrow = 6;
int drain = 9;
int lowarea = 8;
int letter1 = 0;
int letter2 = 13;
int letter3 = 10;
int cricket = 4;
int screen = 1;
int importdxf = 2;
int note = 0;
int border = 0;
int helpline = 2;
int outlines = 2;
int noneedgetype = 7;
int preview_show = 1;
int preview_x = 0;
int preview_y = 0;
int preview_width = 130;
int preview_height = 260;
int worldmap_show = 1;
int worldmap_width = 130;
int worldmap_height = 130;
int worldmap_x = 0;
int worldmap_y = 0;
int worldmap_mode = 0;
int planwindow_show = 1;
int planwindow_width = 130;
int planwindow_height = 130;
int planwindow_x = 0;
int planwindow_y = 0;
int crikhelpwindow_show = 1;
int crikhelpwindow_width = 130;
int crikhelpwindow_height = 130;
int crikhelpwindow_x = 0;
int crikhelpwindow_y = 0;

const SETTINGKEY setting_keys[] = {
    {"printerplot_monochrome", SK_BOOL, &printerplot_monochrome, 0, nullptr, 0, SKS_OUTPUT, 0, 0, 0},
    {"printerplot_linesize", SK_INT, &printerplot_linesize, 2, nullptr, 0, SKS_OUTPUT, SKF_RANGE, 1, 5},
    {"printerplot_boldoutline", SK_BOOL, &printerplot_boldoutline, 1, nullptr, 0, SKS_OUTPUT, 0, 0, 0},
    {"tiff_linesize", SK_INT, &tiff_linesize, 2, nullptr, 0, SKS_OUTPUT, SKF_RANGE, 1, 5},
    {"tiff_boldoutline", SK_BOOL, &tiff_boldoutline, 1, nullptr, 0, SKS_OUTPUT, 0, 0, 0},
    {"printer_plotsize", SK_INT, &printer_plotsize, 0, nullptr, 0, SKS_OUTPUT, SKF_RANGE, 0, 4},
    {"plotter_plotsize", SK_INT, &plotter_plotsize, 3, nullptr, 0, SKS_OUTPUT, SKF_RANGE, 0, 4},
    {"export_plotsize", SK_INT, &export_plotsize, 3, nullptr, 0, SKS_OUTPUT, SKF_RANGE, 0, 4},
    {"tiff_plotsize", SK_INT, &tiff_plotsize, 0, nullptr, 0, SKS_OUTPUT, SKF_RANGE, 0, 4},
    {"header_plotsize", SK_INT, &header_plotsize, 0, nullptr, 0, SKS_OUTPUT, SKF_RANGE, 0, 4},
    {"exportdxf_monochrome", SK_BOOL, &exportdxf_monochrome, 0, nullptr, 0, SKS_OUTPUT, 0, 0, 0},
    {"export_units", SK_INT, &export_units, 3, nullptr, 0, SKS_OUTPUT, 0, 0, 0},
    {"export_precision", SK_INT, &export_precision, 6, nullptr, 0, SKS_OUTPUT, SKF_RANGE, 0, 20},
    {"export_useextralayers", SK_BOOL, &export_useextralayers, 0, nullptr, 0, SKS_OUTPUT, 0, 0, 0},
    {"export_cltype", SK_BOOL, &export_cltype, 1, nullptr, 0, SKS_OUTPUT, 0, 0, 0},
    {"export_usepath", SK_BOOL, &export_usepath, 0, nullptr, 0, SKS_OUTPUT, 0, 0, 0},
    {"exporttiff_usepath", SK_BOOL, &exporttiff_usepath, 0, nullptr, 0, SKS_OUTPUT, 0, 0, 0},
    {"plot_clmaterial", SK_BOOL, &plot_clmaterial, 1, nullptr, 0, SKS_OUTPUT, 0, 0, 0},
    {"plot_clltrscheme", SK_BOOL, &plot_clltrscheme, 1, nullptr, 0, SKS_OUTPUT, 0, 0, 0},
    {"plot_clpanelsize", SK_BOOL, &plot_clpanelsize, 1, nullptr, 0, SKS_OUTPUT, 0, 0, 0},
    {"plot_clquantitytext", SK_STR, plot_clquantitytext, 0, "", 11, SKS_OUTPUT, 0, 0, 0},
    {"current_border", SK_INT, &current_border, 0, nullptr, 0, SKS_OUTPUT, SKF_RANGE, 0, 4},
    {"border_snapval", SK_INT, &border_snapval, 125, nullptr, 0, SKS_OUTPUT, 0, 0, 0},
    {"border_dots", SK_INT, &border_dots, 1000, nullptr, 0, SKS_OUTPUT, 0, 0, 0},
    {"plot_plottype", SK_INT, &plot_plottype, 0, nullptr, 0, SKS_OUTPUT, 0, 0, 0},
    {"plot_exporttype", SK_INT, &plot_exporttype, 0, nullptr, 0, SKS_OUTPUT, SKF_RANGE, 0, 1},
    {"plot_sectiontaper", SK_INT, &plot_sectiontaper, 2, nullptr, 0, SKS_OUTPUT, 0, 0, 0},
    {"plot_sectionletters", SK_INT, &plot_sectionletters, 1, nullptr, 0, SKS_OUTPUT, 0, 0, 0},
    {"plot_crickettaper", SK_INT, &plot_crickettaper, 1, nullptr, 0, SKS_OUTPUT, 0, 0, 0},
    {"plot_cricketletters", SK_INT, &plot_cricketletters, 1, nullptr, 0, SKS_OUTPUT, 0, 0, 0},
    {"plot_notes", SK_BOOL, &plot_notes, 1, nullptr, 0, SKS_OUTPUT, 0, 0, 0},
    {"plot_dimensions", SK_BOOL, &plot_dimensions, 1, nullptr, 0, SKS_OUTPUT, 0, 0, 0},
    {"plot_arrows", SK_BOOL, &plot_arrows, 1, nullptr, 0, SKS_OUTPUT, 0, 0, 0},
    {"plot_border", SK_BOOL, &plot_border, 1, nullptr, 0, SKS_OUTPUT, 0, 0, 0},
    {"tdformat_plot_time", SK_STR, tdformat_plot_time, 0, "HH:mm.ss", 81, SKS_OUTPUT, 0, 0, 0},
    {"tdformat_plot_date", SK_STR, tdformat_plot_date, 0, "yyyy/MM/dd", 81, SKS_OUTPUT, 0, 0, 0},
    {"plot_pointobjectsize", SK_REAL, &plot_pointobjectsize, 0, "2.0", 0, SKS_OUTPUT, 0, 0, 0},
    {"plot_item", SK_BOOL, &plot_item, 1, nullptr, 0, SKS_OUTPUT, 0, 0, 0},
    {"plot_edge", SK_BOOL, &plot_edge, 1, nullptr, 0, SKS_OUTPUT, 0, 0, 0},
    {"smartmouse", SK_BOOL, &smartmouse, 1, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"cb_accuracy", SK_INT, &cb_accuracy, 4, nullptr, 0, SKS_SHELL, SKF_RANGE, 0, 4},
    {"selectboxsize", SK_INT, &selectboxsize, 3, nullptr, 0, SKS_SHELL, SKF_RANGE, 0, 4},
    {"horizvert_input", SK_INT, &horizvert_input, 0, nullptr, 0, SKS_SHELL, SKF_RANGE, 0, 1},
    {"expand_menu", SK_BOOL, &expand_menu, 0, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"refer_mainsection", SK_BOOL, &refer_mainsection, 0, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"dichromatic_cursor", SK_BOOL, &dichromatic_cursor, 1, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"dragthumb_update", SK_BOOL, &dragthumb_update, 1, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"undoredo_isenabled", SK_BOOL, &undoredo_isenabled, 1, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"autoname_type", SK_INT, &autoname_type, 0, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"show_refpnt", SK_INT, &show_refpnt, 1, nullptr, 0, SKS_SHELL, SKF_RANGE, 0, 2},
    {"show_outlines", SK_BOOL, &show_outlines, 1, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"snapval", SK_INT, &snapval, 12, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"autoredraw", SK_BOOL, &autoredraw, 1, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"line_thickness", SK_INT, &line_thickness, 1, nullptr, 0, SKS_SHELL, SKF_RANGE, 1, 10},
    {"arrow_offset", SK_INT, &arrow_offset, 10, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"arrow_draw", SK_BOOL, &arrow_draw, 1, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"crikarrow_draw", SK_BOOL, &crikarrow_draw, 1, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"mitredlabel_draw", SK_BOOL, &mitredlabel_draw, 1, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"outsidelabel_draw", SK_BOOL, &outsidelabel_draw, 1, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"indicate_halfpanels", SK_BOOL, &indicate_halfpanels, 1, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"areaontop_draw", SK_BOOL, &areaontop_draw, 0, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"labeltype_draw", SK_INT, &labeltype_draw, 0, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"propfont_maxsize", SK_INT, &propfont_maxsize, 32, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"label_font", SK_STR, label_font, 0, "Courier New", 32, SKS_SHELL, 0, 0, 0},
    {"draw_pointobjectsize", SK_REAL, &draw_pointobjectsize, 0, "2.0", 0, SKS_SHELL, 0, 0, 0},
    {"show_itemabbrev", SK_BOOL, &show_itemabbrev, 1, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"show_itemlabel", SK_BOOL, &show_itemlabel, 1, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"show_edgeabbrev", SK_BOOL, &show_edgeabbrev, 1, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"show_notes", SK_BOOL, &show_notes, 1, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"show_dimensions", SK_BOOL, &show_dimensions, 1, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"show_arrows", SK_BOOL, &show_arrows, 1, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"item_font", SK_STR, item_font, 0, "Courier New", 32, SKS_SHELL, 0, 0, 0},
    {"item_fontsize", SK_INT, &item_fontsize, 12, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"edge_font", SK_STR, edge_font, 0, "Courier New", 32, SKS_SHELL, 0, 0, 0},
    {"edge_fontsize", SK_INT, &edge_fontsize, 12, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"edgeprops_showprops", SK_BOOL, &edgeprops_showprops, 1, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"dimen_unittype", SK_INT, &dimen_unittype, 0, nullptr, 0, SKS_SHELL, SKF_RANGE, 0, 4},
    {"dimen_arrowtype", SK_INT, &dimen_arrowtype, 0, nullptr, 0, SKS_SHELL, SKF_RANGE, 0, 1},
    {"dimen_textsize", SK_REAL, &dimen_textsize, 0, "1.0", 0, SKS_SHELL, 0, 0, 0},
    {"dimen_font", SK_STR, dimen_font, 0, "Courier New", 32, SKS_SHELL, 0, 0, 0},
    {"note_textsize", SK_REAL, &note_textsize, 0, "1.0", 0, SKS_SHELL, 0, 0, 0},
    {"note_font", SK_STR, note_font, 0, "Courier New", 32, SKS_SHELL, 0, 0, 0},
    {"autodimen_type", SK_INT, &autodimen_type, 2, nullptr, 0, SKS_SHELL, SKF_RANGE, 0, 3},
    {"autodimen_offset", SK_REAL, &autodimen_offset, 0, "2.0", 0, SKS_SHELL, 0, 0, 0},
    {"autodimen_skiparcs", SK_BOOL, &autodimen_skiparcs, 0, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"autodimen_prompt", SK_BOOL, &autodimen_prompt, 0, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"sumpwidth", SK_REAL, &sumpwidth, 0, "4", 0, SKS_SHELL, 0, 0, 0},
    {"sumpheight", SK_REAL, &sumpheight, 0, "4", 0, SKS_SHELL, 0, 0, 0},
    {"sumpprompt", SK_BOOL, &sumpprompt, 1, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"voidseq_width", SK_REAL, &voidseq_width, 0, "4", 0, SKS_SHELL, 0, 0, 0},
    {"voidseq_height", SK_REAL, &voidseq_height, 0, "4", 0, SKS_SHELL, 0, 0, 0},
    {"lowarc_knownumsegments", SK_BOOL, &lowarc_knownumsegments, 0, nullptr, 0, SKS_SHELL, 0, 0, 0},
    {"lowarc_numberorlength", SK_REAL, &lowarc_numberorlength, 0, "8.0", 0, SKS_SHELL, 0, 0, 0},
    {"export_path", SK_STR, export_path, 0, nullptr, 259, SKS_FOLDER, 0, 0, 0},
    {"import_path", SK_STR, import_path, 0, nullptr, 259, SKS_FOLDER, 0, 0, 0},
    {"projects_path", SK_STR, projects_path, 0, nullptr, 259, SKS_FOLDER, 0, 0, 0},
    {"plan_path", SK_STR, plan_path, 0, nullptr, 259, SKS_FOLDER, 0, 0, 0},
    {"exporttiff_path", SK_STR, exporttiff_path, 0, nullptr, 259, SKS_FOLDER, 0, 0, 0},
    {"cmpnyname", SK_STR, cmpnyname, 0, "", 30, SKS_COMPANY, SKF_NOSAVE, 0, 0},
    {"kvbkup", SK_STR, kvbkup, 0, "A:", 259, SKS_REST, 0, 0, 0},
    {"projects_usepath", SK_BOOL, &projects_usepath, 0, nullptr, 0, SKS_REST, 0, 0, 0},
    {"default_scale", SK_REAL, &default_scale, 0, "0.125", 0, SKS_REST, 0, 0, 0},
    {"crik_widthtype", SK_INT, &crik_widthtype, 0, nullptr, 0, SKS_REST, SKF_RANGE, 0, 1},
    {"crik_widthpercentage", SK_REAL, &crik_widthpercentage, 0, "0.5", 0, SKS_REST, 0, 0, 0},
    {"crik_widthround", SK_INT, &crik_widthround, 0, nullptr, 0, SKS_REST, 0, 0, 0},
    {"crik_resetattach", SK_BOOL, &crik_resetattach, 0, nullptr, 0, SKS_REST, 0, 0, 0},
    {"crik_fullseqwidthtype", SK_INT, &crik_fullseqwidthtype, 0, nullptr, 0, SKS_REST, 0, 0, 0},
    {"crsec_ltrsize", SK_INT, &crsec_ltrsize, 0, nullptr, 0, SKS_REST, 0, 0, 0},
    {"crsec_ltrdir", SK_INT, &crsec_ltrdir, 0, nullptr, 0, SKS_REST, 0, 0, 0},
    {"crsec_3d", SK_BOOL, &crsec_3d, 1, nullptr, 0, SKS_REST, 0, 0, 0},
    {"crsec_showelev", SK_BOOL, &crsec_showelev, 1, nullptr, 0, SKS_REST, 0, 0, 0},
    {"crsec_showrep", SK_BOOL, &crsec_showrep, 1, nullptr, 0, SKS_REST, 0, 0, 0},
    {"crsec_showthick", SK_BOOL, &crsec_showthick, 0, nullptr, 0, SKS_REST, 0, 0, 0},
    {"crsec_plotcrickets", SK_BOOL, &crsec_plotcrickets, 1, nullptr, 0, SKS_REST, 0, 0, 0},
    {"tandem_isinterchangeable", SK_BOOL, &tandem_isinterchangeable, 0, nullptr, 0, SKS_REST, 0, 0, 0},
    {"tandem_minlength", SK_REAL, &tandem_minlength, 0, "0.0", 0, SKS_REST, 0, 0, 0},
    {"estimate_showcrickets", SK_BOOL, &estimate_showcrickets, 1, nullptr, 0, SKS_REST, 0, 0, 0},
    {"tabbed_do", SK_BOOL, &tabbed_do, 0, nullptr, 0, SKS_REST, 0, 0, 0},
    {"default_report", SK_INT, &default_report, 0, nullptr, 0, SKS_REST, 0, 0, 0},
    {"ignore_layerinfo", SK_BOOL, &ignore_layerinfo, 0, nullptr, 0, SKS_REST, 0, 0, 0},
    {"exclude_nonins", SK_BOOL, &exclude_nonins, 0, nullptr, 0, SKS_REST, 0, 0, 0},
    {"report_font", SK_STR, report_font, 0, "Courier New", 32, SKS_REST, 0, 0, 0},
    {"report_fontsize", SK_INT, &report_fontsize, 12, nullptr, 0, SKS_REST, 0, 0, 0},
    {"allsummary_displaynames", SK_BOOL, &allsummary_displaynames, 0, nullptr, 0, SKS_REST, 0, 0, 0},
    {"minmaxavg_layers", SK_INT, &minmaxavg_layers, 0, nullptr, 0, SKS_REST, 0, 0, 0},
    {"minmaxavg_excludearea", SK_BOOL, &minmaxavg_excludearea, 1, nullptr, 0, SKS_REST, 0, 0, 0},
    {"minmaxavg_excludenonins", SK_BOOL, &minmaxavg_excludenonins, 0, nullptr, 0, SKS_REST, 0, 0, 0},
    {"include_fillcomposition", SK_BOOL, &include_fillcomposition, 1, nullptr, 0, SKS_REST, 0, 0, 0},
    {"tdformat_report", SK_STR, tdformat_report, 0, "yyyy/MM/dd HH:mm.ss", 81, SKS_REST, 0, 0, 0},
    {"import_usepath", SK_BOOL, &import_usepath, 0, nullptr, 0, SKS_REST, 0, 0, 0},
    {"plan_usepath", SK_BOOL, &plan_usepath, 0, nullptr, 0, SKS_REST, 0, 0, 0},
    {"plan_userextension", SK_STR, plan_userextension, 0, "PLN", 255, SKS_REST, SKF_UPPER, 0, 0},
    {"plan_extension", SK_INT, &plan_extension, 0, nullptr, 0, SKS_REST, 0, 0, 0},
    {"auto_importplan", SK_BOOL, &auto_importplan, 1, nullptr, 0, SKS_REST, 0, 0, 0},
    {"plan_reminder", SK_BOOL, &plan_reminder, 0, nullptr, 0, SKS_REST, 0, 0, 0},
    {"import_autoshape", SK_BOOL, &import_autoshape, 0, nullptr, 0, SKS_REST, 0, 0, 0},
    {"import_ignoreshape", SK_BOOL, &import_ignoreshape, 0, nullptr, 0, SKS_REST, 0, 0, 0},
    {"import_shapelayer", SK_STR, import_shapelayer, 0, "SHAPE", 256, SKS_REST, 0, 0, 0},
    {"import_ignoretext", SK_BOOL, &import_ignoretext, 0, nullptr, 0, SKS_REST, 0, 0, 0},
    {"importdxf_scale", SK_REAL, &importdxf_scale, 0, "0.125", 0, SKS_REST, 0, 0, 0},
    {"importplan_scale", SK_REAL, &importplan_scale, 0, "0.125", 0, SKS_REST, 0, 0, 0},
    {"dxf_advanced", SK_BOOL, &dxf_advanced, 1, nullptr, 0, SKS_REST, 0, 0, 0},
    {"report_printer", SK_STR, report_printer, 0, nullptr, 260, SKS_LATE, 0, 0, 0},
    {"plot_printer", SK_STR, plot_printer, 0, nullptr, 260, SKS_LATE, 0, 0, 0},
    {"printerplot_fontweight", SK_INT, &printerplot_fontweight, 400, nullptr, 0, SKS_LATE, 0, 0, 0},
    {"plot_labelsize", SK_INT, &plot_labelsize, 0, nullptr, 0, SKS_LATE, SKF_RANGE, 0, 4},
    {"printerplot_numcopies", SK_INT, &printerplot_numcopies, 1, nullptr, 0, SKS_LATE, 0, 0, 0},
    {"shape", SK_INT, &shape, 7, nullptr, 0, SKS_COLOR, SKF_RANGE, 0, 15},
    {"arrow", SK_INT, &arrow, 6, nullptr, 0, SKS_COLOR, SKF_RANGE, 0, 15},
    {"drain", SK_INT, &drain, 9, nullptr, 0, SKS_COLOR, SKF_RANGE, 0, 15},
    {"lowarea", SK_INT, &lowarea, 8, nullptr, 0, SKS_COLOR, SKF_RANGE, 0, 15},
    {"letter1", SK_INT, &letter1, 0, nullptr, 0, SKS_COLOR, SKF_RANGE, 0, 15},
    {"letter2", SK_INT, &letter2, 13, nullptr, 0, SKS_COLOR, SKF_RANGE, 0, 15},
    {"letter3", SK_INT, &letter3, 10, nullptr, 0, SKS_COLOR, SKF_RANGE, 0, 15},
    {"cricket", SK_INT, &cricket, 4, nullptr, 0, SKS_COLOR, SKF_RANGE, 0, 15},
    {"screen", SK_INT, &screen, 1, nullptr, 0, SKS_COLOR, SKF_RANGE, 0, 15},
    {"importdxf", SK_INT, &importdxf, 2, nullptr, 0, SKS_COLOR, SKF_RANGE, 0, 15},
    {"note", SK_INT, &note, 0, nullptr, 0, SKS_COLOR, SKF_RANGE, 0, 15},
    {"border", SK_INT, &border, 0, nullptr, 0, SKS_COLOR, SKF_RANGE, 0, 15},
    {"helpline", SK_INT, &helpline, 2, nullptr, 0, SKS_COLOR, SKF_RANGE, 0, 15},
    {"outlines", SK_INT, &outlines, 2, nullptr, 0, SKS_COLOR, SKF_RANGE, 0, 15},
    {"noneedgetype", SK_INT, &noneedgetype, 7, nullptr, 0, SKS_COLOR, SKF_RANGE, 0, 15},
    {"preview_show", SK_BOOL, &preview_show, 1, nullptr, 0, SKS_TOOLWIN, 0, 0, 0},
    {"preview_x", SK_INT, &preview_x, 0, nullptr, 0, SKS_TOOLWIN, 0, 0, 0},
    {"preview_y", SK_INT, &preview_y, 0, nullptr, 0, SKS_TOOLWIN, 0, 0, 0},
    {"preview_width", SK_INT, &preview_width, 130, nullptr, 0, SKS_TOOLWIN, 0, 0, 0},
    {"preview_height", SK_INT, &preview_height, 260, nullptr, 0, SKS_TOOLWIN, 0, 0, 0},
    {"worldmap_show", SK_BOOL, &worldmap_show, 1, nullptr, 0, SKS_TOOLWIN, 0, 0, 0},
    {"worldmap_width", SK_INT, &worldmap_width, 130, nullptr, 0, SKS_TOOLWIN, 0, 0, 0},
    {"worldmap_height", SK_INT, &worldmap_height, 130, nullptr, 0, SKS_TOOLWIN, 0, 0, 0},
    {"worldmap_x", SK_INT, &worldmap_x, 0, nullptr, 0, SKS_TOOLWIN, 0, 0, 0},
    {"worldmap_y", SK_INT, &worldmap_y, 0, nullptr, 0, SKS_TOOLWIN, 0, 0, 0},
    {"worldmap_mode", SK_INT, &worldmap_mode, 0, nullptr, 0, SKS_TOOLWIN, SKF_RANGE, 0, 1},
    {"planwindow_show", SK_BOOL, &planwindow_show, 1, nullptr, 0, SKS_TOOLWIN, 0, 0, 0},
    {"planwindow_width", SK_INT, &planwindow_width, 130, nullptr, 0, SKS_TOOLWIN, 0, 0, 0},
    {"planwindow_height", SK_INT, &planwindow_height, 130, nullptr, 0, SKS_TOOLWIN, 0, 0, 0},
    {"planwindow_x", SK_INT, &planwindow_x, 0, nullptr, 0, SKS_TOOLWIN, 0, 0, 0},
    {"planwindow_y", SK_INT, &planwindow_y, 0, nullptr, 0, SKS_TOOLWIN, 0, 0, 0},
    {"crikhelpwindow_show", SK_BOOL, &crikhelpwindow_show, 1, nullptr, 0, SKS_TOOLWIN, 0, 0, 0},
    {"crikhelpwindow_width", SK_INT, &crikhelpwindow_width, 130, nullptr, 0, SKS_TOOLWIN, 0, 0, 0},
    {"crikhelpwindow_height", SK_INT, &crikhelpwindow_height, 130, nullptr, 0, SKS_TOOLWIN, 0, 0, 0},
    {"crikhelpwindow_x", SK_INT, &crikhelpwindow_x, 0, nullptr, 0, SKS_TOOLWIN, 0, 0, 0},
    {"crikhelpwindow_y", SK_INT, &crikhelpwindow_y, 0, nullptr, 0, SKS_TOOLWIN, 0, 0, 0},
};
const int setting_keycount = sizeof setting_keys / sizeof setting_keys[0];
