// Typed lengths and number display. A length text is a plain number of
// feet, feet and inches (12'6, 12f6), metres (2m) or a fraction of such
// texts (3'6/12); results are in feet. Numbers are read and written in the
// C locale whatever the user's locale is.
#pragma once

// Rewrites text in place as the plain number of feet it denotes, cut to
// maxlen characters (text must hold maxlen + 1 bytes).
void eval_lengthtext(char *text, int maxlen);
double parse_length(const char *text);
// 1 when text is a length text (a plain number, feet and inches as 12'6,
// 12'6" or 12f6, metres as 2m, each side of a fraction one of these, blanks
// around the numbers), 0 for anything else, the empty text included.
int is_lengthtext(const char *text);
int find_slash(const char *text);
// v with the given decimals, trailing zeros and point removed, cut to
// dstlen characters (dst must hold dstlen + 1 bytes).
void format_num(double v, char *dst, int dstlen, int decimals);
