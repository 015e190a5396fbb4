// Texts are laid out once and drawn from the layout after: every pixel must
// be the one the painter's own text drawing gives, for every size, width,
// angle and alignment, the first time and again from the layout.
#include <QPainter>
#include <QTransform>
#include <cstring>
#include <gtest/gtest.h>

#include "platform/gdi_impl.h"
#include "tests/platform/gdi_support.h"

namespace {

struct LAYOUTCASE {
    const char *face;
    int height, width, escapement;
    UINT align;
    const char *text;
};

// The text as the painter draws it straight, at the place and scale the
// layer computes for (x, y).
void reference(QImage &img, HGDIOBJ font, int x, int y, UINT align, const char *text, COLORREF colour)
{
    const PL_FONT_REAL &r = font->real;
    QFontMetricsF fm(r.qfont, &img);
    QString s = QString::fromLatin1(text);
    int cx = int(std::lround(fm.horizontalAdvance(s) * r.sx));
    int asc = int(std::lround(r.ascent));
    int desc = int(std::lround(r.ascent + r.descent)) - asc;
    int ox = (align & 6) == TA_RIGHT ? -cx : (align & 6) == TA_CENTER ? -cx / 2 : 0;
    int baseline = (align & 24) == TA_BASELINE ? 0 : (align & 24) == TA_BOTTOM ? -desc : asc;
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    QTransform t;
    t.translate(x, y);
    double angle = font->lf.lfEscapement / 10.0;
    if (angle != 0.0) t.rotate(-angle);
    t.scale(r.sx, r.sy);
    p.setTransform(t);
    p.setFont(r.qfont);
    p.setPen(QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    p.drawText(QPointF(ox / r.sx, baseline / r.sy), s);
}

}  // namespace

TEST(GdiTextLayout, LaidOutTextPaintsAsThePainterDrawsIt)
{
    const LAYOUTCASE cases[] = {
        {"MS Sans Serif", 22, 11, 0, TA_LEFT | TA_TOP, "Section A"},
        {"MS Sans Serif", 22, 11, 0, TA_CENTER | TA_BASELINE, "FILE01"},
        {"Courier New", 13, 0, 0, TA_LEFT | TA_BOTTOM, "12'-6\""},
        {"Courier New", 40, 9, 0, TA_RIGHT | TA_TOP, "Wide and narrow"},
        {"Courier New", 17, 6, 450, TA_LEFT | TA_BOTTOM, "At 45 degrees"},
        {"Arial", 9, 4, 900, TA_CENTER | TA_TOP, "DR"},
        {"Times New Roman", 31, 0, 2700, TA_LEFT | TA_BASELINE, "Down"},
        {"Arial", 3, 1, 0, TA_LEFT | TA_TOP, "tiny"},
    };
    for (const LAYOUTCASE &c : cases) {
        SCOPED_TRACE(c.text);
        CANVAS got = canvas_make(320, 240);
        LOGFONT lf;
        std::memset(&lf, 0, sizeof lf);
        lf.lfHeight = c.height;
        lf.lfWidth = c.width;
        lf.lfEscapement = lf.lfOrientation = c.escapement;
        lf.lfWeight = 100;
        std::strncpy(lf.lfFaceName, c.face, LF_FACESIZE - 1);
        HFONT font = pl_create_font_indirect(&lf);
        HGDIOBJ old = pl_select_object(got.dc, font);
        pl_set_bk_mode(got.dc, TRANSPARENT);
        pl_set_text_align(got.dc, c.align);
        pl_set_text_color(got.dc, RGB(0, 0, 128));
        // Twice: laid out the first time, from the layout the second.
        for (int pass = 0; pass < 2; pass++) {
            pl_text_out(got.dc, 160, 60 + 100 * pass, c.text, -1);
        }
        std::vector<COLORREF> drawn = canvas_pixels(got);

        QImage want(320, 240, QImage::Format_RGB32);
        want.fill(Qt::white);
        for (int pass = 0; pass < 2; pass++) reference(want, font, 160, 60 + 100 * pass, c.align, c.text, RGB(0, 0, 128));
        size_t differ = 0, inked = 0;
        for (int y = 0; y < 240; y++)
            for (int x = 0; x < 320; x++) {
                QRgb q = want.pixel(x, y);
                COLORREF w = RGB(qRed(q), qGreen(q), qBlue(q));
                differ += drawn[(size_t)y * 320 + x] != w;
                inked += w != RGB(255, 255, 255);
            }
        EXPECT_GT(inked, 0u);
        EXPECT_EQ(differ, 0u);
        pl_select_object(got.dc, old);
        pl_delete_object(font);
        canvas_free(got);
    }
}
