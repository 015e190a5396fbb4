// Launchers of the installed program, and the staged installation medium.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "install/product.h"
#include "model/project.h"
#include "model/section.h"
#include "install/shortcut.h"
#include "platform/testdrv.h"
#include "tests/install/install_testutil.h"
#include "tests/support/plnrrun.h"
#include "tests/support/testenv.h"

namespace {

// HOME and the XDG folders inside a temporary folder for one test.
struct TempHome {
    std::string home;
    // Pairs of variable name and earlier value. The one-byte string "\x01" stands for a variable
    // that was not set, so the destructor can tell that apart from one set to an empty string.
    std::vector<std::pair<std::string, std::string>> saved;
    explicit TempHome(const std::string &dir) : home(dir + "/home")
    {
        for (const char *v : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            const char *old = getenv(v);
            saved.push_back({v, old ? old : std::string("\x01")});
        }
        // The old values are all saved before the first setenv; saved later, they would be the
        // test's own folders and the destructor would put those back.
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
        // Only the home folder is made. The Desktop and XDG folders do not exist yet, so whatever
        // writes into them has to make them first.
        mkdir(home.c_str(), 0755);
    }
    ~TempHome()
    {
        // Runs on each way out of a test, a failed ASSERT included, since that is a plain return
        // from the test function.
        for (auto &s : saved) {
            if (s.second == "\x01")
                unsetenv(s.first.c_str());
            else
                setenv(s.first.c_str(), s.second.c_str(), 1);
        }
    }
};

int validates(const std::string &file)
{
    // The single quotes keep the spaces and brackets of names such as "Planora (3).desktop" from
    // the shell. A missing validator makes the shell exit with 127, which counts as invalid here,
    // so callers probe for the tool first.
    std::string cmd = "desktop-file-validate '" + file + "' >/dev/null 2>&1";
    return system(cmd.c_str()) == 0;
}

TEST(InstallShortcut, DesktopLauncherTakesTheNextFreeName)
{
    std::string dir = inst_setup("shortcut");
    TempHome env(dir);
    snprintf(install_dir, sizeof install_dir, "%s/PLNR", env.home.c_str());
    inst_write(std::string(install_dir) + "/plnr", "#!/bin/sh\n");
    chmod((std::string(install_dir) + "/plnr").c_str(), 0755);
    inst_write(std::string(install_dir) + "/planora.png", "png");
    std::string desk = env.home + "/Desktop";
    // The plain name and "(2)" are both taken, so the new launcher has to be "(3)": numbering
    // starts at 2, and a file already there is never overwritten.
    inst_write(desk + "/Planora.desktop", "taken");
    inst_write(desk + "/Planora (2).desktop", "taken");
    ASSERT_EQ(create_shortcut(nullptr, 0), 1);
    std::string made = inst_read(desk + "/Planora (3).desktop");
    // Each searched line ends in its newline, so a value with anything added after it does not
    // match. The program's path stands in quotes after Exec but bare after Path.
    EXPECT_NE(made.find("Exec=\"" + std::string(install_dir) + "/plnr\"\n"), std::string::npos) << made;
    EXPECT_NE(made.find("Path=" + std::string(install_dir) + "\n"), std::string::npos) << made;
    EXPECT_NE(made.find("Comment=Shortcut to Planora\n"), std::string::npos) << made;
    EXPECT_NE(made.find("Icon=" + std::string(install_dir) + "/planora.png\n"), std::string::npos) << made;
    EXPECT_EQ(inst_read(desk + "/Planora.desktop"), "taken");
    EXPECT_TRUE(td_msgbox_log().empty());
    if (system("command -v desktop-file-validate >/dev/null") == 0) {
        EXPECT_TRUE(validates(desk + "/Planora (3).desktop"));
    }

    // The menu folder is made when missing.
    std::string menu = env.home + "/.local/share/applications/Planora";
    // The second argument picks the place: 0 the desktop, 1 the menu folder. No name is taken
    // there, so the launcher gets the plain one.
    ASSERT_EQ(create_shortcut(nullptr, 1), 1);
    EXPECT_FALSE(inst_read(menu + "/Planora.desktop").empty());
    if (system("command -v desktop-file-validate >/dev/null") == 0) {
        EXPECT_TRUE(validates(menu + "/Planora.desktop"));
    }
}

TEST(InstallShortcut, FailuresWarnWithTheirCode)
{
    std::string dir = inst_setup("shortfail");
    TempHome env(dir);
    snprintf(install_dir, sizeof install_dir, "%s/PLNR", env.home.c_str());
    // No program in the install folder.
    EXPECT_EQ(create_shortcut(nullptr, 0), 0);
    EXPECT_EQ(create_shortcut(nullptr, 1), 0);
    // Every name taken.
    inst_write(std::string(install_dir) + "/plnr", "#!/bin/sh\n");
    std::string desk = env.home + "/Desktop";
    inst_write(desk + "/Planora.desktop", "taken");
    // With the plain name and the numbers 2 to 99 taken, 99 files in all, create_shortcut has no
    // name left to try and gives up.
    for (int n = 2; n <= 99; n++) inst_write(desk + "/Planora (" + std::to_string(n) + ").desktop", "taken");
    EXPECT_EQ(create_shortcut(nullptr, 0), 0);
    // A file where the menu folder belongs.
    inst_write(env.home + "/.local/share/applications/Planora", "not a folder");
    EXPECT_EQ(create_shortcut(nullptr, 1), 0);
    std::vector<std::string> texts;
    for (const TD_MSGBOX &m : td_msgbox_log()) {
        texts.push_back(m.text);
        EXPECT_EQ(m.caption, "Planora Installation");
    }
    // The texts stand in the order of the four calls above. The number tells the causes apart: 1
    // for the missing program, whichever launcher was asked for, 5 when no name is free, 4 when
    // the menu folder cannot be made.
    EXPECT_EQ(texts, (std::vector<std::string>{"WARNING(1): Could not create Shortcut.",
                                               "WARNING(1): Could not update Start Menu Programs.",
                                               "WARNING(5): Could not create Shortcut.",
                                               "WARNING(4): Could not update Start Menu Programs."}));
}

TEST(InstallMedium, StagedMediumHasExactlyItsNames)
{
    std::string m = PLNR_MEDIUM_DIR;
    std::string top;
    for (const std::string &line : {std::string("install"), std::string("PRODUCT.TXT"), std::string("VERSION.TXT"),
                                    std::string("README.TXT"), std::string("POSTINFO.PDF")})
        EXPECT_FALSE(inst_read(m + "/" + line).empty()) << line;
    // Nine characters are the seven of the name and its CR LF, so the whole first line is
    // compared, line end included.
    EXPECT_EQ(inst_read(m + "/PRODUCT.TXT").substr(0, 9), "Planora\r\n");
    EXPECT_EQ(inst_read(m + "/POSTINFO.PDF").substr(0, 5), "%PDF-");
    std::string tree = inst_tree(m);
    std::string top_level;
    size_t at = 0;
    while (at < tree.size()) {
        size_t nl = tree.find('\n', at);
        std::string name = tree.substr(at, nl - at);
        size_t slash = name.find('/');
        // Keeps files and folders of the top level only. "PROGRAM/" has its slash at 7 and a size
        // of 8, so it stays; "PROGRAM/plnr" has the slash at 7 but a size of 12, so it is dropped.
        if (slash == std::string::npos || slash + 1 == name.size()) top_level += name + "\n";
        // The scan relies on inst_tree ending each line with a newline.
        at = nl + 1;
    }
    // The order is that of the bytes, capitals before small letters, which is why "install" comes
    // last.
    EXPECT_EQ(top_level, "POSTINFO.PDF\nPRODUCT.TXT\nPROGRAM/\nREADME.TXT\nSAMPLE AUXILIARY FILES/\n"
                         "TUTORIAL PROJECTS/\nVERSION.TXT\ninstall\n");
    for (const char *f : {"PROGRAM/plnr", "PROGRAM/planora.png", "SAMPLE AUXILIARY FILES/PLNR.MAT",
                          "SAMPLE AUXILIARY FILES/DEFMULT.H80", "SAMPLE AUXILIARY FILES/DEFAULT.I80",
                          "SAMPLE AUXILIARY FILES/TAPERED.I80", "SAMPLE AUXILIARY FILES/PLNR.INI",
                          "SAMPLE AUXILIARY FILES/HDRNOTE1.TXT", "SAMPLE AUXILIARY FILES/HDRNOTE5.TXT",
                          "TUTORIAL PROJECTS/DEMO.DIR/FILE00.S80", "TUTORIAL PROJECTS/WAREHSE.DIR/FILE02.R80"})
        EXPECT_NE(tree.find(std::string(f) + "\n"), std::string::npos) << f;
    EXPECT_EQ(inst_read(m + "/SAMPLE AUXILIARY FILES/DEFAULT.I80").size(), 944u);
}

// The medium is read by whoever installs: every folder 0755, every file
// 0644, the installer and the program 0755, whatever mode the code that
// wrote a file gave it (the store makes project files private).
TEST(InstallMedium, EveryFileIsReadableByOthers)
{
    std::string m = PLNR_MEDIUM_DIR;
    std::string wrong;
    int files = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(m); it != std::filesystem::recursive_directory_iterator();
         ++it) {
        struct stat st;
        // lstat does not follow links, so a link on the medium is reported as neither file nor
        // folder instead of passing for its target.
        ASSERT_EQ(lstat(it->path().c_str(), &st), 0);
        std::string rel = std::filesystem::relative(it->path(), m).string();
        int want = S_ISDIR(st.st_mode) || rel == "install" || rel == "PROGRAM/plnr" ? 0755 : 0644;
        if (S_ISREG(st.st_mode)) files++;
        else if (!S_ISDIR(st.st_mode)) wrong += rel + " is neither a file nor a folder\n";
        // The mask 07777 also covers the set-id and sticky bits, so an extra one of these is as
        // wrong as a missing read bit.
        if ((int)(st.st_mode & 07777) != want) {
            char line[400];
            snprintf(line, sizeof line, "%s %o, not %o\n", rel.c_str(), (unsigned)(st.st_mode & 07777), (unsigned)want);
            wrong += line;
        }
    }
    // The iterator yields what lies below the medium's folder but not the folder itself, so that
    // one is checked on its own.
    struct stat top;
    ASSERT_EQ(stat(m.c_str(), &top), 0);
    EXPECT_EQ(top.st_mode & 07777, 0755u);
    // Without a least number of files an almost empty medium would pass, having nothing wrong to
    // report.
    EXPECT_GT(files, 30);
    EXPECT_EQ(wrong, "");
}

