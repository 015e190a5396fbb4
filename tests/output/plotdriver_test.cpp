// The plot driver on a fixture project: whole DXF, raster and printer runs
// against golden files, the stages and their prompts, dimensions, the title
// header, the north arrow, the item legend and the multiple-sections list.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "model/multisect.h"
#include "estimate/setuptables.h"
#include "estimate/timedate.h"
#include "model/arcs.h"
#include "model/header.h"
#include "model/project.h"
#include "model/reclist.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "output/borderlist.h"
#include "output/dxfcoords.h"
#include "output/dxfwrite.h"
#include "output/hdrdefault.h"
#include "output/plotdriver.h"
#include "output/plotsetup.h"
#include "output/printplot.h"
#include "output/tiffout.h"
#include "platform/metafile.h"
#include "platform/gdi.h"
#include "platform/printer.h"
#include "platform/testdrv.h"
#include "modes/prompt.h"
#include "tests/output/output_support.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "view/annot.h"
#include "view/symbols.h"
#include "import/dxfimage.h"
#include "view/transform.h"

namespace {

// Collects the prompts the driver shows, in order. log_prompt is installed as the prompt hook and
// stores a copy, so the driver may reuse its text buffer.
std::vector<std::string> prompts;
void log_prompt(const char *text) { prompts.push_back(text); }

// Installed as the quit hook, it reports a wish to stop from the first time the driver asks.
int quit_now() { return 1; }

// Builds a header record from default record 4, shown with the same places, font and text size on
// all sheet sizes. For several of the names that begin with a percent sign the numbers in nx and
// ny are options and not a place: %NORTHARROW takes 0 and 10 as direction and length in feet.
HDRREC hdrrec(int index, const char *name, const char *value, int nx, int ny, int vx, int vy, int size = 12)
{
    HDRREC r;
    default_hdrrec(4, &r);
    r.index = (int16_t)index;
    snprintf(r.name, sizeof r.name, "%s", name);
    snprintf(r.value, sizeof r.value, "%s", value);
    for (int s = 0; s < HDR_NSIZES; s++) {
        r.show[s] = r.flags69[s] = 'Y';
        r.namex[s] = nx, r.namey[s] = ny, r.valx[s] = vx, r.valy[s] = vy;
        r.size[s] = size;
        snprintf(r.font[s], sizeof r.font[s], "Courier New");
    }
    return r;
}

// Stores one live annotation in the next free slot. The annotation file has to be open, so callers
// put d_open before and d_cls after.
void put_dim(int kind, double x1, double y1, double x2, double y2, const char *text)
{
    DIMREC d{};
    d.kind = (int16_t)kind;
    d.state = DIM_LIVE;
    d.x1 = x1, d.y1 = y1, d.x2 = x2, d.y2 = y2;
    snprintf(d.text, sizeof d.text, "%s", text);
    d_put_rec(d_free_slot(), &d);
}

struct Line {
    double x1, y1, x2, y2;
};

// Copies the recorded lines of one preview element, so the result stays valid after
// plotpreview_freelists. The kind has to be checked before the cast, since one list mixes lines,
// texts and other records.
std::vector<Line> lines_of(int element)
{
    std::vector<Line> v;
    for (PVITEM *i = pv_head[element]; i; i = i->next)
        if (i->kind == PVI_LINE) {
            auto *l = (PVI_LINEREC *)i->data;
            v.push_back({l->x1, l->y1, l->x2, l->y2});
        }
    return v;
}

// Looks for one recorded line with these two ends, in either direction and within 1e-6. A line
// recorded in pieces does not match, so the tests also fix how the driver splits its lines.
bool has_line(int element, pnt a, pnt b)
{
    auto near = [](double p, double q) { return std::fabs(p - q) < 1e-6; };
    for (const Line &l : lines_of(element))
        if ((near(l.x1, a.x) && near(l.y1, a.y) && near(l.x2, b.x) && near(l.y2, b.y)) ||
            (near(l.x1, b.x) && near(l.y1, b.y) && near(l.x2, a.x) && near(l.y2, a.y)))
            return true;
    return false;
}

std::vector<PVI_TEXTREC> texts_of(int element)
{
    std::vector<PVI_TEXTREC> v;
    for (PVITEM *i = pv_head[element]; i; i = i->next)
        if (i->kind == PVI_TEXT) v.push_back(*(PVI_TEXTREC *)i->data);
    return v;
}

// Matches the whole text and returns the first hit. The pointer leads into the vector passed in,
// so that vector has to outlive it; with a temporary, only the comparison with null is allowed.
const PVI_TEXTREC *find_text(const std::vector<PVI_TEXTREC> &v, const std::string &text)
{
    for (const PVI_TEXTREC &t : v)
        if (text == t.text) return &t;
    return nullptr;
}

// Empties the message log while reading it, so each check sees what came after the one before.
std::string messages()
{
    std::string s;
    for (const TD_MSGBOX &m : td_msgbox_log()) s += m.text + "\n";
    td_msgbox_clear();
    return s;
}

// Printer capabilities of the PDF printer, for plotter_init.
int pdf_caps[4];
int pdf_capsfn(int index)
{
    // The order of the four values is that of the caps table in print_pdf, and the two have to be
    // changed together.
    switch (index) {
    case HORZRES: return pdf_caps[0];
    case VERTRES: return pdf_caps[1];
    case HORZSIZE: return pdf_caps[2];
    case VERTSIZE: return pdf_caps[3];
    case LOGPIXELSX:
    case LOGPIXELSY: return 300;
    default: return 0;
    }
}

// Adds to the device fixture a whole project, with sections, annotations, header, border and
// bitmap, and pins down the settings, clock and formats that find their way into the output. The
// golden files hold only while these values stay as they are.
class PlotDriver : public PlotDevice {
protected:
    std::string projdir;
    void SetUp() override
    {
        PlotDevice::SetUp();
        // With the zone fixed and the test clock set below, the header's time reads 12:00
        // 2023-11-15 on any machine. The C library takes up the changed variable only with tzset.
        setenv("TZ", "UTC", 1);
        tzset();
        projdir = sectfix_newproject(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The item table is built by the first test that needs it and then kept for the rest of
        // the process.
        if (!stditem_list) init_stditems();
        td_msgbox_clear();
        prompts.clear();
        prompt_hook = log_prompt;
        // 12.5 world units make a foot, so 400 units are the 32 feet written on the longest
        // dimension.
        dpsqr = 12.5;
        plot_size = 0;
        plot_scale = 0.125;
        // The multiplier turns world units into thousandths of an inch on the sheet: a foot
        // becomes 12.5 * 10 = 125, the 0.125 inch set as the plot scale.
        plot_mult = 10;
        plot_exporttype = 0;
        plot_border = 1;
        plot_edge = plot_item = 1;
        edge_fontsize = item_fontsize = 8;
        dimen_arrowtype = 0;
        dimen_textsize = note_textsize = 1.0;
        plot_pointobjectsize = 2.0;
        letter1 = 0, shape = 7, lowarea = 8, drain = 9, cricket = 4, border = 0, note = 0;
        export_usepath = 0;
        dxf_advanced = 1;
        tiff_linesize = printerplot_linesize = 2;
        timedate_testclock = 1700049600;  // 2023-11-15 12:00:00 UTC
        snprintf(tdformat_plot_time, sizeof tdformat_plot_time, "HH:mm");
        snprintf(tdformat_plot_date, sizeof tdformat_plot_date, "yyyy-MM-dd");
        snprintf(cmpnyname, sizeof cmpnyname, "ROOFING CO");
        multisect_count = 0;
        // The project is built after the settings are in place. What that logs is thrown away, so
        // a test starts with empty prompts and messages.
        build();
        td_msgbox_clear();
        prompts.clear();
    }
    void TearDown() override
    {
        // The hooks lead to functions of this file and are globals, so they are taken out before
        // the project is closed and before another test can reach them.
        pl_quit_hook = nullptr;
        prompt_hook = nullptr;
        timedate_testclock = 0;
        multisect_count = 0;
        plot_printercaps_hook = nullptr;
        // A test that stops halfway may leave an open DXF or a raster behind. Both calls also
        // follow tests that have already finished their output, so they have to accept that there
        // is nothing to drop.
        dxf_abort();
        tiff_free();
        sectfix_closeproject();
        unsetenv("TZ");
        tzset();
        PlotDevice::TearDown();
    }

    void build()
    {
        f_put_view(0, 650, 700);
        f_put_view(1, -50, 100);
        sectfix_addsection("A", '0', {{700, 150}, {300, 150}, {300, 600}, {700, 600}});
        sectfix_addobject(SHP_DRAINS, {{500, 520}}, 2, SEP_CLOSED);
        sectfix_addobject(SHP_AREAS, {{600, 520}}, 5, SEP_CLOSED);
        sectfix_addobject(SHP_AREAS, {{420, 250}, {340, 250}, {340, 300}, {420, 300}}, 20, SEP_CLOSED);
        sectfix_addobject(SHP_CRICKETS, {{680, 580}, {620, 580}, {650, 540}}, 0, 'F');
        // An arc edge is stored as its start, a marker point with the turning direction, the
        // centre and the end. Here it runs from (500, 200) to (500, 300) about (500, 250), a half
        // circle of radius 50.
        sectfix_addsection("IN", '2', {{650, 200}, {500, 200}, {ARC_MARKER, ARC_LEFT}, {500, 250}, {500, 300},
                                       {650, 300}});
        sectfix_addsection("V", '1', {{420, 450}, {350, 450}, {350, 550}, {420, 550}});
        sectfix_addsection("B", '0', {{280, 150}, {150, 150}, {150, 400}, {280, 400}});
        sectfix_addobject(SHP_AREAS, {{260, 300}, {170, 300}, {215, 380}}, 0, SEP_CLOSED);
        sectfix_enter("FILE00");
        sect_stack_top = -1;

        d_open();
        // Three dimensions for three cases: 400 units with room for the text, 50 units that are
        // too short for it, and an upright one of 250 units. DimensionTextsAndEndMarks reads them
        // back in this order.
        put_dim(ANNOT_DIMENSION, 700, 650, 300, 650, "32'");
        put_dim(ANNOT_DIMENSION, 150, 420, 200, 420, "4'");
        put_dim(ANNOT_DIMENSION, 120, 150, 120, 400, "20'");
        put_dim(ANNOT_NOTE, 450, 680, 300, 680, "NOTE ONE");
        put_dim(ANNOT_ARROW, 500, 520, 560, 680, "");
        d_cls();

        ASSERT_GE(open_storefile("MULT", 4, 1), 0);
        ASSERT_EQ(copy_defheader(), 1);
        const char *values[3] = {"SHOPPING MALL", "1 MAIN STREET", "DESIGN BUREAU"};
        for (int i = 0; i < 3; i++) {
            HDRREC r;
            // Each of the first three records is read, given a value and written back, which keeps
            // its label and places.
            h_get_rec(i, &r);
            snprintf(r.value, sizeof r.value, "%s", values[i]);
            h_put_rec(i, &r);
        }
        HDRREC reserved;
        // Record 5 is made visible and given a label on purpose: the tests check that it stays out
        // of the plot even so.
        h_get_rec(5, &reserved);
        for (int s = 0; s < HDR_NSIZES; s++) reserved.show[s] = 'Y';
        snprintf(reserved.name, sizeof reserved.name, "RESERVED LABEL");
        h_put_rec(5, &reserved);
        std::vector<HDRREC> extra = {
            hdrrec(13, "CHECKED BY", "R.B.", 3000, 6200, 3000, 6500),
            hdrrec(14, "%SCALE", "", 0, 0, 3000, 5800),
            hdrrec(15, "%TIMEDATE", "", 2, 1, 3000, 5500),
            hdrrec(16, "%FILENAME", "", 1, 0, 3000, 5200),
            hdrrec(17, "%NORTHARROW", "", 0, 10, 9600, 7600),
            hdrrec(18, "%PROJECTCOMMENTS", "", 0, 0, 3000, 3800),
            hdrrec(19, "%HDRNOTE1", "", 0, 0, 3000, 4700),
            hdrrec(20, "%NEWDRAIN", "", 0, 0, 7000, 7900),
            hdrrec(21, "%BMP(LOGO)", "", 100, 100, 9800, 600),
            hdrrec(22, "%SECTIONNAME", "", 0, 0, 0, 0, 10),
            hdrrec(23, "%COMPANYNAME", "", 0, 0, 3000, 6900),
        };
        for (const HDRREC &r : extra) h_put_rec(r.index, &r);
        // The list is in ascending order, so the last entry's index, 23, is the count to store.
        f_put_count(hdr_fd, extra.back().index);
        close_storefile(4);

        // The comment text has CR LF ends, an empty line and no end after its last line, while the
        // note below uses a bare LF, so both kinds of line end are read.
        std::ofstream(projdir + "/COMMENTS.TXT", std::ios::binary) << "FIRST COMMENT\r\n\r\nTHIRD COMMENT";
        std::ofstream(projdir + "/HDRNOTE1.TXT", std::ios::binary) << "HEADER NOTE ONE\n";
        // The file's name without its extension is what the %BMP(LOGO) record puts between the
        // brackets.
        write_bmp(std::string(prog_dir) + "LOGO.bmp", 40, 20);
        int saved = current_border;
        current_border = 0;
        free_borderlist();
        // Four lines join into a closed frame of 10 by 7.5 inches, half an inch in from the edge
        // of the 11 by 8.5 inch sheet.
        addto_borderlist(0, 500, 500, 10500, 500);
        addto_borderlist(1, 10500, 500, 10500, 8000);
        addto_borderlist(2, 10500, 8000, 500, 8000);
        addto_borderlist(3, 500, 8000, 500, 500);
        writeout_borderlist();
        free_borderlist();
        current_border = saved;
    }

    // The echo window of a DXF run: the sheet in plot units.
    void dxf_device()
    {
        output_device = OUT_DXF;
        set_view(0, 0, W, H, 11000, 8500, 0, 0);
    }
    // A raster run's device and world window, without the bitmap unless
    // asked.
    void raster_device(bool bitmap)
    {
        output_device = OUT_RASTER;
        // The monochrome setting goes before the pens, which are made for the device and colours
        // then in force.
        printerplot_monochrome = 1;
        create_plotpens();
        if (bitmap) {
            ASSERT_EQ(init_tiffoutput(), 1);
        } else {
            // 11 by 8.5 inches at 300 dots to the inch, the size of the real bitmap. Tests that
            // read back recorded items need this size for the world window but no pixels.
            raster_width = 3300;
            raster_height = 2550;
        }
        ASSERT_EQ(plotter_init(), 1);
    }
    std::string dxf_run()
    {
        // The order is that of a real export: plotter starts the file, p_plotter draws into it,
        // and dxf_close ends it. The result is read under the temporary name, since these calls do
        // not give the file its final one.
        dxf_device();
        EXPECT_EQ(plotter(), 0);
        EXPECT_EQ(p_plotter(3, 0, 5, 0, 1, 1, 1), 0);
        EXPECT_EQ(dxf_close(), 1);
        output_device = OUT_SCREEN;
        return read_file_bytes(std::string(proj_dir) + "ROOF1.TMP");
    }
    void check_golden(const std::string &got, const char *name)
    {
        std::string golden = fixture_path((std::string("plot/") + name).c_str());
        // With PLNR_WRITE_GOLDEN set, the new output replaces the golden file before the
        // comparison. Such a run then compares the file with itself, so the new file has to be
        // looked at by hand.
        if (std::getenv("PLNR_WRITE_GOLDEN")) std::ofstream(golden, std::ios::binary) << got;
        EXPECT_TRUE(got == read_file_bytes(golden)) << name;
    }
    // One whole plot printed on the PDF printer into the file pdf, with the
    // printer's capabilities kept in pdf_caps.
    void print_pdf(const std::string &pdf)
    {
        // An assertion that fails in here leaves this function alone, so callers have to ask
        // HasFatalFailure before they use the file.
        PL_PRINTOPTIONS opt;
        opt.landscape = 1;
        opt.copies = 1;
        opt.output_file = pdf;
        HDC prn = pl_create_printer_dc(PL_PDF_PRINTER, &opt);
        ASSERT_NE(prn, nullptr);
        const int caps[4] = {HORZRES, VERTRES, HORZSIZE, VERTSIZE};
        // The capabilities are taken from the printer now, because plotter_init runs while out_hdc
        // is a metafile. It gets them through the hook instead, and the arc test later uses the
        // same numbers to find its pixels.
        for (int i = 0; i < 4; i++) pdf_caps[i] = pl_printer_device_caps(prn, caps[i]);
        plot_printercaps_hook = pdf_capsfn;
        HDC mf = pl_create_enh_metafile(prn, pdf_caps[0], pdf_caps[1]);
        ASSERT_NE(mf, nullptr);
        out_hdc = mf;
        output_device = OUT_PRINTER;
        create_plotpens();
        ASSERT_EQ(plotter_init(), 1);
        EXPECT_EQ(p_plotter(3, 0, 5, 0, 1, 1, 1), 0);
        delete_plotpens();
        HENHMETAFILE rec = pl_close_enh_metafile(mf);
        // out_hdc goes back to the fixture's own device as soon as the metafile is closed, ahead
        // of the assertions that could leave the function and with it a dead handle.
        out_hdc = out.dc;
        ASSERT_NE(rec, nullptr);
        ASSERT_EQ(play_page(prn, rec, pdf_caps[0], pdf_caps[1]), 1);
    }
    // The stage prompts of the last run, in order.
    static std::vector<std::string> stages()
    {
        std::vector<std::string> v;
        // rfind with position 0 tests for a prefix. The prompts naming single sections are left
        // out, so the list shows the stages alone.
        for (const std::string &p : prompts)
            if (p.rfind("PLOTTING", 0) == 0 || p == "DRAWING OUT SHAPE") v.push_back(p);
        return v;
    }
    static int count_prompt(const std::string &text)
    {
        // Compares whole prompts, so counting section A does not pick up a section whose name
        // merely begins with A.
        int n = 0;
        for (const std::string &p : prompts) n += p == text;
        return n;
    }
};

}  // namespace

TEST_F(PlotDriver, DxfRunMatchesTheGoldenFile)
{
    std::string dxf = dxf_run();
    check_golden(dxf, "fixture.dxf");
    EXPECT_EQ(messages(), "");
    // The three labels, their values and the keyword texts are in it.
    for (const char *t : {"Project:", "SHOPPING MALL", "Architect:", "CHECKED BY", "R.B.", "Scale: 0.125\" = 1'",
                          "12:00 2023-11-15", "ROOF1", "FIRST COMMENT", "THIRD COMMENT", "HEADER NOTE ONE",
                          "New Drain", "ROOFING CO", " 32'", "NOTE ONE"})
        EXPECT_NE(dxf.find(std::string("\r\n") + t + "\r\n"), std::string::npos) << t;
    // Searched for without the line ends used above, so the label would be found even as part of a
    // longer text.
    EXPECT_EQ(dxf.find("RESERVED LABEL"), std::string::npos);
}

TEST_F(PlotDriver, StagesRunInOrderAndRestoreTheView)
{
    dxf_device();
    // Four different values that no view would have, so the checks after the run show that the
    // driver put back exactly what it found.
    view_xmax = 1, view_ymax = 2, view_xmin = 3, view_ymin = 4;
    p_plotter(3, 0, 5, 0, 1, 1, 1);
    std::vector<std::string> want = {"PLOTTING BITMAPS.",    "PLOTTING SHAPE.",     "DRAWING OUT SHAPE",
                                     "PLOTTING BORDER.",     "PLOTTING DIMENSIONS.", "PLOTTING THE NOTES.",
                                     "PLOTTING ARROWS.",     "PLOTTING HEADER."};
    EXPECT_EQ(stages(), want);
    EXPECT_EQ(view_xmax, 1);
    EXPECT_EQ(view_ymin, 4);
    EXPECT_STREQ(cur_section, "FILE00");
    // A top of -1 means an empty section stack: after going down into the sections the driver has
    // come all the way back to the root.
    EXPECT_EQ(sect_stack_top, -1);
    // Every section is drawn; its name stands where "%SECTIONNAME" puts it.
    for (const char *s : {"A", "IN", "V", "B"})
        EXPECT_EQ(count_prompt(std::string("DRAWING SECTION ") + s), 1) << s;
}

TEST_F(PlotDriver, QuitSkipsBorderAnnotationsAndHeader)
{
    pl_quit_hook = quit_now;
    dxf_device();
    // Anything still recorded from earlier would look like a border or comment drawn in spite of
    // the quit.
    plotpreview_freelists();
    view_xmax = 7;
    p_plotter(3, 0, 5, 0, 1, 1, 1);
    std::vector<std::string> want = {"PLOTTING BITMAPS.", "PLOTTING SHAPE.", "DRAWING OUT SHAPE"};
    EXPECT_EQ(stages(), want);
    EXPECT_EQ(pv_head[PVE_BORDER], nullptr);
    EXPECT_TRUE(texts_of(PVE_COMMENTS).empty());
    // Quitting skips the remaining stages but not the cleaning up: the view, the current section
    // and the stack are expected back as in a full run.
    EXPECT_EQ(view_xmax, 7);
    EXPECT_STREQ(cur_section, "FILE00");
    EXPECT_EQ(sect_stack_top, -1);
}

TEST_F(PlotDriver, NoDrawableRootDrawsNothing)
{
    for (SEC_LIST *n = sec_list; n; n = n->next) {
        SECREC r = n->rec;
        // All sections become voids, so none is left that the driver could start from. That is no
        // error: the run still returns 0, without a stage prompt or a recorded item.
        r.kind = SECT_VOID;
        s_put_rec(r.index, &r);
    }
    dxf_device();
    EXPECT_EQ(p_plotter(3, 0, 5, 0, 1, 1, 1), 0);
    EXPECT_TRUE(stages().empty());
    for (int e = 0; e < PVE_COUNT; e++) EXPECT_EQ(pv_head[e], nullptr) << e;
}

TEST_F(PlotDriver, BorderOffLeavesItsElementEmpty)
{
    plot_border = 0;
    dxf_device();
    p_plotter(3, 0, 5, 0, 0, 0, 0);
    EXPECT_EQ(pv_head[PVE_BORDER], nullptr);
    EXPECT_EQ(count_prompt("PLOTTING BORDER."), 0);
    plot_border = 1;
    p_plotter(3, 0, 5, 0, 0, 0, 0);
    EXPECT_TRUE(has_line(PVE_BORDER, {500, 500}, {10500, 500}));
    // Exactly four lines, although two runs have gone by without emptying the lists: the first
    // run, with the border off, must have added none.
    EXPECT_EQ(lines_of(PVE_BORDER).size(), 4u);
}

TEST_F(PlotDriver, DxfOriginCentresTheViewOnTheAreaOrTheSheet)
{
    // View centre (300, 400) times plot_mult 10.
    DRAWAREA area{};
    // With the area not shown, the view's centre goes to the centre of the sheet, (5500, 4250).
    area.shown = 'N';
    pl_setorigin(&area, 1.0);
    EXPECT_DOUBLE_EQ(plot_origin.x, 5500 - 3000);
    EXPECT_DOUBLE_EQ(plot_origin.y, 4250 - 4000);
    // A small y counts as shown too. The area's centre is (1000 + 3000) / 2 = 2000 and (2001 +
    // 4000) / 2 = 3000.5; the odd sum shows that the half is not cut off.
    area = {'y', 1000, 2001, 3000, 4000, 0, ""};
    pl_setorigin(&area, 1.0);
    EXPECT_DOUBLE_EQ(plot_origin.x, 2000 - 3000);
    EXPECT_DOUBLE_EQ(plot_origin.y, 3000.5 - 4000);
}

TEST_F(PlotDriver, MultipleSectionsDrawAParentsTreeOnce)
{
    // The name is given in small letters although the section is stored as IN, so the list has to
    // match without regard to case. IN belongs to A's tree and is listed besides, yet both are
    // drawn once, while B, which is not listed, is left out.
    snprintf(multisect_list[0], sizeof multisect_list[0], "in");
    snprintf(multisect_list[1], sizeof multisect_list[1], "A");
    multisect_count = 2;
    dxf_device();
    p_plotter(3, 0, 5, 0, 0, 0, 0);
    EXPECT_EQ(count_prompt("DRAWING SECTION IN"), 1);
    EXPECT_EQ(count_prompt("DRAWING SECTION A"), 1);
    EXPECT_EQ(count_prompt("DRAWING SECTION B"), 0);
    EXPECT_EQ(count_prompt("DRAWING OUT SHAPE"), 0);
    EXPECT_STREQ(cur_section, "FILE00");
    EXPECT_EQ(sect_stack_top, -1);
}

// Dimension geometry, read back from the preview records of a raster run
// (world units; u = 12.5 a foot).
TEST_F(PlotDriver, DimensionTextsAndEndMarks)
{
    raster_device(false);
    // In this mode the items are recorded for the preview, which is enough here because the raster
    // was set up without a bitmap.
    preview_only = 1;
    pl_dimensions();
    std::vector<PVI_TEXTREC> t = texts_of(PVE_SHAPE);
    ASSERT_EQ(t.size(), 3u);
    // Fits: " 32'" reserves 4 feet about the middle (500, 650), read from
    // x 525 towards the far end, half a text height below the line.
    EXPECT_STREQ(t[0].text, " 32'");
    // Four feet are 50 units, so the gap for the text runs from 475 to 525 about the middle at
    // 500. The text is one foot high, and half of that, 6.25, puts it at 650 + 6.25.
    EXPECT_NEAR(t[0].x, 525, 1e-6);
    EXPECT_NEAR(t[0].y, 656.25, 1e-6);
    EXPECT_NEAR(t[0].angle, 0, 1e-6);
    // Too short: beyond the end with the smaller x, the arrows outside
    // pointing in.
    EXPECT_NEAR(t[1].x, 150 - 25, 1e-6);
    // From the end at 200 the arrowhead reaches 12.5 outwards and 6.25 to the side, and the shaft
    // goes on from 212.5 to 225. At the other end, 150, the same lengths run the other way, to
    // 137.5 and 125.
    EXPECT_TRUE(has_line(PVE_SHAPE, {212.5, 420}, {225, 420}));
    EXPECT_TRUE(has_line(PVE_SHAPE, {200, 420}, {212.5, 426.25}));
    EXPECT_TRUE(has_line(PVE_SHAPE, {137.5, 420}, {125, 420}));
    // Vertical: the end with the larger y comes first; the witness marks
    // run across the line at D + 90.
    EXPECT_NEAR(t[2].angle, 90, 1e-6);
    EXPECT_TRUE(has_line(PVE_SHAPE, {132.5, 400}, {107.5, 400}) || has_line(PVE_SHAPE, {107.5, 400}, {132.5, 400}));
    // The witness mark reaches one foot, 12.5 units, to each side of the line at 650.
    EXPECT_TRUE(has_line(PVE_SHAPE, {700, 637.5}, {700, 662.5}));
    // Ticks: marks at D + 45, plain lines from the ends.
    plotpreview_freelists();
    dimen_arrowtype = 1;
    pl_dimensions();
    // A tick also reaches 12.5 units each way but at 45 degrees, which makes about 8.84 along each
    // axis. The dimension line then starts at the end point itself, since no arrowhead takes up
    // room.
    double k = 12.5 * std::sqrt(0.5);
    EXPECT_TRUE(has_line(PVE_SHAPE, {700 - k, 650 - k}, {700 + k, 650 + k}));
    EXPECT_TRUE(has_line(PVE_SHAPE, {700, 650}, {525, 650}));
    EXPECT_TRUE(has_line(PVE_SHAPE, {150, 420}, {125, 420}));
    EXPECT_EQ(messages(), "");
}

TEST_F(PlotDriver, ShortDimensionTextStandsBelowTheSmallerY)
{
    d_open();
    DIMREC d;
    // Each round marks the first live dimension as deleted, so the next call finds the one after
    // it. The loop ends only because the change is written back before the next search.
    for (int r = d_first_rec(&d, ANNOT_DIMENSION); r == 0; r = d_first_rec(&d, ANNOT_DIMENSION)) {
        d.state = DIM_DELETED;
        d_put_rec(d.index, &d);
    }
    put_dim(ANNOT_DIMENSION, 120, 150, 120, 180, "2'");
    d_cls();
    raster_device(false);
    preview_only = 1;
    pl_dimensions();
    std::vector<PVI_TEXTREC> t = texts_of(PVE_SHAPE);
    ASSERT_EQ(t.size(), 1u);
    // The line is 30 units long, less than the four feet such a text can need, so the text moves
    // 25 units, two feet, beyond the end with the smaller y.
    EXPECT_NEAR(t[0].y, 150 - 25, 1e-6);
}

// The comments' lines at, one under and one over the 149 characters a
// header text line takes, with LF and CR LF: one text each, a longer line
// going on as the next, the line after it on the next row.
TEST_F(PlotDriver, HeaderCommentLinesAtTheTextWidth)
{
    dxf_device();
    preview_only = 1;
    // A text of 12 points, at 72.27 points to the inch, takes about 166 thousandths of an inch per
    // row.
    const double pitch = 12 / 72.27 * 1000;
    for (const char *eol : {"\n", "\r\n"}) {
        for (size_t len : {148, 149, 150}) {
            SCOPED_TRACE(std::to_string(len) + (eol[0] == '\r' ? " CR LF" : " LF"));
            std::ofstream(projdir + "/COMMENTS.TXT", std::ios::binary) << std::string(len, 'c') << eol << "NEXT" << eol;
            // pl_header adds to the lists, so without this the texts of the previous round would
            // be counted again.
            plotpreview_freelists();
            pl_header();
            std::vector<PVI_TEXTREC> c = texts_of(PVE_COMMENTS);
            // At 148 and 149 characters the line is one text and NEXT is the second. At 150 the
            // first text holds 149 characters, the one left over makes a text of its own, and NEXT
            // moves down to the third row.
            std::vector<std::string> want{std::string(std::min<size_t>(len, 149), 'c')};
            if (len > 149) want.push_back("c");
            want.push_back("NEXT");
            ASSERT_EQ(c.size(), want.size());
            for (size_t i = 0; i < c.size(); i++) {
                EXPECT_EQ(std::string(c[i].text), want[i]);
                EXPECT_NEAR(c[i].y, 3800 + i * pitch, 1e-6);
            }
        }
    }
}

// Header texts, read back from the preview records of a DXF run in plot
// units.
TEST_F(PlotDriver, HeaderKeywords)
{
    dxf_device();
    preview_only = 1;
    pl_header();
    std::vector<PVI_TEXTREC> h = texts_of(PVE_HEADER);
    ASSERT_NE(find_text(h, "12:00 2023-11-15"), nullptr);  // arrangement 1: time and date
    ASSERT_NE(find_text(h, "ROOF1"), nullptr);
    ASSERT_NE(find_text(h, "Scale: 0.125\" = 1'"), nullptr);
    EXPECT_EQ(find_text(h, "RESERVED LABEL"), nullptr);
    const PVI_TEXTREC *label = find_text(h, "CHECKED BY");
    // A fatal check, because the pointer is used straight away; the searches that are only
    // compared further down can go on after a miss.
    ASSERT_NE(label, nullptr);
    EXPECT_DOUBLE_EQ(label->x, 3000);
    EXPECT_DOUBLE_EQ(label->y, 6200);
    // Comments: the empty second line leaves its gap; pitch 12 / 72.27 inch.
    std::vector<PVI_TEXTREC> c = texts_of(PVE_COMMENTS);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_DOUBLE_EQ(c[0].y, 3800);
    EXPECT_NEAR(c[1].y, 3800 + 2 * 12 / 72.27 * 1000, 1e-6);
    EXPECT_STREQ(c[1].text, "THIRD COMMENT");
    ASSERT_EQ(texts_of(PVE_HDRNOTE1).size(), 1u);
    EXPECT_STREQ(texts_of(PVE_HDRNOTE1)[0].text, "HEADER NOTE ONE");

    // Other name options and model space.
    ASSERT_GE(open_storefile("MULT", 4, 1), 0);
    // The name's numbers work as options here: with -1 for x the time is left out and the date
    // stands alone. In the same way 0 in the file name record, instead of 1, asks for the whole
    // path in capitals.
    HDRREC r = hdrrec(15, "%TIMEDATE", "", -1, 5, 3000, 5500);
    h_put_rec(15, &r);
    r = hdrrec(16, "%FILENAME", "", 0, 0, 3000, 5200);
    h_put_rec(16, &r);
    close_storefile(4);
    plot_exporttype = 1;
    plotpreview_freelists();
    pl_header();
    // The old vector is replaced, so label, which led into it, must not be used from here on.
    h = texts_of(PVE_HEADER);
    EXPECT_NE(find_text(h, "2023-11-15"), nullptr);
    EXPECT_NE(find_text(h, "Scale: 1' = 1'"), nullptr);
    std::string folder = std::string(proj_dir) + "ROOF1";
    for (char &ch : folder) ch = (char)toupper((unsigned char)ch);
    EXPECT_NE(find_text(h, folder), nullptr);
    EXPECT_EQ(messages(), "");
}

TEST_F(PlotDriver, ANewHeaderHasNoBitmaps)
{
    std::string mult = projdir + "/MULT.H80";
    // Removing the stored header makes the next open start a new one, holding the default records
    // and none of those added in build.
    unlink(mult.c_str());
    ASSERT_GE(open_storefile("MULT", 4, 1), 0);
    ASSERT_EQ(copy_defheader(), 1);
    // Record 12 names a bitmap and is shown: before 13, so never drawn.
    HDRREC r = hdrrec(12, "%BMP(LOGO)", "", 100, 100, 9800, 600);
    h_put_rec(12, &r);
    close_storefile(4);
    raster_device(false);
    preview_only = 1;
    // Having no bitmap to draw counts as success, so the result is 1 and the header's element
    // stays empty.
    EXPECT_EQ(pl_bitmaps(), 1);
    EXPECT_EQ(pv_head[PVE_HEADER], nullptr);
    pl_header();
    EXPECT_EQ(find_text(texts_of(PVE_HEADER), "%BMP(LOGO)"), nullptr);
    EXPECT_EQ(messages(), "");
}

// North arrow of direction 0 and 10 feet at (9500, 6500) on DXF: in plot
// units L is 10 x 12.5 x 10 = 1250 and the figure runs along +x.
TEST_F(PlotDriver, NorthArrowPoints)
{
    dxf_device();
    preview_only = 1;
    // With the origin at zero the place passed to the arrow is its place on the sheet, and the
    // expected points follow from L alone.
    plot_origin = {0, 0};
    plotpreview_setelement(PVE_NORTHARROW);
    EXPECT_EQ(pl_northarrow(0, 10, 9500, 6500), 1);
    const double L = 1250, x = 9500, y = 6500;
    // The pointer starts at the given place, and its base lies half of L further on, at 9500 + 625
    // = 10125, with 62.5 to either side.
    EXPECT_TRUE(has_line(PVE_NORTHARROW, {x, y}, {x + 0.5 * L, y + 0.05 * L}));
    EXPECT_TRUE(has_line(PVE_NORTHARROW, {x + 0.5 * L, y + 0.05 * L}, {x + 0.5 * L, y - 0.05 * L}));
    EXPECT_TRUE(has_line(PVE_NORTHARROW, {x + 0.5 * L, y - 0.05 * L}, {x, y}));
    // The N: B2 - E, C2 - F, C2 - G, H - E.
    pnt b2 = {x + 0.67 * L, y + 0.08 * L}, c2 = {x + 0.67 * L, y - 0.08 * L};
    pnt e = {b2.x + 0.16 * L, b2.y}, f = {c2.x + 0.16 * L, c2.y};
    EXPECT_TRUE(has_line(PVE_NORTHARROW, b2, e));
    EXPECT_TRUE(has_line(PVE_NORTHARROW, c2, f));
    EXPECT_TRUE(has_line(PVE_NORTHARROW, c2, {b2.x + 0.105 * L, b2.y}));
    EXPECT_TRUE(has_line(PVE_NORTHARROW, {c2.x + 0.055 * L, c2.y}, e));
    EXPECT_TRUE(has_line(PVE_NORTHARROW, {x + 0.5 * L, y}, {x + 0.625 * L, y}));
    EXPECT_TRUE(has_line(PVE_NORTHARROW, {x + 0.75 * L, y + 0.125 * L}, {x + 0.75 * L, y + 0.25 * L}));
    EXPECT_TRUE(has_line(PVE_NORTHARROW, {x + 0.75 * L, y - 0.125 * L}, {x + 0.75 * L, y - 0.25 * L}));
    EXPECT_TRUE(has_line(PVE_NORTHARROW, {x + 0.875 * L, y}, {x + L, y}));
    // Three lines for the pointer, four for the N and four marks around it. The exact count also
    // rules out lines drawn twice.
    EXPECT_EQ(lines_of(PVE_NORTHARROW).size(), 3u + 4u + 4u);
}

// Legend entries on DXF: the label at (P.x - 2s, P.y + s) with s two feet,
// 250 plot units.
TEST_F(PlotDriver, ItemLegendSymbolsAndLabels)
{
    dxf_device();
    preview_only = 1;
    plot_origin = {0, 0};
    struct Case {
        int16_t type;
        const char *label;
    } cases[] = {{2, "New Drain"}, {16, "Unit on Curb"}, {24, "Expansion Joint"}, {1000, "User-Defined"}};
    for (const Case &c : cases) {
        plotpreview_freelists();
        // Recorded items go to the element selected last, so the element is chosen again after the
        // lists are emptied.
        plotpreview_setelement(PVE_HEADER);
        EXPECT_EQ(pl_item(c.type, 5000, 4000, 10, "Arial"), 1) << c.type;
        std::vector<PVI_TEXTREC> t = texts_of(PVE_HEADER);
        ASSERT_EQ(t.size(), 1u) << c.type;
        EXPECT_STRCASEEQ(t[0].text, c.label);
        // s is 2 * 12.5 * 10 = 250, so the label stands 500 to the left of the symbol and 250
        // further along y, at (4500, 4250).
        EXPECT_NEAR(t[0].x, 5000 - 500, 1e-6) << c.type;
        EXPECT_NEAR(t[0].y, 4000 + 250, 1e-6) << c.type;
    }
    // The joint's line: two feet either side along x.
    plotpreview_freelists();
    plotpreview_setelement(PVE_HEADER);
    pl_item(24, 5000, 4000, 10, "Arial");
    double lo = 1e9, hi = -1e9;
    for (const Line &l : lines_of(PVE_HEADER)) {
        lo = std::min({lo, l.x1, l.x2});
        hi = std::max({hi, l.x1, l.x2});
    }
    EXPECT_NEAR(lo, 4750, 1e-6);
    EXPECT_NEAR(hi, 5250, 1e-6);
    // A type without a symbol of its own is no error: the call returns 1 and leaves no message.
    EXPECT_EQ(pl_item(99, 5000, 4000, 10, "Arial"), 1);
    EXPECT_EQ(messages(), "");
}

TEST_F(PlotDriver, ZeroMultiplierAndScreenAreRefused)
{
    dxf_device();
    preview_only = 1;
    plot_mult = 0;
    EXPECT_EQ(pl_item(2, 5000, 4000, 10, "Arial"), 0);
    EXPECT_EQ(pl_northarrow(0, 10, 5000, 4000), 0);
    EXPECT_EQ(messages(), "ERROR(pl_item): Divide By Zero.\nERROR(pl_northarrow): Divide By Zero.\n");
    EXPECT_EQ(pv_head[PVE_HEADER], nullptr);
    // plot_mult is still zero here, yet the message names the plot type, so the device is checked
    // before the multiplier.
    output_device = OUT_SCREEN;
    EXPECT_EQ(pl_item(2, 5000, 4000, 10, "Arial"), 0);
    EXPECT_EQ(pl_northarrow(0, 10, 5000, 4000), 0);
    EXPECT_EQ(messages(), "ERROR(pl_item): Unknown plot type.\nERROR(pl_northarrow): Unknown plot type.\n");
}

TEST_F(PlotDriver, RasterRunMatchesTheGoldenBitmap)
{
    raster_device(true);
    EXPECT_EQ(p_plotter(3, 0, 5, 0, 1, 1, 1), 0);
    EXPECT_EQ(messages(), "");
    // The rows are read straight from raster_bits below, so drawing that is still held back has to
    // reach them first.
    pl_mono_flush(out_hdc);
    // One-bit rows as PBM: 1 is black in both.
    std::string pbm = "P4\n" + std::to_string(raster_width) + " " + std::to_string(raster_height) + "\n";
    // A row of 3300 pixels takes 413 bytes. The stride can be longer, so the rows are copied one
    // at a time and the padding stays out of the golden file.
    int row = (raster_width + 7) / 8;
    for (int y = 0; y < raster_height; y++) pbm.append((const char *)raster_bits + (size_t)y * raster_stride, row);
    check_golden(pbm, "fixture.pbm");
    // The border's top line (y 0.5 inch, 150 rows) is black along its run.
    int black = 0;
    // The leftmost pixel is the highest bit of its byte: x 150 is bit 1 of byte 18. The range
    // covers the 3000 pixels between the frame's corners, and the limit leaves some room at the
    // ends.
    for (int x = 150; x < 3150; x++) black += (raster_bits[150 * raster_stride + x / 8] >> (7 - x % 8)) & 1;
    EXPECT_GT(black, 2900);
    tiff_free();
    delete_plotpens();
}

TEST_F(PlotDriver, PrinterPagePlaysOntoThePdfPrinter)
{
    if (std::system("command -v pdftotext >/dev/null") != 0) GTEST_SKIP() << "needs poppler-utils";
    std::string pdf = projdir + "/plot.pdf";
    print_pdf(pdf);
    // print_pdf can give up without leaving this test, so the test stops here before it reads a
    // file that may not exist.
    if (HasFatalFailure()) return;
    std::string txt = projdir + "/plot.txt";
    ASSERT_EQ(std::system(("pdftotext \"" + pdf + "\" " + txt).c_str()), 0);
    std::string text = read_file_bytes(txt);
    for (const char *t : {"Project:", "SHOPPING MALL", "CHECKED BY", "ROOF1", "FIRST COMMENT", "HEADER NOTE ONE",
                          "ROOFING CO", "New Drain"})
        EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
    EXPECT_EQ(messages(), "");
}

namespace {

// An arc edge as stored (start, centre, end, turning direction) with the
// middle it was made to pass through.
struct ArcEdge {
    pnt s, e, c, mid;
    double dir;
};

ArcEdge arc_through(pnt s, pnt mid, pnt e)
{
    ArcEdge a{s, e, {}, mid, 0};
    // The circumcentre of the three points.
    double d = 2 * (s.x * (mid.y - e.y) + mid.x * (e.y - s.y) + e.x * (s.y - mid.y));
    double s2 = s.x * s.x + s.y * s.y, m2 = mid.x * mid.x + mid.y * mid.y, e2 = e.x * e.x + e.y * e.y;
    a.c = {(s2 * (mid.y - e.y) + m2 * (e.y - s.y) + e2 * (s.y - mid.y)) / d,
           (s2 * (e.x - mid.x) + m2 * (s.x - e.x) + e2 * (mid.x - s.x)) / d};
    // The direction is found by trial: the one whose computed middle falls on mid is kept. If
    // neither does, dir stays 0 and the check below fails.
    for (double dir : {ARC_RIGHT, ARC_LEFT}) {
        pnt m;
        arc_midpnt(&m, s, a.c, e, dir == ARC_LEFT);
        if (std::hypot(m.x - mid.x, m.y - mid.y) < 1e-3) a.dir = dir;
    }
    EXPECT_NE(a.dir, 0.0) << "the stored arc passes through its middle";
    return a;
}

// The point a fraction f along the arc from s to e (through mid), or with
// wrong set its mirror image across the chord: the other half's point.
pnt along(const ArcEdge &a, double f, bool wrong = false)
{
    auto ang = [&](pnt p) { return std::atan2(p.y - a.c.y, p.x - a.c.x); };
    double r = std::hypot(a.s.x - a.c.x, a.s.y - a.c.y), two = 2 * M_PI;
    // Differences of atan2 lie between minus and plus a full turn, so two turns are added before
    // fmod to make both angles positive.
    double sweep = std::fmod(ang(a.e) - ang(a.s) + 2 * two, two);
    double tomid = std::fmod(ang(a.mid) - ang(a.s) + 2 * two, two);
    // If the middle comes before the end when turning towards larger angles, that is the way the
    // arc runs. Otherwise it runs the other way round, by sweep minus a full turn.
    double d = tomid < sweep ? sweep : sweep - two, t = ang(a.s) + f * d;
    pnt p = {a.c.x + r * std::cos(t), a.c.y + r * std::sin(t)};
    if (!wrong) return p;
    // k gives the foot of p on the chord, and twice the foot less p is the mirror image. With the
    // chord at x 2100 the middle (2040, 400) becomes (2160, 400).
    double dx = a.e.x - a.s.x, dy = a.e.y - a.s.y, k = ((p.x - a.s.x) * dx + (p.y - a.s.y) * dy) / (dx * dx + dy * dy);
    return {2 * (a.s.x + k * dx) - p.x, 2 * (a.s.y + k * dy) - p.y};
}

// Checks the arcs' pixels through a mapping of world points to pixels and
// a test for a dark pixel: each arc runs dark from end to end through its
// stored middle, and the other half of its circle stays light.
void check_arc_pixels(const char *what, const std::vector<ArcEdge> &arcs,
                      const std::function<void(pnt, int *, int *)> &to_px, const std::function<bool(int, int)> &dark,
                      int reach, int clear)
{
    // Looks through a square about the mapped point, 5 by 5 pixels for a radius of 2, which allows
    // for rounding and the width of the line.
    auto dark_near = [&](pnt w, int rad) {
        int x, y;
        to_px(w, &x, &y);
        for (int dy = -rad; dy <= rad; dy++)
            for (int dx = -rad; dx <= rad; dx++)
                if (dark(x + dx, y + dy)) return true;
        return false;
    };
    for (size_t i = 0; i < arcs.size(); i++) {
        for (double f : {0.02, 0.2, 0.35, 0.5, 0.65, 0.8, 0.98})
            EXPECT_TRUE(dark_near(along(arcs[i], f), reach)) << what << ": arc " << i << " at " << f;
        // The fractions near 0 and 1 are left out here, because the arc and its mirror image meet
        // at the chord's ends and those pixels are dark for good reason.
        for (double f : {0.2, 0.35, 0.5, 0.65, 0.8})
            EXPECT_FALSE(dark_near(along(arcs[i], f, true), clear)) << what << ": arc " << i << " other half at " << f;
    }
}

}  // namespace

// Arc edges bulging out of their section and into it, on every plot
// output: the DXF's ARC entities (read with ezdxf), the preview, the
// raster of Export Plan and the printed page (rendered from the PDF).
class PlotArcs : public PlotDriver {
protected:
    std::vector<ArcEdge> arcs;
    void SetUp() override
    {
        PlotDriver::SetUp();
        // The first arc swells to x 2040, outside its section, which begins at 2100. The second
        // swells to 2510, inside a section that runs from 2450 to 2650.
        arcs = {arc_through({2100, 300}, {2040, 400}, {2100, 500}), arc_through({2450, 300}, {2510, 400}, {2450, 500})};
        const ArcEdge &a = arcs[0], &b = arcs[1];
        sectfix_addsection("OUT", '0', {{2350, 300}, a.s, {ARC_MARKER, a.dir}, a.c, a.e, {2350, 500}});
        sectfix_addsection("IN2", '0', {{2650, 300}, b.s, {ARC_MARKER, b.dir}, b.c, b.e, {2650, 500}});
        sectfix_enter("FILE00");
        // Both sections left of the header, the other halves of the
        // circles clear of every line and name.
        f_put_view(0, 2620, 700);
        f_put_view(1, 1820, 100);
        sect_stack_top = -1;
    }
    // World point to the sheet point of the DXF, in its units.
    static pnt sheet(pnt w)
    {
        double px, py;
        // Follows the steps of the export: world to plot units, the element's offset, the sheet
        // point, then the factor for model space. The expected points are thus in the units the
        // DXF file is written in.
        convert_toplot(w.x, w.y, &px, &py);
        plotpreview_addoffset(&px, &py);
        pnt s;
        dxf_sheetpoint(px, py, &s);
        return {s.x * dxf_modelfactor(), s.y * dxf_modelfactor()};
    }
    static void device_px(pnt w, int *x, int *y)
    {
        // For the raster and the printer the offset is added in world units, before the
        // conversion; the DXF path in sheet adds it after. w is a copy, so the caller's point
        // stays as it was.
        plotpreview_addoffset(&w.x, &w.y);
        printplot_worldtodev(w.x, w.y, x, y);
    }
};

TEST_F(PlotArcs, DxfArcsEndOnTheStoredEndsAndBulgeToTheStoredSide)
{
    if (std::system("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null") != 0) GTEST_SKIP() << "needs python3-ezdxf";
    std::string dxf = dxf_run();
    EXPECT_EQ(messages(), "");
    std::string path = projdir + "/arcs.dxf", want = projdir + "/arcs.txt";
    std::ofstream(path, std::ios::binary) << dxf;
    {
        // The stream lives in a block of its own, so that the file is flushed and closed before
        // the script reads it. Twelve digits keep rounding in the text well below the tolerance.
        std::ofstream out(want);
        out.precision(12);
        double tol = 0.01 * plot_scale;  // 0.01 ft on the sheet, in inches
        for (const ArcEdge &a : arcs) {
            pnt s = sheet(a.s), e = sheet(a.e), m = sheet(a.mid);
            out << s.x << ' ' << s.y << ' ' << e.x << ' ' << e.y << ' ' << m.x << ' ' << m.y << ' ' << tol << '\n';
        }
    }
    std::string cmd = "/usr/bin/python3 '" + std::string(PLNR_SOURCE_DIR) + "/tests/scripts/plotarcs_ezdxf.py' '" +
                      path + "' '" + want + "' > '" + projdir + "/arcs.out' 2>&1";
    int rc = std::system(cmd.c_str());
    EXPECT_EQ(rc, 0) << read_file_bytes(projdir + "/arcs.out");

    // The preview replays what the run recorded, in plot units; the view
    // shows the two sections (8 by 6 ft to the pixel).
    output_device = OUT_DXF;
    double x0, y0, x1, y1;
    convert_toplot(2000, 250, &x0, &y0);
    convert_toplot(2800, 850, &x1, &y1);
    plotpreview_addoffset(&x0, &y0);
    plotpreview_addoffset(&x1, &y1);
    // Converted corners need not keep their order along an axis, so the larger and smaller values
    // are sorted out before the view is set.
    set_view(0, 0, W, H, std::max(x0, x1), std::max(y0, y1), std::min(x0, x1), std::min(y0, y1));
    surface_fill(back_hdc, W, H, RGB(255, 255, 255));
    plotpreview_drawelement(PVE_SHAPE, 0, 0);
    auto to_px = [](pnt w, int *x, int *y) {
        double px, py;
        convert_toplot(w.x, w.y, &px, &py);
        plotpreview_addoffset(&px, &py);
        worldtoscreen(px, py, x, y);
    };
    // Any colour but white counts as drawn, since the preview may use coloured pens. Points off
    // the surface count as light.
    auto dark = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < W && y < H && (pl_get_pixel(back_hdc, x, y) & 0xFFFFFF) != RGB(255, 255, 255);
    };
    check_arc_pixels("preview", arcs, to_px, dark, 2, 1);
    output_device = OUT_SCREEN;
}

