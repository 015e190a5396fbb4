// Small projects built with the store's own functions, for tests of
// picking and of the section queries.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/geometry.h"
#include "model/records.h"

// A new project in a fresh temporary folder, open, with the root current.
// Message boxes are answered and logged.
std::string sectfix_newproject(const char *tag);
// Closes the project sectfix_newproject opened, for the tests that follow.
void sectfix_closeproject();
// Adds a section whose outline holds the given entries (arc markers and
// centres included) and hangs it in the tree as adding a section does. The
// new section is current afterwards; its record is returned.
SECREC sectfix_addsection(const char *name, char kind, const std::vector<pnt> &outline);
// Appends one object to list 1-4 of the current section: its points, then
// the separator (x -2.0, y sepcode) carrying the item type.
void sectfix_addobject(int list, const std::vector<pnt> &points, int16_t type, double sepcode);
// Hangs the records kids (indexes, in order) under parent as its children,
// each with no children of its own.
void sectfix_hang(int parent, const std::vector<int> &kids);
// Makes the section of that file name current (no stack).
void sectfix_enter(const char *file);
// Texts of the message boxes since the project was made, '\n' after each.
std::string sectfix_messages();
