// Painting interface between the kit's controls and a host. The kit decides what goes where;
// a host (QPainter, or an image-backed one in tests) only carries out these primitives.
#pragma once

#include <array>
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

// The geometry every renderer draws alike.

// The pieces a frame of the given width inside rc is filled with: the top and bottom rows and
// the left and right columns between them, or rc whole when the frame leaves no inside.
struct TBorderPieces {
    std::array<CDuiRect, 4> rects;
    int nCount = 0;
};
TBorderPieces BorderPieces(const CDuiRect& rc, int size);

// The part of source that lies inside an image of width x height, and where it goes in dest:
// where it would go if all of source existed (IRenderer::DrawImage). False when nothing of
// it shows.
bool PlaceImagePart(const CDuiRect& dest, const CDuiRect& source, int width, int height, CDuiRect& part,
                    CDuiRect& target);
