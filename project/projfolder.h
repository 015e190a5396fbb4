// The projects folder, the link file of a project folder, copying and
// deleting project folders, and the project named on the command line.
#pragma once
#include "platform/types.h"

// Sets proj_dir to "projects_path" when "projects_usepath" is 1 and that
// folder exists, else to prog_dir; with a trailing '/'.
void set_projectsdir();
// Writes "<NAME>.PLK" in the folder dir + name + ".DIR" when missing.
// 1, or 0 after a message.
int create_linkfile(const char *dir, const char *name);
// Copies one file (created or truncated, owner read and write; a link
// under the target name is not followed), synced unless durable is 0 (then
// only started on its way to the disk); 1 or 0.
int copy_file(const char *src, const char *dst, int durable = 1);
// Copies the files of the project folder srcdir into dstdir, the first
// link file renamed "<name>.PLK": the copy is made in a folder beside the
// target and put in its place whole; an existing target is kept until then
// (its sub-folders stay). 1, or 0 after a message with the target as it was.
int saveas(const char *srcdir, const char *dstdir, const char *name);
// Removes what a killed Save As or Delete of that project folder left
// beside it; an old project set aside comes back when the copy never took
// its place.
// Call with the folder's lock held.
void sweep_saveas_leftovers(const char *folder);
// The same for every project folder of parent that a killed Save As,
// Backup or Delete left staging folders for: each swept under its lock, a
// target whose lock another program holds left alone. held names the
// folder whose lock the caller holds already (or null).
void sweep_staging_folders(const char *parent, const char *held);
// Why name cannot name a project folder in dir (a separator, a control
// character, a path too long); null when it can. The text is kept until
// the next call.
const char *project_name_fault(const char *dir, const char *name);
// Removes the temporary files of safe replacements that a killed write
// left in the folder. Call only in a folder this program owns now.
void remove_stale_temps(const char *dir);
// Deletes the project folder dir + name + ".DIR" all or nothing: it is
// renamed to a hidden staging folder in one step, then emptied and removed
// (what a kill leaves there is swept with the other staging folders). 1
// when the project is gone; 0 when it stays whole (it holds a sub-folder,
// or could not be renamed).
int delete_projectdir(const char *dir, const char *name);
// Opens the project the command line names; 1 when one was opened.
int open_commandline_project(HWND main, const char *cmdline);

// The link file's exact text.
extern const char linkfile_text[];
