/*
 * Turns the skin's font descriptions into GDI+ fonts and underline measures, and keeps each result
 * under its name, size, bold and italic. Get and Underline both take the face from FaceFor, so
 * text and its underline follow the same fallback. Nothing is locked.
 */
#include "kit/win32/Win32Fonts.h"

#include <algorithm>
#include <cmath>

#include "kit/win32/Win32Text.h"

namespace {

// Faces tried, in order, when the skin's face is not installed.
const wchar_t* const kFallbackFaces[] = {L"Microsoft YaHei", L"Noto Sans CJK SC", L"WenQuanYi Micro Hei",
                                         L"SimSun", L"Tahoma"};

bool FaceInstalled(const std::wstring& face) {
    Gdiplus::FontFamily family(face.c_str());
    return family.GetLastStatus() == Gdiplus::Ok;
}

}  // namespace

CWin32Fonts& Win32Fonts() {
    static CWin32Fonts fonts;
    return fonts;
}

// The result is kept under the name asked for, so the search runs once per name. If no fallback is
// installed either, the name stays as it was.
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

// References returned by Get are dead after this.
void CWin32Fonts::Clear() {
    m_fonts.clear();
    m_underlines.clear();
    m_faces.clear();
}

Gdiplus::Font& CWin32Fonts::Get(const TFontInfo& font) {
    const TKey key{font.sName, font.nSize, font.bBold, font.bItalic};
    auto it = m_fonts.find(key);
    if (it != m_fonts.end()) return *it->second;
    INT style = Gdiplus::FontStyleRegular;
    if (font.bBold) style |= Gdiplus::FontStyleBold;
    if (font.bItalic) style |= Gdiplus::FontStyleItalic;
    // Sizes are pixel heights of the em, as the skin's GDI fonts had them.
    auto f = std::make_unique<Gdiplus::Font>(FaceFor(font.sName).c_str(), static_cast<Gdiplus::REAL>(font.nSize),
                                             style, Gdiplus::UnitPixel);
    // The map holds pointers, so a returned reference stays good while more fonts are added.
    return *m_fonts.emplace(key, std::move(f)).first->second;
}

TUnderline CWin32Fonts::Underline(const TFontInfo& font) {
    const TKey key{font.sName, font.nSize, font.bBold, font.bItalic};
    auto it = m_underlines.find(key);
    if (it != m_underlines.end()) return it->second;
    TUnderline underline;
    // The face's metrics at an em of 1000 pixels, so that rounding at the font's own size
    // follows the Qt host's: a line of its thickness centred that far below the baseline.
    constexpr int kEm = 1000;
    HDC dc = GetDC(nullptr);
    // A negative height asks for the em's height; a positive one would mean the cell with its
    // internal leading.
    HFONT f = CreateFontW(-kEm, 0, 0, 0, font.bBold ? FW_BOLD : FW_NORMAL, font.bItalic, FALSE, FALSE,
                          DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH,
                          FaceFor(font.sName).c_str());
    if (dc && f) {
        HGDIOBJ old = SelectObject(dc, f);
        OUTLINETEXTMETRICW metrics{};
        metrics.otmSize = sizeof metrics;
        // Fails for a face without outlines, and the defaults of TUnderline then stay and are
        // kept.
        if (GetOutlineTextMetricsW(dc, sizeof metrics, &metrics) != 0) {
            const double scale = static_cast<double>(font.nSize) / kEm;
            const double thickness = std::max(1.0, std::round(metrics.otmsUnderscoreSize * scale));
            underline.nThickness = static_cast<int>(thickness);
            // The position is negative below the baseline, hence the sign. At size 24, a thickness
            // of 100 and a position of -100 scale to 2.4 each: the thickness rounds to 2, and 2.4
            // + 1 gives an offset of 3.
            underline.nOffset =
                std::max(1, static_cast<int>(std::lround(-metrics.otmsUnderscorePosition * scale + thickness / 2)));
        }
        // A font must not be deleted while it is selected into a device context.
        SelectObject(dc, old);
    }
    if (f) DeleteObject(f);
    if (dc) ReleaseDC(nullptr, dc);
    return m_underlines.emplace(key, underline).first->second;
}
