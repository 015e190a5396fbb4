// Shared by the materials tests: a program folder of its own, the fixture
// materials, and the import command run with a scripted dialog.
#pragma once
#include <string>
#include <vector>

#include "estimate/materials.h"

// A fresh program folder; message boxes answered and logged.
std::string materials_folder(const char *tag);
// The fixture: a taper material named with a comma, a fill material and a
// taper material without entries.
std::vector<MATREC> fixture_materials();
// Writes records as "MATERIAL.M80" of the program folder.
void write_matfile(const std::vector<MATREC> &recs);
std::vector<MATREC> read_matfile();
// Texts of the message boxes since the last clear.
std::vector<std::string> messages();
