// Folder-list helpers of the open dialog and the folder browser, and the
// reading of a text file's lines, shared with the installer: they depend on
// nothing but the platform layer. Paths use '/'.
#pragma once
#include <string>
#include <vector>

#include "model/textcopy.h"
#include "platform/types.h"

// add 1: one trailing '/' is appended when missing (an empty path becomes
// "/"); add 0: every trailing '/' is removed. buf holds size bytes.
void set_trailslash(char *buf, int size, int add);
// A path of 2 or more characters ending in '/' loses its trailing ones.
// path without its trailing '/'s; "/" stays as it is.
std::string norm_dirslash(std::string path);
int has_trailslash(const char *path);
int count_backslashes(const char *path);  // number of '/' separators
void trim_blanks(char *text);
// Removes form feeds, line feeds and carriage returns from a line in place;
// 1 when it held a form feed.
int strip_formfeed(char *line);
std::string upper_name(const std::string &name);
// A stored name or path as the program shows it, upper case.
std::string shown_upper_name(const std::string &stored);

// Steps a folder (trailing '/') by a folder-list entry: "[..]" goes to the
// parent, "[NAME]" into the sub-folder NAME as it exists on disk. 1 when
// the folder changed.
int dir_step(std::string *folder, const std::string &entry);
// The path as the dialogs show it: upper case; one with three or more
// separators shows as "/.../" and its last two folders.
std::string shorten_path_text(const std::string &path);
// Sets the label to shorten_path_text(path), cut further until it fits.
void shorten_path(HWND label, const char *path);

// The name-box entries: types 0 projects ("*.DIR" folders), 1 DXF files,
// 2 plan images with extension ext (exact, case ignored). Shown upper case
// in the program's code page, extension removed, sorted; *stored (when
// given) the same names as the file system holds them, entry for entry,
// so that a chosen entry opens what it shows.
std::vector<std::string> folder_filelist(const std::string &folder, int type, const char *ext,
                                         std::vector<std::string> *stored = nullptr);
// The folder-list entries: "[..]" unless at the root, then "[NAME]" for
// every sub-folder but project folders, the undo folder "KV.UND" and
// hidden ones; *stored (when given) the same entries with the names as the
// file system holds them, entry for entry.
std::vector<std::string> folder_dirlist(const std::string &folder, std::vector<std::string> *stored = nullptr);
// Fills a (sorted) list box with the folder-list entries of folder, each
// holding as its item data its place in *stored; the entry at a list index
// as stored, for dir_step ("" when none), so that two folders shown alike
// ('?' for letters the code page lacks) are each entered as themselves.
void fill_folderlist(HWND list, const std::string &folder, std::vector<std::string> *stored);
std::string folderlist_entry(HWND list, int index, const std::vector<std::string> &stored);
// The drive-box entries: each volume as "ROOT (LABEL)" or "ROOT", and in
// *roots the matching roots; *sel the entry holding path (0 when none).
std::vector<std::string> folder_drivelist(const std::string &path, std::vector<std::string> *roots, int *sel);
