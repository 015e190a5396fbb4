// Sections made from a drawing's closed outlines, on a project built with
// the store's own functions: the section limit, the outline too long to be
// stored, and all or nothing when the disk fills part-way.
#include <cmath>
#include <cstdint>
#include <map>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "import/dxf.h"
#include "import/dxfimage.h"
#include "model/project.h"
#include "model/section.h"
#include "model/shapefile.h"
#include "model/undo.h"
#include "model/viewstate.h"
#include "platform/testdrv.h"
#include "modes/prompt.h"
#include "tests/import/dxf_testutil.h"
#include "tests/support/sectfixture.h"
#include "tests/support/writefault.h"

namespace {

// A closed square of side 40 at DXF (-x, -y): world (x, y) up.
void square(double x, double y)
{
    double xs[5] = {-x, -x - 40, -x - 40, -x, -x}, ys[5] = {-y, -y, -y - 40, -y - 40, -y}, b[5] = {};
    ASSERT_EQ(addto_dxf_sections(xs, ys, 5, b), 1);
}

// A closed outline of n vertices on a circle, every step-th segment bulged.
void polygon(double x, double y, int n, int step)
{
    std::vector<double> xs, ys, b;
    for (int i = 0; i <= n; i++) {
        double a = 2 * M_PI * (i % n) / n;
        xs.push_back(-(x + 100 * std::cos(a)));
        ys.push_back(-(y + 100 * std::sin(a)));
        b.push_back(i < n && i % step == 0 ? 0.1 : 0.0);
    }
    ASSERT_EQ(addto_dxf_sections(xs.data(), ys.data(), n + 1, b.data()), 1);
}

struct DxfSections : ::testing::Test {
    std::string proj;
    void SetUp() override
    {
        proj = sectfix_newproject(::testing::UnitTest::GetInstance()->current_test_info()->name());
        init_undodir();  // in the fixture's program folder
        dxf_setup(DXFTESTSET());  // world = DXF negated
        free_dxfsections();
    }
    void TearDown() override
    {
        free_dxfsections();
        sectfix_closeproject();
    }
};

int count_of(const std::string &all, const std::string &text)
{
    int n = 0;
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) n++;
    return n;
}

TEST_F(DxfSections, StopAtTheSectionLimitWithOneWarning)
{
    for (int i = 0; i < 494; i++) {
        SECREC r = sectfix_addsection(("S" + std::to_string(i)).c_str(), 'R', {{10, 10}, {20, 10}, {20, 20}});
        ASSERT_NE(r.file[0], '\0') << i;
    }
    sectfix_enter("FILE00");
    ASSERT_EQ(sec_livecount(), 495);
    for (int i = 0; i < 10; i++) square(100 + 50 * i, 100);
    td_msgbox_clear();
    create_dxfsections();
    EXPECT_EQ(sec_livecount(), 500);
    std::string msgs = sectfix_messages();
    EXPECT_EQ(count_of(msgs, "WARNING: Maximum Number of Sections has been Reached!"), 1) << msgs;
    EXPECT_EQ(count_of(msgs, "WARNING"), 1) << msgs;
    EXPECT_STREQ(cur_section, "FILE00");
}

TEST_F(DxfSections, AnOutlineOfMoreThanTwoHundredEntriesIsSkipped)
{
    square(100, 100);
    polygon(400, 400, 150, 5);  // 150 vertices, 30 bulges: 210 entries
    polygon(700, 400, 140, 5);  // 140 vertices, 28 bulges: 196 entries
    ASSERT_EQ(dxf_sections.head->next->count, 210);
    ASSERT_EQ(dxf_sections.tail->count, 196);
    td_msgbox_clear();
    create_dxfsections();
    std::string msgs = sectfix_messages();
    EXPECT_EQ(msgs, "WARNING: Can't add section with too many points!\n");
    EXPECT_EQ(sec_livecount(), 3);
    // The long outline that was kept is stored whole, markers and centres.
    SECREC walk;
    std::vector<std::string> files;
    for (int r = s_first_rec(&walk); r != -1; r = s_next_rec(&walk)) files.push_back(walk.file);
    ASSERT_EQ(files.size(), 3u);
    sectfix_enter(files[2].c_str());
    int entries = 0, markers = 0;
    SHPREC s;
    ASSERT_NE(f_get_rec(SHP_OUTLINE, f_ret_head(SHP_OUTLINE), &s), -1);
    do {
        entries++;
        if (s.x == -2.0) markers++;
    } while (f_next_rec(SHP_OUTLINE, &s) != -1);
    EXPECT_EQ(entries, 196);
    EXPECT_EQ(markers, 28);
}

