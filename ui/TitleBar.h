// The title bar that the program's windows share: the program's icon, the title, a spacer and
// the window's own buttons, on the light blue gradient.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "kit/UIControls.h"

// One window button at the right end: its width and the first of its three images (normal,
// hot, pushed are resources nFirstImage, nFirstImage + 1, nFirstImage + 2); the new button is
// stored in *ppButton.
struct TTitleButton {
    int nWidth = 0;
    int nFirstImage = 0;
    CButtonUI** ppButton = nullptr;
};

// The bar, 33 pixels high; the title label is titleWidth wide and stored in *ppTitle unless
// ppTitle is null. The buttons are no tab stops.
std::unique_ptr<CHorizontalLayoutUI> BuildTitleBar(int titleWidth, const std::string& title, CLabelUI** ppTitle,
                                                   std::initializer_list<TTitleButton> buttons);
