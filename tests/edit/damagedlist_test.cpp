// A section list whose root is marked erased: the missing section is
// said once when the project opens and once in a command after, not at
// every look-up.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "project/projopen.h"
#include "model/records.h"
#include "services/handles.h"
#include "platform/testdrv.h"
#include "tests/edit/addroof_support.h"
#include "tests/support/testenv.h"

namespace {

int said(const char *what)
{
    int n = 0;
    for (const std::string &m : ar_messages()) n += m == what;
    return n;
}

}  // namespace

TEST(DamagedSectionList, AMissingSectionIsSaidOncePerOpenAndPerCommand)
{
    const char *missing = "ERROR(find_sect): Section FILE00 does not exist.";
    ArRun a("damagedlist");
    int at_open = -1, in_command = -1;
    a.r.steps.push_back([&] {
        // The root is marked erased: no live section has its file name.
        std::string path = a.r.proj + "FILE00.S80";
        std::string bytes = read_file_bytes(path);
        ASSERT_GE(bytes.size(), (size_t)SECREC_SIZE);
        SECREC root;
        secrec_decode((const unsigned char *)bytes.data(), &root);
        root.flags |= SEC_DELETED;
        unsigned char buf[SECREC_SIZE];
        secrec_encode(&root, buf);
        bytes.replace(0, SECREC_SIZE, (const char *)buf, SECREC_SIZE);
        FILE *out = fopen(path.c_str(), "wb");
        ASSERT_TRUE(out);
        fwrite(bytes.data(), 1, bytes.size(), out);
        fclose(out);
        td_msgbox_clear();
        open_project(hwnd_main, 0);
        at_open = said(missing);
        td_msgbox_clear();
    });
    // Add Roof Section from its menu command to its last point.
    a.start();
    a.key('R', "num:4");
    a.key('U', "num:2");
    a.key('L', "num:3");
    a.key('Q', "choose:&Sloped");
    a.r.steps.push_back([&] { in_command = said(missing); });
    EXPECT_EQ(ar_run(a.r), 0);
    EXPECT_EQ(at_open, 1);
    EXPECT_EQ(in_command, 1);
}
