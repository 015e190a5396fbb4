// Every key of section "SETTINGS" kept in a global, with its type,
// default and the values it may take.
#include "shell/settings.h"
#include "shell/settings_table.h"

// Each key once: B boolean, I integer, R real, S string (its buffer size
// first), then the default, the group it is read in, flags and range. The
// list expands into the globals with their start values and into the rows.
#define SETTING_KEYS(B, I, R, S) \
    B(printerplot_monochrome, 0, SKS_OUTPUT, 0, 0, 0) \
    I(printerplot_linesize, 2, SKS_OUTPUT, SKF_RANGE, 1, 5) \
    B(printerplot_boldoutline, 1, SKS_OUTPUT, 0, 0, 0) \
    I(tiff_linesize, 2, SKS_OUTPUT, SKF_RANGE, 1, 5) \
    B(tiff_boldoutline, 1, SKS_OUTPUT, 0, 0, 0) \
    I(printer_plotsize, 0, SKS_OUTPUT, SKF_RANGE, 0, 4) \
    I(plotter_plotsize, 3, SKS_OUTPUT, SKF_RANGE, 0, 4) \
    I(export_plotsize, 3, SKS_OUTPUT, SKF_RANGE, 0, 4) \
    I(tiff_plotsize, 0, SKS_OUTPUT, SKF_RANGE, 0, 4) \
    I(header_plotsize, 0, SKS_OUTPUT, SKF_RANGE, 0, 4) \
    B(exportdxf_monochrome, 0, SKS_OUTPUT, 0, 0, 0) \
    I(export_units, 3, SKS_OUTPUT, 0, 0, 0) \
    I(export_precision, 6, SKS_OUTPUT, SKF_RANGE, 0, 20) \
    B(export_useextralayers, 0, SKS_OUTPUT, 0, 0, 0) \
    B(export_cltype, 1, SKS_OUTPUT, 0, 0, 0) \
    B(export_usepath, 0, SKS_OUTPUT, 0, 0, 0) \
    B(exporttiff_usepath, 0, SKS_OUTPUT, 0, 0, 0) \
    B(plot_clmaterial, 1, SKS_OUTPUT, 0, 0, 0) \
    B(plot_clltrscheme, 1, SKS_OUTPUT, 0, 0, 0) \
    B(plot_clpanelsize, 1, SKS_OUTPUT, 0, 0, 0) \
    S(plot_clquantitytext, 11, "", SKS_OUTPUT, 0, 0, 0) \
    I(current_border, 0, SKS_OUTPUT, SKF_RANGE, 0, 4) \
    I(border_snapval, 125, SKS_OUTPUT, 0, 0, 0) \
    I(border_dots, 1000, SKS_OUTPUT, 0, 0, 0) \
    I(plot_plottype, 0, SKS_OUTPUT, 0, 0, 0) \
    I(plot_exporttype, 0, SKS_OUTPUT, SKF_RANGE, 0, 1) \
    I(plot_sectiontaper, 2, SKS_OUTPUT, 0, 0, 0) \
    I(plot_sectionletters, 1, SKS_OUTPUT, 0, 0, 0) \
    I(plot_crickettaper, 1, SKS_OUTPUT, 0, 0, 0) \
    I(plot_cricketletters, 1, SKS_OUTPUT, 0, 0, 0) \
    B(plot_notes, 1, SKS_OUTPUT, 0, 0, 0) \
    B(plot_dimensions, 1, SKS_OUTPUT, 0, 0, 0) \
    B(plot_arrows, 1, SKS_OUTPUT, 0, 0, 0) \
    B(plot_border, 1, SKS_OUTPUT, 0, 0, 0) \
    S(tdformat_plot_time, 81, "HH:mm.ss", SKS_OUTPUT, 0, 0, 0) \
    S(tdformat_plot_date, 81, "yyyy/MM/dd", SKS_OUTPUT, 0, 0, 0) \
    R(plot_pointobjectsize, 2.0, SKS_OUTPUT, 0, 0, 0) \
    B(plot_item, 1, SKS_OUTPUT, 0, 0, 0) \
    B(plot_edge, 1, SKS_OUTPUT, 0, 0, 0) \
    B(smartmouse, 1, SKS_SHELL, 0, 0, 0) \
    I(cb_accuracy, 4, SKS_SHELL, SKF_RANGE, 0, 4) \
    I(selectboxsize, 3, SKS_SHELL, SKF_RANGE, 0, 4) \
    I(horizvert_input, 0, SKS_SHELL, SKF_RANGE, 0, 1) \
    B(expand_menu, 0, SKS_SHELL, 0, 0, 0) \
    B(refer_mainsection, 0, SKS_SHELL, 0, 0, 0) \
    B(dichromatic_cursor, 1, SKS_SHELL, 0, 0, 0) \
    B(dragthumb_update, 1, SKS_SHELL, 0, 0, 0) \
    B(undoredo_isenabled, 1, SKS_SHELL, 0, 0, 0) \
    I(autoname_type, 0, SKS_SHELL, 0, 0, 0) \
    I(show_refpnt, 1, SKS_SHELL, SKF_RANGE, 0, 2) \
    B(show_outlines, 1, SKS_SHELL, 0, 0, 0) \
    I(snapval, 12, SKS_SHELL, 0, 0, 0) \
    B(autoredraw, 1, SKS_SHELL, 0, 0, 0) \
    I(line_thickness, 1, SKS_SHELL, SKF_RANGE, 1, 10) \
    I(arrow_offset, 10, SKS_SHELL, 0, 0, 0) \
    B(arrow_draw, 1, SKS_SHELL, 0, 0, 0) \
    B(crikarrow_draw, 1, SKS_SHELL, 0, 0, 0) \
    B(mitredlabel_draw, 1, SKS_SHELL, 0, 0, 0) \
    B(outsidelabel_draw, 1, SKS_SHELL, 0, 0, 0) \
    B(indicate_halfpanels, 1, SKS_SHELL, 0, 0, 0) \
    B(areaontop_draw, 0, SKS_SHELL, 0, 0, 0) \
    I(labeltype_draw, 0, SKS_SHELL, 0, 0, 0) \
    I(propfont_maxsize, 32, SKS_SHELL, 0, 0, 0) \
    S(label_font, 32, "Courier New", SKS_SHELL, 0, 0, 0) \
    R(draw_pointobjectsize, 2.0, SKS_SHELL, 0, 0, 0) \
    B(show_itemabbrev, 1, SKS_SHELL, 0, 0, 0) \
    B(show_itemlabel, 1, SKS_SHELL, 0, 0, 0) \
    B(show_edgeabbrev, 1, SKS_SHELL, 0, 0, 0) \
    B(show_notes, 1, SKS_SHELL, 0, 0, 0) \
    B(show_dimensions, 1, SKS_SHELL, 0, 0, 0) \
    B(show_arrows, 1, SKS_SHELL, 0, 0, 0) \
    S(item_font, 32, "Courier New", SKS_SHELL, 0, 0, 0) \
    I(item_fontsize, 12, SKS_SHELL, 0, 0, 0) \
    S(edge_font, 32, "Courier New", SKS_SHELL, 0, 0, 0) \
    I(edge_fontsize, 12, SKS_SHELL, 0, 0, 0) \
    B(edgeprops_showprops, 1, SKS_SHELL, 0, 0, 0) \
    I(dimen_unittype, 0, SKS_SHELL, SKF_RANGE, 0, 4) \
    I(dimen_arrowtype, 0, SKS_SHELL, SKF_RANGE, 0, 1) \
    R(dimen_textsize, 1.0, SKS_SHELL, 0, 0, 0) \
    S(dimen_font, 32, "Courier New", SKS_SHELL, 0, 0, 0) \
    R(note_textsize, 1.0, SKS_SHELL, 0, 0, 0) \
    S(note_font, 32, "Courier New", SKS_SHELL, 0, 0, 0) \
    I(autodimen_type, 2, SKS_SHELL, SKF_RANGE, 0, 3) \
    R(autodimen_offset, 2.0, SKS_SHELL, 0, 0, 0) \
    B(autodimen_skiparcs, 0, SKS_SHELL, 0, 0, 0) \
    B(autodimen_prompt, 0, SKS_SHELL, 0, 0, 0) \
    R(sumpwidth, 4, SKS_SHELL, 0, 0, 0) \
    R(sumpheight, 4, SKS_SHELL, 0, 0, 0) \
    B(sumpprompt, 1, SKS_SHELL, 0, 0, 0) \
    R(voidseq_width, 4, SKS_SHELL, 0, 0, 0) \
    R(voidseq_height, 4, SKS_SHELL, 0, 0, 0) \
    B(lowarc_knownumsegments, 0, SKS_SHELL, 0, 0, 0) \
    R(lowarc_numberorlength, 8.0, SKS_SHELL, 0, 0, 0) \
    S(export_path, 259, "", SKS_FOLDER, 0, 0, 0) \
    S(import_path, 259, "", SKS_FOLDER, 0, 0, 0) \
    S(projects_path, 259, "", SKS_FOLDER, 0, 0, 0) \
    S(plan_path, 259, "", SKS_FOLDER, 0, 0, 0) \
    S(exporttiff_path, 259, "", SKS_FOLDER, 0, 0, 0) \
    S(cmpnyname, 30, "", SKS_COMPANY, SKF_NOSAVE, 0, 0) \
    S(kvbkup, 259, "A:", SKS_REST, 0, 0, 0) \
    B(projects_usepath, 0, SKS_REST, 0, 0, 0) \
    R(default_scale, 0.125, SKS_REST, 0, 0, 0) \
    I(crik_widthtype, 0, SKS_REST, SKF_RANGE, 0, 1) \
    R(crik_widthpercentage, 0.5, SKS_REST, 0, 0, 0) \
    I(crik_widthround, 0, SKS_REST, 0, 0, 0) \
    B(crik_resetattach, 0, SKS_REST, 0, 0, 0) \
    I(crik_fullseqwidthtype, 0, SKS_REST, 0, 0, 0) \
    I(crsec_ltrsize, 0, SKS_REST, 0, 0, 0) \
    I(crsec_ltrdir, 0, SKS_REST, 0, 0, 0) \
    B(crsec_3d, 1, SKS_REST, 0, 0, 0) \
    B(crsec_showelev, 1, SKS_REST, 0, 0, 0) \
    B(crsec_showrep, 1, SKS_REST, 0, 0, 0) \
    B(crsec_showthick, 0, SKS_REST, 0, 0, 0) \
    B(crsec_plotcrickets, 1, SKS_REST, 0, 0, 0) \
    B(tandem_isinterchangeable, 0, SKS_REST, 0, 0, 0) \
    R(tandem_minlength, 0.0, SKS_REST, 0, 0, 0) \
    B(estimate_showcrickets, 1, SKS_REST, 0, 0, 0) \
    B(tabbed_do, 0, SKS_REST, 0, 0, 0) \
    I(default_report, 0, SKS_REST, 0, 0, 0) \
    B(ignore_layerinfo, 0, SKS_REST, 0, 0, 0) \
    B(exclude_nonins, 0, SKS_REST, 0, 0, 0) \
    S(report_font, 32, "Courier New", SKS_REST, 0, 0, 0) \
    I(report_fontsize, 12, SKS_REST, 0, 0, 0) \
    B(allsummary_displaynames, 0, SKS_REST, 0, 0, 0) \
    I(minmaxavg_layers, 0, SKS_REST, 0, 0, 0) \
    B(minmaxavg_excludearea, 1, SKS_REST, 0, 0, 0) \
    B(minmaxavg_excludenonins, 0, SKS_REST, 0, 0, 0) \
    B(include_fillcomposition, 1, SKS_REST, 0, 0, 0) \
    S(tdformat_report, 81, "yyyy/MM/dd HH:mm.ss", SKS_REST, 0, 0, 0) \
    B(import_usepath, 0, SKS_REST, 0, 0, 0) \
    B(plan_usepath, 0, SKS_REST, 0, 0, 0) \
    S(plan_userextension, 255, "PLN", SKS_REST, SKF_UPPER, 0, 0) \
    I(plan_extension, 0, SKS_REST, 0, 0, 0) \
    B(auto_importplan, 1, SKS_REST, 0, 0, 0) \
    B(plan_reminder, 0, SKS_REST, 0, 0, 0) \
    B(import_autoshape, 0, SKS_REST, 0, 0, 0) \
    B(import_ignoreshape, 0, SKS_REST, 0, 0, 0) \
    S(import_shapelayer, 256, "SHAPE", SKS_REST, 0, 0, 0) \
    B(import_ignoretext, 0, SKS_REST, 0, 0, 0) \
    R(importdxf_scale, 0.125, SKS_REST, 0, 0, 0) \
    R(importplan_scale, 0.125, SKS_REST, 0, 0, 0) \
    B(dxf_advanced, 1, SKS_REST, 0, 0, 0) \
    S(report_printer, 260, "", SKS_LATE, 0, 0, 0) \
    S(plot_printer, 260, "", SKS_LATE, 0, 0, 0) \
    I(printerplot_fontweight, 400, SKS_LATE, 0, 0, 0) \
    I(plot_labelsize, 0, SKS_LATE, SKF_RANGE, 0, 4) \
    I(printerplot_numcopies, 1, SKS_LATE, 0, 0, 0) \
    I(shape, 7, SKS_COLOR, SKF_RANGE, 0, 15) \
    I(arrow, 6, SKS_COLOR, SKF_RANGE, 0, 15) \
    I(drain, 9, SKS_COLOR, SKF_RANGE, 0, 15) \
    I(lowarea, 8, SKS_COLOR, SKF_RANGE, 0, 15) \
    I(letter1, 0, SKS_COLOR, SKF_RANGE, 0, 15) \
    I(letter2, 13, SKS_COLOR, SKF_RANGE, 0, 15) \
    I(letter3, 10, SKS_COLOR, SKF_RANGE, 0, 15) \
    I(cricket, 4, SKS_COLOR, SKF_RANGE, 0, 15) \
    I(screen, 1, SKS_COLOR, SKF_RANGE, 0, 15) \
    I(importdxf, 2, SKS_COLOR, SKF_RANGE, 0, 15) \
    I(note, 0, SKS_COLOR, SKF_RANGE, 0, 15) \
    I(border, 0, SKS_COLOR, SKF_RANGE, 0, 15) \
    I(helpline, 2, SKS_COLOR, SKF_RANGE, 0, 15) \
    I(outlines, 2, SKS_COLOR, SKF_RANGE, 0, 15) \
    I(noneedgetype, 7, SKS_COLOR, SKF_RANGE, 0, 15) \
    B(preview_show, 1, SKS_TOOLWIN, 0, 0, 0) \
    I(preview_x, 0, SKS_TOOLWIN, 0, 0, 0) \
    I(preview_y, 0, SKS_TOOLWIN, 0, 0, 0) \
    I(preview_width, 130, SKS_TOOLWIN, 0, 0, 0) \
    I(preview_height, 260, SKS_TOOLWIN, 0, 0, 0) \
    B(worldmap_show, 1, SKS_TOOLWIN, 0, 0, 0) \
    I(worldmap_width, 130, SKS_TOOLWIN, 0, 0, 0) \
    I(worldmap_height, 130, SKS_TOOLWIN, 0, 0, 0) \
    I(worldmap_x, 0, SKS_TOOLWIN, 0, 0, 0) \
    I(worldmap_y, 0, SKS_TOOLWIN, 0, 0, 0) \
    I(worldmap_mode, 0, SKS_TOOLWIN, SKF_RANGE, 0, 1) \
    B(planwindow_show, 1, SKS_TOOLWIN, 0, 0, 0) \
    I(planwindow_width, 130, SKS_TOOLWIN, 0, 0, 0) \
    I(planwindow_height, 130, SKS_TOOLWIN, 0, 0, 0) \
    I(planwindow_x, 0, SKS_TOOLWIN, 0, 0, 0) \
    I(planwindow_y, 0, SKS_TOOLWIN, 0, 0, 0) \
    B(crikhelpwindow_show, 1, SKS_TOOLWIN, 0, 0, 0) \
    I(crikhelpwindow_width, 130, SKS_TOOLWIN, 0, 0, 0) \
    I(crikhelpwindow_height, 130, SKS_TOOLWIN, 0, 0, 0) \
    I(crikhelpwindow_x, 0, SKS_TOOLWIN, 0, 0, 0) \
    I(crikhelpwindow_y, 0, SKS_TOOLWIN, 0, 0, 0)

