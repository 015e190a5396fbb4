// Shared by the setup-table tests: a fresh program folder, file bytes and
// the messages shown.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "estimate/setuptables.h"

// Makes a new empty program folder current, with the tables emptied and
// message boxes answered and logged.
std::string st_fresh_progdir(const char *tag);
void st_write_bytes(const std::string &path, const std::string &bytes);
std::vector<std::string> st_messages();
// Number of records in each table: user items, edge types, edge
// properties, materials 0-3.
std::vector<int> st_table_sizes();
std::vector<std::string> st_names(const MATDEF *list);
std::vector<std::string> st_names(const EDGEPROPDEF *list);
std::vector<std::string> st_names(const EDGETYPEDEF *list);
std::vector<std::string> st_names(const ITEMDEF *list);
// Little-endian words, for building and patching file images.
std::string st_le32(int32_t v);
void st_put32(std::string &bytes, size_t pos, int32_t v);
// Folder entries other than "." and "..", sorted.
std::vector<std::string> st_listdir(const std::string &dir);
