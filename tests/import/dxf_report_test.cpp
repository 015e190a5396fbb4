// The reader with drawings as drawing programs write them: planes facing
// down or tilted, meshes, paper space, kinds not imported, the texts'
// encodings, and outlines that lost points.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "import/dxf.h"
#include "platform/testdrv.h"
#include "tests/import/dxf_testutil.h"
#include "tests/support/testenv.h"

namespace {

using Texts = std::vector<std::string>;

std::string entities(const std::string &body)
{
    return "  0\nSECTION\n  2\nENTITIES\n" + body + "  0\nENDSEC\n  0\nEOF\n";
}

std::string header(const char *acadver, const char *codepage)
{
    std::string h = "  0\nSECTION\n  2\nHEADER\n";
    if (acadver) h += std::string("  9\n$ACADVER\n  1\n") + acadver + "\n";
    if (codepage) h += std::string("  9\n$DWGCODEPAGE\n  3\n") + codepage + "\n";
    return h + "  0\nENDSEC\n";
}

std::string circle(const char *ext) { return std::string("  0\nCIRCLE\n 10\n2\n 20\n3\n 40\n1\n") + ext; }

std::string text(const std::string &t) { return "  0\nTEXT\n 10\n0\n 20\n0\n 40\n1\n  1\n" + t + "\n"; }

// A polyline of n vertices on a zigzag; last_is_first ends it on its start.
std::string long_lwpoly(const char *extra, int n, int last_is_first)
{
    std::string s = std::string("  0\nLWPOLYLINE\n  8\nSHAPE\n") + extra;
    for (int i = 0; i < n; i++) {
        int j = (last_is_first && i == n - 1) ? 0 : i;
        int x = j, y = j % 2 + 1;
        s += " 10\n" + std::to_string(x) + "\n 20\n" + std::to_string(y) + "\n";
    }
    return s;
}

std::string mesh(int n)
{
    std::string s = "  0\nPOLYLINE\n 66\n1\n 70\n64\n";
    for (int i = 0; i < n; i++) s += "  0\nVERTEX\n 10\n" + std::to_string(i) + "\n 20\n1\n 70\n192\n";
    return s + "  0\nVERTEX\n 10\n0\n 20\n0\n 70\n128\n 71\n1\n 72\n2\n 73\n3\n  0\nSEQEND\n";
}

std::string kinds(const DXFREPORT &r)
{
    std::string s;
    for (int i = 0; i < r.nkinds; i++)
        s += std::string(i ? " " : "") + r.kinds[i].name + ":" + std::to_string(r.kinds[i].count);
    return s;
}

struct ReportCase {
    const char *name;
    std::string file;
    Texts list;  // the nodes; for the long polylines only how many, in nodes
    int nodes;
    int truncated, cut, tilted, paper, other, sections;
    const char *kinds;
};

const std::string many_kinds = [] {
    std::string s;
    for (int i = 0; i < 40; i++) s += "  0\nKIND" + std::to_string(i) + "\n";
    return s;
}();

// World units are the drawing's turned by 180 degrees (dpsqr = import_scale = 1).
const ReportCase report_cases[] = {
    {"DownFacingCircleMirrors", entities(circle("230\n-1\n")), {"C 2 -3 1"}, 1, 0, 0, 0, 0, 0, 0, ""},
    {"NearlyDownIsDown", entities(circle("210\n1e-12\n220\n0\n230\n-1\n")), {"C 2 -3 1"}, 1, 0, 0, 0, 0, 0, 0, ""},
    {"DirectionNeedNotBeUnit", entities(circle("230\n-2.5\n")), {"C 2 -3 1"}, 1, 0, 0, 0, 0, 0, 0, ""},
    {"SlightlyTiltedIsSkipped", entities(circle("210\n1e-6\n220\n0\n230\n-1\n")), {}, 0, 0, 0, 1, 0, 0, 0, ""},
    {"NoDirectionIsUp", entities(circle("210\n0\n220\n0\n230\n0\n")), {"C -2 -3 1"}, 1, 0, 0, 0, 0, 0, 0, ""},
    {"ArcAcrossZeroMirrors", entities("  0\nARC\n 10\n2\n 20\n1\n 40\n1\n 50\n350\n 51\n10\n230\n-1\n"),
     {"A 2 -1 1 170 190"}, 1, 0, 0, 0, 0, 0, 0, ""},
    {"TextAngleMirrors", entities("  0\nTEXT\n 10\n3\n 20\n4\n 40\n1\n 50\n30\n  1\nT\n230\n-1\n"),
     {"T 'T' 3 -4 1 150"}, 1, 0, 0, 0, 0, 0, 0, ""},
    // Lines and 3D polylines are in world coordinates whatever their direction.
    {"LineKeepsItsPlace", entities("  0\nLINE\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n210\n1\n220\n0\n230\n0\n"),
     {"L -1 -2 -3 -4"}, 1, 0, 0, 0, 0, 0, 0, ""},
    {"Polyline3dKeepsItsPlace",
     entities("  0\nPOLYLINE\n 70\n8\n230\n-1\n  0\nVERTEX\n 10\n1\n 20\n1\n  0\nVERTEX\n 10\n2\n 20\n1\n"
              "  0\nSEQEND\n"),
     {"L -1 -1 -2 -1"}, 1, 0, 0, 0, 0, 0, 0, ""},
    {"Polyline2dMirrorsWithItsBulges",
     entities("  0\nPOLYLINE\n 70\n0\n230\n-1\n  0\nVERTEX\n 10\n1\n 20\n1\n 42\n1\n  0\nVERTEX\n 10\n3\n 20\n1\n"
              "  0\nSEQEND\n"),
     {"A 2 -1 1 180 0"}, 1, 0, 0, 0, 0, 0, 0, ""},
    // Meshes and paper space are left out before their points count.
    {"MeshIsLeftOutWhole", entities(mesh(250) + "  0\nLINE\n 10\n5\n 20\n5\n 11\n6\n 21\n6\n"),
     {"L -5 -5 -6 -6"}, 1, 0, 0,
     0, 0, 1, 0, "POLYLINE (mesh):1"},
    {"PaperSpaceIsLeftOut", entities(long_lwpoly(" 67\n1\n 70\n1\n", 250, 0) + circle(" 67\n1\n")), {}, 0, 0, 0,
     0, 2, 0,
     0, ""},
    {"ModelSpaceFlagKeeps", entities(circle(" 67\n0\n")), {"C -2 -3 1"}, 1, 0, 0, 0, 0, 0, 0, ""},
    // An outline closed by ending on its start, cut: no section, no closing.
    {"CutOutlineEndingOnItsStart", entities(long_lwpoly(" 70\n0\n", 250, 1)), {}, 198, 1, 1, 0, 0, 0, 0, ""},
    {"CutOutlineClosedByItsFlag", entities(long_lwpoly(" 70\n1\n", 250, 0)), {}, 198, 1, 1, 0, 0, 0, 0, ""},
    {"CutOpenPolylineIsNoOutline", entities(long_lwpoly(" 70\n0\n", 250, 0)), {}, 198, 1, 0, 0, 0, 0, 0, ""},
    {"WholeOutlineIsASection", entities(long_lwpoly(" 70\n1\n", 199, 0)), {}, 199, 0, 0, 0, 0, 0, 1, ""},
    // Kinds by name in upper case; attributes, the file's end and names
    // that are no words are not kinds of their own.
    {"KindsByName",
     entities("  0\ninsert\n  0\nATTRIB\n  0\nSEQEND\n  0\nINSERT\n  0\nMText\n  0\nX\x01Y\n  0\nEOF\n"), {}, 0,
     0, 0, 0, 0,
     3, 0, "INSERT:2 MTEXT:1"},
    {"KindsBeyondTheTableStillCount", entities(many_kinds), {}, 0, 0, 0, 0, 0, 40, 0, nullptr},
};

class DxfReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(DxfReport, LeftOutAndWhy)
{
    const ReportCase &c = GetParam();
    dxf_setup({});
    int truncated = -1;
    DXFREPORT r;
    ASSERT_EQ(dxf_read(dxf_writetemp("report.dxf", c.file), 0, &truncated, nullptr, &r), 1);
    EXPECT_EQ(dxf_listcount(), c.nodes);
    if (!c.list.empty()) {
        EXPECT_EQ(dxf_dumplist(), c.list);
    }
    EXPECT_EQ(truncated, c.truncated);
    EXPECT_EQ(r.cut, c.cut);
    EXPECT_EQ(r.tilted, c.tilted);
    EXPECT_EQ(r.paper, c.paper);
    EXPECT_EQ(r.other, c.other);
    EXPECT_EQ((int)dxf_dumpsections().size(), c.sections);
    if (c.kinds) {
        EXPECT_EQ(kinds(r), c.kinds);
    } else {
        EXPECT_EQ(r.nkinds, DXF_KINDS);
    }
    EXPECT_TRUE(td_msgbox_log().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, DxfReport, ::testing::ValuesIn(report_cases),
                         [](const ::testing::TestParamInfo<ReportCase> &i) { return std::string(i.param.name); });

// Texts by the file's version and code page, as Windows-1252.
TEST(DxfReportText, DecodedByVersionAndCodePage)
{
    static const struct {
        const char *acadver, *codepage;
        std::string in, want;
    } cases[] = {
        {nullptr, nullptr, "30\xb0 Gr\xfc\xdf" "e", "30\xb0 Gr\xfc\xdf" "e"},      // none: Windows-1252
        {"AC1018", "ANSI_1252", "30\xb0", "30\xb0"},
        {"AC1021", "ANSI_1252", "30\xc2\xb0 \xe2\x82\xac \xd0\x96", "30\xb0 \x80 ?"},  // UTF-8 from AC1021
        {"ac1032", nullptr, "Gr\xc3\xbc\xc3\x9f" "e \xf0\x9f\x98\x80!", "Gr\xfc\xdf" "e ?!"},
        {"AC1027", nullptr, "bad \xff byte", "bad ? byte"},
        {"AC1015", "ANSI_1251", "\xc6\xe0 \xb9", "?? ?"},                            // Cyrillic, then No.
        {"AC1015", "ANSI_1250", "\xa3\xf3" "d\x9f \x9e", "?\xf3" "d? \x9e"},
        {"AC1009", "DOS850", "\xb0", "\xb0"},  // a code page not known reads as Windows-1252
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        dxf_setup({});
        std::string file = header(c.acadver, c.codepage) + entities(text(c.in));
        ASSERT_EQ(dxf_read(dxf_writetemp("enc.dxf", file), 0, nullptr), 1);
        ASSERT_NE(dxf_list.head, nullptr);
        EXPECT_EQ(std::string(dxf_list.head->text), c.want);
    }
}

// A file cut short: what came before the cut is kept and told; a file
// that ends as a file should is not cut, nor one with no section at all.
TEST(DxfReportCut, CutShortIsToldWithWhatWasKept)
{
    const std::string line = "  0\nLINE\n 10\n1\n 20\n1\n 11\n2\n 21\n2\n";
    static const struct {
        const char *name;
        std::string file;  // a fixture's name, or the file's bytes
        int unended, entities, kept, nodes, sections;
    } cases[] = {
        {"InsideTheFourthEntity", "dxf/cut_entities.dxf", 1, 1, 3, 6, 1},
        {"InsideTheFirstEntity", "dxf/cut_first.dxf", 1, 1, 0, 0, 0},
        {"InsideTheHeader", "dxf/cut_header.dxf", 1, 0, 0, 0, 0},
        {"BetweenSections", header("AC1009", nullptr), 1, 0, 0, 0, 0},
        {"EntitiesEndedThenCut", entities(line).substr(0, entities(line).size() - 8) + "  0\nSECTION\n  2\nOBJ", 0,
         1, 1, 1, 0},
        {"EofWithoutEndsec", "  0\nSECTION\n  2\nENTITIES\n" + line + "  0\nEOF\n", 0, 1, 1, 1, 0},
        {"Whole", "dxf/mixed.dxf", 0, 1, 6, 8, 1},
        {"NoSectionAtAll", line, 0, 0, 0, 0, 0},
        {"Empty", "", 0, 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dxf_setup({});
        std::string path = c.file.rfind("dxf/", 0) == 0 ? fixture_path(c.file.c_str())
                                                          : dxf_writetemp("cut.dxf", c.file);
        DXFREPORT r;
        ASSERT_EQ(dxf_read(path, 0, nullptr, nullptr, &r), 1);
        EXPECT_EQ(r.unended, c.unended);
        EXPECT_EQ(r.entities, c.entities);
        EXPECT_EQ(r.kept, c.kept);
        EXPECT_EQ(dxf_listcount(), c.nodes);
        EXPECT_EQ((int)dxf_dumpsections().size(), c.sections);
        EXPECT_TRUE(td_msgbox_log().empty());
    }
}

// Values not wholly numbers skip their entities, counted with the others
// whose values are not numbers.
TEST(DxfReportText, ValuesNotWhollyNumbersSkipTheirEntities)
{
    dxf_setup({});
    DXFREPORT r;
    ASSERT_EQ(dxf_read(fixture_path("dxf/not_numbers.dxf"), 0, nullptr, nullptr, &r), 1);
    EXPECT_EQ(r.skipped, 2);
    EXPECT_EQ(r.kept, 1);
    std::string bad;
    for (const char *v : {"2,5", "1.5.2", "3 4", "0x10", ""})
        bad += std::string("  0\nCIRCLE\n 10\n1\n 20\n1\n 40\n") + v + "\n";
    bad += "  0\nARC\n 10\n1\n 20\n1\n 40\n1\n 50\n0\n 51\n90deg\n";
    bad += "  0\nLWPOLYLINE\n 10\n0\n 20\n0\n 42\n0,5\n 10\n1\n 20\n0\n";
    bad += "  0\nTEXT\n 10\n0\n 20\n0\n 40\n1\n 50\n45\xb0\n  1\nT\n";
    ASSERT_EQ(dxf_read(dxf_writetemp("bad.dxf", entities(bad)), 0, nullptr, nullptr, &r), 1);
    EXPECT_EQ(r.skipped, 8);
    EXPECT_EQ(dxf_listcount(), 0);
}

// A binary DXF file reads as nothing, and says so.
TEST(DxfReportText, BinaryFileReadsAsNothing)
{
    dxf_setup({});
    DXFREPORT r;
    std::string bin("AutoCAD Binary DXF\r\n\x1a\0", 22);
    std::string path = dxf_writetemp("bin.dxf", bin + entities("  0\nLINE\n 10\n1\n 20\n1\n 11\n2\n 21\n2\n"));
    ASSERT_EQ(dxf_read(path, 0, nullptr, nullptr, &r), 1);
    EXPECT_EQ(r.binary, 1);
    EXPECT_EQ(dxf_listcount(), 0);
    EXPECT_EQ(dxf_binaryfile(path.c_str()), 1);
    EXPECT_EQ(dxf_binaryfile(dxf_writetemp("short.dxf", bin.substr(0, 21)).c_str()), 0);
}

}  // namespace
