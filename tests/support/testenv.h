// Helpers shared by the test programs.
#pragma once
#include <string>

// A fresh empty folder under the test's temporary area; removed at exit.
std::string test_tempdir(const char *tag);
// Path of a file under tests/fixtures.
std::string fixture_path(const char *rel);
// Whole file as bytes ("" when missing).
std::string read_file_bytes(const std::string &path);
