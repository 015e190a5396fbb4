// The materials file: its record layout, the default file, the walk, the
// material choice lists, and export to "MATERIAL.TXT".
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "estimate/materials.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/messagebox.h"
#include "platform/testdrv.h"
#include "platform/window.h"
#include "services/progdir.h"
#include "tests/estimate/materials_support.h"
#include "tests/support/qtapp.h"
#include "tests/support/testenv.h"
#include "tests/support/writefault.h"

TEST(MatFile, AMissingFileIsCreatedWithTheDefaultMaterial)
{
    std::string dir = materials_folder("mat-default");
    ASSERT_EQ(m_open(), 1);
    MATREC rec;
    ASSERT_EQ(m_first_rec(&rec), 1);
    // The default file holds one record, so the walk ends after it; a negative index is refused as
    // well.
    EXPECT_EQ(m_next_rec(&rec), 0);
    EXPECT_EQ(m_get_rec(-1, &rec), 0);
    m_cls();
    EXPECT_EQ(messages(), std::vector<std::string>{"WARNING: Material File doesn't exist; creating default."});
    std::string bytes = read_file_bytes(dir + "/MATERIAL.M80");
    // A record has a 48-byte head and 100 entries of 48 bytes: 48 + 4800 = 4848, so the file is
    // exactly one record long.
    ASSERT_EQ(bytes.size(), 4848u);
    MATREC want;
    default_matrec(&want);
    unsigned char enc[MATREC_SIZE];
    encode_matrec(&want, enc);
    EXPECT_TRUE(bytes == std::string((const char *)enc, sizeof enc));
    // Opened again, the file is there: no second warning.
    td_msgbox_clear();
    ASSERT_EQ(m_open_read(), 1);
    m_cls();
    EXPECT_TRUE(messages().empty());
}

TEST(MatFile, RecordsKeepTheirFieldsAndCountsStayInRange)
{
    materials_folder("mat-codec");
    std::vector<MATREC> recs = fixture_materials();
    unsigned char bytes[MATREC_SIZE];
    // Checks raw bytes, not just a round trip: encoder and decoder could agree with each other and
    // still break files already on disk.
    encode_matrec(&recs[0], bytes);
    // Offsets of the layout: number, name, sub type, unit, count, the third
    // entry's name, type, slope and bundle.
    EXPECT_EQ(bytes[2], 0);
    EXPECT_STREQ((const char *)bytes + 4, "Tapered, 2 in");
    EXPECT_EQ(bytes[30], 'T');
    EXPECT_EQ(bytes[31], 'B');
    EXPECT_EQ(bytes[46], 3);
    // Entries start at 48 and take 48 bytes each, so the third begins at 48 + 2 * 48 = 144, its
    // type at 152 and its slope at 156.
    EXPECT_STREQ((const char *)bytes + 48 + 2 * 48, "Q");
    EXPECT_EQ(bytes[48 + 2 * 48 + 8], 'G');
    float slope;
    std::memcpy(&slope, bytes + 48 + 2 * 48 + 12, 4);
    EXPECT_EQ(slope, 0.5f);
    EXPECT_EQ(bytes[48 + 2 * 48 + 28], 2);
    MATREC back;
    decode_matrec(bytes, &back);
    EXPECT_STREQ(back.name, "Tapered, 2 in");
    EXPECT_EQ(back.count, 3);
    EXPECT_EQ(back.entry[1].type, 'V');
    EXPECT_EQ(back.entry[2].bundle, 2);

    // Damaged: counts beyond the entries, names without a terminator.
    for (int16_t count : {(int16_t)-5, (int16_t)101, (int16_t)30000}) {
        // The count is stored low byte first: 30000 is 0x7530, written as 0x30, 0x75.
        bytes[46] = (unsigned char)(count & 0xFF);
        bytes[47] = (unsigned char)((count >> 8) & 0xFF);
        // Fills the 26 bytes of the name and the 18 bytes of the first entry's description to the
        // brim. The decoder has to put a terminator in the last byte, which leaves 25 and 17
        // characters.
        std::memset(bytes + 4, 'x', 26);
        std::memset(bytes + 48 + 30, 'y', 18);
        decode_matrec(bytes, &back);
        // Both ends matter: -5 must not stay negative and 101 must not reach past the 100 entries,
        // as loops over the entries rely on count.
        EXPECT_GE(back.count, 0);
        EXPECT_LE(back.count, 100);
        EXPECT_EQ(std::strlen(back.name), 25u);
        EXPECT_EQ(std::strlen(back.entry[0].desc), 17u);
    }
}

