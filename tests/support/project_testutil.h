// Shared set-up of the project tests: a program folder and a projects
// folder in a fresh temporary area, no project open, no lock held.
#pragma once
#include <map>
#include <string>

// Returns the projects folder (trailing '/'); prog_dir is its "PROG/".
std::string proj_scratch(const char *tag);
// Opens (or creates) NAME in folder through the dialog-less path.
int proj_open_named(const std::string &folder, const char *name);
// Closes the open project and releases its lock.
void proj_shutdown();
// Every file of a folder with its bytes.
std::map<std::string, std::string> folder_snapshot(const std::string &dir);
std::string proj_messages();
