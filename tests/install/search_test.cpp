// The search for earlier installations on a temporary tree.
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

#include "install/findcopies.h"
#include "tests/install/install_testutil.h"

namespace {

void put_program(const std::string &path, long when)
{
    inst_write(path, "program");
    struct timeval tv[2] = {{when, 0}, {when, 0}};
    utimes(path.c_str(), tv);
}

PL_VOLUME fixed(const std::string &root) { return {root, "", PL_VOL_FIXED}; }

std::vector<std::string> found()
{
    std::vector<std::string> out;
    for (FOUNDDIR *n = found_list; n; n = n->next) out.push_back(n->folder);
    return out;
}

TEST(InstallSearch, NewestFirstSkippingProjectsHiddenAndLinks)
{
    std::string root = inst_setup("search");
    put_program(root + "/Old/plnr", 1000000);
    put_program(root + "/apps/New Copy/PLNR", 2000000);
    put_program(root + "/work/PROJ.DIR/plnr", 3000000);
    put_program(root + "/.hidden/plnr", 3000000);
    put_program(root + "/work/.cache/deep/plnr", 3000000);
    // A loop of links, a link to a folder holding the program, and a link
    // named like the program: none is followed or found.
    mkdir((root + "/loop").c_str(), 0755);
    symlink(root.c_str(), (root + "/loop/again").c_str());
    symlink((root + "/apps").c_str(), (root + "/appslink").c_str());
    symlink((root + "/Old/plnr").c_str(), (root + "/work/plnr").c_str());
    std::vector<PL_VOLUME> vols = {fixed(root + "/")};
    search_set_volumes(&vols);
    search_drives("plnr");
    search_set_volumes(nullptr);
    EXPECT_EQ(found(), (std::vector<std::string>{root + "/apps/New Copy", root + "/Old"}));
    // Every real folder once: root, Old, apps, New Copy, work, loop.
    EXPECT_EQ(search_count, 6);
    free_foundlist();
    EXPECT_EQ(found_list, nullptr);
}

TEST(InstallSearch, EqualTimesListTheOneFoundLastFirst)
{
    std::string root = inst_setup("search2");
    put_program(root + "/a/plnr", 1500000);
    put_program(root + "/b/plnr", 1500000);
    std::vector<PL_VOLUME> vols = {fixed(root + "/")};
    search_set_volumes(&vols);
    search_drives("plnr");
    search_set_volumes(nullptr);
    EXPECT_EQ(found(), (std::vector<std::string>{root + "/b", root + "/a"}));
    // A second search starts afresh.
    vols = {fixed(root + "/a/")};
    search_set_volumes(&vols);
    search_drives("plnr");
    search_set_volumes(nullptr);
    EXPECT_EQ(found(), (std::vector<std::string>{root + "/a"}));
    EXPECT_EQ(search_count, 1);
    free_foundlist();
}

TEST(InstallSearch, OnlyTheVolumesLabelledFixedAreSearched)
{
    // Each volume its own tree with a copy of the program; the list as the
    // platform layer gives it, every kind present.
    std::string root = inst_setup("search-kinds");
    struct {
        const char *dir;
        int kind;
        long when;
    } kinds[] = {{"disk", PL_VOL_FIXED, 1000000},   {"share", PL_VOL_NETWORK, 5000000},
                 {"stick", PL_VOL_REMOVABLE, 4000000}, {"disc", PL_VOL_CDROM, 3000000},
                 {"home", PL_VOL_FIXED, 2000000}};
    std::vector<PL_VOLUME> vols;
    for (const auto &k : kinds) {
        put_program(root + "/" + k.dir + "/app/plnr", k.when);
        vols.push_back({root + "/" + k.dir + "/", k.dir, k.kind});
    }
    search_set_volumes(&vols);
    search_drives("plnr");
    search_set_volumes(nullptr);
    EXPECT_EQ(found(), (std::vector<std::string>{root + "/home/app", root + "/disk/app"}));
    // Two folders on each fixed volume: its root and "app"; nothing else walked.
    EXPECT_EQ(search_count, 4);
    free_foundlist();
}

}  // namespace
