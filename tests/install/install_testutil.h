// Shared set-up of the installer's tests.
#pragma once
#include <string>

// Driver mode with message boxes logged, the product row of "Planora" in
// place, no copy failures counted and media_dir a fresh temporary folder (returned, no trailing '/').
std::string inst_setup(const char *tag);
// Writes a file (folders on the way made), with the given bytes.
void inst_write(const std::string &path, const std::string &bytes);
// Whole file, "" when missing.
std::string inst_read(const std::string &path);
// Every file below dir as "relative/path" sorted, folders as "relative/".
std::string inst_tree(const std::string &dir);
