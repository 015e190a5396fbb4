// The DXF export writer: golden files byte for byte, the number format,
// monochrome and model space, an abort and a failing disk.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "output/dxfwrite.h"
#include "tests/output/output_support.h"
#include "tests/support/testenv.h"
#include "tests/support/writefault.h"

namespace {

// Builds on the plot device fixture with fixed settings, since the golden files depend on each of
// them: a changed colour, scale or flag here changes the bytes written. Tests write through
// write_sample() or open and close the writer themselves, then read the finished file back.
class DxfOut : public PlotDevice {
protected:
    std::string dir;
    void SetUp() override
    {
        PlotDevice::SetUp();
        dir = test_tempdir("dxfout");
        output_device = OUT_DXF;
        plot_mult = 10;
        dxf_advanced = 1;
        letter1 = 0;
        noneedgetype = 7;
        shape = 7;
        lowarea = 8;
        note = 0;
        dpsqr = 12.5;
        // The echo window is the sheet in plot units.
        set_view(0, 0, W, H, 11000, 8500, 0, 0);
    }
    void TearDown() override
    {
        // Closes a file that a failed assertion left open; with none open it does nothing. The
        // disk fault is lifted too, so it cannot reach the next test.
        dxf_abort();
        wf_clear();
        PlotDevice::TearDown();
    }
    std::string path(const char *name) { return dir + "/" + name; }
    // One of everything the writer makes.
    void sample()
    {
        pnt a = {100, 200}, b = {300, 250};
        // The class comes before the drawing calls because it sets the layer and colour that the
        // following entities are written with.
        set_drawclass(DRAW_SHAPE, 0);
        dxf_moveto(&a);
        dxf_lineto(&b);
        pnt c = {400, 300};
        dxf_circle(&c, 50, 0, 0, 0, 0, &c, 0);
        pnt k = {500, 400}, s = {525, 400};
        dxf_arc(&k, 25, &s, 0, 90);
        set_drawclass(DRAW_NOTETEXT, 0);
        dmpldxf_moveto(2000, 3000);
        dmpldxf_str(170, 1, 1, "NOTE 1");
        set_drawclass(DRAW_HEADERTEXT, 0);
        dxf_hdrstr("TITLE", 5000, 1000, 12, 90);
        set_drawclass(DRAW_LOWAREA, 0);
        pnt t0 = {100, 600}, t1 = {160, 600}, t2 = {130, 660};
        dxf_triquad(&t0, &t1, &t2, 1, 1, 0, 1, 0, &t0, 0);
        pnt d = {600, 500}, hole = {610, 500};
        dxf_circle(&d, 40, 1, 0, 1, 1, &hole, 10);
        set_drawclass(DRAW_PLOTARROW, 0);
        pnt tip = {700, 600}, tail = {800, 600}, b1 = {720, 590}, b2 = {720, 610};
        dxf_arrow(&tip, &tail, &b1, &b2);
    }
    std::string write_sample(const char *name)
    {
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns a string.
        EXPECT_EQ(dxf_open(path(name).c_str()), 1);
        dxf_head();
        sample();
        EXPECT_EQ(dxf_close(), 1);
        // Read after the close, when everything has reached the file.
        return read_file_bytes(path(name));
    }
    // The values that follow a group code, in order.
    static std::vector<std::string> values_of(const std::string &dxf, int code)
    {
        std::vector<std::string> v;
        std::istringstream in(dxf);
        std::string c, value;
        // Lines are taken in pairs, code then value, so a value that looks like a code is never
        // mistaken for one.
        while (std::getline(in, c) && std::getline(in, value)) {
            if (!c.empty() && c.back() == '\r') c.pop_back();
            if (!value.empty() && value.back() == '\r') value.pop_back();
            // atoi skips the blanks that pad the code, so "  5" matches 5.
            if (std::atoi(c.c_str()) == code) v.push_back(value);
        }
        return v;
    }
    void check_golden(const std::string &got, const char *name)
    {
        std::string golden = fixture_path((std::string("dxfout/") + name).c_str());
        // With this variable set the golden file is rewritten first and then compared with itself,
        // so such a run updates the files and proves nothing about the output.
        if (std::getenv("PLNR_WRITE_GOLDEN")) std::ofstream(golden, std::ios::binary) << got;
        // Compared as a bool, so a mismatch names the file instead of printing both texts in full.
        EXPECT_TRUE(got == read_file_bytes(golden)) << name;
    }
};

}  // namespace

