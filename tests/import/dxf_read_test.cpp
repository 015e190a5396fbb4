/*
 * Reads small DXF fixtures through the reader and compares the nodes and sections it leaves with
 * expected text. A test first puts the settings in place with dxf_setup, then calls dxf_read,
 * which empties the global node list and section list before reading, and finally dumps both as
 * strings. Most drawings are rows of one table run by a single parameterised test; the separate
 * tests cover the vertex limit, layer names, line ends, appending and a file that can't be opened.
 * Settings, lists and the message log are globals, so a test that skips dxf_setup inherits what
 * the one before it left.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "import/dxf.h"
#include "platform/testdrv.h"
#include "tests/import/dxf_testutil.h"
#include "tests/support/testenv.h"

namespace {

using Texts = std::vector<std::string>;

// One row: a fixture under dxf/, the settings and preview flag to read it with, and what must come
// out. The strings are compared exactly and in order, so they must be written just as dxf_dumplist
// and dxf_dumpsections print them.
struct ReadCase {
    const char *name;
    const char *file;
    DXFTESTSET set;
    int preview;
    Texts list;
    // One string per section, its points in stored order. Where an outline has an arc, the pair
    // -2,3 and then the arc's centre stand among the corners: the circle of radius 0.8 at -24,-8
    // gives its rightmost point -23.2,-8, that pair and the centre, then its leftmost point
    // -24.8,-8 and the same again.
    Texts sections;
    int truncated;
};

// Changes the scale alone; the other settings keep the defaults of DXFTESTSET, as in the two
// helpers below.
DXFTESTSET scaled(double import_scale)
{
    DXFTESTSET s;
    s.import_scale = import_scale;
    return s;
}

// Keeps the pointer, not a copy of the name, so the string must outlive the set; the callers here
// pass literals.
DXFTESTSET with_layer(const char *layer, int ignore, int autoshape)
{
    DXFTESTSET s;
    s.shapelayer = layer;
    s.ignoreshape = ignore;
    s.autoshape = autoshape;
    return s;
}

DXFTESTSET no_text()
{
    DXFTESTSET s;
    s.ignoretext = 1;
    return s;
}

// Two squares with sides of 10, four lines each, both closed by a last line back to the start. It
// must stay above read_cases: objects of one file are initialised in order, and the table copies
// these strings while it is being built.
const Texts square_lines = {"L 0 0 -10 0",  "L -10 0 -10 -10",  "L -10 -10 0 -10",  "L 0 -10 0 0",
                            "L -20 0 -30 0", "L -30 0 -30 -10", "L -30 -10 -20 -10", "L -20 -10 -20 0"};
const Texts mixed_nontext = {"L 0 0 -4 -3", "P -5 -5", "C -10 -10 2", "A -20 -20 3 0 90"};

// World units here are the DXF's turned by 180 degrees (dpsqr = import_scale = 1).
const ReadCase read_cases[] = {
    {"BlocksPlacedByInsertGiveNothing", "insert_only.dxf", {}, 0, {}, {}, 0},
    {"KeywordsAnyCaseButWhole", "tags_keywords.dxf", {}, 0,
     {"L -1 -1 -2 -2", "L -3 -3 -4 -4", "L -5 -5 -6 -6"}, {}, 0},
    {"ClosedLwpolylineGivesFourSegmentsAndOutline", "lwpoly_square.dxf", {}, 0, square_lines,
     {"0,0 -10,0 -10,-10 0,-10"}, 0},
    {"OutlinesOnAnyLayerWhenIgnored", "lwpoly_square.dxf", with_layer("SHAPE", 1, 1), 0, square_lines,
     {"0,0 -10,0 -10,-10 0,-10", "-20,0 -30,0 -30,-10 -20,-10"}, 0},
    {"OutlinesOnTheChosenLayerOnly", "lwpoly_square.dxf", with_layer("walls", 0, 1), 0, square_lines,
     {"-20,0 -30,0 -30,-10 -20,-10"}, 0},
    {"NoOutlinesWithoutAutoshape", "lwpoly_square.dxf", with_layer("SHAPE", 1, 0), 0, square_lines, {}, 0},
    {"PolylineEndingOnItsStartIsClosed", "poly_lastfirst.dxf", {}, 0,
     {"L 0 0 -10 0", "L -10 0 -10 -10", "L -10 -10 0 0"}, {"0,0 -10,0 -10,-10"}, 0},
    {"EndsecCompletesPendingPolyline", "tags_endsec_poly.dxf", {}, 0, {"L 0 0 -5 0", "L -5 0 -5 -5"}, {}, 0},
    {"LayerIsTheLastOneRead", "tags_layers.dxf", {}, 0,
     {"L 0 0 -4 0", "L -4 0 -4 -4", "L -4 -4 0 0", "L -10 0 -14 0", "L -14 0 -14 -4", "L -14 -4 -10 0"},
     {"0,0 -4,0 -4,-4"}, 0},
    {"BlankTextsAddNothing", "tags_text.dxf", {}, 0, {"T 'AB' -1 -2 0.5 30", "T 'C D' -7 -8 0.25 0"}, {}, 0},
    {"TextsIgnoredBySetting", "tags_text.dxf", no_text(), 0, {}, {}, 0},
    {"CodesOutOfOrderAndUnknownEntities", "tags_order.dxf", {}, 0,
     {"L -1 -2 -3 -4", "L 0 0 -6 0", "A -6 -3 3 270 90", "L -7 -7 0 0"}, {}, 0},
    {"EveryKindOfEntity", "mixed.dxf", {}, 0,
     {"L 0 0 -4 -3", "P -5 -5", "C -10 -10 2", "A -20 -20 3 0 90", "T 'ROOF' -1 -2 0.5 30", "L 0 0 -8 0",
      "L -8 0 -8 -6", "L -8 -6 0 0"},
     {"0,0 -8,0 -8,-6"}, 0},
    {"PreviewReadsNoTextAndNoOutline", "mixed.dxf", {}, 1,
     {"L 0 0 -4 -3", "P -5 -5", "C -10 -10 2", "A -20 -20 3 0 90", "L 0 0 -8 0", "L -8 0 -8 -6", "L -8 -6 0 0"},
     {}, 0},
    // 0.125 inches per foot: a circle must be more than a foot across.
    {"SmallCircleIsNoSection", "circles.dxf", scaled(0.125), 0, {"C -8 -8 0.5", "C -24 -8 0.8"},
     {"-23.2,-8 -2,3 -24,-8 -24.8,-8 -2,3 -24,-8"}, 0},
    {"CirclesInPreviewAreNoSections", "circles.dxf", scaled(0.125), 1, {"C -8 -8 0.5", "C -24 -8 0.8"}, {}, 0},
    // Flagged closed and ending on the first vertex again: no edge of no
    // length, and the arc before the repeat kept.
    {"ClosedAndEndingOnItsStartIsOneVertex", "closed_repeat.dxf", {}, 0,
     {"L 0 0 -4 0", "L -4 0 -4 -3", "L -4 -3 0 -3", "L 0 -3 0 0", "L -10 0 -14 0", "L -14 0 -14 -3",
      "L -14 -3 -10 -3", "A -8.875 -1.5 1.875 306.87 53.1301"},
     {"0,0 -4,0 -4,-3 0,-3", "-10,0 -14,0 -14,-3 -10,-3 -2,3 -8.875,-1.5"}, 0},
    // \U+XXXX of a file before AC1021 is the character, in Windows-1252;
    // the layer's name too.
    {"EscapedCharactersDecoded", "escapes.dxf", with_layer("d\xe4" "cher", 0, 1), 0,
     {"T 'Angle 45\xb0' 0 0 1 0", "T 'Gr\xfc\xdf" "e ??? \x80 ? \x8e' 0 -2 1 0",
      "T '\\U+00b \\U+ \\u+00B0' 0 -4 1 0", "L 0 -10 -4 -10", "L -4 -10 -4 -14", "L -4 -14 0 -14",
      "L 0 -14 0 -10"},
     {"0,-10 -4,-10 -4,-14 0,-14"}, 0},
    // A UTF-8 byte-order mark before the first section.
    {"ByteOrderMarkBeforeTheHeader", "bom_r2018.dxf", {}, 0, {"T 'Gr\xfc\xdf" "e 30\xb0' 0 0 1 0"}, {}, 0},
    {"ByteOrderMarkBeforeTheEntities", "bom_noheader.dxf", {}, 0, {"L 0 0 -2 -3"}, {}, 0},
    // Values that are not wholly numbers: their lines are skipped.
    {"DecimalCommaIsNoNumber", "not_numbers.dxf", {}, 0, {"L 0 -2 -6 -2"}, {}, 0},
};

// Holds no state of its own; the settings are globals and come from each row, so the test body
// sets them.
class DxfRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(DxfRead, ListsAsExpected)
{
    const ReadCase &c = GetParam();
    dxf_setup(c.set);
    // No row expects -1. If the reader left the flag unwritten, dxf_read would hand on its own -1
    // and the comparison below would fail.
    int truncated = -1;
    ASSERT_EQ(dxf_read(fixture_path((std::string("dxf/") + c.file).c_str()), c.preview, &truncated), 1);
    EXPECT_EQ(dxf_dumplist(), c.list);
    EXPECT_EQ(dxf_dumpsections(), c.sections);
    EXPECT_EQ(truncated, c.truncated);
    // dxf_setup emptied the log, so a message found here was raised by this read.
    EXPECT_TRUE(td_msgbox_log().empty());
}

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Cases, DxfRead, ::testing::ValuesIn(read_cases),
                         [](const ::testing::TestParamInfo<ReadCase> &i) { return std::string(i.param.name); });

TEST(DxfReadLimits, LongPolylineKeeps199Vertices)
{
    dxf_setup({});
    int truncated = 0;
    ASSERT_EQ(dxf_read(fixture_path("dxf/poly_250.dxf"), 0, &truncated), 1);
    EXPECT_EQ(truncated, 1);
    Texts list = dxf_dumplist();
    // 199 vertices joined without a closing edge make 198 lines; the last one runs from vertex 197
    // to vertex 198, counted from 0.
    ASSERT_EQ(list.size(), 198u);
    EXPECT_EQ(list.front(), "L 0 0 -1 -1");
    EXPECT_EQ(list.back(), "L -197 -1 -198 -2");
    EXPECT_TRUE(dxf_dumpsections().empty());
}

// 199 distinct points and the first once more, flagged closed or not: the
// repeat lost nothing, and both are sections of 199 points.
TEST(DxfReadLimits, RepeatedClosingVertexIsNoPointTooMany)
{
    dxf_setup({});
    int truncated = -1;
    DXFREPORT r;
    ASSERT_EQ(dxf_read(fixture_path("dxf/ring_199.dxf"), 0, &truncated, nullptr, &r), 1);
    EXPECT_EQ(truncated, 0);
    EXPECT_EQ(r.cut, 0);
    // A closed ring of 199 points has 199 edges, the closing one included, and the file holds two
    // rings.
    EXPECT_EQ(dxf_listcount(), 2 * 199);
    // These two stop the test on failure, because the lines after them follow the pointers.
    ASSERT_NE(dxf_sections.head, nullptr);
    ASSERT_NE(dxf_sections.head->next, nullptr);
    EXPECT_EQ(dxf_sections.head->count, 199);
    EXPECT_EQ(dxf_sections.head->next->count, 199);
    EXPECT_EQ(dxf_sections.head->next->next, nullptr);
    EXPECT_DOUBLE_EQ(dxf_sections.head->points[0].x, -50.0);
    // The last point kept must be a vertex of its own. Had the repeat been stored there, its x
    // would be -50 like that of the first point.
    EXPECT_NE(dxf_sections.head->points[198].x, -50.0);
}

// The shape layer typed in another case than the file's, letters beyond
// ASCII included; one that differs by a letter is another layer.
TEST(DxfReadLayers, CaseOfTheCodePagesLettersIsNoMatter)
{
    // The squares lie 10 apart, so the first corner tells which layer was matched: "dacher" must
    // give the one at -10, not the one at 0. Literals are split after an escape where the next
    // letter, c or e, would otherwise be taken as a further hex digit.
    static const struct {
        const char *typed;
        const char *section;
    } cases[] = {
        {"d\xe4" "cher", "0,0 -4,0 -4,-4 0,-4"},
        {"dacher", "-10,0 -14,0 -14,-4 -10,-4"},
        {"\x9cil-de-b\x9cuf", "-20,0 -24,0 -24,-4 -20,-4"},
        {"stra\xdf" "e", "-30,0 -34,0 -34,-4 -30,-4"},
        {"\x9a\x9e\xff", "-40,0 -44,0 -44,-4 -40,-4"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        dxf_setup(with_layer(c.typed, 0, 1));
        ASSERT_EQ(dxf_read(fixture_path("dxf/layer_case.dxf"), 0, nullptr), 1);
        // Exactly one section is expected, which also shows that nothing remains from the layer
        // tried before.
        EXPECT_EQ(dxf_dumpsections(), Texts{c.section});
    }
}

TEST(DxfReadLimits, TruncatedFlagClearedByNextRead)
{
    dxf_setup({});
    int truncated = 0;
    dxf_read(fixture_path("dxf/poly_250.dxf"), 0, &truncated);
    ASSERT_EQ(truncated, 1);
    dxf_read(fixture_path("dxf/mixed.dxf"), 0, &truncated);
    // The reader fills an int inside dxf_read that starts at -1, not the variable still holding 1
    // here, so 0 means the flag is written for an uncut file too.
    EXPECT_EQ(truncated, 0);
}

TEST(DxfReadLimits, ReadingAppendsToTheList)
{
    dxf_setup({});
    dxf_read(fixture_path("dxf/tags_keywords.dxf"), 1, nullptr);
    // Called directly because dxf_read would empty the list first. The file gives three lines, so
    // two reads leave six.
    ASSERT_EQ(readin_dxffile(fixture_path("dxf/tags_keywords.dxf").c_str(), 1, nullptr), 1);
    EXPECT_EQ(dxf_listcount(), 6);
}

// Line ends of a Windows copy read the same as the Unix ones.
TEST(DxfReadLineEnds, CrLfReadsLikeLf)
{
    for (const char *file : {"mixed.dxf", "tags_text.dxf", "tags_layers.dxf", "bulges.dxf"}) {
        SCOPED_TRACE(file);
        dxf_setup({});
        std::string lf = read_file_bytes(fixture_path((std::string("dxf/") + file).c_str()));
        // Guards the comparison: a fixture that could not be loaded would give an empty copy.
        ASSERT_FALSE(lf.empty());
        std::string crlf;
        for (char ch : lf) {
            // Puts a carriage return before every line feed, which gives proper Windows ends only
            // if the fixture itself has plain line feeds.
            if (ch == '\n') crlf += '\r';
            crlf += ch;
        }
        dxf_read(fixture_path((std::string("dxf/") + file).c_str()), 0, nullptr);
        // Both dumps are taken now, since the next dxf_read frees the nodes and outlines they are
        // made from.
        Texts list = dxf_dumplist(), sections = dxf_dumpsections();
        ASSERT_FALSE(list.empty());
        dxf_read(dxf_writetemp("crlf.dxf", crlf), 0, nullptr);
        EXPECT_EQ(dxf_dumplist(), list);
        EXPECT_EQ(dxf_dumpsections(), sections);
    }
}

TEST(DxfReadFailure, MissingFileIsReported)
{
    dxf_setup({});
    dxf_read(fixture_path("dxf/mixed.dxf"), 0, nullptr);
    int before = dxf_listcount();
    int truncated = -1;
    // Goes past dxf_read so that the nodes of the drawing already loaded stay in the list; a
    // failed open must return 0, leave them alone and still write the flag.
    EXPECT_EQ(readin_dxffile(fixture_path("dxf/no_such_file.dxf").c_str(), 0, &truncated), 0);
    // Must stop the test on failure, as the next line indexes the first message.
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "ERROR(readin_dxffile): Couldn't open DXF file.");
    EXPECT_EQ(truncated, 0);
    EXPECT_EQ(dxf_listcount(), before);
}

}  // namespace
