// A scratch program folder and project for the store's tests.
#pragma once
#include <string>

#include "model/records.h"

// Makes <tmp>/PROG/ the program folder and <tmp>/ROOF1.DIR the project
// folder, closes whatever was open and answers message boxes.
// Returns the project folder path.
std::string store_scratch(const char *tag);
std::string store_scratch_in(const std::string &dir);
// Creates a new project the way opening a new folder does: root shape
// file, "FILE00.I80", "FILE00.S80".
std::string store_newproject(const char *tag);
std::string store_newproject_in(const std::string &dir);
// Allocates the outline cache's start-up buffer when nobody has.
void store_caches();
// Closes the shape file and frees the lists.
void store_close();
// Texts of the message boxes shown since the last store_scratch/clear.
std::string store_messages();
void store_clearmessages();
// Writes bytes to a file; creates or truncates.
void write_bytes(const std::string &path, const std::string &bytes);
