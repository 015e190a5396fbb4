// The setup tables: the vocabularies project data refers to by id.
// Standard items are built into the program (their abbreviation and colour
// live in "PLNR.INI"); user-defined items, edge types, edge properties and
// the four material lists live in "PLNR.MAT" in the program folder.
#pragma once
#include <cstdint>
#include <cstdlib>

#include "model/itemdefs.h"

// Standard items: built from the fixed table and the "%s_abbrev" and
// "%s_color" keys of "PLNR.INI".
int init_stditems();
// Writes only the abbreviation and colour keys of the standard items.
int save_stditems();
int free_stditems();
// The settings-key stem of a standard item ("ladder" for 15); null for any
// other id.
const char *stditem_stem(int id);

// "PLNR.MAT": reads the file into the tables, puts the defaults in place of
// empty tables and writes the file when it added any.
int readin_plnrmat();
// Writes all six tables whole; 0 after "ERROR(write_plnrmat): Could not
// create file." with the old file and the tables unchanged.
int write_plnrmat();
int free_plnrmat();

// The table records are C allocations (the file reader, the defaults, the
// setup editors): one zeroed record, null when memory is short, and a whole
// list freed and emptied.
template <class T> T *table_newrec() { return (T *)std::calloc(1, sizeof(T)); }
template <class T> void table_freelist(T **list)
{
    while (*list) {
        T *next = (*list)->next;
        std::free(*list);
        *list = next;
    }
}
