// One run of the Plot dialog: the device set up from the controls, the plot
// driver, the confirmation, and the output finished (printed, the DXF
// temporary renamed, the raster written); and the moved element positions
// saved into the header layout.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <unistd.h>

#include "model/header.h"
#include "model/project.h"
#include "model/section.h"
#include "output/device.h"
#include "output/plotclass.h"
#include "output/dxfwrite.h"
#include "output/hdrkeywords.h"
#include "output/plotcmd.h"
#include "output/plotdriver.h"
#include "output/plotprompt.h"
#include "output/plotsetup.h"
#include "output/pvlist.h"
#include "output/tiffout.h"
#include "platform/cursor.h"
#include "platform/files.h"
#include "platform/metafile.h"
#include "platform/messagebox.h"
#include "platform/printer.h"
#include "platform/window.h"
#include "platform/writegate.h"
#include "services/drawing.h"
#include "services/msgbox.h"
#include "services/printers.h"
#include "modes/prompt.h"
#include "services/settings.h"
#include "view/screen.h"
#include "view/transform.h"

// Any plot_size outside 0 to 4 is treated as size 0.
int cur_size() { return plot_size >= 0 && plot_size < 5 ? plot_size : 0; }

namespace {

void driver()
{
    plot_drawn = 1;
    p_plotter(3, 0, 5, 0, plot_notes, plot_dimensions, plot_arrows);
    // The flag is cleared at the start of plot_plotpreview and read only after the whole drawing,
    // so several failed allocations give one message.
    if (plot_allocfail) error_box("ERROR(plot_plotpreview): Could not allocate memory!");
}

// Puts stock objects back into the context, because GDI does not properly delete a pen that is
// still selected and the plot pens are deleted soon after.
void finish_device(HDC dc)
{
    pl_select_object(dc, pl_get_stock_object(BLACK_PEN));
    pl_select_object(dc, pl_get_stock_object(NULL_BRUSH));
}

// The printer: the page recorded once, played once per copy. 1 printed.
int printer_run(int preview)
{
    // Non-null only while the recording is open; the cleanup at the end relies on that.
    HDC mf = nullptr;
    if (!preview) {
        create_plotpens();
        HDC ref = plot_printerdc();
        int w = ref ? plot_printercaps(ref, HORZRES) : 0, h = ref ? plot_printercaps(ref, VERTRES) : 0;
        // The recording takes the printer's resolution for its fonts.
        mf = w > 0 && h > 0 ? pl_create_enh_metafile(plot_printercaps_hook ? nullptr : ref, w, h) : nullptr;
        plot_releaseprinterdc(ref);
        if (!mf) {
            // Nothing can be printed: the dialog stays open.
            delete_plotpens();
            return 0;
        }
        // printplot_selectpen draws on out_hdc and does nothing while it is null, so it must be
        // set before the driver runs.
        out_hdc = mf;
        pl_set_text_align(mf, TA_BOTTOM);
    }
    int result = 1;
    if (plotter_init() == 1) {
        driver();
        if (!preview) {
            finish_device(mf);
            // Closing turns the recording into a playable metafile and ends the context, so mf is
            // cleared to keep the cleanup below from closing it twice.
            HENHMETAFILE rec = pl_close_enh_metafile(mf);
            mf = nullptr;
            if (plotprompt_show(plotpreview_hwnd) == 1) {
                HCURSOR cursor = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
                HDC prn = GetMyPrinterDC(1, 1);
                // From here the result stays 0 unless the whole job succeeds.
                result = 0;
                if (prn && rec) {
                    // The recording is stretched over the printer's full printable area in pixels.
                    RECT page = {0, 0, pl_printer_device_caps(prn, HORZRES), pl_printer_device_caps(prn, VERTRES)};
                    bool ok = pl_start_doc(prn, "Planora Document") > 0;
                    // Each copy is one more page of the same document, and the first page that
                    // fails ends the loop.
                    for (int c = 0; ok && c < printerplot_numcopies; c++) {
                        ok = pl_start_page(prn) == 1;
                        if (!ok) break;
                        pl_set_stretch_blt_mode(prn, HALFTONE);
                        ok = pl_play_enh_metafile(prn, rec, &page) == 1 && pl_end_page(prn) == 1;
                    }
                    // pl_end_doc stands first in the condition so that the document is ended even
                    // after a failed page.
                    ok = pl_end_doc(prn) == 1 && ok;
                    result = ok ? 1 : 0;
                    if (!ok) error_box("ERROR(plot_plotpreview): The plot could not be printed.");
                    else tell_printed(prn);
                }
                if (prn) pl_delete_printer_dc(prn);
                pl_set_cursor(cursor);
            } else {
                result = 0;
            }
            if (rec) pl_delete_enh_metafile(rec);
        }
    } else {
        result = 0;
    }
    // Reached with an open recording only when plotter_init failed: it is closed and thrown away.
    if (mf) pl_delete_enh_metafile(pl_close_enh_metafile(mf));
    out_hdc = nullptr;
    if (!preview) delete_plotpens();
    return result;
}

// The DXF export: "<proj>.TMP" written, then on Yes renamed over the
// ".DXF" in one step. 1 exported.
int dxf_run(int preview)
{
    // A preview opens no file. In a real run 33 means that the temporary file could not be opened.
    if (!preview && plotter() == 33) {
        dxf_abort();
        return 0;
    }
    driver();
    if (preview) return 1;
    // The file is closed before the question is asked, so a failed write is known before the user
    // can say Yes.
    bool written = dxf_close() == 1;
    // plotter notes in plot_dxfinexport which directory took the file; the rename must use the
    // same one or it would not find the temporary.
    std::string base = plot_dxfinexport ? std::string(export_path) + "/" + proj_name : std::string(proj_dir) + proj_name;
    std::string tmp = base + ".TMP", dxf = base + ".DXF";
    if (!written) {
        // A failed write keeps the DXF there was.
        if (pl_write_point()) pl_unlink(tmp.c_str());
        return 0;
    }
    if (plotprompt_show(plotpreview_hwnd) != 1) {
        if (pl_write_point()) pl_unlink(tmp.c_str());
        return 0;
    }
    if (!pl_write_point() || rename(tmp.c_str(), dxf.c_str()) != 0) {
        char msg[600];
        snprintf(msg, sizeof msg, "ERROR(plot_plotpreview): Could not rename %s to %s.", tmp.c_str(), dxf.c_str());
        error_box(msg);
        return 0;
    }
    tell_written("The drawing has been exported to %s.", dxf);
    return 1;
}

// The plan export, always monochrome. 1 written.
int plan_run(int preview)
{
    // The user's setting is put back at the single exit below, so no path in between may return
    // early.
    int saved = printerplot_monochrome;
    printerplot_monochrome = 1;
    int result = 1;
    if (init_tiffoutput() == 1) {
        // The pens are made for a preview as well, but printplot_selectpen returns early then and
        // selects none. That is why only a real run needs finish_device before they are deleted.
        create_plotpens();
        pl_set_text_align(out_hdc, TA_BOTTOM);
        if (plotter_init() == 1) {
            driver();
            if (!preview) {
                finish_device(out_hdc);
                if (plotprompt_show(plotpreview_hwnd) == 1) {
                    HCURSOR cursor = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
                    result = output_tiffoutput() == 1 ? 1 : 0;
                    pl_set_cursor(cursor);
                } else {
                    result = 0;
                }
            }
        } else {
            result = 0;
        }
        delete_plotpens();
        tiff_free();
    } else {
        result = 0;
    }
    printerplot_monochrome = saved;
    return result;
}

}  // namespace

