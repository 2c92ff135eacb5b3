// Builds a window's skin from its text: a Window element with the window attributes
// ("size", "caption", "roundcorner", "sizebox", "defaultfontcolor"), Font elements,
// Default elements (default attribute lists per control class) and one root control
// element with its attributes and child elements. Parsed with pugixml.
#pragma once

#include <memory>
#include <string>

#include "UIControl.h"

class CPaintManagerUI;

// Creates a control by its skin class name ("Control", "Label", "Button", "Edit", "Combo",
// "ListLabelElement", "Container", "VerticalLayout", "HorizontalLayout"); null when unknown.
std::unique_ptr<CControlUI> CreateUIControl(const std::string& className);

// Applies the window settings to the manager and returns the root control, or null when the
// text cannot be parsed or has no root control.
std::unique_ptr<CControlUI> BuildUISkin(const std::string& skinText, CPaintManagerUI& pm);
