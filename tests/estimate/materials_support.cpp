/*
 * Gives the materials tests a program folder of their own, sample records, and a way to write and
 * read the materials file without going through the code under test for file access. A test calls
 * materials_folder() first, since the file functions build their paths from prog_dir. Records pass
 * through encode_matrec() and decode_matrec(), so the files have the program's own layout.
 */
#include "tests/estimate/materials_support.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>

#include "platform/testdrv.h"
#include "services/progdir.h"
#include "tests/support/qtapp.h"
#include "tests/support/testenv.h"

std::string materials_folder(const char *tag)
{
    start_dialog_driver();
    std::string dir = test_tempdir(tag);
    EXPECT_TRUE(set_programdir_to(dir.c_str()));
    return dir;
}

namespace {

MATREC material(const char *name, char sub, char unit, float r1, float r2, float r3, int bundle)
{
    // Clearing first leaves zeros in the entries and text tails that are not set.
    MATREC m;
    std::memset(&m, 0, sizeof m);
    std::strcpy(m.name, name);
    m.subtype = sub;
    m.unit = unit;
    m.real1 = r1;
    m.real2 = r2;
    m.real3 = r3;
    m.bundle = (int16_t)bundle;
    return m;
}

void taper(MATREC &m, const char *name, char type, float slope, int bundle)
{
    MATENTRY &e = m.entry[m.count++];
    std::strcpy(e.name, name);
    e.type = type;
    e.slope = slope;
    e.real2 = 4.0f;
    // count has already been raised, so the first entry gets 2.5, the second 3.5.
    e.real3 = 1.5f + m.count;
    e.real4 = 0.125f;
    e.bundle = (int16_t)bundle;
}

void fill(MATREC &m, float thickness, char type, const char *desc)
{
    MATENTRY &e = m.entry[m.count++];
    e.type = type;
    // A fill entry keeps its thickness in the slope field.
    e.slope = thickness;
    e.real2 = 2.25f;
    e.real3 = 0.0f;
    e.real4 = 10.0f;
    e.bundle = 6;
    std::strcpy(e.desc, desc);
}

}  // namespace

std::vector<MATREC> fixture_materials()
{
    MATREC a = material("Tapered, 2 in", 'T', 'B', 1.0f, 0.5f, 2.75f, 4);
    taper(a, "A", 'N', 0.125f, 8);
    taper(a, "B", 'V', 0.25f, 8);
    taper(a, "Q", 'G', 0.5f, 2);
    MATREC b = material("Perlite Fill", 'F', 'S', 0.0f, 12.5f, -1.0f, 1);
    fill(b, 0.5f, 'N', "half, inch");
    fill(b, 2.0f, 'G', "pre-cut board");
    MATREC c = material("Empty Taper", 'T', 'I', 3.0f, 0.0f, 0.0f, 10);
    std::vector<MATREC> v = {a, b, c};
    for (size_t i = 0; i < v.size(); i++) v[i].index = v[i].number = (int16_t)i;
    // Makes number and position differ (7 against 2), so a mix-up of the two shows.
    v[2].number = 7;
    return v;
}

void write_matfile(const std::vector<MATREC> &recs)
{
    std::ofstream out(std::string(prog_dir) + "MATERIAL.M80", std::ios::binary);
    for (const MATREC &m : recs) {
        unsigned char bytes[MATREC_SIZE];
        encode_matrec(&m, bytes);
        out.write((const char *)bytes, sizeof bytes);
    }
}

std::vector<MATREC> read_matfile()
{
    std::vector<MATREC> v;
    std::string data = read_file_bytes(std::string(prog_dir) + "MATERIAL.M80");
    // A trailing piece shorter than a record is ignored.
    for (size_t at = 0; at + MATREC_SIZE <= data.size(); at += MATREC_SIZE) {
        MATREC m;
        decode_matrec((const unsigned char *)data.data() + at, &m);
        v.push_back(m);
    }
    return v;
}

// Leaves the log as it is; callers clear it themselves.
std::vector<std::string> messages()
{
    std::vector<std::string> v;
    for (const TD_MSGBOX &m : td_msgbox_log()) v.push_back(m.text);
    return v;
}
