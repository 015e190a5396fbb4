/*
 * Gives each installer test a known start and plain helpers to write, read and list files.
 * inst_setup resets the shared driver state and failure counts, then points media_dir at a new
 * folder and loads the product row from it.
 */
#include "tests/install/install_testutil.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "install/copy.h"
#include "install/product.h"
#include "platform/message.h"
#include "platform/testdrv.h"
#include "tests/support/testenv.h"

namespace fs = std::filesystem;

std::string inst_setup(const char *tag)
{
    td_init();
    td_msgbox_autoanswer(1);
    td_msgbox_clear();
    MSG m;
    // A quit message left by an earlier test would end the next message loop at once.
    while (pl_peek_message(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    copy_failures = install_failures = 0;
    std::string dir = test_tempdir(tag);
    snprintf(media_dir, sizeof media_dir, "%s/", dir.c_str());
    // Must follow the setting of media_dir and precede read_productinfo, which looks for the file
    // there.
    inst_write(dir + "/PRODUCT.TXT", "Planora\r\n");
    read_productinfo();
    return dir;
}

void inst_write(const std::string &path, const std::string &bytes)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

std::string inst_read(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    if (!f) return "";
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string inst_tree(const std::string &dir)
{
    std::set<std::string> names;
    std::error_code ec;
    // With the error code a missing folder yields no entries, so it lists as "" just like an empty
    // one.
    for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); ++it) {
        std::string rel = fs::relative(it->path(), dir).string();
        names.insert(it->is_directory() ? rel + "/" : rel);
    }
    std::string out;
    for (const std::string &n : names) out += n + "\n";
    return out;
}
