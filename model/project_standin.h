// Stand-in: project open, save as, delete, search, recent projects and undo
// as the commands call them, until they exist.
#pragma once
#include "platform/types.h"

// Set to 1 by an open that created a new project.
extern int newproject_flag;
// What the next open does: 1 creates a new project (for the tests).
extern int openproject_standin_new;

int open_project(HWND hwnd, int flag);
int saveas_project(HWND hwnd);
int delete_project(HWND hwnd);
int open_pp(int n);
int search_project(HWND hwnd);
void undo_cmd();
void redo_cmd();
