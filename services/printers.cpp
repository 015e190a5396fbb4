/*
 * Splits a printer setting into its fields, opens a device context from the first one, the name,
 * and joins a printer's data into such a text. Failures and finished output are both told through
 * error_box. A context made here can later go to tell_printed.
 */
#include "services/printers.h"

#include <cstdio>
#include <cstring>

#include "platform/files.h"
#include "services/msgbox.h"
#include "services/settings.h"

namespace {

// Cuts a field to 259 characters, so to must have room for PRINTER_FIELD_SIZE bytes.
void take_field(const char *from, size_t n, char *to)
{
    if (n >= PRINTER_FIELD_SIZE) n = PRINTER_FIELD_SIZE - 1;
    std::memcpy(to, from, n);
    to[n] = '\0';
}

}  // namespace

int split_printersetting(const char *setting, char *name, char *driver, char *place)
{
    char *out[3] = {name, driver, place};
    for (char *o : out) o[0] = '\0';
    int found = 0;
    const char *s = setting ? setting : "";
    // An empty middle field is skipped, not kept: "A,,P" puts P in driver, leaves place empty and
    // returns 2.
    while (found < 3) {
        while (*s == ',') s++;
        if (!*s) break;
        size_t n = std::strcspn(s, ",");
        take_field(s, n, out[found++]);
        s += n;
    }
    return found;
}

const char *printer_place(const PL_PRINTERINFO &p) { return p.server.empty() ? p.port.c_str() : p.server.c_str(); }

void printer_settingtext(const PL_PRINTERINFO &p, char *buf, int size)
{
    std::snprintf(buf, (size_t)size, "%s,%s,%s", p.name.c_str(), p.driver.c_str(), printer_place(p));
}

HDC GetMyPrinterDC(int landscape, int plotprinter)
{
    char name[PRINTER_FIELD_SIZE], driver[PRINTER_FIELD_SIZE], place[PRINTER_FIELD_SIZE];
    split_printersetting(plotprinter ? plot_printer : report_printer, name, driver, place);
    if (!pl_printer_exists(name)) {
        error_box("ERROR(GetMyPrinterDC): Could not open printer.");
        return nullptr;
    }
    PL_PRINTOPTIONS opt{};
    opt.landscape = landscape ? 1 : 0;
    opt.copies = 1;
    HDC dc = pl_create_printer_dc(name, &opt);
    if (!dc) error_box("ERROR(GetMyPrinterDC): Could not create printer HDC.");
    return dc;
}

// text is itself the format, so a literal percent sign must be doubled; the message is cut at 699
// characters.
void tell_written(const char *text, const std::string &path)
{
    char msg[700];
    std::snprintf(msg, sizeof msg, text, pl_shown_name(path).c_str());
    error_box(msg);
}

void tell_printed(HDC printer_dc)
{
    // An empty path means there is no file to name, so nothing is shown.
    std::string file = pl_printer_output_file(printer_dc);
    if (!file.empty()) tell_written("The document has been printed to %s.", file);
}
