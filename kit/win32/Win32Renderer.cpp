// The kit's painting primitives with GDI+: solid and gradient fills, frames, scaled image
// pieces, and antialiased text in the skin's faces.
#include "kit/win32/Win32Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "kit/win32/Win32Fonts.h"
#include "kit/win32/Win32Image.h"
#include "kit/win32/Win32Text.h"

namespace {

Gdiplus::Color ToColor(UIColor c) { return Gdiplus::Color(static_cast<Gdiplus::ARGB>(c)); }

Gdiplus::Rect ToRect(const CDuiRect& rc) { return Gdiplus::Rect(rc.left, rc.top, rc.GetWidth(), rc.GetHeight()); }

// Horizontal alignment and trimming from the style. Lines break only at line ends, as on the
// Qt host (the kit has no word-break style); the vertical place is worked out by the caller.
void SetupFormat(Gdiplus::StringFormat& format, unsigned style) {
    format.SetAlignment((style & UIDT_CENTER)  ? Gdiplus::StringAlignmentCenter
                        : (style & UIDT_RIGHT) ? Gdiplus::StringAlignmentFar
                                               : Gdiplus::StringAlignmentNear);
    format.SetLineAlignment(Gdiplus::StringAlignmentNear);
    format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);
    format.SetTrimming((style & UIDT_END_ELLIPSIS) ? Gdiplus::StringTrimmingEllipsisCharacter
                                                   : Gdiplus::StringTrimmingNone);
}

// Where the lines of a text go in rc for its vertical alignment, as the Qt host places them:
// the lines' boxes (the font's cell ascent and descent each) centred or put at the bottom, and
// the first baseline on a whole pixel. GDI+'s own centring rounds otherwise and puts the text
// a pixel lower at some heights.
struct TTextLines {
    Gdiplus::REAL top = 0;     // of the layout box, for near alignment
    int nBaseline = 0;         // of the first line
    double lineHeight = 0;
};
TTextLines PlaceLines(const CDuiRect& rc, const Gdiplus::Font& font, int lines, unsigned style) {
    Gdiplus::FontFamily family;
    font.GetFamily(&family);
    const INT fontStyle = font.GetStyle();
    const double em = family.GetEmHeight(fontStyle);
    TTextLines place;
    if (em <= 0) {
        place.top = static_cast<Gdiplus::REAL>(rc.top);
        place.nBaseline = rc.top + static_cast<int>(font.GetSize());
        place.lineHeight = font.GetSize();
        return place;
    }
    const double ascent = family.GetCellAscent(fontStyle) * font.GetSize() / em;
    const double descent = family.GetCellDescent(fontStyle) * font.GetSize() / em;
    place.lineHeight = ascent + descent;
    double offset = 0;
    if (style & UIDT_VCENTER) offset = (rc.GetHeight() - lines * place.lineHeight) / 2;
    else if (style & UIDT_BOTTOM) offset = rc.GetHeight() - lines * place.lineHeight;
    place.nBaseline = static_cast<int>(std::floor(rc.top + offset + ascent + 0.5));
    place.top = static_cast<Gdiplus::REAL>(place.nBaseline - ascent);
    return place;
}

// The part of bitmap scaled to w x h, bilinear with the edge pixels held (a stretched piece of
// a sprite neither pulls in its neighbours nor fades at its border), premultiplied so that
// transparent pixels leave no dark fringe. Null when the pixels cannot be read.
std::unique_ptr<Gdiplus::Bitmap> ScaleImagePart(Gdiplus::Bitmap& bitmap, const CDuiRect& part, int w, int h) {
    const int pw = part.GetWidth();
    const int ph = part.GetHeight();
    Gdiplus::BitmapData in;
    Gdiplus::Rect area(part.left, part.top, pw, ph);
    if (bitmap.LockBits(&area, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &in) != Gdiplus::Ok) return nullptr;
    auto scaled = std::make_unique<Gdiplus::Bitmap>(w, h, PixelFormat32bppPARGB);
    Gdiplus::BitmapData out;
    Gdiplus::Rect all(0, 0, w, h);
    if (scaled->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppPARGB, &out) != Gdiplus::Ok) {
        bitmap.UnlockBits(&in);
        return nullptr;
    }
    // Where a destination pixel's centre falls in the source, held inside it.
    auto sample = [](int i, int to, int from, int& lo, int& hi, double& f) {
        double x = (i + 0.5) * from / to - 0.5;
        x = std::clamp(x, 0.0, static_cast<double>(from - 1));
        lo = static_cast<int>(x);
        hi = std::min(lo + 1, from - 1);
        f = x - lo;
    };
    auto pixel = [&](int x, int y) {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(in.Scan0) + y * in.Stride)[x];
    };
    for (int y = 0; y < h; ++y) {
        int y0, y1;
        double fy;
        sample(y, h, ph, y0, y1, fy);
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out.Scan0) + y * out.Stride);
        for (int x = 0; x < w; ++x) {
            int x0, x1;
            double fx;
            sample(x, w, pw, x0, x1, fx);
            const uint32_t p00 = pixel(x0, y0), p10 = pixel(x1, y0), p01 = pixel(x0, y1), p11 = pixel(x1, y1);
            uint32_t value = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                auto c = [shift](uint32_t p) { return static_cast<double>((p >> shift) & 0xFFu); };
                const double top = c(p00) + (c(p10) - c(p00)) * fx;
                const double bottom = c(p01) + (c(p11) - c(p01)) * fx;
                value |= static_cast<uint32_t>(std::lround(top + (bottom - top) * fy)) << shift;
            }
            row[x] = value;
        }
    }
    scaled->UnlockBits(&out);
    bitmap.UnlockBits(&in);
    return scaled;
}

}  // namespace

