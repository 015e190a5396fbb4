// Names of the program folder's files of one kind (templates, letter
// schemes), as the manager dialogs list them.
#pragma once
#include <string>
#include <vector>

#include "platform/types.h"

// The names without extension of the files "*<ext>" in the program folder,
// upper case, case-insensitively sorted (the folder's own order is not
// stable here); only names that can be written back as such files.
std::vector<std::string> progfile_names(const char *ext);
// Empties a combo box (combo 1) or list box (0) and adds the names.
void fill_namebox(HWND box, int combo, const std::vector<std::string> &names);
