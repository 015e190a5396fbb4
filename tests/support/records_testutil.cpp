/*
 * Prepares the record store for tests at two depths. store_scratch_in makes the folders, points
 * the program's globals at them and leaves the project closed; store_newproject_in builds on it
 * and creates the project's files as well. Both have variants that take a tag and make their own
 * temporary directory.
 */
#include "tests/support/records_testutil.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

#include "model/project.h"
#include "model/secinfo.h"
#include "model/section.h"
#include "platform/testdrv.h"
#include "services/settings.h"
#include "tests/support/sectfixture.h"
#include "tests/support/testenv.h"

void store_close() { sectfix_closeproject(); }

std::string store_scratch(const char *tag) { return store_scratch_in(test_tempdir(tag)); }

void store_caches()
{
    // Allocated only while null, so repeated calls keep the same buffers; malloc leaves their
    // contents unset.
    if (!sh_abv) sh_abv = (unsigned char *)malloc(SH_ABV_SIZE);
    if (!cr_abv) cr_abv = (unsigned char *)malloc(CR_ABV_SIZE);
}

std::string store_scratch_in(const std::string &dir)
{
    store_caches();
    store_close();
    td_msgbox_autoanswer(1);
    td_msgbox_clear();
    // The result is ignored: a folder that already exists is used as it is, with its files kept.
    mkdir(dir.c_str(), 0700);
    mkdir((dir + "/PROG").c_str(), 0700);
    mkdir((dir + "/ROOF1.DIR").c_str(), 0700);
    snprintf(prog_dir, sizeof prog_dir, "%s/PROG/", dir.c_str());
    snprintf(proj_dir, sizeof proj_dir, "%s/", dir.c_str());
    snprintf(proj_name, sizeof proj_name, "ROOF1");
    snprintf(cur_section, sizeof cur_section, "FILE00");
    return dir + "/ROOF1.DIR";
}

std::string store_newproject(const char *tag) { return store_newproject_in(test_tempdir(tag)); }

std::string store_newproject_in(const std::string &dir)
{
    // Driver mode: a section list left unanswered closes by itself.
    td_init();
    std::string pdir = store_scratch_in(dir);
    // store_scratch_in has just cleared this flag through store_close, so it is set again here.
    proj_open = 1;
    open_storefile("FILE00", 0, 0);
    i_crt();
    s_crt();
    return pdir;
}

std::string store_messages()
{
    std::string s;
    for (auto &m : td_msgbox_log()) s += m.text + "\n";
    return s;
}

void store_clearmessages() { td_msgbox_clear(); }

void write_bytes(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}
