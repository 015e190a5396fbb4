// Shared set-up of the plot-device tests: the view's drawing fixture with
// a recording output context (a memory surface whose selected pen and text
// colour the tests read back) and the plot-run state put back afterwards.
#pragma once
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "output/device.h"
#include "output/plotclass.h"
#include "output/pvlist.h"
#include "platform/metafile.h"
#include "platform/printer.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/view/view_support.h"

// A black bw x bh bitmap file, 24 bits.
inline void write_bmp(const std::string &path, int bw, int bh)
{
    int row = (bw * 3 + 3) & ~3, size = 54 + row * bh;
    std::string b(size, '\0');
    auto put = [&](int at, uint32_t v, int n) {
        for (int i = 0; i < n; i++) b[at + i] = (char)(v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    put(2, size, 4), put(10, 54, 4), put(14, 40, 4), put(18, bw, 4), put(22, bh, 4);
    put(26, 1, 2), put(28, 24, 2), put(34, row * bh, 4);
    std::ofstream(path, std::ios::binary).write(b.data(), b.size());
}

// Plays a recorded page onto the printer as one document, then frees both;
// 1 when every step succeeded.
inline int play_page(HDC prn, HENHMETAFILE rec, int w, int h)
{
    RECT page = {0, 0, w, h};
    int ok = pl_start_doc(prn, "Planora Document") > 0 && pl_start_page(prn) == 1 &&
             pl_play_enh_metafile(prn, rec, &page) == 1 && pl_end_page(prn) == 1 && pl_end_doc(prn) == 1;
    pl_delete_printer_dc(prn);
    pl_delete_enh_metafile(rec);
    return ok;
}

class PlotDevice : public ViewDrawing {
protected:
    SURFACE out{};
    void SetUp() override
    {
        ViewDrawing::SetUp();
        out = surface_make(64, 64, RGB(255, 255, 255));
        out_hdc = out.dc;
        preview_only = 0;
        plot_size = 0;
        plot_scale = 0.25;
        plot_mult = 1.0;
        plot_origin = {0, 0};
        plot_exporttype = 0;
        printerplot_monochrome = 0;
        printerplot_boldoutline = tiff_boldoutline = 0;
        exportdxf_monochrome = 0;
        export_precision = 6;
        sheet_size[0][0] = 11;
        sheet_size[0][1] = 8.5;
        plotpreview_freelists();
        plotpreview_setelement(0);
        for (int i = 0; i < PVE_COUNT; i++) element_xoffset[i] = element_yoffset[i] = 0;
        plot_allocfail = 0;
        plotpreview_allocs_left = -1;
    }
    void TearDown() override
    {
        output_device = OUT_SCREEN;
        preview_only = 0;
        delete_plotpens();
        plotpreview_freelists();
        plotpreview_allocs_left = -1;
        out_hdc = nullptr;
        surface_free(out);
        ViewDrawing::TearDown();
    }
};
