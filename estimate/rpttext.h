// Text routines every report shares: the 79-column page header, centring,
// value lines with three right-aligned quantity columns, rounding, and the
// project's title values kept in the header file.
#pragma once
#include <cstdio>

enum { RPT_WIDTH = 79 };


// The 79-column page header: "PAGE n" (page above 0) or blanks in 24
// columns, the company name centred in the next 31, the date right-aligned
// in the last 24; the title centred on the second line; a line of 79
// dashes when dashline is 1.
void rpt_pagehdr(FILE *f, const char *title, int page, const char *date, int dashline);
// Label in columns 1-35, then quantity, linear and square feet right-aligned
// in ten columns each; an absent value is ten blanks (always 76 columns).
void rpt_line(FILE *f, const char *label, int quantity, double linear, double square, int showqty, int showlin,
              int showsq);
void rpt_flashline(FILE *f, double height, int count, double linear);
void rpt_blankline(FILE *f);
void rpt_dashline(FILE *f);
void rpt_fill(FILE *f, int count, char ch);
// text centred in width - left - right columns; cut between two blanks when
// it does not fit.
void rpt_center(FILE *f, int width, int left, int right, const char *text);
// Nearest tenth / hundredth, an exact half away from zero.
double round_tenth(double x);
double round_hundredth(double x);

// Value text of title header element index (0 project, 1 address, 2
// architect) of the open project; "" when the file, the element or its
// value is missing. dst holds 33 characters.
void get_hdrvalue(int index, char *dst);
// Stores a value text (cut to 32 characters) into a live element.
void put_hdrvalue(int index, const char *text);
