// Parsing of the skin's attribute values: "l,t,r,b" rectangles and "#AARRGGBB" colours, used
// by the controls' attributes, the window attributes and the image strings alike.
#pragma once

#include <string>

#include "UIDefs.h"

// Up to four integers separated by commas or spaces; missing ones are 0.
CDuiRect ParseUIRect(const std::string& value);
// Hexadecimal after "#" or "0x"; six digits name an opaque colour.
UIColor ParseUIColor(const std::string& value);
