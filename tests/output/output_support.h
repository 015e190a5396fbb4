// Shared set-up of the plot-device tests: the view's drawing fixture with
// a recording output context (a memory surface whose selected pen and text
// colour the tests read back) and the plot-run state put back afterwards.
#pragma once
#include <cstring>

#include "output/device.h"
#include "output/drawclass.h"
#include "output/pvlist.h"
#include "shell/scale.h"
#include "shell/settings.h"
#include "tests/view/view_support.h"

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
