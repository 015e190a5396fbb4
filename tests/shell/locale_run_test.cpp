// The whole program started in a decimal-comma locale, as a German or
// French desktop starts it: the numbers it reads and writes keep the '.'.
#include <gtest/gtest.h>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "services/scale.h"
#include "tests/support/plnrrun.h"
#include "tests/support/testenv.h"

namespace {

bool comma_locale_installed()
{
    locale_t l = newlocale(LC_ALL_MASK, "de_DE.UTF-8", (locale_t)0);
    if (l) freelocale(l);
    return l != (locale_t)0;
}

}  // namespace

// A new project's title dialog proposes "0.125" (1/8 inch to the foot: 12.5
// drawing units a foot). The case starts the toolkit afresh in a process of
// its own: the toolkit takes the user's locale from the environment as it
// starts.
TEST(LocaleRunDeathTest, ANewProjectInADecimalCommaLocaleTakesItsProposedScale)
{
    if (!comma_locale_installed()) GTEST_SKIP() << "skipped: needs the de_DE.UTF-8 locale (scripts/setup.sh)";
    std::string dir = test_tempdir("locale-newproj");
    std::string prog = dir + "/PROG";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("LC_ALL", "de_DE.UTF-8", 1);
            mkdir(prog.c_str(), 0700);
            write_ini(prog, {"[SETTINGS]", "window_show=0", "projects_usepath=1", "projects_path=" + dir});
            double scale_seen = 0;
            std::vector<std::string> boxes;
            run_plnr(prog + "/", {open_project_step(dir, "ROOF1"), [&] {
                                      scale_seen = dpsqr;
                                      boxes = msgbox_texts();
                                  }});
            char text[32];
            std::snprintf(text, sizeof text, "%.3f", std::strtod("0.125", nullptr));
            for (const std::string &b : boxes) std::fprintf(stderr, "box: %s\n", b.c_str());
            std::fprintf(stderr, "dpsqr %g, 0.125 reads and writes as %s\n", scale_seen, text);
            _exit(scale_seen == 12.5 && boxes.empty() && std::strcmp(text, "0.125") == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
