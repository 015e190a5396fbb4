/*
 * Holds the one-bit raster that a plot run draws into and exports it as a compressed TIFF file at
 * 300 dots per inch. init_tiffoutput makes the raster and points out_hdc at it, so it must come
 * before the drawing; output_tiffoutput then writes the file, and tiff_free drops the raster. The
 * pixels and their measures are shared with the encoder through raster_bits, raster_width and
 * raster_height. The coded strips go into a temporary file first and the header last, because the
 * header needs their positions and sizes.
 */
#include "output/tiffout.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "estimate/timedate.h"
#include "model/project.h"
#include "output/device.h"
#include "platform/files.h"
#include "platform/writegate.h"
#include "services/msgbox.h"
#include "services/printers.h"
#include "services/settings.h"

// Pixels across and down, and the bytes from one row to the next. tiff_free leaves them as they
// are, so raster_bits is what tells whether an image exists.
int raster_width = 0, raster_height = 0, raster_stride = 0;
uint8_t *raster_bits = nullptr;

namespace {

HDC raster_dc = nullptr;
// The owning pointer; raster_bits is a second pointer to the same memory and is never freed
// itself.
uint8_t *own_bits = nullptr;

const char *const software_text = "Planora version 1.2 (beta)";
const char *const copyright_text = "Copyright (c) the Planora developers. All rights reserved.";

// The low byte goes first, as the "II" mark at the start of the file promises, whatever the
// machine's own order.
void put16(uint8_t *p, unsigned v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}

void put32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; i++) p[i] = (uint8_t)(v >> (8 * i));
}

void entry(uint8_t *h, int i, unsigned tag, unsigned type, uint32_t count, uint32_t value)
{
    // The directory starts at byte 10 with a count of two bytes, so entry 0 is at 12 and each
    // takes 12 bytes.
    uint8_t *e = h + 12 + 12 * i;
    put16(e, tag);
    put16(e + 2, type);
    put32(e + 4, count);
    // A type 3 value is a 16-bit number and belongs in the first two bytes of the value field; the
    // other two stay zero.
    if (type == 3) put16(e + 8, value);
    else put32(e + 8, value);
}

// The 386 bytes before the strips: header, the seventeen entries, the
// resolutions and the three texts.
void tiff_head(uint8_t *h, int rows, int strips, uint32_t offsets, uint32_t counts)
{
    // The zeros matter beyond the gaps: they end the three texts, and at 216, after the
    // seventeenth entry, they say that no further directory follows.
    memset(h, 0, TIFF_DATA_START);
    h[0] = 'I';
    h[1] = 'I';
    put16(h + 2, 42);
    put32(h + 4, 10);
    put16(h + 10, 17);
    entry(h, 0, 256, 4, 1, (uint32_t)raster_width);
    entry(h, 1, 257, 4, 1, (uint32_t)raster_height);
    entry(h, 2, 258, 3, 1, 1);
    entry(h, 3, 259, 3, 1, 2);
    entry(h, 4, 262, 3, 1, 0);
    // Value 0 means that a zero bit is white, which fits a raster that starts out zeroed as blank
    // paper.
    entry(h, 5, 266, 3, 1, 1);
    // With one strip the value is the strip's own offset. With more it is the file position of the
    // array of offsets, and entry 279 treats the byte counts alike.
    entry(h, 6, 273, 4, (uint32_t)strips, offsets);
    entry(h, 7, 274, 3, 1, 1);
    entry(h, 8, 277, 3, 1, 1);
    entry(h, 9, 278, 4, 1, (uint32_t)rows);
    entry(h, 10, 279, 4, (uint32_t)strips, counts);
    entry(h, 11, 282, 5, 1, 220);
    entry(h, 12, 283, 5, 1, 228);
    entry(h, 13, 296, 3, 1, 2);
    entry(h, 14, 305, 2, 50, 236);
    // The count includes the closing zero. The texts follow each other without a gap: 236 + 50 =
    // 286, 286 + 20 = 306, and 306 + 80 = 386.
    entry(h, 15, 306, 2, 20, 286);
    entry(h, 16, 33432, 2, 80, 306);
    put32(h + 220, 300);
    put32(h + 224, 1);
    put32(h + 228, 300);
    put32(h + 232, 1);
    strncpy((char *)h + 236, software_text, 49);
    init_timedate();
    char when[20];
    expand_tdformat("YYYY:MM:DD HH:mm:ss", when, 20);
    memcpy(h + 286, when, strlen(when));
    strncpy((char *)h + 306, copyright_text, 79);
}

