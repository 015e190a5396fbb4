// Cursors and icons: system shapes and the program's own pictures.
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QCoreApplication>
#include <QGuiApplication>
#include <cstring>
#include <map>
#include <string>

#include "platform/gdi_impl.h"
#include "platform/resource.h"
#include "platform/window_qt.h"

struct pl_cursor {
    Qt::CursorShape shape;
    QImage image;
    int hot_x, hot_y;
    QCursor qt;
};

namespace {
HCURSOR current = nullptr;
RECT clip{};
bool clipping = false;

// Cursors kept for the run, freed with the cache at exit.
struct KEPT : std::map<std::string, HCURSOR> {
    ~KEPT()
    {
        for (auto &c : *this) delete c.second;
    }
};
KEPT &named()
{
    static KEPT m;
    return m;
}

std::string upper(const char *s)
{
    std::string r = s ? s : "";
    for (auto &c : r) c = (char)std::toupper((unsigned char)c);
    return r;
}

// Finds resources/<folder>/<name>.<ext> without regard to case.
const PL_RESOURCE_FILE *find_file(const char *folder, const char *name, const char *ext)
{
    std::string want = upper((std::string(folder) + "/" + name + "." + ext).c_str());
    for (const PL_RESOURCE_FILE *f = pl_resource_files; f->name; ++f)
        if (upper(f->name) == want) return f;
    return nullptr;
}

HCURSOR load_picture(const char *folder, const char *name, const char *ext)
{
    const PL_RESOURCE_FILE *f = find_file(folder, name, ext);
    if (!f) return nullptr;
    pl_ensure_app();
    QImage img = pl_icon_image(f->data, f->size);
    if (img.isNull()) return nullptr;
    int hx = 0, hy = 0;
    // A cursor file keeps its hot spot in the first directory entry.
    if (f->size >= 22 && f->data[2] == 2) {
        hx = f->data[10] | (f->data[11] << 8);
        hy = f->data[12] | (f->data[13] << 8);
    }
    return new pl_cursor{Qt::BitmapCursor, img, hx, hy, QCursor(QPixmap::fromImage(img), hx, hy)};
}

// Each picture is loaded once and kept for the run.
HCURSOR kept_picture(const char *folder, const char *name, const char *ext)
{
    if (!name) return nullptr;
    std::string key = std::string(folder) + ":" + upper(name);
    auto it = named().find(key);
    if (it != named().end()) return it->second;
    HCURSOR c = load_picture(folder, name, ext);
    if (c) named()[key] = c;
    return c;
}
}  // namespace

QCursor pl_qcursor(HCURSOR c)
{
    if (!c) return QCursor(Qt::ArrowCursor);
    return c->qt;
}

QIcon pl_qicon(HICON c)
{
    if (!c || c->image.isNull()) return QIcon();
    return QIcon(QPixmap::fromImage(c->image));
}

HCURSOR pl_load_system_cursor(int idc)
{
    static KEPT sys;
    std::string key = "system:" + std::to_string(idc);
    auto it = sys.find(key);
    if (it != sys.end()) return it->second;
    Qt::CursorShape s;
    switch (idc) {
    case IDC_ARROW: s = Qt::ArrowCursor; break;
    case IDC_IBEAM: s = Qt::IBeamCursor; break;
    case IDC_WAIT: s = Qt::WaitCursor; break;
    case IDC_CROSS: s = Qt::CrossCursor; break;
    case IDC_SIZEALL: s = Qt::SizeAllCursor; break;
    case IDC_HAND: s = Qt::PointingHandCursor; break;
    default: return nullptr;
    }
    HCURSOR c = new pl_cursor{s, QImage(), 0, 0, QCursor(s)};
    sys[key] = c;
    return c;
}

HCURSOR pl_load_cursor(const char *name) { return kept_picture("cursors", name, "cur"); }

HICON pl_load_icon(const char *name) { return kept_picture("icons", name, "ico"); }

HCURSOR pl_set_cursor(HCURSOR c)
{
    HCURSOR old = current;
    current = c;
    // Each window's widget keeps the shape it was last given: set it every time.
    pl_qt_apply_cursor(c);
    QString name = QGuiApplication::platformName();
    if (c != old && name != "offscreen" && name != "minimal") {
        // A wait cursor must show before the long work that follows, which
        // does not pump the display.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return old;
}

HCURSOR pl_get_cursor(void) { return current; }

HCURSOR pl_cursor_of_window(HWND hwnd) { return pl_alive(hwnd) ? hwnd->cls->wc.hCursor : nullptr; }

int pl_get_cursor_pos(POINT *pt)
{
    if (!pt) return 0;
    pl_ensure_app();
    QString p = QGuiApplication::platformName();
    if (p != "offscreen" && p != "minimal" && !pl_is_driver_mode()) {
        QPoint q = QCursor::pos();
        pl_set_logical_cursor(POINT{q.x(), q.y()});
    }
    *pt = pl_logical_cursor();
    return 1;
}

int pl_set_cursor_pos(int x, int y)
{
    pl_ensure_app();
    if (clipping) {
        x = std::max(clip.left, std::min(x, clip.right - 1));
        y = std::max(clip.top, std::min(y, clip.bottom - 1));
    }
    POINT pt{x, y};
    QString p = QGuiApplication::platformName();
    if (p != "offscreen" && p != "minimal" && !pl_is_driver_mode()) {
        // The display sends its own mouse move, except onto the same spot.
        QPoint was = QCursor::pos();
        QCursor::setPos(x, y);
        pl_set_logical_cursor(pt);
        if (was == QPoint(x, y)) {
            HWND t = pl_get_capture();
            if (!t) t = pl_window_from_point(pt);
            pl_input_mouse(t, WM_MOUSEMOVE, pt, true);
        }
        return 1;
    }
    HWND target = pl_get_capture();
    if (!target) target = pl_window_from_point(pt);
    pl_input_mouse(target, WM_MOUSEMOVE, pt, true);
    pl_set_logical_cursor(pt);
    return 1;
}

// Keeps a mouse position inside the confinement; on a display the pointer is
// put back as well.
void pl_cursor_confine(POINT *p)
{
    if (!clipping || clip.right <= clip.left || clip.bottom <= clip.top) return;
    POINT c{std::max(clip.left, std::min(p->x, clip.right - 1)), std::max(clip.top, std::min(p->y, clip.bottom - 1))};
    if (c.x == p->x && c.y == p->y) return;
    *p = c;
    QString name = QGuiApplication::platformName();
    if (name != "offscreen" && name != "minimal" && !pl_is_driver_mode()) QCursor::setPos(c.x, c.y);
}

int pl_clip_cursor(const RECT *r)
{
    clipping = r != nullptr;
    if (r) clip = *r;
    return 1;
}
