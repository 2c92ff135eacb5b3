// The skin's fonts as GDI+ fonts, made once; a face the system lacks falls back to an
// installed CJK face, since GDI+ draws nothing at all with a missing one.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "kit/UIRender.h"
#include "kit/win32/Win32Api.h"

// Where an underline goes: whole pixels below the baseline, and its thickness.
struct TUnderline {
    int nOffset = 2;
    int nThickness = 1;
};

class CWin32Fonts {
public:
    // The font without its underline: the renderer draws that itself (GDI+ drawing on a
    // bitmap under Wine draws none).
    Gdiplus::Font& Get(const TFontInfo& font);
    // The face's own underline place and thickness at the font's size.
    TUnderline Underline(const TFontInfo& font);
    // The face name in use for a skin face (for the native edit's GDI font).
    std::wstring FaceFor(const std::string& name);
    // Drops every font (before GDI+ shuts down).
    void Clear();

private:
    using TKey = std::tuple<std::string, int, bool, bool>;  // name, size, bold, italic
    std::map<TKey, std::unique_ptr<Gdiplus::Font>> m_fonts;
    std::map<TKey, TUnderline> m_underlines;
    std::map<std::string, std::wstring> m_faces;
};
// The fonts of the UI thread, for the program's life.
CWin32Fonts& Win32Fonts();
