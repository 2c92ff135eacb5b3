#pragma once

#include <string>

// A value from the radio, a file or the system as a terminal may show it: control bytes (C0,
// DEL, the C1 range U+0080 to U+009F) and bytes that are not UTF-8 become \x1B and the like, so
// that a value can neither move the cursor, retitle the window nor clear the screen, nor end a
// message early; Chinese text and every other character stay as they are.
std::string ShownText(const std::string& value);