// Each disk budget either stores every section or leaves every project file
// as it was, with the cause said.
TEST_F(DxfSections, AFullDiskPartWayLeavesTheProjectAsItWas)
{
    sectfix_closeproject();
    int stored = 0, refused = 0;
    for (long budget : {0L, 300L, 1500L, 4000L, 8000L, 16000L, 400000L}) {
        SCOPED_TRACE(budget);
        std::string dir = sectfix_newproject(("dxffull" + std::to_string(budget)).c_str());
        init_undodir();
        UNDOENTRY *newest = undo_newest;
        dxf_setup(DXFTESTSET());
        free_dxfsections();
        for (int i = 0; i < 4; i++) square(100 + 50 * i, 100);
        // The store writes through: the folder is current while open.
        auto pristine = wf_folder(dir);
        td_msgbox_clear();
        wf_disk_full_after(budget);
        create_dxfsections();
        wf_clear();
        std::string msgs = sectfix_messages();
        int n = sec_livecount();
        EXPECT_STREQ(cur_section, "FILE00");
        auto now = wf_folder(dir);
        EXPECT_EQ(now.count("COMMIT.MRK"), 0u);
        if (n == 5) {
            stored++;
            EXPECT_EQ(now.count("FILE04.R80"), 1u);
        } else {
            refused++;
            EXPECT_EQ(n, 1);
            EXPECT_NE(msgs.find("disk full"), std::string::npos) << msgs;
            EXPECT_TRUE(now == pristine) << msgs;
            EXPECT_EQ(undo_newest, newest);  // no step for what is not there
        }
        sectfix_closeproject();
    }
    sectfix_newproject("dxffull-end");
    EXPECT_GE(refused, 2);
    EXPECT_GE(stored, 1);
}

// The shape files the command made are not copied to the undo folder when
// they are made: Undo takes them there (for Redo) as it removes them, or,
// when it cannot, changes nothing and stays possible.
TEST_F(DxfSections, UndoKeepsTheFilesMadeOnlyWhenItRemovesThem)
{
    for (int i = 0; i < 3; i++) square(100 + 50 * i, 100);
    td_msgbox_clear();
    create_dxfsections();
    ASSERT_EQ(sec_livecount(), 4);
    const char *made[] = {"FILE01.R80", "FILE02.R80", "FILE03.R80"};
    auto shapes = [this] {
        std::map<std::string, std::string> out;
        for (const auto &f : wf_folder(proj))
            if (f.first != "FILE00.R80" && f.first.size() == 10 && f.first.compare(6, 4, ".R80") == 0)
                out.insert(f);
        return out;
    };
    auto after = shapes();
    ASSERT_EQ(after.size(), 3u);
    for (const char *f : made) EXPECT_EQ(after.count(f), 1u) << f;
    // Only the section list before and after.
    auto snaps = wf_folder(undo_dir);
    EXPECT_EQ(snaps.size(), 2u);
    for (const auto &f : snaps) EXPECT_EQ(f.first.rfind("SEC", 0), 0u) << f.first;

    wf_disk_full_after(0);
    EXPECT_EQ(undo_cmd(), 0);
    wf_clear();
    EXPECT_NE(sectfix_messages().find("disk full"), std::string::npos) << sectfix_messages();
    EXPECT_EQ(sec_livecount(), 4);
    EXPECT_EQ(shapes(), after);
    EXPECT_EQ(wf_folder(undo_dir).size(), 2u);

    td_msgbox_clear();
    ASSERT_EQ(undo_cmd(), 1);
    EXPECT_EQ(sec_livecount(), 1);
    EXPECT_TRUE(shapes().empty());
    EXPECT_EQ(wf_folder(undo_dir).size(), 5u);
    ASSERT_EQ(redo_cmd(), 1);
    EXPECT_EQ(sec_livecount(), 4);
    EXPECT_EQ(shapes(), after);
    ASSERT_EQ(undo_cmd(), 1);
    EXPECT_TRUE(shapes().empty());
    EXPECT_EQ(wf_folder(undo_dir).size(), 5u);
    // Drawing without a window aside, nothing was said.
    std::string msgs = sectfix_messages();
    EXPECT_EQ(msgs.find("Could not"), std::string::npos) << msgs;
    EXPECT_EQ(msgs.find("snapshot"), std::string::npos) << msgs;
}

