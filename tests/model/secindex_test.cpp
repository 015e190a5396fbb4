// The section list's look-ups against a plain walk of its files, after
// random sequences of adding, erasing, renaming and undoing sections.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <strings.h>
#include <vector>

#include "edit/erase.h"
#include "edit/sectguards.h"
#include "model/folderlist.h"
#include "model/recfile.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "model/undo.h"
#include "platform/testdrv.h"
#include "services/handles.h"
#include "services/settings.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"
#include "tests/support/undo_fixture.h"

namespace {

// A file as it stands, decoded one record after another.
template <class R>
std::vector<R> records_of(const std::string &path, size_t size, void (*decode)(const unsigned char *, R *))
{
    std::string b = read_file_bytes(path);
    std::vector<R> out;
    for (size_t off = 0; off + size <= b.size(); off += size) {
        R r;
        decode((const unsigned char *)b.data() + off, &r);
        out.push_back(r);
    }
    return out;
}

std::vector<SECREC> sec_file(const std::string &proj)
{
    return records_of<SECREC>(proj + "/FILE00.S80", SECREC_SIZE, secrec_decode);
}

std::vector<INFREC> inf_file(const std::string &proj)
{
    return records_of<INFREC>(proj + "/FILE00.I80", INFREC_SIZE, infrec_decode);
}

bool live(const SECREC &r) { return !(r.flags & SEC_DELETED); }

std::string trimmed_upper(const char *name)
{
    char t[SEC_NAMELEN + 1];
    snprintf(t, sizeof t, "%s", name);
    trim_blanks(t);
    for (char *c = t; *c; c++) *c = (char)toupper((unsigned char)*c);
    return t;
}

bool same(const SECREC &a, const SECREC &b)
{
    return a.index == b.index && a.infindex == b.infindex && a.next == b.next && a.child == b.child &&
           a.flags == b.flags && a.kind == b.kind && strcmp(a.name, b.name) == 0 && strcmp(a.file, b.file) == 0 &&
           a.xmin == b.xmin && a.ymax == b.ymax;
}

// The first automatic name of the walk over the file, as the names were
// always found: each candidate against every live record.
std::string first_free(const std::vector<SECREC> &recs, bool numbers)
{
    auto taken = [&](const std::string &cand) {
        for (const SECREC &r : recs)
            if (live(r) && strcasecmp(trimmed_upper(r.name).c_str(), cand.c_str()) == 0) return true;
        return false;
    };
    if (numbers) {
        for (int n = 1; n <= SECT_MAXRECORDS; n++)
            if (!taken(std::to_string(n))) return std::to_string(n);
        return "";
    }
    for (int len = 1; len <= 3; len++) {
        int total = len == 1 ? 26 : (len == 2 ? 676 : 17576);
        for (int k = 0; k < total; k++) {
            std::string c(len, 'A');
            for (int i = len - 1, v = k; i >= 0; i--, v /= 26) c[i] = (char)('A' + v % 26);
            if (!taken(c)) return c;
        }
    }
    return "";
}

// Every look-up of the index against the walk of the files.
void check_lookups(const std::string &proj, const std::string &step)
{
    SCOPED_TRACE(step);
    std::vector<SECREC> recs = sec_file(proj);
    ASSERT_EQ(sec_count(), (int)recs.size());
    int nlive = 0;
    for (size_t i = 0; i < recs.size(); i++) {
        SECREC got;
        ASSERT_EQ(s_get_rec((int)i, &got), SECREC_SIZE);
        EXPECT_TRUE(same(got, recs[i])) << "record " << i;
        nlive += live(recs[i]);
    }
    EXPECT_EQ(sec_livecount(), nlive);

    // The walk: every live record in file order.
    std::vector<int> walked, expected;
    SECREC w;
    for (int r = s_first_rec(&w); r != -1; r = s_next_rec(&w)) walked.push_back(w.index);
    for (const SECREC &r : recs)
        if (live(r)) expected.push_back(r.index);
    EXPECT_EQ(walked, expected);
    // A step from every record, deleted ones too.
    for (size_t i = 0; i < recs.size(); i++) {
        SECREC from = recs[i];
        int r = s_next_rec(&from);
        int k = (int)i + 1;
        while (k < (int)recs.size() && !live(recs[k])) k++;
        if (k < (int)recs.size()) {
            EXPECT_EQ(r, 0) << "after " << i;
            EXPECT_EQ(from.index, k) << "after " << i;
        } else {
            EXPECT_EQ(r, -1) << "after " << i;
        }
    }

    // By file name and by name, case ignored, the first live record.
    std::vector<std::string> files = {"FILE00", "file01", "FILE77", "nothing"};
    std::vector<std::string> names = {"PROJECT", "project", "nothing"};
    for (const SECREC &r : recs) {
        files.push_back(r.file);
        names.push_back(r.name);
        std::string lower = r.name;
        for (char &c : lower) c = (char)tolower((unsigned char)c);
        names.push_back(lower);
    }
    for (const std::string &f : files) {
        const SECREC *want = nullptr;
        for (const SECREC &r : recs)
            if (live(r) && strcasecmp(r.file, f.c_str()) == 0) {
                want = &r;
                break;
            }
        SECREC got;
        int found = find_sect(f.c_str(), &got, 0);
        EXPECT_EQ(found, want ? 1 : 0) << f;
        if (found && want) {
            EXPECT_EQ(got.index, want->index) << f;
        }
    }
    for (const std::string &n : names) {
        const SECREC *want = nullptr;
        for (const SECREC &r : recs)
            if (live(r) && strcasecmp(r.name, n.c_str()) == 0) {
                want = &r;
                break;
            }
        bool exists = false;
        std::string t = trimmed_upper(n.c_str());
        for (const SECREC &r : recs)
            if (live(r) && strcasecmp(trimmed_upper(r.name).c_str(), t.c_str()) == 0) exists = true;
        EXPECT_EQ(section_exists(t.c_str()), exists ? 1 : 0) << n;
        if (!want) continue;
        SECREC got;
        ASSERT_EQ(ret_sect(n.c_str(), &got), 1) << n;
        EXPECT_EQ(got.index, want->index) << n;
    }

    // Parents: the first live record whose child is it, else whose next is.
    for (size_t i = 0; i < recs.size(); i++) {
        int kind = -1, at = -1;
        for (const SECREC &r : recs)
            if (live(r) && r.child == (int)i) {
                kind = 0, at = r.index;
                break;
            }
        if (kind < 0)
            for (const SECREC &r : recs)
                if (live(r) && r.next == (int)i) {
                    kind = 1, at = r.index;
                    break;
                }
        SECREC got;
        int r = s_find_parent((int)i, &got);
        EXPECT_EQ(r, kind) << "parent of " << i;
        if (r >= 0) {
            EXPECT_EQ(got.index, at) << "parent of " << i;
        }
    }

    // The automatic names of both kinds.
    int kept = autoname_type;
    for (int numbers = 0; numbers <= 1; numbers++) {
        autoname_type = numbers;
        char out[SEC_NAMELEN + 1];
        ASSERT_EQ(next_section_name(out), 1);
        EXPECT_EQ(std::string(out), first_free(recs, numbers)) << "numbers " << numbers;
    }
    autoname_type = kept;

    // The information records.
    std::vector<INFREC> infs = inf_file(proj);
    ASSERT_EQ(inf_count(), (int)infs.size());
    for (size_t k = 0; k < infs.size(); k++) {
        INFREC got;
        ASSERT_EQ(i_get_rec((int)k, &got), INFREC_SIZE);
        unsigned char a[INFREC_SIZE], b[INFREC_SIZE];
        infrec_encode(&got, a);
        infrec_encode(&infs[k], b);
        EXPECT_EQ(memcmp(a, b, INFREC_SIZE), 0) << "information record " << k;
    }
}

class SectionIndex : public UndoTest {
protected:
    void SetUp() override
    {
        proj = undo_test_project("secindex");
        td_msgbox_autoanswer(1);
    }
};

}  // namespace

