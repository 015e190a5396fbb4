// The take-off report: which sections are itemised, what each edge, area
// and item adds, and the pages written into "RPT.TXT".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "estimate/rpttext.h"
#include "estimate/setuptables.h"
#include "estimate/takeoff.h"
#include "estimate/timedate.h"
#include "model/header.h"
#include "model/project.h"
#include "model/recfile.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "platform/testdrv.h"
#include "services/scale.h"
#include "services/settings.h"
#include "tests/support/qtapp.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"

namespace {

// These ids must match the order in which tables() adds its definitions, since it numbers each
// list from 1: Parapet is 1, Gravel Stop 2, Counterflashing 1 and Reglet 2.
const int16_t PARAPET = 1, GRAVEL_STOP = 2, COUNTERFLASH = 1, REGLET = 2;
// These ids belong to the standard items that init_stditems() sets up, not to the lists filled by
// tables().
const int16_t DRAIN = 2, SKYLIGHT = 20, JOINT = 24;

// Walks the address of each link rather than the nodes, so an empty list and the tail of a long
// one are the same case. The node's own next must be null already, or the list would not end
// there.
template <class T> void append(T **list, T *node)
{
    while (*list) list = &(*list)->next;
    *list = node;
}

void tables()
{
    // append() adds without looking for an existing id, so lists left over from an earlier test in
    // this process have to go first.
    free_plnrmat();
    free_stditems();
    init_stditems();
    // One row per material list. Ids restart at 1 in each row, so id 2 exists just in the fourth
    // one, as Perlite, and a null name ends a row early.
    const char *mats[4][2] = {{"Modified Bitumen", nullptr}, {"Steel Deck", nullptr}, {"Vapor Retarder", nullptr},
                              {"Polyiso", "Perlite"}};
    for (int l = 0; l < 4; l++)
        for (int i = 0; i < 2 && mats[l][i]; i++) {
            // The zeroed memory also supplies the null next that append() relies on.
            MATDEF *m = (MATDEF *)calloc(1, sizeof(MATDEF));
            m->id = (int16_t)(i + 1);
            snprintf(m->name, sizeof m->name, "%s", mats[l][i]);
            append(&matdef_lists[l], m);
        }
    const char *types[] = {"Parapet", "Gravel Stop"};
    for (int i = 0; i < 2; i++) {
        EDGETYPEDEF *t = (EDGETYPEDEF *)calloc(1, sizeof(EDGETYPEDEF));
        t->id = (int16_t)(i + 1);
        snprintf(t->name, sizeof t->name, "%s", types[i]);
        append(&edgetype_list, t);
    }
    const char *props[] = {"Counterflashing", "Reglet"};
    for (int i = 0; i < 2; i++) {
        EDGEPROPDEF *p = (EDGEPROPDEF *)calloc(1, sizeof(EDGEPROPDEF));
        p->id = (int16_t)(i + 1);
        snprintf(p->name, sizeof p->name, "%s", props[i]);
        append(&edgeprop_list, p);
    }
}

// The corners run (x0,y0), (x1,y0), (x1,y1), (x0,y1) and the edge back to the start is implied.
// Edge lists given to set_edges() follow this order: for the 4000 x 2000 box of Roof A they are
// 40, 20, 40 and 20 ft long.
std::vector<pnt> box(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Starts from the defaults of an upper side, so fields not set here keep their default values. The
// caller must pass no more properties than s.props can hold.
EDGESIDE side(int16_t type, double height, std::vector<int16_t> props = {})
{
    EDGESIDE s;
    EDGEPROPS e;
    edgeprops_default(&e);
    s = e.upper;
    s.edgetype = type;
    s.height = height;
    s.nprops = (int16_t)props.size();
    for (size_t i = 0; i < props.size(); i++) s.props[i] = props[i];
    return s;
}

// Gives the outline records of the current section these edges, in order.
void set_edges(const std::vector<EDGEPROPS> &edges)
{
    // Works on the section that is current, so it has to follow directly on the call that added
    // that section. Surplus edges are ignored, and records beyond the end of the list keep the
    // edge they have.
    SHPREC r;
    int head = f_ret_head(SHP_OUTLINE);
    ASSERT_NE(head, -1);
    ASSERT_NE(f_get_rec(SHP_OUTLINE, head, &r), -1);
    size_t i = 0;
    do {
        if (i < edges.size()) {
            r.edge = edges[i++];
            // The record must be stored before the loop condition runs, because f_next_rec() loads
            // the following record into the same r.
            ASSERT_EQ(f_put_rec(SHP_OUTLINE, r.index, &r), 1);
        }
    } while (f_next_rec(SHP_OUTLINE, &r) != -1);
}

// Gives the section material 1 for system, deck and substrate and fills the three insulation slots
// from the front. An unused slot gets material -1, which addto_ri_insulation_list() refuses, and
// layers after the third are dropped.
void set_roof(const SECREC &sec, std::vector<INFINSUL> layers)
{
    INFREC inf;
    ASSERT_NE(i_get_rec(sec.infindex, &inf), -1);
    inf.sys_mat = 1;
    inf.deck_mat = 1;
    inf.subst_mat = 1;
    for (int i = 0; i < 3; i++) inf.ins[i] = i < (int)layers.size() ? layers[i] : INFINSUL{-1, 0.0, 0};
    ASSERT_NE(i_put_rec(sec.infindex, &inf), -1);
}

EDGEPROPS upper(EDGESIDE s)
{
    EDGEPROPS e;
    edgeprops_default(&e);
    e.upper = s;
    return e;
}

// Keeps the section records as they were when added, so that a test can later reach a section
// through its file name, as in sectfix_enter(fx.b.file).
struct FIXTURE {
    SECREC a, inner, hole, b;
};

// Root; A (40 x 20 ft) holding an interior child with a half-circle edge
// and a void; B (10 x 10 ft); items, a low area (type 0) and an object of
// type 1 in A.
FIXTURE build(const char *tag)
{
    FIXTURE fx;
    ensure_gui_app();
    sectfix_newproject(tag);
    // With this scale 100 drawing units make one foot, so the 4000 x 2000 outline below measures
    // 40 x 20 ft.
    dpsqr = 100.0;
    pick_tol = 8.0;
    tables();
    fx.a = sectfix_addsection("Roof A", '0', box(0, 0, 4000, 2000));
    // Covers the cases an edge can bring: type with height and two properties, type with height 0,
    // another type, and no type at all (-1). The list functions refuse a height of 0 and a type of
    // -1.
    set_edges({upper(side(PARAPET, 6, {COUNTERFLASH, REGLET})), upper(side(PARAPET, 0)),
               upper(side(GRAVEL_STOP, 0)), upper(side(-1, 0))});
    // The thicknesses 2.0 and 2.005 of material 1 are close enough to share a list entry, while
    // the 2.02 given to Inner is not; ListsMergeAndSort shows the same three values.
    set_roof(fx.a, {{1, 2.0, 0x01}, {1, 2.005, 0}, {2, 1.5, 0x02}});
    // 10 x 4 ft, so its perimeter is 28 ft and its area 40 sq ft. The third skylight is 10.005 ft
    // wide, near enough to be counted with this one, and the triangle between them has no such
    // pair of sides.
    sectfix_addobject(SHP_AREAS, box(2000, 1000, 3000, 1400), SKYLIGHT, -2.0);
    sectfix_addobject(SHP_AREAS, {{2500, 200}, {3000, 200}, {2500, 700}}, SKYLIGHT, -2.0);
    sectfix_addobject(SHP_AREAS, box(2000, 1500, 3000.5, 1900), SKYLIGHT, -2.0);
    sectfix_addobject(SHP_AREAS, {{100, 1800}, {1100, 1800}}, JOINT, -3.0);
    sectfix_addobject(SHP_AREAS, {{3500, 1700}}, DRAIN, -2.0);
    sectfix_addobject(SHP_AREAS, box(3200, 100, 3800, 600), 0, -2.0);
    sectfix_addobject(SHP_AREAS, {{200, 1500}, {600, 1500}}, 1, -3.0);
    // Half disc of radius 5 ft below the chord y = 700.
    fx.inner = sectfix_addsection("Inner", '2', {{1200, 700}, {-2.0, 3.0}, {700, 700}, {200, 700}});
    // The arc takes its first point's edge, the closing chord its end's.
    set_edges({{side(PARAPET, 0), side(PARAPET, 0)}, upper(side(-1, 0)), upper(side(-1, 0)),
               {side(GRAVEL_STOP, 6, {REGLET}), side(-1, 0)}});
    set_roof(fx.inner, {{1, 2.02, 0}});
    // A void of 4 x 3 ft. Its edges carry a type, yet selecting the section must not itemise it.
    fx.hole = sectfix_addsection("Hole", '1', box(1400, 100, 1800, 400));
    set_edges({upper(side(GRAVEL_STOP, 0)), upper(side(GRAVEL_STOP, 0)), upper(side(GRAVEL_STOP, 0)),
               upper(side(GRAVEL_STOP, 0))});
    // Four equal 10 ft edges of height 6 make this section easy to check by hand: 40 ft of parapet
    // around 100 sq ft.
    fx.b = sectfix_addsection("Roof B", '0', box(5000, 0, 6000, 1000));
    set_edges({upper(side(PARAPET, 6)), upper(side(PARAPET, 6)), upper(side(PARAPET, 6)), upper(side(PARAPET, 6))});
    set_roof(fx.b, {{1, 2.0, 0}});
    // Leaves a known section current, so that a test can check that generate_report() returns to
    // it after visiting the others.
    sectfix_enter("FILE00");
    return fx;
}

// Sets the globals that generate_report() reads. The report may reorder and shorten rpt_sections
// itself, so a test selects again when it wants another set. The number of names is not checked
// against the size of the array.
void select(std::vector<const char *> names, int summarize, int all)
{
    rpt_nsections = 0;
    for (const char *n : names) snprintf(rpt_sections[rpt_nsections++], SEC_NAMELEN + 1, "%s", n);
    rpt_summarize = summarize;
    rpt_allsections = all;
}

// Reads in binary so that the CR LF line ends arrive unchanged. A file that cannot be opened gives
// an empty string, the same as an empty report.
std::string report_text()
{
    char path[STORE_PATHLEN];
    proj_filepath("RPT.TXT", path, sizeof path);
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The report with CR LF read as LF.
std::string lf(const std::string &s)
{
    // Drops a CR just where an LF follows, so a stray one stays in the result and the test can
    // find it: CR CR LF becomes CR LF.
    std::string out;
    for (size_t i = 0; i < s.size(); i++)
        if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) out += s[i];
    return out;
}

// Pins what would otherwise differ between runs or machines, the date and the company name, so the
// output can be compared byte for byte. The count of seconds is 14:07:09 UTC, but the pattern
// prints the date alone.
void fixed_instant()
{
    timedate_testclock = 1078495629; // 2004-03-05
    snprintf(tdformat_report, sizeof tdformat_report, "yyyy/MM/dd");
    snprintf(cmpnyname, sizeof cmpnyname, "Test Roofing Co.");
}

std::string golden(const char *name)
{
    std::ifstream in(fixture_path((std::string("takeoff/") + name).c_str()), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void check_golden(const char *name, const std::string &got)
{
    // With the variable set, to whatever value, the output replaces the expected file and nothing
    // is compared. Such a run passes with any report text, so the rewritten files need to be read
    // before they are kept.
    if (getenv("PLNR_WRITE_GOLDEN")) {
        std::ofstream(fixture_path((std::string("takeoff/") + name).c_str()), std::ios::binary) << got;
        return;
    }
    EXPECT_EQ(got, golden(name));
}

}  // namespace

// The last argument of measure_length() tells an open line from a closed outline: the 10 ft square
// gives 4 x 10 = 40 when closed (0) and 30 when open (1), without the edge back to the start.
TEST(TakeOff, MeasureLinesAndArcs)
{
    dpsqr = 100.0;
    const std::vector<pnt> square = box(0, 0, 1000, 1000);
    EXPECT_DOUBLE_EQ(measure_length(square.data(), 4, 0), 40.0);
    EXPECT_DOUBLE_EQ(measure_length(square.data(), 4, 1), 30.0);
    // Half circle of radius 5 ft, both turning directions.
    const pnt left[] = {{1200, 700}, {-2.0, 3.0}, {700, 700}, {200, 700}};
    // An arc is stored as start, marker, centre, end. The marker has -2.0 as its x and the turning
    // direction, 2.0 or 3.0, as its y. Neither marker nor centre may count as a corner, and a half
    // circle is equally long both ways round.
    const pnt right[] = {{1200, 700}, {-2.0, 2.0}, {700, 700}, {200, 700}};
    EXPECT_NEAR(measure_length(left, 4, 1), 5 * M_PI, 1e-6);
    EXPECT_NEAR(measure_length(right, 4, 1), 5 * M_PI, 1e-6);
    // Quarter circle: the direction decides between 90 and 270 degrees.
    const pnt quarter[] = {{500, 0}, {-2.0, 2.0}, {0, 0}, {0, 500}};
    const pnt threeq[] = {{500, 0}, {-2.0, 3.0}, {0, 0}, {0, 500}};
    double q = measure_length(quarter, 4, 1), t = measure_length(threeq, 4, 1);
    // With a radius of 5 ft the two arcs are 2.5 pi and 7.5 pi long. Testing the sum and the
    // smaller one proves that the directions differ without fixing which value turns which way.
    EXPECT_NEAR(q + t, 10 * M_PI, 1e-6);
    EXPECT_NEAR(std::min(q, t), 2.5 * M_PI, 1e-6);
}

TEST(TakeOff, ListsMergeAndSort)
{
    ensure_gui_app();
    td_init();
    td_msgbox_clear();
    // The lists are globals shared by the tests of this process, so the counts below hold only
    // from an empty start.
    reset_rilists();
    // The entries go in out of order. The third, 2.005, joins the 2.0 entry, which keeps its
    // thickness and now holds 1 + 2 = 3 sq ft. Material -1 is refused with 0, leaving two entries
    // sorted by thickness.
    EXPECT_EQ(addto_ri_insulation_list(1, 2.02, 1), 1);
    EXPECT_EQ(addto_ri_insulation_list(1, 2.0, 1), 1);
    EXPECT_EQ(addto_ri_insulation_list(1, 2.005, 2), 1);
    EXPECT_EQ(addto_ri_insulation_list(-1, 2.0, 2), 0);
    ASSERT_TRUE(ri_insulations && ri_insulations->next && !ri_insulations->next->next);
    EXPECT_EQ(ri_insulations->thick, 2.0);
    EXPECT_EQ(ri_insulations->sqft, 3.0);
    EXPECT_EQ(ri_insulations->next->thick, 2.02);

    // Objects sort by type first, so the drain (2) leads the skylights (20), and then by width,
    // where -1.0 comes before 10.0. The 10.005 wide one raises the count of the 10.0 entry to 2
    // instead of adding its own.
    EXPECT_EQ(addto_ri_object_list(SKYLIGHT, 10.0, 4.0, 28, 40), 1);
    EXPECT_EQ(addto_ri_object_list(SKYLIGHT, 10.005, 4.0, 28, 40), 1);
    EXPECT_EQ(addto_ri_object_list(SKYLIGHT, -1.0, -1.0, 5, 3), 1);
    EXPECT_EQ(addto_ri_object_list(DRAIN, -1.0, -1.0, 0, 0), 1);
    ASSERT_TRUE(ri_objects);
    EXPECT_EQ(ri_objects->type, DRAIN);
    const RI_OBJECT *sky = ri_objects->next;
    ASSERT_TRUE(sky && sky->next && !sky->next->next);
    EXPECT_EQ(sky->width, -1.0);
    EXPECT_EQ(sky->next->count, 2);
    EXPECT_EQ(sky->next->width, 10.0);

    EXPECT_EQ(addto_ri_edgeflashingheight_list(0.0, 5), 0);
    EXPECT_EQ(addto_ri_edgetype_list(-1, 5), 0);
    // A count of 0 makes the next allocation fail, and -1 below lifts the limit again; left at 0
    // it would break later tests.
    rilist_allocs_left = 0;
    EXPECT_EQ(addto_ri_edgetype_list(3, 5), 0);
    rilist_allocs_left = -1;
    EXPECT_EQ(ri_edgetypes, nullptr);
    // The log was cleared at the start, so a single message also shows that the refused values
    // above were turned down silently.
    ASSERT_EQ(td_msgbox_log().size(), 1u);
    EXPECT_EQ(td_msgbox_log()[0].text, "ERROR(addto_ri_edgetype_list): Could not allocate memory!");

    // Answers 1 the first time a number is seen and 0 after that. reset_rilists() forgets the
    // visits together with the lists.
    EXPECT_EQ(rpt_firstvisit(4), 1);
    EXPECT_EQ(rpt_firstvisit(4), 0);
    reset_rilists();
    EXPECT_EQ(rpt_firstvisit(4), 1);
    EXPECT_EQ(ri_objects, nullptr);
    reset_rilists();
}

// The name is compared as a whole and without regard to case, so PROJECTS counts as an ordinary
// section.
TEST(TakeOff, SectNotProject)
{
    SECREC r = {};
    for (const char *n : {"PROJECT", "project", "Project"}) {
        snprintf(r.name, sizeof r.name, "%s", n);
        EXPECT_EQ(sect_notproject(&r), 0) << n;
    }
    snprintf(r.name, sizeof r.name, "PROJECTS");
    EXPECT_EQ(sect_notproject(&r), 1);
}

TEST(TakeOff, PerSectionQuantities)
{
    FIXTURE fx = build("takeoff-persection");
    fixed_instant();
    // Given out of tree order, with a void and an unknown name among them. generate_report() puts
    // the result back into rpt_sections, which is why the checks below read the array and not only
    // the file.
    select({"ROOF B", "HOLE", "ROOF A", "NOWHERE", "INNER"}, 0, 0);
    ASSERT_EQ(generate_report(), 1);
    EXPECT_EQ(rpt_nsections, 3) << "tree order, the void and unknown names dropped";
    EXPECT_STREQ(rpt_sections[0], "ROOF A");
    EXPECT_STREQ(rpt_sections[1], "INNER");
    EXPECT_STREQ(rpt_sections[2], "ROOF B");
    std::string raw = report_text();
    // Two CRs in a row would mean that a line end had been converted twice. The form feed looked
    // for next has to start a line of its own.
    EXPECT_EQ(raw.find("\r\r"), std::string::npos);
    EXPECT_NE(raw.find("\r\n\f"), std::string::npos);
    std::string text = lf(raw);
    EXPECT_EQ(text.find('\r'), std::string::npos) << "every line end is CR LF";
    check_golden("persection.txt", raw);
    // Types 0 and 1 have no definition: each is one "Unknown" point object,
    // a quantity only, listed before the defined types.
    size_t u0 = text.find("\nUnknown:"), u1 = text.find("\nUnknown:", u0 + 1), drain = text.find("\nNew Drain:");
    // Covers a first search without a match too: npos + 1 wraps to 0, so the second search starts
    // at the beginning and finds nothing either.
    ASSERT_NE(u1, std::string::npos);
    EXPECT_LT(u1, drain);
    EXPECT_EQ(text.find("\nUnknown:", u1 + 1), std::string::npos);
    // The label takes 8 columns and the gap 37, which puts the quantity in column 46. The 30
    // blanks after it show that the measurement columns stay empty.
    std::string quantity_only = "\nUnknown:" + std::string(37, ' ') + "1" + std::string(30, ' ') + "\n";
    EXPECT_EQ(text.compare(u0, quantity_only.size(), quantity_only), 0) << text.substr(u0, 80);
    EXPECT_EQ(text.compare(u1, quantity_only.size(), quantity_only), 0) << text.substr(u1, 80);
    EXPECT_EQ(sectfix_messages(), "");
    EXPECT_STREQ(cur_section, "FILE00");
    (void)fx;
    sectfix_closeproject();
}

// The same sections as in the test above, but summed into one list, so equal entries of different
// sections have to merge.
TEST(TakeOff, SummaryQuantities)
{
    build("takeoff-summary");
    fixed_instant();
    select({"ROOF A", "INNER", "ROOF B"}, 1, 0);
    ASSERT_EQ(generate_report(), 1);
    std::string raw = report_text();
    check_golden("summary.txt", raw);
    EXPECT_EQ(sectfix_messages(), "");
    sectfix_closeproject();
}

TEST(TakeOff, EmptySelectionAndFailures)
{
    build("takeoff-fail");
    fixed_instant();
    // Nothing in this selection can be itemised, yet the call succeeds and leaves an empty report.
    select({"PROJECT", "HOLE"}, 0, 0);
    ASSERT_EQ(generate_report(), 1);
    EXPECT_EQ(report_text(), "") << "the root and a void are never itemised";

    // Writes a good report first, for the failures below to leave untouched. Roof A is chosen next
    // so that an overwritten file would show different text.
    select({"ROOF B"}, 0, 0);
    ASSERT_EQ(generate_report(), 1);
    std::string before = report_text();
    ASSERT_NE(before, "");
    select({"ROOF A"}, 0, 0);
    // Makes the very first write fail; -1 switches the limit off again.
    rptfile_writes_left = 0;
    EXPECT_EQ(generate_report(), 0);
    rptfile_writes_left = -1;
    EXPECT_EQ(sectfix_messages(), "ERROR(generate_report): Could not write report file.\n");
    EXPECT_EQ(report_text(), before) << "a failed write keeps the previous report";

    // A folder the report cannot be created in (a read-only folder when not
    // root; a missing one always).
    char dir[STORE_PATHLEN];
    proj_filepath("", dir, sizeof dir);
    td_msgbox_clear();
    // Root may write into a folder whatever its mode bits say, so this part would not fail for
    // root and is left out.
    if (geteuid() != 0) {
        chmod(dir, 0555);
        EXPECT_EQ(generate_report(), 0);
        // The mode goes back before anything else needs to write into the project folder.
        chmod(dir, 0755);
        EXPECT_EQ(report_text(), before);
    }
    char saved[sizeof proj_name];
    memcpy(saved, proj_name, sizeof saved);
    // Points the project at a folder that does not exist. The whole array is saved and copied
    // back, because closing the project needs the real name.
    snprintf(proj_name, sizeof proj_name, "MISSING");
    EXPECT_EQ(generate_report(), 0);
    memcpy(proj_name, saved, sizeof saved);
    std::string expect = "ERROR(generate_report): Could not open report file.\n";
    // Each failed call adds one message, so there are two when the read-only case ran and one for
    // root.
    EXPECT_EQ(sectfix_messages(), geteuid() != 0 ? expect + expect : expect);
    sectfix_closeproject();
}

TEST(TakeOff, ProjectBlockWrapsNames)
{
    build("takeoff-projblock");
    // Runs rpt_projblock() into memory and returns what lies between its first line and the rule
    // of 79 dashes. It sets rpt_allsections from its own argument, which overrides the value given
    // to select().
    auto block = [](int all, int display) {
        int saved = allsummary_displaynames;
        allsummary_displaynames = display;
        rpt_summarize = 1;
        rpt_allsections = all;
        SECREC root;
        s_first_rec(&root);
        char *buf = nullptr;
        size_t len = 0;
        FILE *f = open_memstream(&buf, &len);
        rpt_projblock(f, &root);
        // The stream has to be closed before buf and len are read, as they are brought up to date
        // on flush or close. The buffer then belongs to the caller, hence the free().
        fclose(f);
        std::string out(buf, len);
        free(buf);
        allsummary_displaynames = saved;
        std::string second = out.substr(out.find('\n') + 1);
        return second.substr(0, second.find(std::string(79, '-')));
    };
    // ADDRESS: and its 33 blanks fill 41 columns, and wrapped names are indented by as much. After
    // the 20 characters of the label, 79 - 61 = 18 columns remain: a blank and 17 characters fit,
    // a name of 18 moves to the next line.
    const std::string pad(41, ' ');
    // Room 18: a 17-character name fits exactly and stays on the line.
    select({"SEVENTEEN-CHARS-X", "B"}, 1, 0);
    EXPECT_EQ(block(0, 1), "ADDRESS:" + std::string(33, ' ') + "SUMMARY OF SECTIONS: SEVENTEEN-CHARS-X\n" + pad + " B\n");
    select({"EIGHTEEN-CHARS-XYZ"}, 1, 0);
    EXPECT_EQ(block(0, 1), "ADDRESS:" + std::string(33, ' ') + "SUMMARY OF SECTIONS:\n" + pad + " EIGHTEEN-CHARS-XYZ\n");
    select({"A", "B"}, 1, 1);
    EXPECT_EQ(block(1, 1), "ADDRESS:" + std::string(33, ' ') + "SUMMARY OF ALL SECTIONS: A B\n");
    // Without the names the colon goes as well.
    EXPECT_EQ(block(1, 0), "ADDRESS:" + std::string(33, ' ') + "SUMMARY OF ALL SECTIONS\n");
    sectfix_closeproject();
}

TEST(TakeOff, LongObjectAndLinkCycle)
{
    FIXTURE fx = build("takeoff-damaged");
    fixed_instant();
    // Objects and outline records go to the current section, so B has to be entered before it is
    // changed.
    sectfix_enter(fx.b.file);
    // 300 points along a polyline: more than an object may hold when drawn.
    std::vector<pnt> many;
    for (int i = 0; i < 300; i++) many.push_back({5100.0 + i, 100.0 + (i % 2)});
    sectfix_addobject(SHP_AREAS, many, JOINT, -3.0);
    // The outline's last record linked back to its first.
    SHPREC r;
    int head = f_ret_head(SHP_OUTLINE);
    ASSERT_NE(f_get_rec(SHP_OUTLINE, head, &r), -1);
    // Runs to the last record: r still holds it when f_next_rec() reports the end. This walk must
    // come before the link is changed, as it would not end afterwards.
    while (f_next_rec(SHP_OUTLINE, &r) != -1) {
    }
    r.next = (int16_t)head;
    ASSERT_EQ(f_put_rec(SHP_OUTLINE, r.index, &r), 1);
    sectfix_enter("FILE00");
    select({"ROOF B"}, 0, 0);
    td_msgbox_clear();
    // With the ring in place no record ends the outline, so the report has to stop by some other
    // rule than reaching the end. It must still print both the long object and the roof line.
    EXPECT_EQ(generate_report(), 1);
    std::string text = lf(report_text());
    EXPECT_NE(text.find("Expansion Joint:"), std::string::npos);
    EXPECT_NE(text.find("Roof:"), std::string::npos);
    sectfix_closeproject();
}

// A section with nearly level edges, as digitised plans have them: the
// roof line carries its strip area measured between exact crossings
// (140.23 sq ft; the polygon's own area is 140.19).
TEST(TakeOff, RoofAreaOfASectionWithNearlyLevelEdges)
{
    ensure_gui_app();
    sectfix_newproject("takeoff-nearlylevel");
    dpsqr = 100.0;
    pick_tol = 8.0;
    tables();
    // The second edge shows the difficulty: it runs 192.5 units across while dropping just 7.7.
    sectfix_addsection("Seven", '0',
                       {{2324.9, 1646.1}, {1273.9, 2179.3}, {1081.4, 2171.6}, {524.4, 1534.2}, {1064.3, 1150.9},
                        {1401.2, 851.3}, {2220.7, 1217.9}});
    sectfix_enter("FILE00");
    fixed_instant();
    select({"SEVEN"}, 0, 0);
    ASSERT_EQ(generate_report(), 1);
    std::string text = lf(report_text());
    size_t at = text.find("\nRoof:");
    ASSERT_NE(at, std::string::npos) << text;
    std::string line = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
    double perimeter = 0, area = 0;
    // Skips the 5 characters of the label; the perimeter stands before the area, so both must be
    // read to reach the second.
    ASSERT_EQ(sscanf(line.c_str() + 5, "%lf %lf", &perimeter, &area), 2) << line;
    EXPECT_NEAR(area, 140.2, 0.051) << line;
    EXPECT_EQ(sectfix_messages(), "");
    sectfix_closeproject();
}
