/*
 * Checks how settings files in the Windows style are read and written: matching of sections and
 * keys, the text forms of numbers, and writes held in memory until ini_writeall. The Profile tests
 * pass the path of a file, while the accessor tests first point the program folder at a new
 * directory. Results are checked by reading keys back and by comparing the whole file byte for
 * byte, CR LF line ends included. Each ini_holdwrites is matched by one ini_writeall, since a hold
 * left open would carry over into the next test.
 */
#include <clocale>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/writegate.h"
#include "services/ini.h"
#include "services/progdir.h"
#include "tests/support/testenv.h"

namespace {

// Binary mode keeps line ends exactly as the test gives them, and an existing file is replaced.
// The stream closes on return, so the caller can read the file at once.
void write_file(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Empty text creates no file, so the caller gets a path at which nothing has been written yet.
std::string fresh_ini(const char *tag, const std::string &text)
{
    std::string dir = test_tempdir(tag);
    std::string path = dir + "/PLNR.INI";
    if (!text.empty()) write_file(path, text);
    return path;
}

// The marker "<default>" tells a missing key from one that is present but empty: "empty=" reads as
// "" and a key that is not there as the marker. The buffer holds values of up to 127 characters.
std::string get(const std::string &path, const char *section, const char *key)
{
    char buf[128];
    profile_getstring(path.c_str(), section, key, "<default>", buf, sizeof buf);
    return buf;
}

}  // namespace

TEST(Profile, ReadingFollowsWindowsRules)
{
    // The key colour stands here three times, as 5, 6 and 7, the last in a second section of the
    // same name. Reading 5 therefore checks the order both inside a section and between sections.
    std::string path = fresh_ini("ini-read",
                                 "orphan=before any section\r\n"
                                 "[Other]\r\n"
                                 "shared=other section\r\n"
                                 "[settings]\r\n"
                                 "; a comment=not a key\r\n"
                                 "Colour = 5 \r\n"
                                 "colour=6\r\n"
                                 "dq=\"quoted text\"\r\n"
                                 "sq='single'\r\n"
                                 "half=\"open\r\n"
                                 "mixed=\"a'\r\n"
                                 "empty=\r\n"
                                 "spaced =  a b  \r\n"
                                 "[SETTINGS]\r\n"
                                 "late=second section of the same name\r\n"
                                 "colour=7\r\n");
    struct Case {
        const char *section, *key, *want;
    } cases[] = {
        {"SETTINGS", "colour", "5"},        // case-insensitive key and section, first wins
        {"Settings", "COLOUR", "5"},
        {"SETTINGS", "dq", "quoted text"},  // matching quotes stripped
        {"SETTINGS", "sq", "single"},
        {"SETTINGS", "half", "\"open"},     // unmatched quote kept
        {"SETTINGS", "mixed", "\"a'"},
        {"SETTINGS", "empty", ""},
        {"SETTINGS", "spaced", "a b"},      // blanks around key and value dropped
        {"SETTINGS", "late", "<default>"},  // only the first section of a name counts
        {"SETTINGS", "shared", "<default>"},
        {"SETTINGS", "orphan", "<default>"},
        {"SETTINGS", "; a comment", "<default>"},
        {"OTHER", "shared", "other section"},
        {"SETTINGS", "missing", "<default>"},
        {"NOSECTION", "colour", "<default>"},
    };
    for (auto &c : cases) EXPECT_EQ(get(path, c.section, c.key), c.want) << c.section << "/" << c.key;
}

TEST(Profile, MissingFileGivesDefaults)
{
    std::string path = test_tempdir("ini-missing") + "/PLNR.INI";
    EXPECT_EQ(get(path, "SETTINGS", "x"), "<default>");
    EXPECT_EQ(profile_getint(path.c_str(), "SETTINGS", "x", 42), 42);
}

TEST(Profile, StringIsCutToBuffer)
{
    std::string path = fresh_ini("ini-cut", "[S]\r\nk=abcdefgh\r\n");
    char buf[5];
    // Five bytes hold four characters and the terminator. The return value counts the characters
    // without the terminator, so "abcdefgh" gives 4.
    EXPECT_EQ(profile_getstring(path.c_str(), "S", "k", "", buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "abcd");
}

TEST(Profile, IntegerValues)
{
    // Reading stops at the first character that is no digit, so "12abc" gives 12 and "0x10" gives
    // 0. Text without leading digits counts as 0, but an empty value, like a missing key, takes
    // the default 55. Numbers too large for an int stop at its limits.
    std::string path = fresh_ini("ini-int",
                                 "[S]\r\na=12abc\r\nb=abc\r\nc=\r\nd= -7\r\ne=+3\r\n"
                                 "f=99999999999\r\ng=-99999999999\r\nh=0x10\r\n");
    struct Case {
        const char *key;
        int want;
    } cases[] = {{"a", 12}, {"b", 0},          {"c", 55},         {"d", -7},      {"e", 3},
                 {"f", 2147483647}, {"g", -2147483647 - 1}, {"h", 0}, {"missing", 55}};
    for (auto &c : cases) EXPECT_EQ(profile_getint(path.c_str(), "S", c.key, 55), c.want) << c.key;
}

TEST(Profile, WriteReplacesFirstMatchAndKeepsOtherLines)
{
    // The lines end in bare LF here and in CR LF in the expected result, so a put also rewrites
    // the ends of lines it does not otherwise change.
    std::string path = fresh_ini("ini-write",
                                 "; settings of the program\n"
                                 "[SETTINGS]\n"
                                 "Screen=3\n"
                                 "unknown_key=kept\n"
                                 "screen=4\n"
                                 "\n"
                                 "[QUICKMENU]\n"
                                 "qm_0=2000\n");
    // SCREEN finds "Screen=3" whatever the case. Only the value changes: the file keeps its own
    // spelling of the key, and the later "screen=4" stays as it is.
    ASSERT_EQ(profile_putstring(path.c_str(), "settings", "SCREEN", "9"), 1);
    // A new key goes after the last filled line of its section, ahead of the blank line that parts
    // it from the next one.
    ASSERT_EQ(profile_putstring(path.c_str(), "SETTINGS", "newkey", "new"), 1);
    // A section that does not exist yet is added at the end of the file, with a blank line before
    // it.
    ASSERT_EQ(profile_putstring(path.c_str(), "TOOLBAR", "border_pos", "7"), 1);
    EXPECT_EQ(read_file_bytes(path),
              "; settings of the program\r\n"
              "[SETTINGS]\r\n"
              "Screen=9\r\n"
              "unknown_key=kept\r\n"
              "screen=4\r\n"
              "newkey=new\r\n"
              "\r\n"
              "[QUICKMENU]\r\n"
              "qm_0=2000\r\n"
              "\r\n"
              "[TOOLBAR]\r\n"
              "border_pos=7\r\n");
    EXPECT_EQ(get(path, "SETTINGS", "screen"), "9");
}

// Keys added while writes are held move the lines after them: reads and
// later writes find every key where it now stands.
TEST(Profile, ReadsFollowTheLinesAHeldWriteMoved)
{
    std::string path = fresh_ini("ini-moved", "[A]\r\na1=1\r\n\r\n[B]\r\nb1=2\r\n[a]\r\na1=late\r\n");
    const char *p = path.c_str();
    EXPECT_EQ(get(path, "B", "b1"), "2");
    ini_holdwrites();
    // The puts for A and a both land in the first [A] and push [B] down two lines before b2 is put
    // there. The last put returns to a1, above all the lines that moved.
    struct PUT {
        const char *section, *key, *value;
    } puts[] = {{"A", "a2", "x"}, {"a", "A3", "y"}, {"C", "c1", "z"}, {"B", "b2", "w"}, {"A", "a1", "9"}};
    for (const PUT &w : puts) ASSERT_EQ(profile_putstring(p, w.section, w.key, w.value), 1);
    struct Case {
        const char *section, *key, *want;
    } cases[] = {{"A", "a1", "9"}, {"a", "A2", "x"}, {"A", "a3", "y"}, {"B", "b1", "2"},
                 {"B", "b2", "w"}, {"C", "c1", "z"}, {"B", "a1", "<default>"}, {"C", "b2", "<default>"}};
    // The same cases run twice, here against the values in memory and after ini_writeall against
    // the written file.
    for (auto &c : cases) EXPECT_EQ(get(path, c.section, c.key), c.want) << c.section << "/" << c.key;
    EXPECT_EQ(ini_writeall(), 1);
    EXPECT_EQ(read_file_bytes(path), "[A]\r\na1=9\r\na2=x\r\nA3=y\r\n\r\n[B]\r\nb1=2\r\nb2=w\r\n"
                                     "[a]\r\na1=late\r\n\r\n[C]\r\nc1=z\r\n");
    for (auto &c : cases) EXPECT_EQ(get(path, c.section, c.key), c.want) << c.section << "/" << c.key;
}

// Many keys written while held, most of them new, into sections old and
// new and into a section that comes twice: the file and every key read as
// when each key is written to the file read afresh. Plain names first, then
// names with blanks, brackets and equals signs among them.
TEST(Profile, ManyNewKeysLandAsWhenTheFileIsReadAfreshEachTime)
{
    // The section [a] repeats [A] in another case, and empty sections and blank lines stand
    // between the others, so the place for a new key is different in each section.
    const std::string start = "; kept\r\n[A]\r\na0=0\r\n\r\n[B]\r\n[a]\r\nlate=1\r\n\r\n[F]\r\n\r\n";
    struct NAMES {
        std::vector<const char *> sections, keys;
    } names[] = {{{"A", "b", "C", "a", "D d", "f"}, {"k1", "K1", "k2", "a0", "late", "k3"}},
                 {{"A", "b", "C", " E ", "f"}, {"k1", "x=y", "[z]", "  k4 ", "late"}}};
    // In the second set a written line such as "x=y3=7" need not read back under the key it was
    // put with. The test asks only that both ways of writing give the same file and the same
    // reads.
    for (const NAMES &n : names) {
        struct PUT {
            std::string section, key, value;
        };
        std::vector<PUT> puts;
        // The fixed seed gives the same puts on every run, and unsigned arithmetic wraps without
        // undefined behaviour. Apart from case there are at most 125 pairs of section and key in
        // each set, so 150 puts must also overwrite some keys.
        unsigned r = 7;
        for (int i = 0; i < 150; i++) {
            r = r * 1103515245u + 12345u;
            puts.push_back({n.sections[(r >> 8) % n.sections.size()],
                            std::string(n.keys[(r >> 16) % n.keys.size()]) + std::to_string((r >> 4) % 5),
                            std::to_string(i)});
        }
        std::string held = fresh_ini("ini-held", start), afresh = fresh_ini("ini-afresh", start);
        ini_holdwrites();
        for (const PUT &w : puts)
            ASSERT_EQ(profile_putstring(held.c_str(), w.section.c_str(), w.key.c_str(), w.value.c_str()), 1);
        // These reads come before ini_writeall, so they answer from the held state. They are
        // compared at the end with what the other file gives.
        std::vector<std::string> read_held;
        for (const PUT &w : puts) read_held.push_back(get(held, w.section.c_str(), w.key.c_str()));
        EXPECT_EQ(ini_writeall(), 1);
        for (const PUT &w : puts) {
            // Forgetting before each put makes it start from the file on disk, which gives the
            // plain result that the held writes have to match.
            ini_forget();
            ASSERT_EQ(profile_putstring(afresh.c_str(), w.section.c_str(), w.key.c_str(), w.value.c_str()), 1);
        }
        EXPECT_EQ(read_file_bytes(held), read_file_bytes(afresh));
        ini_forget();
        for (size_t i = 0; i < puts.size(); i++)
            EXPECT_EQ(get(afresh, puts[i].section.c_str(), puts[i].key.c_str()), read_held[i])
                << puts[i].section << "/" << puts[i].key;
    }
}

TEST(Profile, FirstWriteCreatesFile)
{
    std::string path = test_tempdir("ini-create") + "/PLNR.INI";
    ASSERT_EQ(profile_putstring(path.c_str(), "SETTINGS", "a", "1"), 1);
    ASSERT_EQ(profile_putstring(path.c_str(), "SETTINGS", "b", "2"), 1);
    EXPECT_EQ(read_file_bytes(path), "[SETTINGS]\r\na=1\r\nb=2\r\n");
}

TEST(Profile, WritesThroughALink)
{
    std::string dir = test_tempdir("ini-link");
    write_file(dir + "/real.ini", "[S]\r\nk=1\r\n");
    // A write that put a new file in place of the path would turn the link into an ordinary file
    // and leave real.ini unchanged. The lstat below looks at the link itself, where stat would
    // follow it.
    ASSERT_EQ(symlink((dir + "/real.ini").c_str(), (dir + "/PLNR.INI").c_str()), 0);
    ASSERT_EQ(profile_putstring((dir + "/PLNR.INI").c_str(), "S", "k", "2"), 1);
    struct stat st;
    ASSERT_EQ(lstat((dir + "/PLNR.INI").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(read_file_bytes(dir + "/real.ini"), "[S]\r\nk=2\r\n");
}

TEST(Profile, ValueCannotStartNewLines)
{
    std::string path = test_tempdir("ini-inject") + "/PLNR.INI";
    // The value is cut at its first line break, so neither the second "[S]" nor "other=1" reaches
    // the file.
    ASSERT_EQ(profile_putstring(path.c_str(), "S", "k", "v\r\n[S]\r\nother=1"), 1);
    EXPECT_EQ(read_file_bytes(path), "[S]\r\nk=v\r\n");
}

TEST(Profile, UnwritableFolderFailsAndKeepsNothingHalfWritten)
{
    std::string dir = test_tempdir("ini-ro");
    std::string path = dir + "/PLNR.INI";
    write_file(path, "[S]\r\nk=old\r\n");
    chmod(path.c_str(), 0444);
    // The folder is closed as well as the file, because a file can still be replaced by a new one
    // when only the file itself is read-only.
    chmod(dir.c_str(), 0555);
    // For root, access reports the folder as writable in spite of mode 0555, and that is how the
    // test tells which branch applies.
    bool root = access(dir.c_str(), W_OK) == 0;
    if (root) {
        // Permission bits do not stop root; a missing folder does.
        EXPECT_EQ(profile_putstring((dir + "/none/PLNR.INI").c_str(), "S", "k", "new"), 0);
    } else {
        EXPECT_EQ(profile_putstring(path.c_str(), "S", "k", "new"), 0);
        EXPECT_EQ(read_file_bytes(path), "[S]\r\nk=old\r\n");
    }
    // The modes are opened again so that the temporary folder can be cleaned up.
    chmod(dir.c_str(), 0755);
    chmod(path.c_str(), 0644);
}

TEST(Ini, AccessorsUseSettingsSectionInProgramFolder)
{
    std::string dir = test_tempdir("ini-acc");
    ASSERT_TRUE(set_programdir_to(dir.c_str()));
    // The file shows the stored forms: the bool 5 becomes 1, and the real 0.125 is filled up to
    // four decimals.
    EXPECT_TRUE(ini_putint("n", -12));
    EXPECT_TRUE(ini_putbool("b", 5));
    EXPECT_TRUE(ini_putstr("s", "Courier New"));
    EXPECT_TRUE(ini_putreal("r", 0.125));
    EXPECT_EQ(read_file_bytes(dir + "/PLNR.INI"), "[SETTINGS]\r\nn=-12\r\nb=1\r\ns=Courier New\r\nr=0.1250\r\n");

    int i = 0;
    double r = 0;
    char s[32];
    // The getters give the value twice, as the result and through the pointer.
    EXPECT_EQ(ini_getint("n", 0, &i), -12);
    EXPECT_EQ(i, -12);
    EXPECT_EQ(ini_getbool("b", 0, &i), 1);
    // Nonzero counts as true and comes back as 1, both for the default 7 and for the stored -12
    // read as a bool below.
    EXPECT_EQ(ini_getbool("missing", 7, &i), 1);
    EXPECT_EQ(ini_getbool("n", 0, &i), 1);
    // The default of a real is given as text and goes through the same reading as a stored value.
    EXPECT_EQ(ini_getreal("r", "9", &r), 0.125);
    EXPECT_EQ(ini_getreal("missing", "0.5", &r), 0.5);
    ini_getstr("s", "", sizeof s, s);
    EXPECT_STREQ(s, "Courier New");
}

TEST(Ini, RealText)
{
    // The number is read from the front and the rest ignored, so "2e" gives 2 and "1,5" gives 1.
    // The forms "inf", "nan" and "0x10", which strtod would accept, count as 0 here.
    struct Case {
        const char *text;
        double want;
    } cases[] = {{"0.1250", 0.125}, {"4", 4.0},     {"4.0000", 4.0}, {"  3.5xyz", 3.5},
                 {"-.5", -0.5},     {"abc", 0.0},   {"", 0.0},       {"inf", 0.0},
                 {"nan", 0.0},      {"0x10", 0.0},  {"1e3", 1000.0}, {"2e", 2.0},
                 {"1,5", 1.0},      {"+7.25", 7.25}};
    for (auto &c : cases) EXPECT_EQ(ini_textreal(c.text), c.want) << c.text;
}

TEST(Ini, RealsAreWrittenSoTheyReadBackEqual)
{
    // At least four decimals are written, and more where the value needs them: 3/32 comes out as
    // 0.09375 rather than 0.0938.
    struct Case {
        double value;
        const char *want;
    } cases[] = {{0.125, "0.1250"}, {4.0, "4.0000"}, {-2.5, "-2.5000"}, {3.0 / 32.0, "0.09375"},
                 {0.0, "0.0000"},   {1e-9, "0.000000001"}};
    char buf[64];
    for (auto &c : cases) {
        ini_realtext(c.value, buf, sizeof buf);
        EXPECT_STREQ(buf, c.want);
    }
    // These values need many digits and must still come back bit for bit, hence EXPECT_EQ rather
    // than a tolerance. Written out in full, -1e300 would take over 300 digits, so it cannot come
    // out as a plain decimal in this buffer.
    for (double v : {1.0 / 3.0, 0.1, 1.0 / 96.0, 123456.789, 1e-30, -1e300}) {
        ini_realtext(v, buf, sizeof buf);
        EXPECT_EQ(ini_textreal(buf), v) << buf;
    }
}

TEST(Ini, NumbersIgnoreTheLocale)
{
    const char *old = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because a later setlocale call may overwrite the text that the returned
    // pointer refers to.
    std::string saved = old ? old : "C";
    // Both locales write a decimal comma, so number routines that follow the locale would give
    // "0,1250" and read "2.75" as 2.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "skipped: needs the de_DE.UTF-8 locale (scripts/setup.sh)";
    char buf[64];
    ini_realtext(0.125, buf, sizeof buf);
    EXPECT_STREQ(buf, "0.1250");
    EXPECT_EQ(ini_textreal("2.75"), 2.75);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

namespace {

// Data writes through the gate, counted per file replaced.
int gated_writes = 0;
// Returning the length it was given lets the write go ahead unchanged. Calls that carry no data
// are left out of the count.
long count_writes(int, long n, long long)
{
    if (n > 0) gated_writes++;
    return n;
}

}  // namespace

// Many keys set at once (the settings saved at exit, those of a first
// start) make one write of the whole file, not one per key; reads in between
// see the new values.
TEST(Ini, HeldWritesGoOutOnceWhole)
{
    std::string dir = test_tempdir("ini-held");
    ASSERT_TRUE(set_programdir_to(dir.c_str()));
    std::string path = dir + "/PLNR.INI";
    write_file(path, "[SETTINGS]\r\nkeep=1\r\n");
    gated_writes = 0;
    pl_write_hook = count_writes;
    ini_holdwrites();
    for (int i = 0; i < 50; i++) {
        char key[16];
        snprintf(key, sizeof key, "k%d", i);
        EXPECT_EQ(ini_putint(key, i), 1);
    }
    EXPECT_EQ(gated_writes, 0);
    EXPECT_EQ(read_file_bytes(path), "[SETTINGS]\r\nkeep=1\r\n");
    // The held value is read although the file does not have it yet, and the out pointer may be
    // null when only the result is wanted.
    EXPECT_EQ(ini_getint("k49", -1, nullptr), 49);
    EXPECT_EQ(ini_writeall(), 1);
    pl_write_hook = nullptr;
    EXPECT_EQ(gated_writes, 1);
    std::string text = read_file_bytes(path);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // text begins with these lines in this order.
    EXPECT_EQ(text.rfind("[SETTINGS]\r\nkeep=1\r\nk0=0\r\nk1=1\r\n", 0), 0u);
    EXPECT_NE(text.find("\r\nk49=49\r\n"), std::string::npos);
    // Nothing changed: nothing written.
    gated_writes = 0;
    pl_write_hook = count_writes;
    ini_holdwrites();
    // The file already holds k3=3, so this put changes nothing and the end of the hold has nothing
    // to write.
    ini_putint("k3", 3);
    EXPECT_EQ(ini_writeall(), 1);
    pl_write_hook = nullptr;
    EXPECT_EQ(gated_writes, 0);
}

// What is kept in memory never hides a change made to the file by anyone
// else, even one of the same size within the same second.
TEST(Ini, AChangeOnDiskIsSeen)
{
    std::string path = fresh_ini("ini-change", "[S]\r\nk=1\r\n");
    EXPECT_EQ(get(path, "S", "k"), "1");
    write_file(path, "[S]\r\nk=2\r\n");
    EXPECT_EQ(get(path, "S", "k"), "2");
    // With the file gone the read must give the default and not the value last seen.
    unlink(path.c_str());
    EXPECT_EQ(get(path, "S", "k"), "<default>");
    write_file(path, "[S]\r\nk=3\r\n");
    EXPECT_EQ(get(path, "S", "k"), "3");
    // A put starts from the file as it now is.
    write_file(path, "[S]\r\nk=4\r\nj=5\r\n");
    ASSERT_EQ(profile_putstring(path.c_str(), "S", "k", "6"), 1);
    EXPECT_EQ(read_file_bytes(path), "[S]\r\nk=6\r\nj=5\r\n");
}

// While writes are held the file is looked at once: the hold's reads agree
// with what its end writes back. Afterwards a change on disk is seen again.
TEST(Ini, AHoldReadsTheFileOnce)
{
    std::string path = fresh_ini("ini-holdread", "[S]\r\nk=1\r\n");
    ini_holdwrites();
    EXPECT_EQ(get(path, "S", "k"), "1");
    // Another writer changes the file during the hold. Reads keep to the state seen at the first
    // look, so k stays 1 and j is not there.
    write_file(path, "[S]\r\nk=22\r\nj=3\r\n");
    EXPECT_EQ(get(path, "S", "k"), "1");
    EXPECT_EQ(get(path, "S", "j"), "<default>");
    ini_holdwrites();  // an inner hold is the same look
    EXPECT_EQ(get(path, "S", "k"), "1");
    // Holds nest, so the first ini_writeall ends the inner one and the second the outer one.
    EXPECT_EQ(ini_writeall(), 1);
    EXPECT_EQ(ini_writeall(), 1);
    EXPECT_EQ(read_file_bytes(path), "[S]\r\nk=22\r\nj=3\r\n");  // nothing put: nothing written
    EXPECT_EQ(get(path, "S", "k"), "22");
    // The next hold looks again.
    write_file(path, "[S]\r\nk=4\r\n");
    ini_holdwrites();
    EXPECT_EQ(get(path, "S", "k"), "4");
    EXPECT_EQ(ini_writeall(), 1);
}
