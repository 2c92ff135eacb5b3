// The kit's text is UTF-8, the system's UTF-16.
#pragma once

#include <string>

std::wstring WideText(const std::string& utf8);
// length -1: up to the terminating zero.
std::string Utf8Text(const wchar_t* wide, int length = -1);
