// Fonts and text.
//
// The faces the program names are mapped to their metric twins. The asked
// average width is reached by scaling horizontally, so text keeps the
// proportions the program computed with. Glyphs are not antialiased: text
// erased by drawing it again in the background colour leaves no fringe.
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStaticText>
#include <QTransform>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/gdi_impl.h"
#include "platform/window_qt.h"

QString family_for_face(const char *face)
{
    static const struct {
        const char *face, *family;
    } twins[] = {
        {"", "Liberation Sans"},
        {"ms sans serif", "Liberation Sans"},
        {"ms shell dlg", "Liberation Sans"},
        {"arial", "Liberation Sans"},
        {"helvetica", "Liberation Sans"},
        {"system", "Liberation Sans"},
        {"courier new", "Liberation Mono"},
        {"courier", "Liberation Mono"},
        {"times new roman", "Liberation Serif"},
        {"times", "Liberation Serif"},
    };
    QString f = QString::fromLatin1(face).trimmed();
    QString lower = f.toLower();
    for (const auto &t : twins)
        if (lower == QLatin1String(t.face)) return QString::fromLatin1(t.family);
    if (QFontDatabase::hasFamily(f)) return f;
    return QStringLiteral("Liberation Sans");
}

namespace {

// Device used for measuring: the pixel sizes asked are those of the
// device drawn on, so measure on one of the same resolution.
const QImage &measure_device(int dpi)
{
    static QImage img;
    if (img.isNull() || img.logicalDpiY() != dpi) {
        img = QImage(1, 1, QImage::Format_RGB32);
        int dpm = int(std::lround(dpi / 0.0254));
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
    }
    return img;
}

// The average character width the program's fonts were chosen by: lower
// case letters and space weighted by their frequency in English text. The
// metric twins have the same advances, so this matches the original faces
// where a face's own average field would not.
double weighted_average_width(const QFontMetricsF &fm)
{
    static const int weights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20, 56,
                                    56, 17, 4,  49, 56,  71, 31, 10, 18, 3,  18, 2, 166};
    double sum = 0;
    for (int k = 0; k < 27; k++) {
        QChar ch = k < 26 ? QChar('a' + k) : QChar(' ');
        sum += fm.horizontalAdvance(ch) * weights[k];
    }
    return sum / 1000.0;
}

const PL_FONT_REAL &real_font(HDC dc)
{
    int dpi = dc_font_dpi(dc);
    if (dc->font->real.dpi != dpi) font_realise(dc->font, dpi);
    return dc->font->real;
}

// Texts laid out once per font: a redraw draws the same labels again and
// again, and laying out is most of what a short text costs. A text is laid
// out under the scale it is drawn with (the font's, fixed by its key): under
// another, the painter would lay it out once more at its first draw.
std::unordered_map<std::string, QStaticText> laid_out;

const QStaticText &layout_of(uint64_t font_key, const QFont &font, const QTransform &scale, const char *text,
                             int len)
{
    std::string key((const char *)&font_key, sizeof font_key);
    key.append(text, (size_t)len);
    auto it = laid_out.find(key);
    if (it != laid_out.end()) return it->second;
    if (laid_out.size() >= 4096) laid_out.clear();
    QStaticText st(pl_qstring_n(text, len));
    st.setTextFormat(Qt::PlainText);
    st.setPerformanceHint(QStaticText::AggressiveCaching);
    st.prepare(scale, font);
    return laid_out.emplace(std::move(key), std::move(st)).first->second;
}

int cell_height(const PL_FONT_REAL &r) { return int(std::lround(r.ascent + r.descent)); }

// Texts drawn once per font, place in the cell and string on a mask and
// laid down from then on (see the stamps of gdi_shapes.cpp): upright texts
// on images without a background cell, whose glyphs, at whole pixels,
// land on the same pixels wherever the text lies. Text always copies.
std::unordered_map<std::string, std::vector<PL_RUN>> text_stamps;
// Texts met once, drawn by the painter: only a text met again (a label,
// a name) is worth its stamp.
std::unordered_set<std::string> texts_met_once;