#define DEFINE_INT(name, def, ...) int name = def;
// A default written as a whole number, like the 4 of sumpwidth, is converted to double here.
// ROW_REAL stores the same default as text through #def, so that row holds "4" and its integer
// default is 0. Whatever stands in the list for a real is therefore both compiled as a number and
// kept letter for letter.
#define DEFINE_REAL(name, def, ...) double name = def;
// An S entry has its size before the default, unlike the other three kinds. The size counts the
// closing zero: cmpnyname with 30 holds at most 29 characters. A default too long for its buffer
// does not compile, and a shorter one leaves the rest of the buffer zero. ROW_STR puts the array
// itself in the row, where the number rows take an address with &, and passes the size along so
// that code using the row can know the room.
#define DEFINE_STR(name, size, def, ...) char name[size] = def;
// The first use of the list defines the globals; it has to stand before the table, whose rows hold
// their addresses. The second use makes the rows: I(printerplot_linesize, 2, SKS_OUTPUT,
// SKF_RANGE, 1, 5) gives the name as text, SK_INT, the address, 2, a null text, size 0, and then
// the group, flag and limits 1 and 5. The name text comes from the variable, so renaming a
// variable also renames its key, and a value stored under the old name is no longer found.
SETTING_KEYS(DEFINE_INT, DEFINE_INT, DEFINE_REAL, DEFINE_STR)

#define ROW_BOOL(name, def, ...) {#name, SK_BOOL, &name, def, nullptr, 0, __VA_ARGS__},
#define ROW_INT(name, def, ...) {#name, SK_INT, &name, def, nullptr, 0, __VA_ARGS__},
#define ROW_REAL(name, def, ...) {#name, SK_REAL, &name, 0, #def, 0, __VA_ARGS__},
#define ROW_STR(name, size, def, ...) {#name, SK_STR, name, 0, def, size, __VA_ARGS__},
const SETTINGKEY setting_keys[] = {SETTING_KEYS(ROW_BOOL, ROW_INT, ROW_REAL, ROW_STR)};
// Counted from the array, so a key added to the list is included without a second change. Adding
// one takes a single line there, though other files need an extern declaration to use the new
// global. A const at file level is local to its file unless an extern declaration comes before it,
// so the table and this count depend on one in an included header to be reached from elsewhere.
const int setting_keycount = sizeof setting_keys / sizeof setting_keys[0];