CWin32Renderer::CWin32Renderer(Gdiplus::Graphics& g) : m_g(g) {
    m_g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
    m_g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
}

void CWin32Renderer::PushClip(const CDuiRect& rc) {
    const CDuiRect r = m_clips.empty() ? rc : rc.Intersect(m_clips.back());
    m_clips.push_back(r);
    m_g.SetClip(ToRect(r));
}

void CWin32Renderer::PopClip() {
    if (m_clips.empty()) return;
    m_clips.pop_back();
    if (m_clips.empty()) m_g.ResetClip();
    else m_g.SetClip(ToRect(m_clips.back()));
}

void CWin32Renderer::FillRect(const CDuiRect& rc, UIColor color) {
    if (rc.IsEmpty()) return;
    Gdiplus::SolidBrush brush(ToColor(color));
    m_g.FillRectangle(&brush, ToRect(rc));
}

void CWin32Renderer::FillGradient(const CDuiRect& rc, UIColor top, UIColor bottom) {
    if (rc.IsEmpty()) return;
    if (top == bottom || rc.GetHeight() == 1) {
        FillRect(rc, top);
        return;
    }
    // Ends at the centres of the first and the last row: those rows get the colours exactly.
    const Gdiplus::PointF from(0, static_cast<Gdiplus::REAL>(rc.top) + 0.5f);
    const Gdiplus::PointF to(0, static_cast<Gdiplus::REAL>(rc.bottom) - 0.5f);
    Gdiplus::LinearGradientBrush brush(from, to, ToColor(top), ToColor(bottom));
    brush.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    m_g.FillRectangle(&brush, ToRect(rc));
}

void CWin32Renderer::DrawBorder(const CDuiRect& rc, int size, UIColor color) {
    const TBorderPieces pieces = BorderPieces(rc, size);
    for (int i = 0; i < pieces.nCount; ++i) FillRect(pieces.rects[i], color);
}

void CWin32Renderer::DrawImage(const IUIImage& img, const CDuiRect& dest, const CDuiRect& source) {
    const auto* image = dynamic_cast<const CWin32Image*>(&img);
    if (!image) return;
    CDuiRect part, to;
    if (!PlaceImagePart(dest, source, image->Width(), image->Height(), part, to)) return;
    m_g.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    if (to.GetWidth() == part.GetWidth() && to.GetHeight() == part.GetHeight()) {
        m_g.DrawImage(&image->Bitmap(), ToRect(to), part.left, part.top, part.GetWidth(), part.GetHeight(),
                      Gdiplus::UnitPixel);
        return;
    }
    // Scaled here and drawn pixel for pixel: GDI+ under Wine leaves the first row or column of
    // a scaled draw empty, which shows as a double border between a nine-slice's pieces.
    std::unique_ptr<Gdiplus::Bitmap> scaled = ScaleImagePart(image->Bitmap(), part, to.GetWidth(), to.GetHeight());
    if (scaled) m_g.DrawImage(scaled.get(), ToRect(to), 0, 0, to.GetWidth(), to.GetHeight(), Gdiplus::UnitPixel);
}

