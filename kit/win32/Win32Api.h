// The system's headers for kit/win32, the one place in the kit that includes them.
#pragma once

// The kit has a PostQuitMessage of its own (WindowImplBase.h): the system's declaration is
// renamed out of its way, and the system's names that are macros over A/W pairs and clash
// with the kit's method names are dropped.
#define PostQuitMessage SystemPostQuitMessage
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <gdiplus.h>
#include <oleacc.h>
#include <shellapi.h>
#include <shlwapi.h>
#include <windowsx.h>
#undef PostQuitMessage
#undef DrawText
#undef MessageBox