TEST_F(DxfOut, GoldenFiles)
{
    std::string adv = write_sample("ADV.DXF");
    check_golden(adv, "advanced.dxf");
    // Handles start again at 1 in every file.
    EXPECT_TRUE(write_sample("AGAIN.DXF") == adv);
    dxf_advanced = 0;
    std::string plain = write_sample("PLAIN.DXF");
    check_golden(plain, "plain.dxf");
    // The plain form carries no handles (code 5), no subclass markers (code 100) and no hatches.
    EXPECT_TRUE(values_of(plain, 5).size() == 0);
    EXPECT_TRUE(values_of(plain, 100).empty());
    EXPECT_EQ(plain.find("HATCH"), std::string::npos);
    // Every line ends CR LF and every code is three characters wide.
    std::istringstream in(adv);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ASSERT_FALSE(line.empty());
        EXPECT_EQ(line.back(), '\r') << n;
        // getline removes the LF and keeps the CR, so a code line of three characters measures 4.
        // Even lines are codes, odd lines values.
        if (n % 2 == 0) {
            EXPECT_EQ(line.size(), 4u) << n;
        }
        n++;
    }
}

TEST_F(DxfOut, PrecisionMonochromeAndModelSpace)
{
    export_precision = 3;
    ASSERT_EQ(dxf_open(path("P.DXF").c_str()), 1);
    dxf_head();
    set_drawclass(DRAW_SHAPE, 0);
    // With plot_mult 10, 100 plot units are one sheet unit, counted back from the far corner at
    // (11, 8.5): x is 11 - 0.5 = 10.5 and y is 8.5 - 1 = 7.5. Point b at 0,0 is that corner, hence
    // 8.500 for the second y.
    pnt a = {50, 100}, b = {0, 0};  // sheet (10.5, 7.5)
    dxf_moveto(&a);
    dxf_lineto(&b);
    ASSERT_EQ(dxf_close(), 1);
    std::string p = read_file_bytes(path("P.DXF"));
    EXPECT_EQ(values_of(p, 10), std::vector<std::string>{"10.500"});
    EXPECT_EQ(values_of(p, 21), std::vector<std::string>{"8.500"});

    export_precision = 6;
    exportdxf_monochrome = 1;
    // Neither setting is a colour that exports as 7 by itself, so the 7s must come from the
    // monochrome flag.
    shape = 4;
    letter1 = 9;
    std::string mono = write_sample("M.DXF");
    for (const std::string &v : values_of(mono, 62)) EXPECT_EQ(v, "7");

    // Model space: dpsqr 12.5 makes every length 96 times; angles stay.
    exportdxf_monochrome = 0;
    std::string paper = write_sample("PAPER.DXF");
    plot_exporttype = 1;
    std::string model = write_sample("MODEL.DXF");
    plot_exporttype = 0;
    for (int code : {10, 20, 11, 21, 40}) {
        auto pv = values_of(paper, code), mv = values_of(model, code);
        // An ASSERT, since the loop below uses one index for both lists.
        ASSERT_EQ(pv.size(), mv.size()) << code;
        for (size_t i = 0; i < pv.size(); i++) {
            if (pv[i] == "0.0") continue;  // the hatch's fixed elevation point
            // The paper value is rounded to six decimals, so it may be off by 0.0000005. Times 96
            // that is 0.000048, which the tolerance of 0.0001 leaves room for.
            EXPECT_NEAR(std::atof(mv[i].c_str()), 96 * std::atof(pv[i].c_str()), 1e-4) << code << " " << i;
        }
    }
    // Compared as text: an angle must not change by a single digit.
    EXPECT_EQ(values_of(paper, 50), values_of(model, 50));
    EXPECT_EQ(values_of(paper, 51), values_of(model, 51));
}

