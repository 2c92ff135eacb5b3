// The kit's painting primitives on a GDI+ surface.
#pragma once

#include <string>
#include <vector>

#include "kit/UIRender.h"
#include "kit/win32/Win32Api.h"

// Borrows the Graphics, which must outlive it, and changes its text hint and pixel offset for
// good. DrawText and DrawRuns push their own rectangle on the caller's clip stack and pop it
// again.
class CWin32Renderer : public IRenderer {
public:
    explicit CWin32Renderer(Gdiplus::Graphics& g);
    void PushClip(const CDuiRect& rc) override;
    void PopClip() override;
    void FillRect(const CDuiRect& rc, UIColor color) override;
    void FillGradient(const CDuiRect& rc, UIColor top, UIColor bottom) override;
    void DrawBorder(const CDuiRect& rc, int size, UIColor color) override;
    void DrawImage(const IUIImage& img, const CDuiRect& dest, const CDuiRect& source) override;
    void DrawText(const CDuiRect& rc, const std::string& text, UIColor color, const TFontInfo& font,
                  unsigned style) override;
    void DrawRuns(const CDuiRect& rc, const std::vector<TTextRun>& runs, UIColor color, UIColor linkColor,
                  const TFontInfo& font, unsigned style) override;
    int MeasureText(const std::string& text, const TFontInfo& font) override;

private:
    Gdiplus::Graphics& m_g;
    // Each entry is already cut to the one below: pushing 0..100 and then 50..150 leaves 50..100
    // on top.
    std::vector<CDuiRect> m_clips;
};
