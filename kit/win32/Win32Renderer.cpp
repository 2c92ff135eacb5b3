// The kit's painting primitives with GDI+: solid and gradient fills, frames, scaled image
// pieces, and antialiased text in the skin's faces.
#include "kit/win32/Win32Internal.h"

#include <cmath>

namespace {

Gdiplus::Color ToColor(UIColor c) { return Gdiplus::Color(static_cast<Gdiplus::ARGB>(c)); }

Gdiplus::Rect ToRect(const CDuiRect& rc) { return Gdiplus::Rect(rc.left, rc.top, rc.GetWidth(), rc.GetHeight()); }

// Faces tried, in order, when the skin's face is not installed.
const wchar_t* const kFallbackFaces[] = {L"Microsoft YaHei", L"Noto Sans CJK SC", L"WenQuanYi Micro Hei",
                                         L"SimSun", L"Tahoma"};

bool FaceInstalled(const std::wstring& face) {
    Gdiplus::FontFamily family(face.c_str());
    return family.GetLastStatus() == Gdiplus::Ok;
}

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

std::wstring WideText(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string Utf8Text(const wchar_t* wide, int length) {
    if (!wide) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, wide, length, out.data(), n, nullptr, nullptr);
    if (length < 0 && !out.empty()) out.pop_back();  // the terminating zero
    return out;
}

CWin32Fonts& Win32Fonts() {
    static CWin32Fonts fonts;
    return fonts;
}

std::wstring CWin32Fonts::FaceFor(const std::string& name) {
    auto it = m_faces.find(name);
    if (it != m_faces.end()) return it->second;
    std::wstring face = WideText(name);
    if (!FaceInstalled(face)) {
        for (const wchar_t* f : kFallbackFaces) {
            if (FaceInstalled(f)) {
                face = f;
                break;
            }
        }
    }
    return m_faces.emplace(name, face).first->second;
}

void CWin32Fonts::Clear() {
    m_fonts.clear();
    m_faces.clear();
}

Gdiplus::Font& CWin32Fonts::Get(const TFontInfo& font) {
    const auto key = std::make_tuple(font.sName, font.nSize, font.bBold, font.bUnderline, font.bItalic);
    auto it = m_fonts.find(key);
    if (it != m_fonts.end()) return *it->second;
    INT style = Gdiplus::FontStyleRegular;
    if (font.bBold) style |= Gdiplus::FontStyleBold;
    if (font.bItalic) style |= Gdiplus::FontStyleItalic;
    if (font.bUnderline) style |= Gdiplus::FontStyleUnderline;
    // Sizes are pixel heights of the em, as the skin's GDI fonts had them.
    auto f = std::make_unique<Gdiplus::Font>(FaceFor(font.sName).c_str(), static_cast<Gdiplus::REAL>(font.nSize),
                                             style, Gdiplus::UnitPixel);
    return *m_fonts.emplace(key, std::move(f)).first->second;
}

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
    if (size <= 0 || rc.IsEmpty()) return;
    const int w = rc.GetWidth();
    const int h = rc.GetHeight();
    if (2 * size >= w || 2 * size >= h) {
        FillRect(rc, color);
        return;
    }
    FillRect({rc.left, rc.top, rc.right, rc.top + size}, color);
    FillRect({rc.left, rc.bottom - size, rc.right, rc.bottom}, color);
    FillRect({rc.left, rc.top + size, rc.left + size, rc.bottom - size}, color);
    FillRect({rc.right - size, rc.top + size, rc.right, rc.bottom - size}, color);
}

void CWin32Renderer::DrawImage(const IUIImage& img, const CDuiRect& dest, const CDuiRect& source) {
    const auto* image = dynamic_cast<const CWin32Image*>(&img);
    if (!image || dest.IsEmpty() || source.IsEmpty()) return;
    const CDuiRect part = source.Intersect({0, 0, image->Width(), image->Height()});
    if (part.IsEmpty()) return;
    // The part of the source that exists goes where it would go if all of it existed.
    const double sx = static_cast<double>(dest.GetWidth()) / source.GetWidth();
    const double sy = static_cast<double>(dest.GetHeight()) / source.GetHeight();
    const int l = dest.left + static_cast<int>(std::lround((part.left - source.left) * sx));
    const int t = dest.top + static_cast<int>(std::lround((part.top - source.top) * sy));
    const int r = dest.left + static_cast<int>(std::lround((part.right - source.left) * sx));
    const int b = dest.top + static_cast<int>(std::lround((part.bottom - source.top) * sy));
    if (r <= l || b <= t) return;
    const bool scaled = (r - l) != part.GetWidth() || (b - t) != part.GetHeight();
    // Edge pixels are held, so that a stretched piece of a sprite does not pull in its
    // neighbours or fade at its border.
    Gdiplus::ImageAttributes attributes;
    attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    m_g.SetInterpolationMode(scaled ? Gdiplus::InterpolationModeBilinear : Gdiplus::InterpolationModeNearestNeighbor);
    m_g.DrawImage(&image->Bitmap(), Gdiplus::Rect(l, t, r - l, b - t), part.left, part.top, part.GetWidth(),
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
