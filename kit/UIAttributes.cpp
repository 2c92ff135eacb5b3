/*
 * Turns attribute strings into rectangles and colours without reporting errors: text that does not
 * parse leaves zeros.
 */
#include "UIAttributes.h"

#include <cstdlib>

CDuiRect ParseUIRect(const std::string& value) {
    int v[4] = {0, 0, 0, 0};
    const char* p = value.c_str();
    for (int i = 0; i < 4 && *p; ++i) {
        char* end = nullptr;
        v[i] = static_cast<int>(std::strtol(p, &end, 10));
        // No number here ends the parsing: "4,x,9" gives 4, 0, 0, 0.
        if (end == p) break;
        p = end;
        while (*p == ' ' || *p == ',') ++p;
    }
    return {v[0], v[1], v[2], v[3]};
}

UIColor ParseUIColor(const std::string& value) {
    size_t i = 0;
    while (i < value.size() && (value[i] == ' ' || value[i] == '#')) ++i;
    std::string hex = value.substr(i);
    // The prefix goes so that the length test below counts digits only: "0xFF0000" has six and
    // becomes 0xFFFF0000.
    if (hex.size() > 2 && hex[0] == '0' && (hex[1] == 'x' || hex[1] == 'X')) hex = hex.substr(2);
    char* end = nullptr;
    unsigned long c = std::strtoul(hex.c_str(), &end, 16);
    // Six digits name an opaque colour.
    if (end - hex.c_str() == 6) c |= 0xFF000000UL;
    return static_cast<UIColor>(c);
}
