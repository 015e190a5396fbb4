// The digitizer and plotter-port keys of "PLNR.INI" as the Setup Digitizer
// dialog shows them: list indexes in, keys out, and back.
#pragma once

enum { DIG_SIZES = 11 };
struct DIGSIZE {
    const char *text;
    int height, width;  // inches
};
// The tablet sizes the dialog offers, by list index.
extern const DIGSIZE dig_sizes[DIG_SIZES];

// The list index of a tablet of that height and width; a size not in the
// list reads as 30 x 36.
int dig_sizeindex(int height, int width);

// usedig as the character '1' or '0'; the size, format (0 "GTCO or
// KURTA", 1 "GP-9") and port (COM1 = 0) as list indexes; the plotter port
// as an index too, the other plotter values as stored.
void read_commsettings(char *usedig, int *size, int *format, int *port, int *plotparity, int *plotwordlen,
                       int *plotstopbits, int *plotport, int *singlepen, int *hpgl_size);
// Writes the same keys back. 1, or 0 when the settings file could not be
// written.
int write_commsettings(char usedig, int size, int format, int port, int plotparity, int plotwordlen,
                       int plotstopbits, int plotport, int singlepen, int hpgl_size);