// The prompt line tells of every section made, but is painted at most
// once per PROMPT_BATCH_MS of a (test) clock, and always with the last text.
std::vector<std::string> prompt_set_texts, prompt_painted;
DWORD prompt_now, prompt_step;

TEST_F(DxfSections, TheProgressIsPaintedAtAPaceAndEndsOnTheLastText)
{
    struct Case {
        DWORD step;  // clock advance per text set
        size_t painted;
    } cases[] = {{7, 5}, {PROMPT_BATCH_MS, 24}, {0, 2}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.step);
        sectfix_closeproject();
        proj = sectfix_newproject(("prompt" + std::to_string(k.step)).c_str());
        init_undodir();
        dxf_setup(DXFTESTSET());
        free_dxfsections();
        for (int i = 0; i < 12; i++) square(100 + 50 * i, 100);
        prompt_set_texts.clear();
        prompt_painted.clear();
        prompt_now = 1000;
        prompt_step = k.step;
        prompt_hook = [](const char *t) { prompt_set_texts.push_back(t); };
        prompt_painted_hook = [](const char *t) { prompt_painted.push_back(t); };
        prompt_clock_hook = [] { return prompt_now += prompt_step; };
        create_dxfsections();
        prompt_hook = nullptr;
        prompt_painted_hook = nullptr;
        prompt_clock_hook = nullptr;
        ASSERT_EQ(sec_livecount(), 13);
        ASSERT_EQ(prompt_set_texts.size(), 24u);
        EXPECT_EQ(prompt_set_texts[0], "CREATING FILES FOR SECTION: A.");
        EXPECT_EQ(prompt_set_texts[23], "ADDING L TO DRAWING.");
        EXPECT_EQ(prompt_painted.size(), k.painted);
        ASSERT_FALSE(prompt_painted.empty());
        EXPECT_EQ(prompt_painted.front(), prompt_set_texts.front());
        EXPECT_EQ(prompt_painted.back(), prompt_set_texts.back());
    }
}

uint64_t fnv64(const std::string &s)
{
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// One section drawn by hand, then five outlines made into sections (one
// too long, skipped): every project file byte for byte what this command
// has always written.
TEST_F(DxfSections, TheProjectFilesHoldTheSameBytes)
{
    // Every shape file starts with the view: the same one whatever ran before.
    sectfix_closeproject();
    view_xmin = -100, view_ymin = -200, view_xmax = 1500, view_ymax = 900;
    proj = sectfix_newproject("samebytes");
    init_undodir();
    dxf_setup(DXFTESTSET());
    free_dxfsections();
    sectfix_addsection("HAND", 'R', {{10, 10}, {20, 10}, {20, 20}});
    sectfix_enter("FILE00");
    square(100, 100);
    polygon(400, 400, 150, 5);
    square(200, 100);
    polygon(700, 400, 12, 3);
    square(300, 300);
    td_msgbox_clear();
    create_dxfsections();
    ASSERT_EQ(sectfix_messages(), "WARNING: Can't add section with too many points!\n");
    ASSERT_EQ(sec_livecount(), 6);
    close_storefile(0);
    const std::map<std::string, uint64_t> want = {
        {"FILE00.I80", 0x9e6c30098585909bull},
        {"FILE00.R80", 0x5bf069cd9fb70522ull},
        {"FILE00.S80", 0xb4268ecbad29f622ull},
        {"FILE01.R80", 0x869d1edd24a95932ull},
        {"FILE02.R80", 0xbf7e11887f053c33ull},
        {"FILE03.R80", 0x1cb6a3173fea62abull},
        {"FILE04.R80", 0x2f3fea64d1ac99edull},
        {"FILE05.R80", 0x9b00fc90bca62d23ull},
    };
    std::map<std::string, uint64_t> got;
    for (const auto &f : wf_folder(proj)) got[f.first] = fnv64(f.second);
    EXPECT_EQ(got, want);
}

}  // namespace