void CWin32Renderer::DrawText(const CDuiRect& rc, const std::string& text, UIColor color, const TFontInfo& font,
                              unsigned style) {
    if (text.empty() || rc.IsEmpty()) return;
    std::wstring s = WideText(text);
    if (style & UIDT_SINGLELINE)
        for (wchar_t& c : s)
            if (c == L'\r' || c == L'\n') c = L' ';
    Gdiplus::StringFormat format(Gdiplus::StringFormat::GenericTypographic());
    SetupFormat(format, style);
    Gdiplus::SolidBrush brush(ToColor(color));
    Gdiplus::Font& face = Win32Fonts().Get(font);
    const int lines = 1 + static_cast<int>(std::count(s.begin(), s.end(), L'\n'));
    const TTextLines place = PlaceLines(rc, face, lines, style);
    Gdiplus::RectF box(static_cast<Gdiplus::REAL>(rc.left), place.top, static_cast<Gdiplus::REAL>(rc.GetWidth()),
                       static_cast<Gdiplus::REAL>(lines * place.lineHeight + 1));
    if (lines == 1 && !(style & UIDT_END_ELLIPSIS) && (style & (UIDT_CENTER | UIDT_RIGHT))) {
        // A line wider than its rectangle keeps its alignment and runs over the other side
        // (where the clip cuts it), as on the Qt host: a right-aligned label loses its start,
        // not its colon. GDI+ would start it at the left edge.
        const Gdiplus::REAL width = static_cast<Gdiplus::REAL>(MeasureText(text, font));
        if (width > box.Width) {
            box.X = (style & UIDT_RIGHT) ? box.GetRight() - width : box.X + (box.Width - width) / 2;
            box.Width = width;
        }
    }
    // Text stays inside its rectangle: a text wider than its control is cut rather than
    // drawn over its neighbours.
    PushClip(rc);
    m_g.DrawString(s.c_str(), static_cast<INT>(s.size()), &face, box, &format, &brush);
    if (font.bUnderline) {
        // Under each line, as far as its text goes.
        const TUnderline underline = Win32Fonts().Underline(font);
        size_t start = 0;
        for (int i = 0; i < lines; ++i) {
            const size_t end = std::min(s.find(L'\n', start), s.size());
            const Gdiplus::RectF lineBox(box.X, static_cast<Gdiplus::REAL>(place.top + i * place.lineHeight), box.Width,
                                         static_cast<Gdiplus::REAL>(place.lineHeight + 1));
            Gdiplus::RectF ink;
            if (end > start && m_g.MeasureString(s.c_str() + start, static_cast<INT>(end - start), &face, lineBox,
                                                 &format, &ink) == Gdiplus::Ok) {
                const int y = place.nBaseline + static_cast<int>(std::lround(i * place.lineHeight)) + underline.nOffset;
                FillRect({static_cast<int>(std::lround(ink.X)), y, static_cast<int>(std::lround(ink.GetRight())),
                          y + underline.nThickness},
                         color);
            }
            start = end + 1;
        }
    }
    PopClip();
}

void CWin32Renderer::DrawRuns(const CDuiRect& rc, const std::vector<TTextRun>& runs, UIColor color, UIColor linkColor,
                              const TFontInfo& font, unsigned style) {
    if (runs.empty() || rc.IsEmpty()) return;
    TFontInfo underlined = font;
    underlined.bUnderline = true;
    std::vector<int> widths;
    int total = 0;
    for (const TTextRun& run : runs) {
        widths.push_back(MeasureText(run.sText, run.bUnderline ? underlined : font));
        total += widths.back();
    }
    int x = rc.left;
    if (style & UIDT_CENTER) x = rc.left + (rc.GetWidth() - total) / 2;
    else if (style & UIDT_RIGHT) x = rc.right - total;
    PushClip(rc);
    for (size_t i = 0; i < runs.size(); ++i) {
        const CDuiRect piece{x, rc.top, x + widths[i] + 1, rc.bottom};
        DrawText(piece, runs[i].sText, runs[i].bLink ? linkColor : color, runs[i].bUnderline ? underlined : font,
                 (style & (UIDT_VCENTER | UIDT_BOTTOM)) | UIDT_SINGLELINE);
        x += widths[i];
    }
    PopClip();
}

int CWin32Renderer::MeasureText(const std::string& text, const TFontInfo& font) {
    if (text.empty()) return 0;
    const std::wstring s = WideText(text);
    Gdiplus::StringFormat format(Gdiplus::StringFormat::GenericTypographic());
    format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsMeasureTrailingSpaces);
    Gdiplus::RectF bounds;
    m_g.MeasureString(s.c_str(), static_cast<INT>(s.size()), &Win32Fonts().Get(font), Gdiplus::PointF(0, 0), &format,
                      &bounds);
    return static_cast<int>(std::ceil(bounds.Width));
}
