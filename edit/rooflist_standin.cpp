/*
 * Works out which section names a list would show and which one it would select, without any user
 * input. Callers first set the remembered and excluded names; rooflistdlg_run then fills
 * rooflist_shown and overwrites the remembered name, which ret_rooflist_name hands back.
 */
#include "edit/rooflist_standin.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "model/section.h"

namespace {
char remembered[21];
char excluded[21];

// A null src is stored as an empty name and longer ones are cut to 20 characters. The result
// counts the terminator, so "AB" gives 3.
int keep(char *dst, const char *src)
{
    snprintf(dst, 21, "%s", src ? src : "");
    return (int)strlen(dst) + 1;
}

std::string trim_upper(const char *s)
{
    std::string t(s);
    size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
    t = a == std::string::npos ? "" : t.substr(a, b - a + 1);
    for (char &c : t) c = (char)toupper((unsigned char)c);
    return t;
}
}  // namespace

char rooflist_shown[500 * 22];

int set_rooflist_name(const char *name) { return keep(remembered, name); }
int set_rooflist_exclude(const char *name) { return keep(excluded, name); }
int ret_rooflist_name(char *dst)
{
    strcpy(dst, remembered);
    return (int)strlen(dst) + 1;
}

int rooflistdlg_run(HWND, int param)
{
    // The list box sorts its lines.
    std::vector<std::string> names;
    SECREC r;
    // The record found first is not listed, because the loop steps on before its first push.
    if (s_first_rec(&r) == 1)
        while (s_next_rec(&r) == 0)
            if (param != 0 || strcasecmp(trim_upper(r.name).c_str(), trim_upper(excluded).c_str()) != 0)
                names.push_back(trim_upper(r.name));
    std::sort(names.begin(), names.end());
    std::string shown;
    for (auto &n : names) shown += n + "\n";
    snprintf(rooflist_shown, sizeof rooflist_shown, "%s", shown.c_str());
    // The first line is the default; with an empty list the remembered name stays unchanged.
    int sel = names.empty() ? -1 : 0;
    if (param == 0)
        for (size_t i = 0; i < names.size(); i++)
            if (strcasecmp(names[i].c_str(), remembered) == 0) sel = (int)i;
    if (sel >= 0) keep(remembered, names[sel].c_str());
    return 0;
}
