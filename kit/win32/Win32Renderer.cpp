// The kit's painting primitives with GDI+: solid and gradient fills, frames, scaled image
// pieces, and antialiased text in the skin's faces.
#include "kit/win32/Win32Renderer.h"

#include <cmath>

#include "kit/win32/Win32Fonts.h"
#include "kit/win32/Win32Image.h"
#include "kit/win32/Win32Text.h"

namespace {

Gdiplus::Color ToColor(UIColor c) { return Gdiplus::Color(static_cast<Gdiplus::ARGB>(c)); }

Gdiplus::Rect ToRect(const CDuiRect& rc) { return Gdiplus::Rect(rc.left, rc.top, rc.GetWidth(), rc.GetHeight()); }

void SetupFormat(Gdiplus::StringFormat& format, unsigned style) {
    format.SetAlignment((style & UIDT_CENTER)  ? Gdiplus::StringAlignmentCenter
                        : (style & UIDT_RIGHT) ? Gdiplus::StringAlignmentFar
                                               : Gdiplus::StringAlignmentNear);
    format.SetLineAlignment((style & UIDT_VCENTER)  ? Gdiplus::StringAlignmentCenter
                            : (style & UIDT_BOTTOM) ? Gdiplus::StringAlignmentFar
                                                    : Gdiplus::StringAlignmentNear);
    INT flags = 0;
    if (style & UIDT_SINGLELINE) flags |= Gdiplus::StringFormatFlagsNoWrap;
    format.SetFormatFlags(flags);
    format.SetTrimming((style & UIDT_END_ELLIPSIS) ? Gdiplus::StringTrimmingEllipsisCharacter
                                                   : Gdiplus::StringTrimmingNone);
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
    const bool scaled = to.GetWidth() != part.GetWidth() || to.GetHeight() != part.GetHeight();
    // Edge pixels are held, so that a stretched piece of a sprite does not pull in its
    // neighbours or fade at its border.
    Gdiplus::ImageAttributes attributes;
    attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    m_g.SetInterpolationMode(scaled ? Gdiplus::InterpolationModeBilinear : Gdiplus::InterpolationModeNearestNeighbor);
    m_g.DrawImage(&image->Bitmap(), ToRect(to), part.left, part.top, part.GetWidth(),
                  part.GetHeight(), Gdiplus::UnitPixel, &attributes);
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
    // Text stays inside its rectangle: a text wider than its control is cut rather than
    // drawn over its neighbours.
    PushClip(rc);
    const Gdiplus::RectF box(static_cast<Gdiplus::REAL>(rc.left), static_cast<Gdiplus::REAL>(rc.top),
                             static_cast<Gdiplus::REAL>(rc.GetWidth()), static_cast<Gdiplus::REAL>(rc.GetHeight()));
    m_g.DrawString(s.c_str(), static_cast<INT>(s.size()), &Win32Fonts().Get(font), box, &format, &brush);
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
