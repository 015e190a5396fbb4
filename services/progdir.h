// The program folder: where the executable, its data files and the
// settings file live.
#pragma once

// Folder of the running executable, ending in '/'. Empty until set.
extern char prog_dir[260];

// Sets prog_dir from the running executable's own path; 1 on success,
// 0 when the path cannot be found or does not fit (prog_dir unchanged).
int set_programdir();

// Sets prog_dir to the given folder, adding the trailing '/'. Used where
// the program folder is chosen explicitly (tests, tools). 1 on success,
// 0 when it does not fit.
int set_programdir_to(const char *dir);

// Whether a name the user typed can become "<name><ext>" in the program
// folder (templates, letter schemes): not empty, no path separator (a
// backslash counts, as in names from Windows), no
// "..", no control character, and short enough for a file name.
int progfile_name_ok(const char *name, const char *ext);
