#include "model/projsettings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include "model/project.h"
#include "model/recfile.h"
#include "shell/ini.h"

namespace {

int settings_path(char *out, size_t size) { return proj_open && proj_filepath("SETTINGS.G80", out, size); }

// The name field of a record, terminated whatever the file held.
void rec_name(const unsigned char *rec, char *name)
{
    memcpy(name, rec, SETREC_NAMELEN);
    name[SETREC_NAMELEN - 1] = '\0';
}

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
    int fd = settings_path(path, sizeof path) ? open(path, O_RDONLY) : -1;
    if (fd >= 0) {
        unsigned char rec[SETREC_SIZE];
        char rname[SETREC_NAMELEN];
        for (long i = 0; rec_read_at(fd, i * SETREC_SIZE, rec, SETREC_SIZE) == SETREC_SIZE; i++) {
            rec_name(rec, rname);
            if (strcasecmp(rname, name) != 0) continue;
            rec[SETREC_SIZE - 1] = '\0';
            cut_copy(out, (const char *)rec + SETREC_NAMELEN, maxlen);
            close(fd);
            return 1;
        }
        close(fd);
    }
    cut_copy(out, def ? def : "", maxlen);
    return 0;
}

int projset_putstr(const char *name, const char *value)
{
    char path[STORE_PATHLEN];
    if (!settings_path(path, sizeof path)) return 0;
    int fd = open_plain(path, O_RDWR | O_CREAT);
    if (fd < 0) return 0;
    unsigned char rec[SETREC_SIZE];
    char rname[SETREC_NAMELEN];
    long i = 0;
    int found = 0;
    for (;; i++) {
        int got = rec_read_at(fd, i * SETREC_SIZE, rec, SETREC_SIZE);
        if (got != SETREC_SIZE) break;
        rec_name(rec, rname);
        if (strcasecmp(rname, name) == 0) {
            found = 1;
            break;
        }
    }
    if (!found) {
        // A torn tail is not a record: the new one goes after the whole ones.
        memset(rec, 0, sizeof rec);
        strncpy((char *)rec, name, SETREC_NAMELEN - 1);
    }
    memset(rec + SETREC_NAMELEN, 0, SETREC_VALLEN);
    strncpy((char *)rec + SETREC_NAMELEN, value, SETREC_VALLEN - 1);
    int ok = rec_write_at(fd, i * SETREC_SIZE, rec, SETREC_SIZE);
    if (close(fd) != 0) ok = 0;
    return ok;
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

int projset_putint(const char *name, int value)
{
    char text[32];
    snprintf(text, sizeof text, "%d", value);
    return projset_putstr(name, text);
}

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
void real_text(char *text, int size, const char *format, double value)
{
    snprintf(text, size, format, value);
    for (char *c = text; *c; c++)
        if (*c == ',') *c = '.';
}
}  // namespace

int projset_putreal(const char *name, double value)
{
    char text[64];
    // Four decimals when they read back the same value, otherwise as many
    // digits as it takes: a stored real must come back unchanged.
    real_text(text, sizeof text, "%.4f", value);
    if (ini_textreal(text) != value) real_text(text, sizeof text, "%.17g", value);
    return projset_putstr(name, text);
}

int projset_putfixed(const char *name, double value)
{
    char text[400];  // %.4f of the largest double
    real_text(text, sizeof text, "%.4f", value);
    return projset_putstr(name, text);
}
