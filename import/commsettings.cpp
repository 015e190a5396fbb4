/*
 * Converts between the digitizer and plotter keys of the settings file and the list indexes a
 * dialog works with. Reading and writing mirror each other: ports are stored from 1 and handed out
 * from 0, and the format flag is stored inverted, so a change on one side needs the same change on
 * the other.
 */
#include "import/commsettings.h"

#include "services/ini.h"

const DIGSIZE dig_sizes[DIG_SIZES] = {
    {"9 x 12", 9, 12},   {"12 x 17", 12, 17}, {"18 x 24", 18, 24}, {"20 x 24", 20, 24},
    {"24 x 24", 24, 24}, {"24 x 36", 24, 36}, {"30 x 36", 30, 36}, {"30 x 42", 30, 42},
    {"36 x 48", 36, 48}, {"40 x 60", 40, 60}, {"44 x 60", 44, 60},
};

namespace {
enum { DEFAULT_SIZE = 6 };  // 30 x 36
}

int dig_sizeindex(int height, int width)
{
    // Two heights come in two widths; the rest have one.
    if (height == 24) return width == 24 ? 4 : 5;
    if (height == 30) return width == 36 ? 6 : 7;
    // The remaining heights occur once each in the table, so height alone picks the entry: 36
    // gives index 8.
    for (int i = 0; i < DIG_SIZES; i++)
        if (dig_sizes[i].height == height) return i;
    return DEFAULT_SIZE;
}

void read_commsettings(char *usedig, int *size, int *format, int *port, int *plotparity, int *plotwordlen,
                       int *plotstopbits, int *plotport, int *singlepen, int *hpgl_size)
{
    *usedig = ini_getint("usedig", 0, nullptr) != 0 ? '1' : '0';
    *format = ini_getint("digformat", 1, nullptr) != 0 ? 0 : 1;
    int height = ini_getint("digheight", 30, nullptr);
    *size = dig_sizeindex(height, ini_getint("digwidth", 36, nullptr));
    *port = ini_getint("digport", 1, nullptr) - 1;
    *plotport = ini_getint("plotport", 2, nullptr) - 1;
    ini_getint("plotparity", 0, plotparity);
    ini_getint("plotwordlen", 1, plotwordlen);
    ini_getint("plotstopbits", 0, plotstopbits);
    ini_getint("singlepen", 0, singlepen);
    ini_getint("hpgl_size", 1, hpgl_size);
}

int write_commsettings(char usedig, int size, int format, int port, int plotparity, int plotwordlen,
                       int plotstopbits, int plotport, int singlepen, int hpgl_size)
{
    // An index outside 0 to 10 is stored as 30 x 36 instead of reading past the table.
    const DIGSIZE &s = dig_sizes[size >= 0 && size < DIG_SIZES ? size : DEFAULT_SIZE];
    int ok = 1;
    // The & does not short-circuit, so the later keys are still written after one fails.
    ok &= ini_putint("usedig", usedig == '1' ? 1 : 0);
    ok &= ini_putint("digformat", format == 0 ? 1 : 0);
    ok &= ini_putint("digheight", s.height);
    ok &= ini_putint("digwidth", s.width);
    ok &= ini_putint("digport", port + 1);
    ok &= ini_putint("plotport", plotport + 1);
    ok &= ini_putint("plotparity", plotparity);
    ok &= ini_putint("plotwordlen", plotwordlen);
    ok &= ini_putint("plotstopbits", plotstopbits);
    ok &= ini_putint("singlepen", singlepen);
    ok &= ini_putint("hpgl_size", hpgl_size);
    return ok;
}
