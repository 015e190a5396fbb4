// The search's settings, read at start and written at exit. Kept apart
// from the search itself, which the settings do not need.
#include <cstdio>
#include <string>

#include "model/folderlist.h"
#include "project/search.h"
#include "platform/files.h"
#include "services/ini.h"
#include "services/progdir.h"
#include "services/settings_parts.h"

char search_string[80];
int search_doname = 1, search_dohdrvals = 1, search_dohdrnotes = 0, search_doprojcomments = 0;
char search_path[260];
int search_dosubdirs = 0;

void read_searchsettings()
{
    std::string dir = norm_dirslash(prog_dir);
    ini_getstr("search_string", "", sizeof search_string, search_string);
    ini_getbool("search_doname", 1, &search_doname);
    ini_getbool("search_dohdrvals", 1, &search_dohdrvals);
    ini_getbool("search_dohdrnotes", 0, &search_dohdrnotes);
    ini_getbool("search_doprojcomments", 0, &search_doprojcomments);
    ini_getstr("search_path", dir.c_str(), sizeof search_path, search_path);
    // Written in the code page by an older version: the folder it names.
    std::string named = pl_setting_folder(search_path);
    if (named.size() < sizeof search_path) snprintf(search_path, sizeof search_path, "%s", named.c_str());
    ini_getbool("search_dosubdirs", 0, &search_dosubdirs);
}

void write_searchsettings()
{
    ini_putstr("search_string", search_string);
    ini_putbool("search_doname", search_doname);
    ini_putbool("search_dohdrvals", search_dohdrvals);
    ini_putbool("search_dohdrnotes", search_dohdrnotes);
    ini_putbool("search_doprojcomments", search_doprojcomments);
    ini_putstr("search_path", search_path);
    ini_putbool("search_dosubdirs", search_dosubdirs);
}

const bool search_settings_hooked = (search_settingspart = {read_searchsettings, write_searchsettings}, true);

