// The file and view command bodies of the shell: Save Project, Backup
// Project, the full redraw with Drawing Options, the estimating redraw,
// Unzoom and the ortho and point-snap switches.
#pragma once
#include <string>

#include "platform/types.h"

// Each shows "No Project is Currently Open." without a project.
void save_cmd();
// 1 when backed up or cancelled at the question, 0 when refused or failed.
int backup_project(HWND hwnd);
// The folder backups go to: the setting kvbkup when it is an absolute
// path, else "PLANORA-BACKUP" in the home folder.
std::string backup_folder();
// "PLANORA-BACKUP" in the home folder (the program folder without one).
std::string default_backup_folder();
// With ask 1 "DrawDlg" first. 1 when it redrew, 0 when cancelled or without
// a project.
int drawoptions_cmd(HWND hwnd, int ask);
int estimate_redraw(HWND hwnd);
void unzoom_cmd(HWND hwnd);
// 1 becomes 0, anything else 1.
void toggle_ortho();
void toggle_pointsnap();
