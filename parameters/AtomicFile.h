// Files that are replaced whole: written to a temporary file in the same folder, flushed to
// disk and renamed over the target, so that the target holds the old or the new content,
// never a part.
#pragma once

#include <string>

// False when any step failed; the target is then unchanged and no temporary file is left.
bool WriteFileAtomically(const std::string& path, const std::string& content);
// Reads a whole file, at most maxBytes; false when it cannot be opened or is larger.
bool ReadWholeFile(const std::string& path, std::string& content, size_t maxBytes);