TEST_F(SectionIndex, LookupsFollowRandomAddsErasesRenamesAndUndos)
{
    // Names the automatic names meet, names with blanks and small letters,
    // and names more than one section carries.
    const char *pool[] = {"A", "B", "c", " D ", "E", "1", "2", " 3", "AA", "Z", "NORTH", "north", "X Y"};
    std::mt19937 rng(20261215);
    auto pick = [&](int n) { return (int)(rng() % (unsigned)n); };
    auto live_files = [&]() {
        std::vector<std::string> out;
        for (const SECREC &r : sec_file(proj))
            if (live(r) && r.index != 0) out.push_back(r.file);
        return out;
    };
    check_lookups(proj, "new project");
    for (int step = 0; step < 160; step++) {
        int op = pick(10);
        std::string what;
        std::vector<std::string> files = live_files();
        if (op < 4 || files.empty()) {
            const char *name = pool[pick((int)(sizeof pool / sizeof pool[0]))];
            double x = 100 + 150 * pick(40), y = 100 + 150 * pick(40);
            what = std::string("add ") + name;
            sectfix_addsection(name, '0', {{x, y}, {x + 100, y}, {x + 100, y + 100}, {x, y + 100}});
        } else if (op < 6) {
            // Erase Roof Section on a section made current, with its undo step.
            std::string f = files[pick((int)files.size())];
            what = "erase " + f;
            sectfix_enter(f.c_str());
            erase_currentroof(hwnd_main);
        } else if (op < 8) {
            std::string f = files[pick((int)files.size())];
            const char *name = pool[pick((int)(sizeof pool / sizeof pool[0]))];
            what = "rename " + f + " " + name;
            SECREC rec;
            ASSERT_TRUE(find_sect(f.c_str(), &rec, 0));
            snprintf(rec.name, sizeof rec.name, "%s", name);
            s_put_rec(rec.index, &rec);
        } else if (op == 8) {
            what = "undo";
            undo_cmd();
        } else {
            what = "redo";
            redo_cmd();
        }
        check_lookups(proj, "step " + std::to_string(step) + ": " + what);
        if (HasFatalFailure() || HasNonfatalFailure()) break;
    }
    // The lists read again from the files give the same answers.
    int fd = s_open();
    ASSERT_GE(fd, 0);
    readin_sec(fd);
    rec_close(fd);
    check_lookups(proj, "read again");
}