TEST_F(PlotArcs, RasterArcsRunThroughTheStoredMiddle)
{
    raster_device(true);
    EXPECT_EQ(p_plotter(3, 0, 5, 0, 1, 1, 1), 0);
    EXPECT_EQ(messages(), "");
    pl_mono_flush(out_hdc);
    auto dark = [](int x, int y) {
        // The search squares of check_arc_pixels can reach over the edge of the sheet, and the
        // bits must not be read there.
        if (x < 0 || y < 0 || x >= raster_width || y >= raster_height) return false;
        return ((raster_bits[(size_t)y * raster_stride + x / 8] >> (7 - x % 8)) & 1) != 0;
    };
    check_arc_pixels("raster", arcs, device_px, dark, 2, 2);
    tiff_free();
    delete_plotpens();
    output_device = OUT_SCREEN;
}

TEST_F(PlotArcs, PrintedArcsRunThroughTheStoredMiddle)
{
    if (std::system("command -v pdftoppm >/dev/null") != 0) GTEST_SKIP() << "needs poppler-utils";
    std::string pdf = projdir + "/arcs.pdf", base = projdir + "/arcs";
    print_pdf(pdf);
    if (HasFatalFailure()) return;
    // Smoothing is turned off, so a line's pixels stay fully dark and the limit of 128 separates
    // them clearly from the paper.
    std::string render = "pdftoppm -r 100 -gray -aa no -aaVector no -singlefile '" + pdf + "' '" + base + "'";
    ASSERT_EQ(std::system(render.c_str()), 0);
    std::string pgm = read_file_bytes(base + ".pgm");
    int iw = 0, ih = 0, maxv = 0, used = 0;
    ASSERT_EQ(sscanf(pgm.c_str(), "P5 %d %d %d%n", &iw, &ih, &maxv, &used), 3);
    const unsigned char *px = (const unsigned char *)pgm.data() + used + 1;
    // The pixels are read through a bare pointer further down, so a cut-off image has to end the
    // test here.
    ASSERT_GE(pgm.size(), (size_t)(used + 1 + iw * ih));
    // The device is the printable area (HORZSIZE by VERTSIZE mm), centred
    // on the rendered page.
    double pw = pdf_caps[2] / 25.4 * 100, ph = pdf_caps[3] / 25.4 * 100;
    // kx and ky turn printer dots into pixels of the page rendered at 100 to the inch, and ox and
    // oy are the margins left on each side of the printable area.
    double kx = pw / pdf_caps[0], ky = ph / pdf_caps[1], ox = (iw - pw) / 2, oy = (ih - ph) / 2;
    auto to_px = [&](pnt w, int *x, int *y) {
        device_px(w, x, y);
        *x = (int)std::lround(ox + *x * kx);
        *y = (int)std::lround(oy + *y * ky);
    };
    auto dark = [&](int x, int y) { return x >= 0 && y >= 0 && x < iw && y < ih && px[(size_t)y * iw + x] < 128; };
    check_arc_pixels("printed page", arcs, to_px, dark, 2, 2);
    EXPECT_EQ(messages(), "");
    // The device is set back only now, because the mapping above still relies on the printer setup
    // that print_pdf left in place.
    output_device = OUT_SCREEN;
}