bool stamped_text(HDC dc, const PL_FONT_REAL &r, uint64_t font_key, int x, int y, int ox, int baseline, SIZE ext,
                  const char *text, int len)
{
    int cell = cell_height(r);
    if (!pl_stamps || !dc->bits || dc->bk_mode == OPAQUE || cell > 200) return false;
    if (std::abs(x) > (1 << 27) || std::abs(y) > (1 << 27)) return false;
    std::string key((const char *)&font_key, sizeof font_key);
    key.append((const char *)&ox, sizeof ox).append((const char *)&baseline, sizeof baseline).append(text, (size_t)len);
    auto it = text_stamps.find(key);
    if (it == text_stamps.end()) {
        if (texts_met_once.size() >= 16384) texts_met_once.clear();
        if (texts_met_once.insert(key).second) return false;
        if (ext.cx == 0) pl_get_text_extent(dc, text, len, &ext);
        if (ext.cx > 1024) return false;
        pl_stamps_made++;
        // Glyphs may reach past their cell: a cell's height of room around it.
        int m = cell + 8, top = baseline - int(std::lround(r.ascent));
        int mx = m - ox, my = m - top;
        QImage mask(mx + ox + ext.cx + m, my + top + cell + m, QImage::Format_RGB32);
        mask.fill(0);
        {
            QPainter p(&mask);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setRenderHint(QPainter::TextAntialiasing, false);
            QTransform t;
            t.translate(mx, my);
            if (r.sx != 1.0 || r.sy != 1.0) t.scale(r.sx, r.sy);
            p.setTransform(t);
            p.setFont(r.qfont);
            p.setPen(Qt::white);
            p.drawStaticText(QPointF(ox / r.sx, baseline / r.sy) - QPointF(0, r.qascent),
                             layout_of(font_key, r.qfont, QTransform::fromScale(r.sx, r.sy), text, len));
        }
        if (text_stamps.size() >= 4096) text_stamps.clear();
        it = text_stamps.emplace(std::move(key), mask_runs(mask, mx, my)).first;
    }
    dc_lay_runs(dc, it->second, x, y, dc->text_color, 1);
    return true;
}

int text_len(const char *text, int len)
{
    if (!text) return 0;
    return len < 0 ? int(std::strlen(text)) : len;
}
}  // namespace

// Realised fonts by what realising reads of them: a plot asks for a new
// font for each label, and measuring a face's proportions costs more than
// drawing the label.
static std::unordered_map<std::string, PL_FONT_REAL> realised;

static std::string realised_key(const LOGFONT &lf, int dpi)
{
    int32_t v[7] = {dpi, lf.lfHeight, lf.lfWidth, lf.lfWeight, lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut};
    std::string key((const char *)v, sizeof v);
    key.append(lf.lfFaceName, strnlen(lf.lfFaceName, sizeof lf.lfFaceName));
    return key;
}

void font_realise(HGDIOBJ font, int dpi)
{
    const LOGFONT &lf = font->lf;
    std::string key = realised_key(lf, dpi);
    auto known = realised.find(key);
    if (known != realised.end()) {
        font->real = known->second;
        return;
    }
    QFont f(family_for_face(lf.lfFaceName));
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
    f.setKerning(false);
    // Advances unrounded, so widths follow the asked average width.
    f.setHintingPreference(QFont::PreferNoHinting);
    // The weights 100 .. 900 map onto Qt's steps of the same numbers; 0
    // (don't care) is normal.
    int weight = lf.lfWeight <= 0 ? FW_NORMAL : lf.lfWeight < 100 ? 100 : lf.lfWeight > 900 ? 900 : lf.lfWeight;
    f.setWeight(QFont::Weight(weight / 100 * 100));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    const QImage &dev = measure_device(dpi);

    // Proportions from the face's design, measured large so that rounding
    // of the metrics does not show: cell height (ascent plus descent), and
    // average width, per pixel of character height.
    const double probe_px = 1000.0;
    f.setPointSizeF(probe_px * 72.0 / dpi);
    QFontMetricsF probe(f, &dev);
    double asc_per_em = probe.ascent() / probe_px, desc_per_em = probe.descent() / probe_px;
    double cell_per_em = asc_per_em + desc_per_em;
    if (cell_per_em <= 0) cell_per_em = 1.0, asc_per_em = 0.8, desc_per_em = 0.2;
    double avg_per_em = weighted_average_width(probe) / probe_px;
    double max_per_em = probe.maxWidth() / probe_px;
    double leading_per_em = probe.leading() / probe_px;
    double em;
    if (lf.lfHeight > 0) em = lf.lfHeight / cell_per_em;
    else if (lf.lfHeight < 0) em = -double(lf.lfHeight);
    else em = 16.0 / cell_per_em;
    // Far zoomed-in views ask for huge text; beyond this it would only cost
    // time to render.
    em = std::min(em, 4096.0);
    // Glyphs are rendered at a whole pixel size and scaled to the exact one.
    double em_whole = std::max(1.0, std::round(em));
    f.setPointSizeF(em_whole * 72.0 / dpi);

    PL_FONT_REAL &r = font->real;
    r.dpi = dpi;
    r.qfont = f;
    r.em = em;
    double natural_avg = avg_per_em * em;
    r.sx = (lf.lfWidth > 0 && natural_avg > 0) ? std::min(lf.lfWidth / natural_avg, 64.0) : 1.0;
    r.sy = em / em_whole;
    r.sx *= r.sy;
    r.ascent = asc_per_em * em;
    r.descent = desc_per_em * em;
    r.leading = leading_per_em * em;
    r.avg_width = lf.lfWidth > 0 ? lf.lfWidth : natural_avg;
    r.max_width = max_per_em * em_whole * r.sx;
    r.qascent = QFontMetricsF(f, &dev).ascent();
    if (realised.size() >= 1024) realised.clear();
    realised.emplace(std::move(key), r);
}

