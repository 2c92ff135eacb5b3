#include "kit/win32/Win32Fonts.h"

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