TEST_F(DxfOut, PreviewWritesNothingAndAbortLeavesNoEnd)
{
    ASSERT_EQ(dxf_open(path("A.DXF").c_str()), 1);
    dxf_head();
    // Switched on after the head is written, so the file is open and has its sections but must
    // gain no entity.
    preview_only = 1;
    sample();
    preview_only = 0;
    dxf_abort();
    std::string a = read_file_bytes(path("A.DXF"));
    const std::string end = "  2\r\nENTITIES\r\n";
    ASSERT_GT(a.size(), end.size());
    // The file stops right after the ENTITIES heading: the sample added nothing, and the abort
    // wrote neither ENDSEC nor EOF.
    EXPECT_EQ(a.substr(a.size() - end.size()), end);
    EXPECT_EQ(a.find("LINE\r\n"), std::string::npos);
    EXPECT_EQ(a.find("EOF"), std::string::npos);
    EXPECT_NE(a.find("ENTITIES\r\n"), std::string::npos);
    // The preview still drew and recorded everything.
    EXPECT_NE(pv_head[PVE_SHAPE], nullptr);
    dxf_abort();  // nothing open: nothing happens
}

TEST_F(DxfOut, FailedWriteIsReportedAtClose)
{
    ASSERT_EQ(dxf_open(path("F.DXF").c_str()), 1);
    dxf_head();
    // Set after the open and the head, so both succeed and the fault strikes while entities are
    // written. The 2000 samples come to far more than the 100 bytes allowed.
    wf_disk_full_after(100);
    for (int i = 0; i < 2000; i++) sample();
    // Emptied just before the close, so the one message found below must come from dxf_close().
    td_msgbox_clear();
    EXPECT_EQ(dxf_close(), 0);
    wf_clear();
    auto log = td_msgbox_log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].text.find("ERROR(dxf_close): Could not write DXF file."), std::string::npos);
    td_msgbox_clear();
    // The next file starts clean.
    write_sample("G.DXF");
}

// Numbers and codes are formatted by hand; they must read exactly as the
// printf formats the file has always had: "%.*f", "%3d", "%d", "%X".
TEST(DxfNumbers, WrittenAsPrintfWritesThem)
{
    // Chosen for the hard cases: exact halves, where rounding at precision 0 has a tie to settle,
    // 2.675, which has no exact binary form, negative values that round to zero but keep their
    // sign, and numbers too long for the buffer.
    const double values[] = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 2.675, 1e-7, -1e-7, 123456.789012345,
                             -98765.4321, 1e15, 1e22, -1e40, 1e300, 0.1 + 0.2, 11000.0 / 3};
    int saved = export_precision;
    for (int prec : {-1, 0, 1, 2, 4, 6, 10, 17, 20, 25}) {
        export_precision = prec;
        // The writer is expected to hold the precision between 0 and 20, so -1 prints as 0 and 25
        // as 20.
        int p = prec < 0 ? 0 : prec > 20 ? 20 : prec;
        for (double v : values) {
            char got[64], want[64];
            dxf_num(v, got);
            // 1e300 has 301 digits, so snprintf cuts it to 63 characters, and dxf_num() must stop
            // at the same place.
            snprintf(want, sizeof want, "%.*f", p, v);
            EXPECT_STREQ(got, want) << v << " at " << prec;
        }
    }
    // No fixture resets the setting for a plain TEST, so it is put back by hand.
    export_precision = saved;
    std::string path = test_tempdir("dxfnum") + "/N.DXF";
    std::string want;
    ASSERT_EQ(dxf_open(path.c_str()), 1);
    // The lowest int is written as a subtraction because 2147483648 does not fit an int literal.
    const int ints[] = {0, 1, -1, 9, 10, 99, 100, 999, 1000, -99, -100, 2147483647, -2147483647 - 1};
    for (int v : ints) {
        // The codes run from one digit to four: 0 is padded to three characters, while 1071 is
        // wider than the field and is printed whole.
        for (int code : {0, 5, 10, 62, 100, 999, 1071}) {
            char g[64];
            dxf_groupint(code, v);
            snprintf(g, sizeof g, "%3d\r\n%d\r\n", code, v);
            want += g;
            dxf_grouphex(code, v);
            // The cast gives negative numbers their two's complement form, so -1 is expected as
            // FFFFFFFF.
            snprintf(g, sizeof g, "%3d\r\n%X\r\n", code, (unsigned)v);
            want += g;
        }
    }
    ASSERT_EQ(dxf_close(), 1);
    // dxf_head() was not called, so the file holds the groups and, after them, the ENDSEC and EOF
    // that dxf_close() adds.
    EXPECT_EQ(read_file_bytes(path), want + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
}
