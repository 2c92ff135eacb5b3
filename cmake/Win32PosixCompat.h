// Force-included into ui/DlgMainConfig.cpp in the Windows build only: it still reads the
// configuration file with open/fstat/read. The C runtime has those, but not the two flags;
// binary mode takes the place of close-on-exec (the flags are or-ed into every open there).
// Goes away when that file reads through parameters/AtomicFile.h (ReadFilePrefix).
#pragma once

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#define O_CLOEXEC _O_BINARY
#define O_NONBLOCK 0
