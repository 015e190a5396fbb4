/*
 * Turns the material file into comma-separated text, eight fields a line, in the layout that
 * importmat_getline and read_importlist take back. export_materials walks the file record by
 * record, material_text renders one record as an M line followed by its entry lines, and the
 * collected text is written in one call after the material file has been closed. Names and
 * descriptions lose their commas on the way, because this format has no way to quote one.
 */
#include <charconv>
#include <cstring>
#include <string>

#include "estimate/materials.h"
#include "platform/cursor.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "services/msgbox.h"
#include "services/progdir.h"

namespace {

// "%.4f" in the C locale whatever the user's locale is.
std::string num4(float v)
{
    // The largest float has 39 digits before the point; with sign, point and four decimals that
    // makes 45 characters, so 64 are enough.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, (double)v, std::chars_format::fixed, 4);
    return std::string(buf, r.ec == std::errc() ? r.ptr : buf);
}

std::string no_commas(const char *s)
{
    std::string t = s;
    strip_commas(&t[0]);
    // strip_commas moves the terminator forward but leaves t.size() as it was. Going through
    // c_str() ends the string at the terminator, so "1,5" comes back with length 2, not 3.
    return t.c_str();
}

void add_line(std::string &out, const std::string &line) { out += line + "\r\n"; }

std::string material_text(const MATREC &m)
{
    std::string out;
    add_line(out, "M," + no_commas(m.name) + "," + m.subtype + "," + m.unit + "," + num4(m.real1) + "," +
                      num4(m.real2) + "," + std::to_string(m.bundle) + "," + num4(m.real3));
    for (int i = 0; i < m.count; i++) {
        const MATENTRY &e = m.entry[i];
        // Fill lines put the thickness first and desc last, taper lines put the name first.
        // read_importlist picks fields by position, so both sides must change together.
        if (m.subtype == 'F')
            add_line(out, "F," + num4(e.slope) + "," + e.type + "," + num4(e.real2) + "," + num4(e.real3) + "," +
                              std::to_string(e.bundle) + "," + num4(e.real4) + "," + no_commas(e.desc));
        else
            add_line(out, "T," + no_commas(e.name) + "," + e.type + "," + num4(e.slope) + "," + num4(e.real2) + "," +
                              num4(e.real3) + "," + std::to_string(e.bundle) + "," + num4(e.real4));
    }
    return out;
}

}  // namespace

void strip_commas(char *s)
{
    char *to = s;
    for (; *s; s++)
        if (*s != ',') *to++ = *s;
    *to = '\0';
}

int export_materials()
{
    if (pl_message_box(nullptr, "About to export materials to MATERIAL.TXT.  OK?", "Export Materials",
                       MB_OKCANCEL | MB_TASKMODAL) != IDOK)
        return 0;
    HCURSOR cursor = pl_set_cursor(pl_load_system_cursor(IDC_WAIT));
    if (!m_open_read()) {
        pl_set_cursor(cursor);
        return 0;
    }
    std::string text;
    MATREC rec;
    for (int ok = m_first_rec(&rec); ok; ok = m_next_rec(&rec)) text += material_text(rec);
    m_cls();
    std::string path;
    pl_find_path(std::string(prog_dir) + "MATERIAL.TXT", &path);
    int written = pl_replace_file(path, text.data(), text.size());
    pl_set_cursor(cursor);
    if (!written) {
        error_box("ERROR(export_materials): Could not open MATERIAL.TXT.");
        return 0;
    }
    error_box("Materials have been successfully exported to MATERIAL.TXT.");
    return 1;
}
