// The program's help: HTML pages compiled in under resources/help/<book>/,
// shown in one help window. A help file name such as "plnr.hlp" (any folder,
// any case, an optional ">window" suffix) names the book "plnr".
// Each book has "index.html" (its contents) and "contexts.txt", lines of
// "<context id> <page>".
#pragma once
#include <string>
#include <vector>
#include "platform/types.h"

// Opens (or raises) the help window at the book's contents.
// 1, or 0 when the book does not exist or no window can be shown.
int pl_help_contents(HWND owner, const char *helpfile);
// Opens it at the page of a context id. 1 shown at that page; 0 when the id
// has no page (the contents are shown instead); -1 when the book does not
// exist or no window can be shown.
int pl_help_context(HWND owner, const char *helpfile, int id);
// Closes the help window if it is open. 1 when one was closed.
int pl_help_quit(HWND owner, const char *helpfile);

// 1 while the help window is shown, with *page (when given) set to the book
// and page it shows ("plnr/index.html") and *title to the page's title;
// else 0.
int pl_help_shown(std::string *page, std::string *title = nullptr);

// Every request made since the last clear, for tests: the context id asked
// for, 0 for the contents.
const std::vector<int> &pl_help_requests();
void pl_help_clear_requests();