TEST(InstallMedium, TutorialProjectsOpenWithoutAMessage)
{
    std::string dir = test_tempdir("tutorials");
    std::string src = std::string(PLNR_MEDIUM_DIR) + "/TUTORIAL PROJECTS";
    // The "/." copies the contents of the folder and not the folder, so DEMO.DIR and WAREHSE.DIR
    // lie directly in dir, where open_project_step is told to look.
    std::string cmd = "cp -r '" + src + "/.' '" + dir + "/'";
    ASSERT_EQ(system(cmd.c_str()), 0);
    std::string prog = test_tempdir("tutprog");
    for (const char *name : {"DEMO", "WAREHSE"}) {
        // Filled by the last step while the program still runs, and read after run_plnr returns.
        // Clearing the log first keeps one project's messages out of the next one's result.
        std::vector<std::string> seen;
        td_msgbox_clear();
        run_plnr(prog, {open_project_step(dir, name), [&] {
                     seen = msgbox_texts();
                     EXPECT_TRUE(proj_open) << name;
                     EXPECT_EQ(sec_count(), std::string(name) == "DEMO" ? 2 : 3) << name;
                 }});
        EXPECT_TRUE(seen.empty()) << name << ": " << (seen.empty() ? "" : seen[0]);
    }
}

}  // namespace
