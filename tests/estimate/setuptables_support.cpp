/*
 * Prepares the global state for the setup-table tests and turns it into plain values they can
 * compare. A test starts with st_fresh_progdir, writes its files there, loads the tables and then
 * reads the list heads and the message log through the helpers. The results are copies, so they
 * outlive a later free of the tables.
 */
#include "tests/estimate/setuptables_support.h"

#include <algorithm>
#include <dirent.h>
#include <fstream>

#include "platform/testdrv.h"
#include "services/progdir.h"
#include "tests/support/testenv.h"

std::string st_fresh_progdir(const char *tag)
{
    std::string dir = test_tempdir(tag);
    set_programdir_to(dir.c_str());
    free_plnrmat();
    free_stditems();
    td_msgbox_autoanswer(1);
    // Cleared last, so st_messages starts with the test's own messages.
    td_msgbox_clear();
    return dir;
}

void st_write_bytes(const std::string &path, const std::string &bytes)
{
    // Binary mode keeps CR LF and zero bytes exactly as given.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), (std::streamsize)bytes.size());
}

std::vector<std::string> st_messages()
{
    std::vector<std::string> texts;
    for (const auto &m : td_msgbox_log()) texts.push_back(m.text);
    return texts;
}

namespace {
// Works on any record with a next pointer; a null head counts as 0.
template <typename T>
int length(const T *p)
{
    int n = 0;
    for (; p; p = p->next) n++;
    return n;
}
template <typename T>
std::vector<std::string> names_of(const T *p)
{
    std::vector<std::string> v;
    for (; p; p = p->next) v.push_back(p->name);
    return v;
}
}  // namespace

std::vector<int> st_table_sizes()
{
    return {length(userdefitem_list), length(edgetype_list), length(edgeprop_list), length(matdef_lists[0]),
            length(matdef_lists[1]),  length(matdef_lists[2]), length(matdef_lists[3])};
}

std::vector<std::string> st_names(const MATDEF *list) { return names_of(list); }
std::vector<std::string> st_names(const EDGEPROPDEF *list) { return names_of(list); }
std::vector<std::string> st_names(const EDGETYPEDEF *list) { return names_of(list); }
std::vector<std::string> st_names(const ITEMDEF *list) { return names_of(list); }

std::string st_le32(int32_t v)
{
    std::string s(4, '\0');
    st_put32(s, 0, v);
    return s;
}

// Overwrites four bytes that must already exist, lowest first: 258 becomes 02 01 00 00. The
// unsigned cast makes -1 come out as four ff bytes.
void st_put32(std::string &bytes, size_t pos, int32_t v)
{
    for (int i = 0; i < 4; i++) bytes[pos + i] = (char)(((uint32_t)v >> (8 * i)) & 0xff);
}

std::vector<std::string> st_listdir(const std::string &dir)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(dir.c_str())) {
        while (struct dirent *e = readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        closedir(d);
    }
    // readdir promises no order, so sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}
