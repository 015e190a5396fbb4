#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "import/dxf.h"
#include "platform/testdrv.h"
#include "tests/import/dxf_testutil.h"
#include "tests/support/testenv.h"

namespace {

const std::string head = "  0\nSECTION\n  2\nENTITIES\n";
const std::string tail = "  0\nENDSEC\n  0\nEOF\n";

// Every number in both lists is finite, whatever the file held.
void expect_all_finite()
{
    for (const DXFENT *e = dxf_list.head; e; e = e->next) {
        ASSERT_TRUE(std::isfinite(e->x1) && std::isfinite(e->y1) && std::isfinite(e->x2) && std::isfinite(e->y2) &&
                    std::isfinite(e->angle1) && std::isfinite(e->angle2))
            << "node of type " << e->type;
        ASSERT_TRUE(e->type >= DXF_LINE && e->type <= DXF_TEXT);
        ASSERT_EQ(e->type == DXF_TEXT, e->text != nullptr);
    }
    for (const DXFOUTLINE *o = dxf_sections.head; o; o = o->next)
        for (int i = 0; i < o->count; i++)
            ASSERT_TRUE(std::isfinite(o->points[i].x) && std::isfinite(o->points[i].y));
    double b[4] = {0, 0, 0, 0};
    if (calc_dxfextents(&b[0], &b[1], &b[2], &b[3])) {
        for (double v : b) ASSERT_TRUE(std::isfinite(v));
    }
}

class DxfHostile : public ::testing::Test {
protected:
    void SetUp() override
    {
        DXFTESTSET set;
        set.dpsqr = 12.5;
        set.import_scale = 0.125;
        set.ignoreshape = 1;
        dxf_setup(set);
    }
    void TearDown() override
    {
        free_dxflist();
        free_dxfsections();
    }
    int read(const std::string &bytes, int *truncated = nullptr)
    {
        return dxf_read(dxf_writetemp("hostile.dxf", bytes), 0, truncated);
    }
};

TEST_F(DxfHostile, FileEndingInsideAPair)
{
    const std::string cut[] = {
        head + "  0\nLINE\n 10\n1\n 20\n2\n 11\n",      // a code without its value
        head + "  0\nLINE\n 10\n1\n 20\n2\n 11\n3\n 21", // the last line has no end
        head + "  0\nPOLYLINE\n 70\n1\n  0\nVERTEX\n 10\n",
        "  0\nSECTION\n  2\n",
        "  0\n",
        "",
        "\n",
    };
    for (const auto &bytes : cut) {
        EXPECT_EQ(read(bytes), 1);
        EXPECT_EQ(dxf_listcount(), 0);
        expect_all_finite();
    }
    EXPECT_TRUE(td_msgbox_log().empty());
}

TEST_F(DxfHostile, HugeAndNonFiniteNumbers)
{
    std::string body;
    const char *values[] = {"1e308", "-1.7976931348623157e308", "nan", "inf", "-inf", "1e400", "1e-320", "0", "4"};
    for (const char *a : values)
        for (const char *b : values) {
            body += std::string("  0\nLINE\n 10\n") + a + "\n 20\n" + b + "\n 11\n" + b + "\n 21\n" + a + "\n";
            body += std::string("  0\nCIRCLE\n 10\n") + a + "\n 20\n1\n 40\n" + b + "\n";
            body += std::string("  0\nARC\n 10\n1\n 20\n") + a + "\n 40\n" + b + "\n 50\n" + a + "\n 51\n" + b + "\n";
            body += std::string("  0\nTEXT\n 10\n") + a + "\n 20\n1\n 40\n" + b + "\n 50\n" + a + "\n  1\nWIDE TEXT\n";
            body += std::string("  0\nLWPOLYLINE\n 70\n1\n 10\n0\n 20\n0\n 42\n") + a + "\n 10\n" + b + "\n 20\n" + a +
                    "\n 42\n" + b + "\n 10\n5\n 20\n" + b + "\n 42\n" + a + "\n";
        }
    int skipped = 0;
    EXPECT_EQ(dxf_read(dxf_writetemp("hostile.dxf", head + body + tail), 0, nullptr, &skipped), 1);
    // Only the entities all of whose values are finite numbers within the
    // world are kept: 3 x 3 pairs, 7 nodes each (a polyline gives three).
    EXPECT_EQ(dxf_listcount(), 63);
    EXPECT_GE(skipped, 72 * 5);
    EXPECT_GT(dxf_dumpsections().size(), 0u);
    expect_all_finite();
    for (const DXFENT *e = dxf_list.head; e; e = e->next)
        EXPECT_TRUE(std::fabs(e->x1) <= DXF_WORLDLIMIT && std::fabs(e->y1) <= DXF_WORLDLIMIT);
}

// Each drawing made by ezdxf; at 100 world units per drawing unit.
TEST_F(DxfHostile, ValuesOutOfTheWorldAndOutlinesWithoutAreaAreCounted)
{
    std::string py = ezdxf_python();
    if (py.empty()) GTEST_SKIP() << "skipped: needs python3-ezdxf";
    const char *shape = ", close=True, dxfattribs={'layer': 'SHAPE'})";
    struct Case {
        std::string lines;
        int nodes, sections, skipped;
    } cases[] = {
        {"msp.add_line((1e300, 0), (2, 3))", 0, 0, 1},
        {"msp.add_line((0, 0), (1.7e308, 5))", 0, 0, 1},
        {"msp.add_line((nan, 0), (1, 2))", 0, 0, 1},
        {"msp.add_line((0, 0), (1, inf))", 0, 0, 1},
        {"msp.add_point((-inf, 1))", 0, 0, 1},
        {"msp.add_circle((0, 0), 1e305, dxfattribs={'layer': 'SHAPE'})", 0, 0, 1},
        {"msp.add_arc((5, 5), nan, 0, 90)", 0, 0, 1},
        {"msp.add_text('T', dxfattribs={'insert': (1, 1), 'height': 1e300})", 0, 0, 1},
        {std::string("msp.add_lwpolyline([(0, 0), (1e200, 0), (1e200, 1e200)]") + shape, 0, 0, 1},
        // no area: a point (its last vertex repeats the first, and counts
        // once), and a line walked there and back
        {std::string("msp.add_lwpolyline([(3, 3), (3, 3), (3, 3)]") + shape, 2, 0, 1},
        {std::string("msp.add_lwpolyline([(0, 0), (10, 0), (5, 0)]") + shape, 3, 0, 1},
        // an arc so flat that its centre lies beyond the world
        {std::string("msp.add_lwpolyline([(0, 0, 0, 0, 1e-12), (1, 0), (0, 1)]") + shape, 3, 0, 1},
        // at the edge of the world and just beyond it
        {std::string("msp.add_lwpolyline([(0, 0), (1e7, 0), (1e7, 1e7), (0, 1e7)]") + shape, 4, 1, 0},
        {std::string("msp.add_lwpolyline([(0, 0), (1.0000001e7, 0), (1e7, 1e7), (0, 1e7)]") + shape, 0, 0, 1},
        // sound outlines: a square, and two vertices made round by bulges
        {std::string("msp.add_lwpolyline([(0, 0), (4, 0), (4, 4), (0, 4)]") + shape, 4, 1, 0},
        {std::string("msp.add_lwpolyline([(0, 0, 0, 0, 1), (4, 0, 0, 0, 1)]") + shape, 2, 1, 0},
        {"msp.add_circle((0, 0), 2, dxfattribs={'layer': 'SHAPE'})", 1, 1, 0},
    };
    DXFTESTSET set;
    set.dpsqr = 12.5;
    set.import_scale = 0.125;
    dxf_setup(set);
    std::vector<std::pair<std::string, std::string>> drawings;
    for (const Case &c : cases)
        drawings.push_back({c.lines, dxf_writetemp("made" + std::to_string(drawings.size()) + ".dxf", "")});
    ASSERT_EQ(ezdxf_write(py, drawings), 1);
    int i = 0;
    for (const Case &c : cases) {
        int skipped = -1;
        EXPECT_EQ(dxf_read(drawings[i++].second, 0, nullptr, &skipped), 1);
        EXPECT_EQ(dxf_listcount(), c.nodes) << c.lines;
        EXPECT_EQ((int)dxf_dumpsections().size(), c.sections) << c.lines;
        EXPECT_EQ(skipped, c.skipped) << c.lines;
        expect_all_finite();
    }
    EXPECT_TRUE(td_msgbox_log().empty());
}

TEST_F(DxfHostile, ExtremeBulgesOnOrdinaryChords)
{
    std::string body;
    for (const char *b : {"1e308", "-1e308", "1e-300", "-1e-300", "1e-15", "0.9999999999999999", "1e16", "-1"})
        body += std::string("  0\nLWPOLYLINE\n 10\n0\n 20\n0\n 42\n") + b + "\n 10\n3\n 20\n4\n";
    EXPECT_EQ(read(head + body + tail), 1);
    EXPECT_EQ(dxf_listcount(), 8);
    expect_all_finite();
    EXPECT_TRUE(td_msgbox_log().empty());
}

TEST_F(DxfHostile, TenMegabyteLines)
{
    std::string big(10 * 1024 * 1024, 'W');
    // A value line and a code line far beyond the line limit.
    std::string bytes = head + "  0\nTEXT\n 10\n1\n 20\n2\n 40\n1\n  1\n" + big + "\n" + "  0\nLINE\n  10" +
                        std::string(10 * 1024 * 1024, ' ') + "\n1\n 20\n2\n 11\n3\n 21\n4\n" + tail;
    EXPECT_EQ(read(bytes), 1);
    EXPECT_EQ(dxf_dumplist(), std::vector<std::string>({"T '" + std::string(255, 'W') + "' -100 -200 100 0",
                                                        "L -100 -200 -300 -400"}));
}

TEST_F(DxfHostile, BinaryJunk)
{
    uint32_t seed = 12345;
    auto next = [&seed]() { return seed = seed * 1664525u + 1013904223u; };
    for (int round = 0; round < 4; round++) {
        std::string bytes = round % 2 ? head : "";
        for (int i = 0; i < 256 * 1024; i++) {
            uint32_t r = next() >> 24;
            // Sprinkle line ends, digits and keywords among the bytes.
            if (round >= 2 && r < 40) bytes += (r < 20) ? "\n  0\nLWPOLYLINE\n 10\n" : "\n 42\n9e9\n";
            else bytes += static_cast<char>(r);
        }
        EXPECT_EQ(read(bytes), 1);
        expect_all_finite();
    }
}

TEST_F(DxfHostile, AMillionVertices)
{
    std::string lw = head + "  0\nLWPOLYLINE\n  8\nSHAPE\n 70\n1\n";
    std::string poly = head + "  0\nPOLYLINE\n  8\nSHAPE\n 66\n1\n 70\n1\n";
    for (int i = 0; i < 1000000; i++) {
        // a zigzag: the vertices kept enclose an area
        std::string xy = " 10\n" + std::to_string(i % 1000) + "\n 20\n" + std::to_string(i / 1000 + i % 2) + "\n";
        lw += xy + " 42\n0.5\n";
        poly += "  0\nVERTEX\n" + xy;
    }
    poly += "  0\nSEQEND\n";
    for (const std::string *bytes : {&lw, &poly}) {
        auto t0 = std::chrono::steady_clock::now();
        int truncated = 0;
        DXFREPORT rep;
        EXPECT_EQ(dxf_read(dxf_writetemp("hostile.dxf", *bytes + tail), 0, &truncated, nullptr, &rep), 1);
        double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        EXPECT_LT(secs, 20.0);
        EXPECT_EQ(truncated, 1);
        // The segments between the 199 vertices kept; no made-up closing
        // segment, and no section of part of the outline.
        EXPECT_EQ(dxf_listcount(), 198);
        EXPECT_EQ(dxf_dumpsections().size(), 0u);
        EXPECT_EQ(rep.cut, 1);
        expect_all_finite();
    }
}

TEST_F(DxfHostile, SectionsLeftOpenAndNested)
{
    // ENTITIES without ENDSEC, then BLOCKS: nothing of the block is read.
    std::string bytes = head + "  0\nLINE\n 10\n1\n 20\n1\n 11\n2\n 21\n2\n" +
                        "  0\nSECTION\n  2\nBLOCKS\n  0\nLINE\n 10\n5\n 20\n5\n 11\n6\n 21\n6\n  0\nENDSEC\n";
    EXPECT_EQ(read(bytes), 1);
    EXPECT_EQ(dxf_dumplist(), std::vector<std::string>({"L -100 -100 -200 -200"}));
    // A POLYLINE that never sees SEQEND still ends at the next entity.
    bytes = head + "  0\nPOLYLINE\n 70\n0\n  0\nVERTEX\n 10\n0\n 20\n0\n  0\nVERTEX\n 10\n1\n 20\n0\n" +
            "  0\nPOINT\n 10\n3\n 20\n3\n" + tail;
    EXPECT_EQ(read(bytes), 1);
    EXPECT_EQ(dxf_dumplist(), std::vector<std::string>({"L 0 0 -100 0", "P -300 -300"}));
    // VERTEX and SEQEND with no POLYLINE are ignored.
    bytes = head + "  0\nVERTEX\n 10\n1\n 20\n1\n  0\nSEQEND\n  0\nLINE\n 11\n1\n" + tail;
    EXPECT_EQ(read(bytes), 1);
    EXPECT_EQ(dxf_dumplist(), std::vector<std::string>({"L 0 0 -100 0"}));
}

// A group-code line that is not a number makes its pair unrecognised: it is
// skipped, and the entity around it keeps every vertex.
TEST_F(DxfHostile, JunkGroupCodesAreSkipped)
{
    const std::string square = "  0\nLWPOLYLINE\n  8\nSHAPE\n 70\n1\n 10\n0\n 20\n0\n 10\n8\n 20\n0\n";
    const std::string rest = " 10\n8\n 20\n8\n 10\n0\n 20\n8\n";
    const std::vector<std::string> want = {"L 0 0 -800 0", "L -800 0 -800 -800", "L -800 -800 0 -800", "L 0 -800 0 0"};
    for (const char *junk : {"Q9", "", "1O", "10.5", "- 10", "0x0A", "10 20", "\x01"}) {
        SCOPED_TRACE(junk);
        EXPECT_EQ(read(head + square + junk + "\nLINE\n" + rest + tail), 1);
        EXPECT_EQ(dxf_dumplist(), want);
        EXPECT_EQ(dxf_dumpsections().size(), 1u);
    }
    // blanks around a code are still a code
    EXPECT_EQ(read(head + square + " 10 \n99\n\t20\t\n99\n" + rest + tail), 1);
    EXPECT_EQ(dxf_listcount(), 5);
}

// Inputs that once broke the reader, kept as they were found.
TEST_F(DxfHostile, RegressionInputs)
{
    std::string dir = fixture_path("dxf/regress");
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no regression inputs";
    int n = 0;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().string());
        for (int preview = 0; preview < 2; preview++) {
            EXPECT_EQ(dxf_read(entry.path().string(), preview, nullptr), 1);
            expect_all_finite();
        }
        n++;
    }
    EXPECT_GT(n, 0);
}

}  // namespace