// Runs one preview or one output from the dialog's controls and returns the device run's result: 1
// when it was completed, 0 on a refusal, a failure or the user's No. The global device and preview
// flag hold for the run only and are set back at the end.
int plot_plotpreview(HWND dlg, int preview)
{
    preview_only = preview;
    plot_allocfail = 0;
    plot_drawn = 0;
    int a, b, c, d;
    plotpreview_readcontrols(dlg, &a, &b, &c, &d);
    if (preview) {
        // A new preview starts with every element unmoved; an output run keeps the offsets.
        for (int i = 0; i < PVE_COUNT; i++) element_xoffset[i] = element_yoffset[i] = 0;
    }
    if (plotpreview_hwnd) plotpreview_clear();
    // A negative scale would plot the drawing mirrored.
    if (!(plot_scale > 0)) {
        // The negated test also stops 0 and NaN, neither of which is greater than 0.
        error_box("ERROR(plot_plotpreview): Invalid scale.");
        // This exit passes by the common cleanup below, so the flag is cleared here too.
        preview_only = 0;
        return 0;
    }
    HCURSOR cursor = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    if (plotpreview_hwnd) plotpreview_getdc();
    scr_selectpen(0, 0);
    scr_settextalign(TA_BOTTOM);
    // The world window starts as the sheet in thousandths of an inch: 11 by 8.5 gives 11000 by
    // 8500 with the centre at 5500, 4250. plotter_init replaces it for the printer and raster;
    // dxf_run does not call plotter_init.
    double sw = sheet_size[cur_size()][0] * 1000, sh = sheet_size[cur_size()][1] * 1000, zero = 0;
    set_worldwindow(&sw, &sh, &zero, &zero);
    plot_centre = {sw / 2, sh / 2};
    int result;
    if (plot_plottype == 1) {
        output_device = OUT_DXF;
        result = dxf_run(preview);
    } else if (plot_plottype == 4) {
        output_device = OUT_RASTER;
        result = plan_run(preview);
    } else {
        output_device = OUT_PRINTER;
        result = printer_run(preview);
    }
    if (plotpreview_hwnd) {
        plotpreview_releasedc();
        pl_invalidate_rect(plotpreview_hwnd, nullptr, FALSE);
    }
    output_device = OUT_SCREEN;
    preview_only = 0;
    prompt_set("");
    pl_set_cursor(cursor);
    return result;
}

