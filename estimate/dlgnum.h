// Numbers in dialog edit fields: the text a field shows for a value, and
// the value a typed text denotes (feet and inches, metres, fractions).
#pragma once

// format_num(value, maxchars, decimals): trailing zeros and point dropped,
// cut (not rounded) to maxchars characters. dst holds maxchars + 1 bytes.
void dlgnum_text(double value, int maxchars, int decimals, char *dst);
// The first maxchars characters of text evaluated as a length text; 0 for
// text that is no number.
double dlgnum_value(const char *text, int maxchars);