TEST(MatFile, TheWalkGoesByPositionWhateverTheIndexFieldsSay)
{
    materials_folder("mat-walk");
    std::vector<MATREC> recs = fixture_materials();
    recs[0].index = -1;  // would walk back to record 0 for ever
    recs[1].index = 5;
    write_matfile(recs);
    ASSERT_EQ(m_open_read(), 1);
    MATREC rec;
    std::vector<std::string> names;
    // The limit of 10 names ends the loop should the walk go round in circles, so a failure shows
    // up as a wrong list and not as a hang.
    for (int ok = m_first_rec(&rec); ok && names.size() < 10; ok = m_next_rec(&rec)) names.push_back(rec.name);
    m_cls();
    EXPECT_EQ(names, (std::vector<std::string>{"Tapered, 2 in", "Perlite Fill", "Empty Taper"}));
}

TEST(MatFile, PutRecordWritesAtItsIndex)
{
    std::string dir = materials_folder("mat-put");
    write_matfile(fixture_materials());
    ASSERT_EQ(m_open(), 1);
    MATREC rec;
    // The third record has index 2 but number 7; writing goes by the index.
    ASSERT_EQ(m_get_rec(2, &rec), 1);
    std::strcpy(rec.name, "Renamed");
    EXPECT_EQ(m_put_rec(&rec), 1);
    rec.index = -1;
    // A negative index has no place in the file, so nothing is written and the result is 0.
    EXPECT_EQ(m_put_rec(&rec), 0);
    m_cls();
    std::vector<MATREC> back = read_matfile();
    ASSERT_EQ(back.size(), 3u);
    EXPECT_STREQ(back[2].name, "Renamed");
    EXPECT_STREQ(back[1].name, "Perlite Fill");
}

TEST(MatFile, AnUnreadableFileIsReportedAndKept)
{
    // Permission bits do not stop root, so the open would succeed and the test would prove
    // nothing.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    std::string dir = materials_folder("mat-noread");
    write_matfile(fixture_materials());
    std::string path = dir + "/MATERIAL.M80";
    std::string before = read_file_bytes(path);
    // The file is there but cannot be read. It must not be taken for a missing one, since that
    // would put the default material in place of the user's data.
    chmod(path.c_str(), 0200);
    EXPECT_EQ(m_open_read(), 0);
    EXPECT_EQ(m_open(), 0);
    // Reading rights must be back before the contents can be compared.
    chmod(path.c_str(), 0600);
    EXPECT_EQ(messages(), (std::vector<std::string>{"ERROR(m_open): Can't open Material File.",
                                                    "ERROR(m_open): Can't open Material File."}));
    EXPECT_TRUE(read_file_bytes(path) == before);
}

