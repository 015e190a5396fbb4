// Stand-in: the project-search keys until the project search exists.
#pragma once

extern char search_string[259];
extern int search_doname, search_dohdrvals, search_dohdrnotes, search_doprojcomments;
extern char search_path[259];
extern int search_dosubdirs;

// Read the seven keys with their defaults / write them back.
void read_searchsettings();
void write_searchsettings();
