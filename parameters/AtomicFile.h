// Files that are replaced whole: written to a temporary file in the same folder, flushed to
// disk and renamed over the target, so that the target holds the old or the new content,
// never a part.
#pragma once

#include <string>

// False when any step failed; the target is then unchanged and no temporary file is left.
// The target keeps its permission bits (a new file gets 0644). Temporary files of an earlier
// write that was cut off (".<name>.tmpXXXXXX", older than a minute) are removed on the way.
bool WriteFileAtomically(const std::string& path, const std::string& content);
// Reads a whole file, at most maxBytes; false when it cannot be opened or is larger.
bool ReadWholeFile(const std::string& path, std::string& content, size_t maxBytes);
// Reads the first maxBytes of a regular file (all of it when shorter); false when it cannot be
// opened as a regular file or a read fails. Folders, pipes and devices are refused.
bool ReadFilePrefix(const std::string& path, std::string& content, size_t maxBytes);
