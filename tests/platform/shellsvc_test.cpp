/*
 * Runs the folder lookup, the launcher writer and the document opener against temporary folders
 * and checks what they return and leave on disk. The environment steers the cases, so scoped
 * objects swap HOME, PATH and the XDG settings and put the old values back afterwards. For the
 * opener, a small script is placed first on PATH and logs its arguments, which the test then reads
 * back.
 */
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/shellsvc.h"
#include "tests/support/testenv.h"

namespace {
// Sets an environment variable for one scope.
struct Env {
    std::string name, old;
    // Tells an unset variable from one set to an empty string; old is empty in both cases.
    bool had;
    Env(const char *n, const char *value) : name(n)
    {
        const char *o = getenv(n);
        had = o != nullptr;
        // Copied before the change below, because setenv may overwrite the storage that getenv
        // points into.
        if (o) old = o;
        if (value)
            setenv(n, value, 1);
        else
            unsetenv(n);
    }
    ~Env()
    {
        if (had)
            setenv(name.c_str(), old.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};
bool exists(const std::string &p)
{
    struct stat st;
    return stat(p.c_str(), &st) == 0;
}
void write_file(const std::string &path, const std::string &text, int mode = 0644)
{
    // The temporary stream closes at the end of this statement, so the text is on file before the
    // mode changes or a script is run.
    std::ofstream(path, std::ios::binary) << text;
    chmod(path.c_str(), mode);
}
}  // namespace

TEST(shellsvc_Folders, DesktopAndMenuFollowTheXdgSettings)
{
    std::string home = test_tempdir("home");
    Env h("HOME", home.c_str()), c("XDG_CONFIG_HOME", nullptr), d("XDG_DATA_HOME", nullptr);
    std::string p;
    ASSERT_EQ(pl_special_folder(PL_FOLDER_DESKTOP, &p), 1);
    EXPECT_EQ(p, home + "/Desktop");
    ASSERT_EQ(pl_special_folder(PL_FOLDER_PROGRAMS, &p), 1);
    EXPECT_EQ(p, home + "/.local/share/applications");

    mkdir((home + "/.config").c_str(), 0755);
    write_file(home + "/.config/user-dirs.dirs",
               "# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
               "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    ASSERT_EQ(pl_special_folder(PL_FOLDER_DESKTOP, &p), 1);
    EXPECT_EQ(p, home + "/Schreibtisch");
    {
        // The value ends in a slash, and the expected path must still have a single one before
        // "applications".
        Env d2("XDG_DATA_HOME", (home + "/data/").c_str());
        ASSERT_EQ(pl_special_folder(PL_FOLDER_PROGRAMS, &p), 1);
        EXPECT_EQ(p, home + "/data/applications");
    }
    // Destroyed before h, so HOME first returns to the temporary folder and then to its original
    // value.
    Env none("HOME", nullptr);
    EXPECT_EQ(pl_special_folder(PL_FOLDER_DESKTOP, &p), 0);
    EXPECT_EQ(pl_special_folder(7, &p), 0);
}

TEST(shellsvc_Shortcut, LauncherPassesDesktopFileValidate)
{
    std::string d = test_tempdir("lnk");
    // In the second case the file must hold two backslashes before the dollar sign and before the
    // quote, since a desktop entry is unescaped once as a string and again as a quoted argument.
    // The percent sign is doubled because a single one starts a field code.
    struct {
        PL_SHORTCUT sc;
        std::string exec;
    } cases[] = {
        {{"Planora", "Shortcut to Planora", "/opt/planora/plnr", "/opt/planora", "/opt/planora/plnr.png"},
         "Exec=\"/opt/planora/plnr\""},
        {{"Planora\x99 Demo", "", "/home/a b/Plan$ 100%/pl\"nr", "/home/a b/Plan$ 100%", ""},
         "Exec=\"/home/a b/Plan\\\\$ 100%%/pl\\\\\"nr\""},
    };
    int i = 0;
    for (auto &c : cases) {
        // The file takes the old value of i, so i is already 1 in the first pass and the skip note
        // below prints once.
        std::string file = d + "/planora" + std::to_string(i++) + ".desktop";
        ASSERT_EQ(pl_create_shortcut(file, &c.sc), 1);
        std::string text = read_file_bytes(file);
        EXPECT_NE(text.find(c.exec + "\n"), std::string::npos) << text;
        EXPECT_EQ(access(file.c_str(), X_OK), 0);
        if (system("command -v desktop-file-validate >/dev/null") == 0) {
            std::string out = d + "/validate.txt";
            EXPECT_EQ(system(("desktop-file-validate " + file + " >" + out + " 2>&1").c_str()), 0);
            // The validator can print warnings and still exit with 0, so its output has to be
            // empty too.
            EXPECT_EQ(read_file_bytes(out), "") << text;
        } else if (i == 1) {
            // The rest was checked; the suite's runner fails on this line.
            std::printf("skipped: needs desktop-file-validate\n");
        }
    }
    // Windows-1252 names are written as UTF-8.
    EXPECT_NE(read_file_bytes(d + "/planora1.desktop").find("Name=Planora\xE2\x84\xA2 Demo\n"), std::string::npos);

    // One fault each: no name, a target without a full path, a line break that would end the Name
    // line early, and a byte that cannot occur in UTF-8.
    PL_SHORTCUT bad[] = {
        {"", "", "/opt/p/plnr", "", ""},
        {"Planora", "", "plnr", "", ""},
        {"Plan\nora", "", "/opt/p/plnr", "", ""},
        {"Planora", "", "/opt/p/\xFFplnr", "", ""},
    };
    for (auto &b : bad) EXPECT_EQ(pl_create_shortcut(d + "/bad.desktop", &b), 0) << b.name << b.target;
    EXPECT_FALSE(exists(d + "/bad.desktop"));
    // The same shortcut was written above, so the absent folder alone makes this fail.
    EXPECT_EQ(pl_create_shortcut(d + "/missing/x.desktop", &cases[0].sc), 0);
}

TEST(shellsvc_Open, DocumentPathReachesTheOpenerAsOneArgument)
{
    std::string d = test_tempdir("open");
    mkdir((d + "/bin").c_str(), 0755);
    std::string log = d + "/args.txt";
    // Logs the argument count and then each argument on its own line; a path split at its spaces
    // would show a count above 1.
    write_file(d + "/bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$OPENER_LOG\"\nexit ${OPENER_EXIT:-0}\n",
               0755);
    // A shell would run the command in the name, in the current folder.
    char oldcwd[4096];
    ASSERT_NE(getcwd(oldcwd, sizeof oldcwd), nullptr);
    ASSERT_EQ(chdir(d.c_str()), 0);
    std::string doc = d + "/Quick start; $(touch PWNED) `touch PWNED` 'a\"b.pdf";
    write_file(doc, "%PDF-1.4\n");
    // The old PATH stays behind the script's folder, so touch would still be found if a shell did
    // run the name.
    Env path("PATH", (d + "/bin:" + std::string(getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin")).c_str());
    Env logenv("OPENER_LOG", log.c_str());
    ASSERT_EQ(pl_open_document(doc), 1);
    // Read straight after the call, so the opener has to have finished by the time it returns.
    EXPECT_EQ(read_file_bytes(log), "1\n" + doc + "\n");
    EXPECT_FALSE(exists(d + "/PWNED"));

    // A relative name that looks like an option goes as an absolute path.
    write_file(d + "/-help", "x");
    ASSERT_EQ(pl_open_document("-help"), 1);
    EXPECT_EQ(read_file_bytes(log), "1\n" + d + "/-help\n");

    {
        Env fail("OPENER_EXIT", "3");  // no application for the type
        EXPECT_EQ(pl_open_document(doc), 0);
    }
    EXPECT_EQ(pl_open_document(d + "/missing.pdf"), 0);
    Env nopath("PATH", (d + "/nothing").c_str());
    EXPECT_EQ(pl_open_document(doc), 0);
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    EXPECT_EQ(chdir(oldcwd), 0);
}
