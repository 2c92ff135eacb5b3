#include "kit/qt/QtRenderer.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QStringList>
#include <QSysInfo>

#include <map>
#include <tuple>

#include <png.h>

namespace {

// libpng's reader state, freed on every way out.
struct CPngRead {
    png_image png{};
    CPngRead() { png.version = PNG_IMAGE_VERSION; }
    ~CPngRead() { png_image_free(&png); }
    CPngRead(const CPngRead&) = delete;
    CPngRead& operator=(const CPngRead&) = delete;
};

// Far above any image of the skin; keeps bytes that claim a huge size from a huge allocation.
constexpr png_uint_32 kMaxSide = 0x4000;

}  // namespace

QImage DecodeUIImage(const unsigned char* data, size_t size, UIColor mask) {
    if (!data || size == 0) return {};
    CPngRead read;
    if (!png_image_begin_read_from_memory(&read.png, data, size)) return {};
    if (read.png.width > kMaxSide || read.png.height > kMaxSide) return {};
    // QImage's ARGB32 is one 32-bit word per pixel, so its byte order follows the machine's.
    read.png.format = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    QImage image(static_cast<int>(read.png.width), static_cast<int>(read.png.height), QImage::Format_ARGB32);
    if (image.isNull() || !png_image_finish_read(&read.png, nullptr, image.bits(),
                                                 static_cast<png_int_32>(image.bytesPerLine()), nullptr))
        return {};
    if (mask != 0) {
        // Colour keying compares the colour only: the sprite's key pixels are opaque anyway.
        const QRgb key = mask & 0x00FFFFFFu;
        for (int y = 0; y < image.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if ((line[x] & 0x00FFFFFFu) == key) line[x] = 0;
        }
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

namespace {

// The installed families, as Qt listed them once: asking QFontDatabase::hasFamily for a face
// that is not installed makes fontconfig resolve it as an alias, each time.
const QStringList& InstalledFamilies() {
    static const QStringList families = QFontDatabase::families();
    return families;
}

bool IsInstalled(const QString& family) { return InstalledFamilies().contains(family, Qt::CaseInsensitive); }

}  // namespace

void InstallUIFontSubstitutions() {
    // The skin names the Windows face; one installed CJK face for the whole string keeps
    // Chinese and Latin glyphs on the same baseline (per-glyph fallback does not).
    QStringList substitutes;
    for (const char* name : {"Noto Sans CJK SC", "WenQuanYi Micro Hei", "Noto Sans CJK TC"})
        if (InstalledFamilies().contains(QString::fromUtf8(name))) substitutes << QString::fromUtf8(name);
    if (substitutes.isEmpty()) substitutes << QStringLiteral("Noto Sans CJK SC") << QStringLiteral("WenQuanYi Micro Hei");
    for (const char* skinName : {"微软雅黑", "Microsoft YaHei", "宋体", "SimSun"})
        QFont::insertSubstitutions(QString::fromUtf8(skinName), substitutes);
}

QFont MakeUIFont(const TFontInfo& font) {
    // Painting asks for the same few fonts over and over; building a QFont resolves its
    // family each time, so keep them (UI thread only).
    using Key = std::tuple<std::string, int, bool, bool, bool>;
    static std::map<Key, QFont> cache;
    Key key{font.sName, font.nSize, font.bBold, font.bUnderline, font.bItalic};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // A skin face that is not installed is named by the installed substitute that Qt would
    // pick anyway: Qt then finds it at once instead of asking fontconfig, for every size and
    // weight, to sort all fonts for a stand-in.
    const QString name = font.sName.empty() ? QStringLiteral("微软雅黑") : ToQString(font.sName);
    QString family = name;
    if (!IsInstalled(name)) {
        for (const QString& substitute : QFont::substitutes(name)) {
            if (!IsInstalled(substitute)) continue;
            family = substitute;
            break;
        }
    }
    QFont f(family);
    f.setPixelSize(font.nSize > 0 ? font.nSize : 12);
    f.setBold(font.bBold);
    f.setUnderline(font.bUnderline);
    f.setItalic(font.bItalic);
    f.setStyleStrategy(QFont::PreferAntialias);
    cache.emplace(key, f);
    return f;
}

namespace {

int HorizontalFlags(unsigned style) {
    if (style & UIDT_CENTER) return Qt::AlignHCenter;
    if (style & UIDT_RIGHT) return Qt::AlignRight;
    return Qt::AlignLeft;
}

int VerticalFlags(unsigned style) {
    if (style & UIDT_VCENTER) return Qt::AlignVCenter;
    if (style & UIDT_BOTTOM) return Qt::AlignBottom;
    return Qt::AlignTop;
}

}  // namespace

CQtRenderer::CQtRenderer(QPainter& painter) : m_painter(painter) {}

CQtRenderer::~CQtRenderer() {
    if (!m_clips.empty()) m_painter.setClipping(false);
}

void CQtRenderer::PushClip(const CDuiRect& rc) {
    QRect r = ToQRect(rc);
    if (!m_clips.empty()) r = r & m_clips.back();
    m_clips.push_back(r);
    m_painter.setClipRect(r);
}

void CQtRenderer::PopClip() {
    if (m_clips.empty()) return;
    m_clips.pop_back();
    if (m_clips.empty()) m_painter.setClipping(false);
    else m_painter.setClipRect(m_clips.back());
}

void CQtRenderer::FillRect(const CDuiRect& rc, UIColor color) {
    if (rc.IsEmpty()) return;
    m_painter.fillRect(ToQRect(rc), ToQColor(color));
}

void CQtRenderer::FillGradient(const CDuiRect& rc, UIColor top, UIColor bottom) {
    if (rc.IsEmpty()) return;
    if (top == bottom || rc.GetHeight() == 1) {
        FillRect(rc, top);
        return;
    }
    // Stops at the centres of the first and the last row: those rows get the colours exactly.
    QLinearGradient g(0, rc.top + 0.5, 0, rc.bottom - 0.5);
    g.setColorAt(0, ToQColor(top));
    g.setColorAt(1, ToQColor(bottom));
    m_painter.fillRect(ToQRect(rc), QBrush(g));
}

void CQtRenderer::DrawBorder(const CDuiRect& rc, int size, UIColor color) {
    const TBorderPieces pieces = BorderPieces(rc, size);
    for (int i = 0; i < pieces.nCount; ++i) FillRect(pieces.rects[i], color);
}

void CQtRenderer::DrawImage(const IUIImage& img, const CDuiRect& dest, const CDuiRect& source) {
    const CQtImage* qimg = dynamic_cast<const CQtImage*>(&img);
    if (!qimg) return;
    const QImage& image = qimg->Image();
    CDuiRect part, to;
    if (!PlaceImagePart(dest, source, image.width(), image.height(), part, to)) return;
    // A view on the pixels of the part (no copy): smooth scaling then cannot pull in the
    // neighbouring pieces of a sprite.
    const QImage view(image.constScanLine(part.top) + part.left * 4, part.GetWidth(), part.GetHeight(),
                      image.bytesPerLine(), image.format());
    const bool scaled = to.GetWidth() != part.GetWidth() || to.GetHeight() != part.GetHeight();
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, scaled);
    m_painter.drawImage(ToQRect(to), view);
}

void CQtRenderer::DrawText(const CDuiRect& rc, const std::string& text, UIColor color,
                           const TFontInfo& font, unsigned style) {
    if (text.empty() || rc.IsEmpty()) return;
    const QFont f = MakeUIFont(font);
    QString s = ToQString(text);
    int flags = HorizontalFlags(style) | VerticalFlags(style);
    if (style & UIDT_SINGLELINE) {
        s.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        flags |= Qt::TextSingleLine;
    }
    if (style & UIDT_END_ELLIPSIS) {
        const QFontMetrics fm(f);
        QStringList lines = s.split(QLatin1Char('\n'));
        for (QString& line : lines) line = fm.elidedText(line, Qt::ElideRight, rc.GetWidth());
        s = lines.join(QLatin1Char('\n'));
    }
    m_painter.setFont(f);
    m_painter.setPen(ToQColor(color));
    // Text stays inside its rectangle: a text wider than its control is cut rather than
    // drawn over its neighbours.
    PushClip(rc);
    m_painter.drawText(ToQRect(rc), flags, s);
    PopClip();
}

void CQtRenderer::DrawRuns(const CDuiRect& rc, const std::vector<TTextRun>& runs, UIColor color,
                           UIColor linkColor, const TFontInfo& font, unsigned style) {
    if (runs.empty() || rc.IsEmpty()) return;
    TFontInfo underlined = font;
    underlined.bUnderline = true;
    const QFont plain = MakeUIFont(font);
    const QFont under = MakeUIFont(underlined);
    const QFontMetrics fm(plain);
    std::vector<QString> texts;
    int total = 0;
    for (const TTextRun& run : runs) {
        texts.push_back(ToQString(run.sText));
        total += fm.horizontalAdvance(texts.back());
    }
    int x = rc.left;
    if (style & UIDT_CENTER) x = rc.left + (rc.GetWidth() - total) / 2;
    else if (style & UIDT_RIGHT) x = rc.right - total;
    int y = rc.top;
    if (style & UIDT_VCENTER) y = rc.top + (rc.GetHeight() - fm.height()) / 2;
    else if (style & UIDT_BOTTOM) y = rc.bottom - fm.height();
    PushClip(rc);
    for (size_t i = 0; i < runs.size(); ++i) {
        const int w = fm.horizontalAdvance(texts[i]);
        m_painter.setFont(runs[i].bUnderline ? under : plain);
        m_painter.setPen(ToQColor(runs[i].bLink ? linkColor : color));
        m_painter.drawText(QPoint(x, y + fm.ascent()), texts[i]);
        x += w;
    }
    PopClip();
}

int CQtRenderer::MeasureText(const std::string& text, const TFontInfo& font) {
    return QFontMetrics(MakeUIFont(font)).horizontalAdvance(ToQString(text));
}