TEST(MatFile, AFolderInPlaceOfTheFileIsReportedAndKept)
{
    // Opening fails for root too: a folder of that name.
    std::string dir = materials_folder("mat-folder");
    ASSERT_EQ(mkdir((dir + "/MATERIAL.M80").c_str(), 0700), 0);
    EXPECT_EQ(m_open(), 0);
    // The "creating default" warning must not appear: a name that is taken is not a missing file.
    EXPECT_EQ(messages(), std::vector<std::string>{"ERROR(m_open): Can't open Material File."});
    struct stat st;
    ASSERT_EQ(stat((dir + "/MATERIAL.M80").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

namespace {

std::vector<std::string> combo_items(HWND combo)
{
    std::vector<std::string> v;
    int n = (int)pl_send_message(combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; i++) {
        char t[100] = "";
        pl_send_message(combo, CB_GETLBTEXT, (WPARAM)i, (LPARAM)t);
        v.push_back(t);
    }
    return v;
}

}  // namespace

TEST(MatCombo, ListsNoneThenEveryMaterialAndSelectsByNumber)
{
    materials_folder("mat-combo");
    write_matfile(fixture_materials());
    HWND owner = pl_create_window(0, "STATIC", "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr);
    HWND combo = pl_create_window(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 200, 100, owner,
                                  (HMENU)(intptr_t)100, nullptr);
    ASSERT_TRUE(combo);
    // An entry from before, which filling the list has to remove.
    pl_send_message(combo, CB_ADDSTRING, 0, (LPARAM) "left over");
    fill_materialcombo(combo);
    // Each line starts with the material's number, three wide, not with its position: the third
    // material shows as 7.
    EXPECT_EQ(combo_items(combo), (std::vector<std::string>{" -1 None", "  0 Tapered, 2 in", "  1 Perlite Fill",
                                                            "  7 Empty Taper"}));
    struct Case {
        int material, warn, sel;
        std::vector<std::string> msgs;
    } cases[] = {
        {7, 1, 3, {}},
        {1, 0, 2, {}},
        {-1, 1, 0, {}},
        {4, 0, 0, {}},
        {4, 1, 0, {"WARNING: Could not find material 4."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.material);
        td_msgbox_clear();
        pl_send_message(combo, CB_SETCURSEL, 2, 0);
        select_materialcombo(combo, c.material, c.warn);
        EXPECT_EQ(pl_send_message(combo, CB_GETCURSEL, 0, 0), c.sel);
        EXPECT_EQ(messages(), c.msgs);
    }
    // Destroying the owner takes the child combo with it.
    pl_destroy_window(owner);
}

TEST(MatExport, WritesTheGoldenTextFile)
{
    std::string dir = materials_folder("mat-export");
    write_matfile(fixture_materials());
    std::string before = read_file_bytes(dir + "/MATERIAL.M80");
    // The answer to the question has to be queued before the export asks it.
    td_msgbox_queue_answer(IDOK);
    EXPECT_EQ(export_materials(), 1);
    EXPECT_EQ(messages(), (std::vector<std::string>{"About to export materials to MATERIAL.TXT.  OK?",
                                                    "Materials have been successfully exported to MATERIAL.TXT."}));
    EXPECT_EQ(read_file_bytes(dir + "/MATERIAL.TXT"), read_file_bytes(fixture_path("materials/MATERIAL.TXT")));
    EXPECT_TRUE(read_file_bytes(dir + "/MATERIAL.M80") == before);  // read only

    // Cancel writes nothing.
    unlink((dir + "/MATERIAL.TXT").c_str());
    td_msgbox_clear();
    td_msgbox_queue_answer(IDCANCEL);
    EXPECT_EQ(export_materials(), 0);
    EXPECT_EQ(access((dir + "/MATERIAL.TXT").c_str(), F_OK), -1);
}

TEST(MatExport, AFullDiskKeepsTheOldText)
{
    std::string dir = materials_folder("mat-export-full");
    write_matfile(fixture_materials());
    // An earlier export that must survive when the new one cannot be written.
    std::ofstream(dir + "/MATERIAL.TXT") << "old";
    td_msgbox_queue_answer(IDOK);
    wf_refuse_all(ENOSPC);
    EXPECT_EQ(export_materials(), 0);
    // The refusal holds until it is cleared, so it is lifted straight after the call under test.
    wf_clear();
    EXPECT_EQ(messages().back(), "ERROR(export_materials): Could not open MATERIAL.TXT.");
    EXPECT_EQ(read_file_bytes(dir + "/MATERIAL.TXT"), "old");
}

TEST(MatFile, AFullDiskCreatesNoFile)
{
    std::string dir = materials_folder("mat-create-full");
    wf_refuse_all(ENOSPC);
    EXPECT_EQ(m_open(), 0);
    wf_clear();
    EXPECT_EQ(messages(), (std::vector<std::string>{"WARNING: Material File doesn't exist; creating default.",
                                                    "ERROR(m_crt): Can't create Material File."}));
    // Not even an empty file may be left: the next start would find it and not create the default.
    EXPECT_EQ(access((dir + "/MATERIAL.M80").c_str(), F_OK), -1);
}

// Run by tests/scripts/matfile_layout.sh, which reads the files with an
// independent reader.
TEST(MatFileOut, DISABLED_WriteForTheLayoutCheck)
{
    // Tests named DISABLED_ are skipped by default, so this one runs on request, with the output
    // folder given by the environment.
    const char *out = getenv("PLNR_MATERIALS_OUT");
    ASSERT_TRUE(out);
    start_dialog_driver();
    std::string dir = std::string(out) + "/";
    ASSERT_TRUE(set_programdir_to((dir + "default").c_str()));
    ASSERT_EQ(m_open_read(), 1);
    m_cls();
    ASSERT_TRUE(set_programdir_to((dir + "export").c_str()));
    write_matfile(fixture_materials());
    // Export asks before writing, so an answer is needed here too.
    td_msgbox_queue_answer(IDOK);
    ASSERT_EQ(export_materials(), 1);
}
