/*
 * Works out, in whole pixels, which rectangles a frame fills and where the existing part of an
 * image lands when scaled; nothing is drawn here.
 */
#include "UIRender.h"

#include <cmath>

TBorderPieces BorderPieces(const CDuiRect& rc, int size) {
    TBorderPieces pieces;
    if (size <= 0 || rc.IsEmpty()) return pieces;
    // With size 5 and a width of 10 the two columns would meet, so the whole rectangle is one
    // piece.
    if (2 * size >= rc.GetWidth() || 2 * size >= rc.GetHeight()) {
        pieces.rects[0] = rc;
        pieces.nCount = 1;
        return pieces;
    }
    // The columns stop short of the rows, so no pixel is filled twice and a translucent colour
    // stays even. For 10 x 8 and size 1 the rows are 10 x 1 and the columns 1 x 6.
    pieces.rects = {CDuiRect{rc.left, rc.top, rc.right, rc.top + size},
                    CDuiRect{rc.left, rc.bottom - size, rc.right, rc.bottom},
                    CDuiRect{rc.left, rc.top + size, rc.left + size, rc.bottom - size},
                    CDuiRect{rc.right - size, rc.top + size, rc.right, rc.bottom - size}};
    pieces.nCount = 4;
    return pieces;
}

bool PlaceImagePart(const CDuiRect& dest, const CDuiRect& source, int width, int height, CDuiRect& part,
                    CDuiRect& target) {
    if (dest.IsEmpty() || source.IsEmpty()) return false;
    part = source.Intersect({0, 0, width, height});
    if (part.IsEmpty()) return false;
    // The scale comes from the full source, not from the clipped part. A source 20 wide over an
    // image 10 wide, drawn into 100, has scale 5 and fills only the first 50 pixels.
    const double sx = static_cast<double>(dest.GetWidth()) / source.GetWidth();
    const double sy = static_cast<double>(dest.GetHeight()) / source.GetHeight();
    target.left = dest.left + static_cast<int>(std::lround((part.left - source.left) * sx));
    target.top = dest.top + static_cast<int>(std::lround((part.top - source.top) * sy));
    target.right = dest.left + static_cast<int>(std::lround((part.right - source.left) * sx));
    target.bottom = dest.top + static_cast<int>(std::lround((part.bottom - source.top) * sy));
    return !target.IsEmpty();
}
