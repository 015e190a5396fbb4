/*
 * Lists the program folder's files of one extension as bare upper-case names and puts such a list
 * into a combo box or list box.
 */
#include "estimate/progfiles.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <strings.h>

#include "platform/controls.h"
#include "platform/files.h"
#include "platform/message.h"
#include "services/progdir.h"

std::vector<std::string> progfile_names(const char *ext)
{
    std::vector<PL_DIRENT> files;
    pl_list_dir(prog_dir, (std::string("*") + ext).c_str(), &files);
    std::vector<std::string> names;
    size_t n = strlen(ext);
    for (const PL_DIRENT &f : files) {
        // A file named just like the extension would leave an empty name.
        if (f.is_dir || f.name.size() <= n) continue;
        std::string name = f.name.substr(0, f.name.size() - n);
        for (char &c : name) c = (char)toupper((unsigned char)c);
        // Checked after the change to upper case, because that is the form callers get. Names
        // differing only in case, such as "a" and "A", both stay in the list.
        if (!progfile_name_ok(name.c_str(), ext)) continue;
        names.push_back(name);
    }
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string &a, const std::string &b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    return names;
}

void fill_namebox(HWND box, int combo, const std::vector<std::string> &names)
{
    // Combo boxes and list boxes use different message numbers for the same action, hence the
    // flag.
    pl_send_message(box, combo ? (UINT)CB_RESETCONTENT : (UINT)LB_RESETCONTENT, 0, 0);
    for (const std::string &n : names)
        pl_send_message(box, combo ? (UINT)CB_ADDSTRING : (UINT)LB_ADDSTRING, 0, (LPARAM)n.c_str());
}
