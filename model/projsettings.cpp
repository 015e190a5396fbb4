#include "model/projsettings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include "model/commitmark.h"
#include "model/fieldio.h"
#include "model/project.h"
#include "model/recfile.h"
#include "platform/files.h"
#include "services/ini.h"
#include "services/msgbox.h"

namespace {

struct SETREC {
    char name[SETREC_NAMELEN];
    char value[SETREC_VALLEN];
};

template <class IO, class R>
void setrec_fields(IO &io, R *rec)
{
    io.name(rec->name, SETREC_NAMELEN);
    io.name(rec->value, SETREC_VALLEN);
}

FIELD_CODEC(setrec_encode, setrec_decode, SETREC, setrec_fields)

int settings_path(char *out, size_t size) { return proj_open && proj_filepath("SETTINGS.G80", out, size); }

void cut_copy(char *out, const char *src, int maxlen)
{
    int i = 0;
    for (; src[i] && i < maxlen; i++) out[i] = src[i];
    out[i] = '\0';
}

}  // namespace

int projset_getstr(const char *name, char *out, const char *def, int maxlen)
{
    char path[STORE_PATHLEN];
    int fd = settings_path(path, sizeof path) ? pl_open_plain(path, O_RDONLY, PL_MAX_TEXT) : -1;
    if (fd >= 0) {
        unsigned char bytes[SETREC_SIZE];
        SETREC rec;
        for (long i = 0; rec_read_at(fd, i * SETREC_SIZE, bytes, SETREC_SIZE) == SETREC_SIZE; i++) {
            setrec_decode(bytes, &rec);
            if (strcasecmp(rec.name, name) != 0) continue;
            cut_copy(out, rec.value, maxlen);
            close(fd);
            return 1;
        }
        close(fd);
    }
    cut_copy(out, def ? def : "", maxlen);
    return 0;
}

int projset_putall(const SETPUT *puts, int n)
{
    char path[STORE_PATHLEN];
    if (!settings_path(path, sizeof path)) return 0;
    // A torn tail is not a record: it is left out of the new file.
    std::string old, out;
    if (!pl_read_file(path, &old, PL_MAX_TEXT) && errno != ENOENT) {
        // A link, FIFO, device or oversized file under the name holds no
        // settings the program wrote: it is replaced, never read through,
        // and the user is told the saved settings start anew.
        char text[200];
        snprintf(text, sizeof text, "WARNING: SETTINGS.G80 is damaged (%s); it was replaced by the settings just saved.",
                 write_cause(errno));
        error_box(text);
        old.clear();
    }
    size_t whole = old.size() - old.size() % SETREC_SIZE;
    out.assign(old, 0, whole);
    for (int k = 0; k < n; k++) {
        SETREC rec;
        size_t at = 0;
        for (; at < out.size(); at += SETREC_SIZE) {
            setrec_decode((const unsigned char *)out.data() + at, &rec);
            if (strcasecmp(rec.name, puts[k].name) == 0) break;
        }
        if (at == out.size()) {
            out.append(SETREC_SIZE, '\0');
            snprintf(rec.name, sizeof rec.name, "%s", puts[k].name);
        }
        snprintf(rec.value, sizeof rec.value, "%s", puts[k].value.c_str());
        setrec_encode(&rec, (unsigned char *)&out[at]);
    }
    return pl_replace_file(path, out.data(), out.size(), nullptr, PL_REPLACE_PRIVATE);
}

int projset_putstr(const char *name, const char *value)
{
    SETPUT one{name, value};
    return projset_putall(&one, 1);
}

int projset_getint(const char *name, int *out, int def)
{
    char text[260];
    if (!projset_getstr(name, text, "", 259)) {
        *out = def;
        return 0;
    }
    *out = atoi(text);
    return 1;
}

std::string projset_inttext(int value) { return std::to_string(value); }

int projset_putint(const char *name, int value) { return projset_putstr(name, projset_inttext(value).c_str()); }

int projset_getreal(const char *name, double *out, double def)
{
    char text[260];
    if (!projset_getstr(name, text, "", 259)) {
        *out = def;
        return 0;
    }
    *out = ini_textreal(text);
    return 1;
}

namespace {
// C locale whatever the user's: the file is shared between machines.
std::string real_text(const char *format, double value)
{
    char text[400];  // %.4f of the largest double
    snprintf(text, sizeof text, format, value);
    for (char *c = text; *c; c++)
        if (*c == ',') *c = '.';
    return text;
}
}  // namespace

std::string projset_realtext(double value)
{
    // Four decimals when they read back the same value, otherwise as many
    // digits as it takes: a stored real must come back unchanged.
    std::string text = real_text("%.4f", value);
    return ini_textreal(text.c_str()) == value ? text : real_text("%.17g", value);
}

std::string projset_fixedtext(double value) { return real_text("%.4f", value); }

int projset_putreal(const char *name, double value) { return projset_putstr(name, projset_realtext(value).c_str()); }

int projset_putfixed(const char *name, double value) { return projset_putstr(name, projset_fixedtext(value).c_str()); }
