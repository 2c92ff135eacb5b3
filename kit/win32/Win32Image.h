// A decoded image of the Win32 host: a 32-bit ARGB GDI+ bitmap that owns its pixels.
#pragma once

#include <memory>

#include "kit/UIRender.h"
#include "kit/win32/Win32Api.h"

class CWin32Image : public IUIImage {
public:
    explicit CWin32Image(std::unique_ptr<Gdiplus::Bitmap> bitmap) : m_pBitmap(std::move(bitmap)) {}
    int Width() const override { return static_cast<int>(m_pBitmap->GetWidth()); }
    int Height() const override { return static_cast<int>(m_pBitmap->GetHeight()); }
    Gdiplus::Bitmap& Bitmap() const { return *m_pBitmap; }

private:
    std::unique_ptr<Gdiplus::Bitmap> m_pBitmap;
};
