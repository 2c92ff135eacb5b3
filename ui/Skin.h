// The skin text of the program's windows, built in code: window attributes, the three fonts,
// the default vertical scrollbar and the root layout "main". Only the size differs per window.
#pragma once

#include <string>

std::string BuildSkinText(int cx, int cy);