// The whole file into the open temporary. False when any write failed.
bool write_tiff(int fd, int rows, int strips, TIFFSTRIP *table)
{
    if (!tiff_encode(fd, strips, rows, raster_stride, table)) return false;
    uint8_t head[TIFF_DATA_START];
    if (strips == 1) {
        tiff_head(head, rows, 1, table[0].offset, table[0].count);
        return tiff_pwrite(fd, head, sizeof head, 0);
    }
    // The two arrays follow the last strip, offsets first. With three strips ending at 5000 the
    // offsets are at 5000 and the counts at 5012.
    uint32_t p = table[strips - 1].offset + table[strips - 1].count;
    std::vector<uint8_t> arrays((size_t)strips * 8);
    for (int i = 0; i < strips; i++) {
        put32(&arrays[(size_t)4 * i], table[i].offset);
        put32(&arrays[(size_t)4 * (strips + i)], table[i].count);
    }
    tiff_head(head, rows, strips, p, p + 4 * (uint32_t)strips);
    return tiff_pwrite(fd, head, sizeof head, 0) && tiff_pwrite(fd, arrays.data(), arrays.size(), p);
}

}  // namespace

int init_tiffoutput()
{
    // An earlier raster is dropped first, so a repeated call doesn't leak it.
    tiff_free();
    int size = plot_size >= 0 && plot_size < 5 ? plot_size : 0;
    raster_width = (int)(sheet_size[size][0] * 300);
    raster_height = (int)(sheet_size[size][1] * 300);
    // Rows are rounded up to whole 32-bit words: 10800 pixels need 1350 bytes and take 1352.
    raster_stride = (raster_width + 31) / 32 * 4;
    if (raster_width > 0 && raster_height > 0)
        own_bits = (uint8_t *)calloc((size_t)raster_stride * raster_height, 1);
    if (own_bits) raster_dc = pl_create_mono_dc(own_bits, raster_width, raster_height, raster_stride);
    // Also reached when the size was not positive or the memory ran out, since raster_dc is null
    // then too.
    if (!raster_dc) {
        free(own_bits);
        own_bits = nullptr;
        error_box("ERROR(init_tiffoutput): Could not create bitmap.");
        return 0;
    }
    raster_bits = own_bits;
    out_hdc = raster_dc;
    return 1;
}

void tiff_free()
{
    if (raster_dc) {
        // out_hdc is cleared only if it still points here; another device may have set its own
        // meanwhile.
        if (out_hdc == raster_dc) out_hdc = nullptr;
        // The context goes before the memory it draws into.
        pl_delete_mono_dc(raster_dc);
        raster_dc = nullptr;
    }
    if (own_bits) {
        if (raster_bits == own_bits) raster_bits = nullptr;
        free(own_bits);
        own_bits = nullptr;
    }
}

int output_tiffoutput()
{
    if (!raster_bits) {
        error_box("ERROR(output_tiffoutput): No image exists.");
        return 0;
    }
    // Drawing still pending in the context must reach the bits before they are coded.
    if (raster_dc) pl_mono_flush(raster_dc);
    // A strip's rows are counted by their uncompressed bytes without the padding of the stride,
    // and there is at least one row even if it exceeds the limit. With rows of 1350 bytes and a
    // limit of 8000, five fit.
    int b = (raster_width + 7) / 8;
    int rows = 1;
    while (rows < raster_height && (rows + 1) * b <= TIFF_STRIP_BYTES) rows++;
    // Rounded up, so the last strip may be shorter: 7202 rows at five a strip make 1441 strips,
    // the last with two rows.
    int strips = (raster_height + rows - 1) / rows;
    if (strips <= 0) {
        error_box("ERROR(output_tiffoutput): No strips.");
        return 0;
    }
    TIFFSTRIP *table = (TIFFSTRIP *)calloc((size_t)strips, sizeof(TIFFSTRIP));
    if (!table) {
        error_box("ERROR(output_tiffoutput): Could not allocate memory.");
        return 0;
    }
    std::string folder = exporttiff_usepath == 1 ? std::string(exporttiff_path) : std::string(proj_dir);
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder.empty()) folder = ".";
    std::string target = folder + "/" + proj_name + ".TIF";
    // Written beside the target and put in its place only when complete,
    // so a failed export never leaves a cut file or loses an earlier one.
    std::string temp;
    int fd = pl_write_point() && pl_temp_file(folder, "TIF", &temp) ? pl_open_plain(folder + "/" + temp, O_RDWR) : -1;
    if (fd < 0) {
        // The name is empty if no temporary was made; otherwise the file exists but could not be
        // opened, and is removed.
        if (!temp.empty()) pl_unlink((folder + "/" + temp).c_str());
        free(table);
        error_box("ERROR(output_tiffoutput): Could not open TIF file for write.");
        return 0;
    }
    temp = folder + "/" + temp;
    fchmod(fd, 0644);
    // The data is flushed before the rename, so the target's name doesn't come to stand for
    // contents not yet on disk.
    bool ok = write_tiff(fd, rows, strips, table) && pl_flush_fd(fd);
    // close can report a write error that came late, so its result counts as part of the write.
    if (close(fd) != 0) {
        pl_write_failed(errno);
        ok = false;
    }
    free(table);
    // The temporary lies in the target's own folder, so the rename stays within one file system
    // and replaces an earlier export in one step.
    if (ok) ok = pl_write_point() && rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        pl_unlink(temp.c_str());
        error_box("ERROR(output_tiffoutput): Could not write TIF file.");
        return 0;
    }
    pl_flush_path(folder);
    tell_written("The plan has been exported to %s.", target);
    return 1;
}
