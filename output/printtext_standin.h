// Stand-in: printing a text file on the report printer, until printing
// exists.
#pragma once
#include <cstdio>

// Prints the open text file (a form feed starts a new page); 1 when
// printed. Here nothing is printed and 1 is returned.
int print_textfile(FILE *f);
