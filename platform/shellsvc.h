// Desktop shell services for the installer: special folders, launcher
// shortcuts and opening a document with its default application.
#pragma once
#include <string>

enum { PL_FOLDER_DESKTOP = 0, PL_FOLDER_PROGRAMS = 1 };
// The user's desktop folder (XDG_DESKTOP_DIR of user-dirs.dirs, else
// ~/Desktop) or applications-menu folder ($XDG_DATA_HOME/applications, else
// ~/.local/share/applications), without a trailing '/'. 1, or 0 when it
// cannot be determined (no home folder). The folder may not exist yet.
int pl_special_folder(int which, std::string *path);

struct PL_SHORTCUT {
    std::string name;     // shown name, Windows-1252 as the program stores text
    std::string comment;  // tool tip, Windows-1252; may be empty
    std::string target;   // program to start (absolute path)
    std::string workdir;  // folder it starts in; may be empty
    std::string icon;     // icon file or theme name; may be empty
};
// Writes a launcher (.desktop file) at file, replacing any there, executable
// so that desktops trust it. 1, or 0 when a field cannot be written (empty
// name, relative target, a path that is not UTF-8) or the file cannot.
int pl_create_shortcut(const std::string &file, const PL_SHORTCUT *sc);

// Opens an existing document with the desktop's default application
// ("xdg-open"), started directly with the path as its one argument (no shell
// sees it). 1 when the opener started and did not report a failure within a
// moment; 0 when the document is missing, no opener exists or it failed.
int pl_open_document(const std::string &path);