TEST_F(SectionIndex, RebuiltAfterTheListIsRelinkedInMemory)
{
    sectfix_addsection("A", '0', undo_square);
    sectfix_addsection("B", '0', undo_square);
    // A node put back in place of another by hand, as a restore might.
    SEC_LIST *second = sec_list->next;
    SECREC changed = second->rec;
    snprintf(changed.name, sizeof changed.name, "Q");
    second->rec = changed;
    seclists_reindex();
    EXPECT_EQ(section_exists("Q"), 1);
    EXPECT_EQ(section_exists("A"), 0);
    SECREC r;
    EXPECT_EQ(ret_sect("Q", &r), 1);
    EXPECT_EQ(r.index, changed.index);
}

TEST_F(SectionIndex, NumberNamesTakeTheFirstThatNoSectionCarries)
{
    // "02" is not the name "2".
    int kept = autoname_type;
    autoname_type = 1;
    char out[SEC_NAMELEN + 1];
    for (int n = 1; n <= 3; n++) sectfix_addsection(std::to_string(n).c_str(), '0', undo_square);
    ASSERT_EQ(next_section_name(out), 1);
    EXPECT_STREQ(out, "4");
    SECREC rec;
    ASSERT_TRUE(ret_sect("2", &rec));
    snprintf(rec.name, sizeof rec.name, "02");
    s_put_rec(rec.index, &rec);
    ASSERT_EQ(next_section_name(out), 1);
    EXPECT_STREQ(out, "2");
    autoname_type = kept;
}

TEST_F(SectionIndex, AChildGoesAtTheTrueEndOfItsParentsChildren)
{
    // Children hung one after another under the root, with links moved by
    // plain writes in between: each new child still goes at the end the
    // links give, in memory and in the file.
    auto made = [](int anchor, const char *name) {
        SECREC p, r{};
        EXPECT_EQ(s_get_rec(anchor, &p), SECREC_SIZE);
        snprintf(r.name, sizeof r.name, "%s", name);
        snprintf(r.file, sizeof r.file, "X%s", name);
        EXPECT_EQ(s_add_rec(&p, 0, &r), 0) << name;
        return r.index;
    };
    // One link of a record set by a plain write: 'c' its child, 'n' its next.
    auto relink = [](int index, char which, int to) {
        SECREC r;
        ASSERT_EQ(s_get_rec(index, &r), SECREC_SIZE);
        (which == 'c' ? r.child : r.next) = (int16_t)to;
        ASSERT_EQ(s_put_rec(index, &r), SECREC_SIZE);
    };
    auto children = [](int parent) {
        std::string out;
        SECREC r;
        if (s_get_rec(parent, &r) != SECREC_SIZE) return out;
        for (int more = s_first_child(&r); more > 0; more = s_next_sibling(&r)) out += std::string(r.name) + " ";
        return out;
    };
    int a = made(0, "A");
    int l = made(a, "L");
    int b = made(0, "B");
    // B, the last child, is cut off and hung under L: A ends the children.
    relink(a, 'n', -1);
    relink(l, 'c', b);
    made(0, "C");
    EXPECT_EQ(children(0), "A C ");
    // L is moved from under A to after D, the last child.
    int d = made(0, "D");
    relink(a, 'c', -1);
    relink(d, 'n', l);
    made(0, "E");
    EXPECT_EQ(children(0), "A C D L E ");
    EXPECT_EQ(children(l), "B ");
    s_write_held();
    int fd = s_open();
    ASSERT_GE(fd, 0);
    readin_sec(fd);
    rec_close(fd);
    EXPECT_EQ(children(0), "A C D L E ");
    EXPECT_EQ(children(l), "B ");
}
