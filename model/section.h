// The section list "FILE00.S80", the section tree, the current section and
// its stack, and the creation of new sections.
#pragma once
#include "model/records.h"
#include "platform/types.h"

// In-memory mirror of "FILE00.S80", one node per record in file order.
struct SEC_LIST {
    SECREC rec;
    SEC_LIST *next;
};
extern SEC_LIST *sec_list;

enum { SECT_STACKSIZE = 50 };

extern char cur_section[SEC_NAMELEN + 1]; // file name of the current section
// The current section's name as the selector bar shows it, upper case.
extern char cur_sectname[21];
const char *giline_setsection(const char *name);
extern int sect_stack_top;                // -1 when empty
extern int crik_cache_valid;              // cricket cache matches the current section

// Store files by type: 0 shape file, 4 title-header file, 5 letter scheme.
int open_storefile(const char *name, int type, int mode);
// 1 when a stored shape-file name can name a file of the project folder
// (letters, digits, '_' and '-'); else 0 after saying so once per open,
// naming the section when one is given.
int sect_filename_ok(const char *file, const char *section);
// Test hook: told every name open_storefile is asked for; null normally.
extern void (*open_storefile_hook)(const char *name, int type);
void close_storefile(int type);

int fd_push(const char *name);
int fd_pop(char *out);
int enter_sect(int nopush, const char *name);
int leave_sect(int nopop);
int reopen_cursect(int value);

int s_open();
int s_crt();
int readin_sec(int fd);
void free_seclist();
int s_add_rec(SECREC *anchor, int mode, SECREC *rec);
// Appends rec again as the last sibling of the root, keeping its own
// roof-properties record; 0 done, 1 failed.
int s_restage_rec(SECREC *rec);
int s_put_rec(int index, const SECREC *rec);
// Records s_put_rec held back while a command holds the writes, written
// now, before the file is read or copied whole.
void s_write_held();
int s_get_rec(int index, SECREC *out);
int s_first_rec(SECREC *out);
int s_next_rec(SECREC *rec);
int s_next_sibling(SECREC *rec);
int s_first_child(SECREC *rec);
int s_find_parent(int index, SECREC *out);
int s_del_rec(const char *file);
int ret_sect(const char *name, SECREC *out);
int find_sect(const char *file, SECREC *out, int report);
// Hangs a staged section in the tree: the project's first section (made
// regular) and a regular one under the root; a void or interior under the
// section named parent, or with none named under the deepest section
// enclosing it. 1 done.
int place_sect(SECREC *rec, const char *parent = nullptr);
// 1 when place_sect hangs rec under a parent the caller may choose: a void
// or interior, not the project's first section.
int place_takesparent(const SECREC *rec);
// Links child as the last child of parent, both written; 1 done.
int s_append_child(SECREC *parent, SECREC *child);
void mark_sect_changed(int on);
void mark_parent_changed();
// Number of records in the section list, deleted ones included.
int sec_count();
// Number of live sections, the root included.
int sec_livecount();
// The section list keeps beside it, in memory, its records by index and
// its live records by file name, name and tree link, changed with every
// write to the list; reading the list builds them. Whoever reloads or
// relinks the lists in memory another way calls this to build them again
// (the information list's index too).
void seclists_reindex();
// 1 when a live section's name, without leading and trailing blanks and
// upper-cased, equals name ignoring case.
int sec_name_taken(const char *name);
// 1 when a live section is named name, case aside (its blanks count).
int sec_named(const char *name);
// The first automatic name no live section carries: the numbers 1..most
// (numeric 1) or A..Z, AA..ZZ, AAA..ZZZ; 1, or 0 with out empty when all
// are taken.
enum { SECT_MAXRECORDS = 500 };  // live section records, the root included
int sec_first_free_autoname(int numeric, int most, char *out);
// The first free automatic name of the kind the settings choose into out
// (21 bytes), "" when none is free; always 1.
int next_section_name(char *out);

// New section: the next free file name, its records and its shape file.
// 1 done (the section is current), 0 when nothing was created. file, when
// given, is that next free name already found (next_sectfiles). The
// prompt line is the caller's: a command the user watches names the
// section there before it calls this, and again once shp_create is done.
int create_section(const char *name, int kind, const char *file = nullptr);
// The same with the file name given, which no section may have yet.
int create_section_file(const char *file, const char *name, int kind);
// The lowest free section file name ("FILE0n", "FILEnn"); 0 when none is free.
int next_sectfile(char *out);
// The max lowest free names, those that as many sections made one after
// another would take; how many there are.
int next_sectfiles(char (*out)[SEC_NAMELEN + 1], int max);
// Hangs the current section, staged after the root, in its place as the
// shape is made. 1, or 0 after a message.
int shp_create();
