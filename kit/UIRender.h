// Painting interface between the kit's controls and a host. The kit decides what goes where;
// a host (QPainter, or an image-backed one in tests) only carries out these primitives.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "UIDefs.h"

// A decoded bitmap owned by the host. The kit only asks for its size.
class IUIImage {
public:
    virtual ~IUIImage() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

// One font of the skin's font list. Sizes are pixel heights.
struct TFontInfo {
    std::string sName;
    int nSize = 12;
    bool bBold = false;
    bool bUnderline = false;
    bool bItalic = false;
};

// A piece of text with its own markup state, produced from the kit's inline markup
// ("{u}" ... "{/u}" underline, "{a}" ... "{/a}" link).
struct TTextRun {
    std::string sText;
    bool bUnderline = false;
    bool bLink = false;
};

class IRenderer {
public:
    virtual ~IRenderer() = default;

    // Clipping: every draw call is limited to the current clip; Push intersects.
    virtual void PushClip(const CDuiRect& rc) = 0;
    virtual void PopClip() = 0;

    virtual void FillRect(const CDuiRect& rc, UIColor color) = 0;
    // Vertical gradient from top (first colour) to bottom (second colour).
    virtual void FillGradient(const CDuiRect& rc, UIColor top, UIColor bottom) = 0;
    // A frame of the given width drawn inside rc.
    virtual void DrawBorder(const CDuiRect& rc, int size, UIColor color) = 0;
    // Draws the source rectangle of the image into dest, scaled. The kit does the nine-slice
    // split itself and calls this once per piece. Source may reach past the image's edge:
    // the host draws only the part that exists, scaled as if the whole source existed.
    virtual void DrawImage(const IUIImage& img, const CDuiRect& dest, const CDuiRect& source) = 0;
    // Text in rc with UIDT_* alignment flags, with the font of the given info.
    virtual void DrawText(const CDuiRect& rc, const std::string& text, UIColor color,
                          const TFontInfo& font, unsigned style) = 0;
    // Text runs laid out one after the other on one line, aligned by style within rc.
    virtual void DrawRuns(const CDuiRect& rc, const std::vector<TTextRun>& runs, UIColor color,
                          UIColor linkColor, const TFontInfo& font, unsigned style) = 0;
    // Width of a text in pixels with the given font (used for nothing the layout relies on).
    virtual int MeasureText(const std::string& text, const TFontInfo& font) = 0;
};