// Turns a preview offset into the header layout's thousandths of an inch. For DXF the offset is
// already in those units.
void plotpreview_worldtoinches(double dx, double dy, int *sx, int *sy)
{
    *sx = *sy = 0;
    if (plot_plottype == 1) {
        *sx = (int)dx;
        *sy = (int)dy;
        return;
    }
    // With a window 100 wide on an 11 inch sheet, a dx of 10 gives 10 * 11 * 1000 / 100 = 1100. If
    // the window has no size, the results stay 0 and nothing is moved.
    double w = plot_window[0] - plot_window[2], h = plot_window[1] - plot_window[3];
    if (w == 0 || h == 0) {
        error_box("ERROR(plotpreview_worldtoinches): Divide By Zero.");
        return;
    }
    *sx = (int)(dx * sheet_size[cur_size()][0] * 1000 / w);
    *sy = (int)(dy * sheet_size[cur_size()][1] * 1000 / h);
}

// Adds the preview's element offsets to the stored positions, in the column of the current sheet
// size only. Returns 0 when the user cancels or the store cannot be opened.
int plotpreview_savepositions(HWND dlg)
{
    int answer = pl_message_box(dlg, "About to Save New Positions to Header Layout.", "Save Header Layout",
                                MB_OKCANCEL | MB_TASKMODAL);
    if (dlg) pl_update_window(dlg);
    if (answer != IDOK) return 0;
    if (open_storefile("MULT", 4, 1) < 0) return 0;
    HCURSOR cursor = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    int s = cur_size();
    auto offset = [](int e, int *x, int *y) { plotpreview_worldtoinches(element_xoffset[e], element_yoffset[e], x, y); };
    HDRREC r;
    if (h_get_rec(3, &r) >= 0) {
        int dx, dy;
        offset(PVE_SHAPE, &dx, &dy);
        int cx, cy;
        if (r.show[s] == 'Y' || r.show[s] == 'y') {
            cx = (r.namex[s] + r.valx[s]) / 2;
            cy = (r.namey[s] + r.valy[s]) / 2;
        } else {
            // A hidden drawing area counts as centred on the sheet: 500 is half of the 1000 units
            // in an inch.
            cx = (int)(sheet_size[s][0] * 500);
            cy = (int)(sheet_size[s][1] * 500);
        }
        // The area is shown from now on, and both its corners take the moved centre: x 1000 and
        // 9000 with a dx of 250 become 5250 twice.
        r.show[s] = 'Y';
        r.namex[s] = r.valx[s] = cx + dx;
        r.namey[s] = r.valy[s] = cy + dy;
        h_put_rec(3, &r);
    }
    int hx, hy;
    offset(PVE_HEADER, &hx, &hy);
    if (h_get_rec(0, &r) >= 0) {
        do {
            if (r.cont != '0') continue;
            // Record 3 was written above and must not be moved again. Hidden records are not
            // passed over.
            if (r.index < 13 && r.index > 2) continue;
            int vx = hx, vy = hy;
            // Only plain labels move their name position. For keywords it can hold other data,
            // such as the north arrow's angle and length or the time and date arrangement, which
            // an offset would spoil.
            bool name_too = false;
            int16_t type;
            char bitmap[sizeof r.name];
            if (r.index <= 2) {
                name_too = true;
            } else if (strcasecmp(r.name, "%PROJECTCOMMENTS") == 0) {
                offset(PVE_COMMENTS, &vx, &vy);
            } else if (strncasecmp(r.name, "%HDRNOTE", 8) == 0 && r.name[8] >= '1' && r.name[8] <= '5' && !r.name[9]) {
                offset(PVE_HDRNOTE1 + r.name[8] - '1', &vx, &vy);
            } else if (strcasecmp(r.name, "%NORTHARROW") == 0) {
                offset(PVE_NORTHARROW, &vx, &vy);
            } else if (strcasecmp(r.name, "%SECTIONNAME") == 0) {
                // The section name is drawn with the sections, so the header's offset does not
                // apply to it.
                vx = vy = 0;
            } else if (is_autokeyword(r.name) || parse_itemkeyword(r.name, &type) || parse_bmpkeyword(r.name, bitmap)) {
                // value position only
            } else {
                name_too = true;
            }
            r.valx[s] += vx, r.valy[s] += vy;
            if (name_too) r.namex[s] += hx, r.namey[s] += hy;
            // Written back before h_next_rec fills r with the next record.
            h_put_rec(r.index, &r);
        } while (h_next_rec(&r) >= 0);
    }
    close_storefile(4);
    pl_set_cursor(cursor);
    return 1;
}