int pl_get_text_metrics(HDC dc, TEXTMETRIC *tm)
{
    if (!dc || !tm) return 0;
    const PL_FONT_REAL &r = real_font(dc);
    std::memset(tm, 0, sizeof *tm);
    tm->tmHeight = cell_height(r);
    tm->tmAscent = int(std::lround(r.ascent));
    tm->tmDescent = tm->tmHeight - tm->tmAscent;
    tm->tmInternalLeading = std::max(0, tm->tmHeight - int(std::lround(r.em)));
    tm->tmExternalLeading = std::max(0, int(std::lround(r.leading)));
    tm->tmAveCharWidth = int(std::lround(r.avg_width));
    tm->tmMaxCharWidth = int(std::lround(r.max_width));
    tm->tmWeight = dc->font->lf.lfWeight ? dc->font->lf.lfWeight : FW_NORMAL;
    tm->tmItalic = dc->font->lf.lfItalic;
    return 1;
}

// Widths measured once per font and string: a redraw measures the same
// labels again and again to place them, and measuring shapes the text.
static std::unordered_map<std::string, int> measured;

int pl_get_text_extent(HDC dc, const char *text, int len, SIZE *size)
{
    if (!dc || !size) return 0;
    len = text_len(text, len);
    const PL_FONT_REAL &r = real_font(dc);
    uint64_t font_key = dc->font->serial * 4096 + uint64_t(r.dpi & 4095) + 1;
    std::string key((const char *)&font_key, sizeof font_key);
    if (len) key.append(text, (size_t)len);
    auto it = measured.find(key);
    if (it == measured.end()) {
        QFontMetricsF fm(r.qfont, &measure_device(r.dpi));
        double w = len ? fm.horizontalAdvance(pl_qstring_n(text, len)) : 0.0;
        if (measured.size() >= 8192) measured.clear();
        it = measured.emplace(std::move(key), int(std::lround(w * r.sx))).first;
    }
    size->cx = it->second;
    size->cy = cell_height(r);
    return 1;
}

int pl_text_out(HDC dc, int x, int y, const char *text, int len)
{
    if (!dc) return 0;
    len = text_len(text, len);
    if (dc->align & TA_UPDATECP) {
        x = dc->cur.x;
        y = dc->cur.y;
    }
    const PL_FONT_REAL &r = real_font(dc);
    // Measuring shapes the text once more: only an alignment, a background
    // cell or a moving position needs the width.
    SIZE ext = {0, cell_height(r)};
    if ((dc->align & (6 | TA_UPDATECP)) != 0 || dc->bk_mode == OPAQUE) pl_get_text_extent(dc, text, len, &ext);
    int asc = int(std::lround(r.ascent));
    int desc = ext.cy - asc;

    int ox = 0;
    switch (dc->align & 6) {
    case TA_RIGHT: ox = -ext.cx; break;
    case TA_CENTER: ox = -ext.cx / 2; break;
    }
    int baseline = asc;
    switch (dc->align & 24) {
    case TA_BASELINE: baseline = 0; break;
    case TA_BOTTOM: baseline = -desc; break;
    }
    double angle = dc->font->lf.lfEscapement / 10.0;

    if (dc->align & TA_UPDATECP) {
        int advance = (dc->align & 6) == TA_LEFT ? ext.cx : (dc->align & 6) == TA_RIGHT ? -ext.cx : 0;
        double rad = angle * M_PI / 180.0;
        dc->cur.x = x + int(std::lround(advance * std::cos(rad)));
        dc->cur.y = y - int(std::lround(advance * std::sin(rad)));
    }
    if (!len || !dc_begin(dc)) return len ? 0 : 1;
    uint64_t font_key = dc->font->serial * 4096 + uint64_t(r.dpi & 4095) + 1;
    if (angle == 0.0 && stamped_text(dc, r, font_key, x, y, ox, baseline, ext, text, len)) return 1;

    QPainter &p = dc->painter;
    dc_use_comp(dc, 1);
    QTransform t;
    t.translate(x, y);
    if (angle != 0.0) t.rotate(-angle);
    p.setTransform(t);
    if (dc->bk_mode == OPAQUE) {
        p.fillRect(QRect(ox, baseline - asc, ext.cx, ext.cy), dc_qcolor(dc, dc->bk_color));
    }
    if (dc->font_key != font_key) {
        p.setFont(r.qfont);
        dc->font_key = font_key;
    }
    p.setPen(dc_qcolor(dc, dc->text_color));
    dc->pen_key = 0;
    if (r.sx != 1.0 || r.sy != 1.0) {
        t.scale(r.sx, r.sy);
        p.setTransform(t);
    }
    QPointF at(ox / r.sx, baseline / r.sy);
    if (angle == 0.0) {
        // A laid-out text is placed by its top: the painter's ascent above
        // the baseline. Turned glyphs would land a pixel apart from where
        // the painter puts them: those are laid out each time.
        p.drawStaticText(at - QPointF(0, r.qascent),
                         layout_of(font_key, r.qfont, QTransform::fromScale(r.sx, r.sy), text, len));
    } else {
        p.drawText(at, pl_qstring_n(text, len));
    }
    p.resetTransform();
    return 1;
}
