// Files that are replaced whole: written to a temporary file in the same folder, flushed to
// disk and renamed over the target, so that the target holds the old or the new content,
// never a part. The write is allowed where a plain open for writing would be, and no further.
#pragma once

#include <string>

// Why a write did not happen, for the window to put into words.
enum class EFileWriteFailure {
    None,
    UnsafeLink,   // the name is a link planted by another user in a shared sticky folder
    NotWritable,  // an existing file the user may not write
    NotAFile,     // a folder, device or pipe
    Failed,       // no such folder, no room, a read-only disk, an I/O error
};

// The mode of a file the write creates: Shared 0666, OwnerOnly 0600, less the umask.
enum class ENewFileMode { Shared, OwnerOnly };

// False when the file was not written; the target is then unchanged, no temporary file is
// left, and *pWhy (when given) says why. An existing target keeps its permission bits, with
// the owner's read bit added when they lack it, and its owner and group as far as the writer
// may give them (root always). A link as the final name is followed where the kernel's
// protected_symlinks rule would follow it for an open (the link is not in a sticky
// world-writable folder, or it belongs to the user or to the folder's owner), to an existing
// file or to a new one alike; otherwise it is refused. Where the folder takes no new file but
// the file itself may be written (someone else's folder, a sticky folder), and where the file
// has more than one hard link (so that each of its names shows the new content), the file is
// rewritten in place and flushed instead. Temporary files of an earlier write that was cut
// off (".<name>.tmpXXXXXX", older than a minute) are removed on the way.
bool WriteFileAtomically(const std::string& path, const std::string& content, EFileWriteFailure* pWhy = nullptr,
                         ENewFileMode newMode = ENewFileMode::Shared);
// The same, except that a target that already holds exactly this content is left as it is
// (no write, no wait for the disk); the stale temporary files are removed either way.
bool WriteFileIfChanged(const std::string& path, const std::string& content, EFileWriteFailure* pWhy = nullptr,
                        ENewFileMode newMode = ENewFileMode::Shared);
// Reads a whole file, at most maxBytes; false when it cannot be opened or is larger.
bool ReadWholeFile(const std::string& path, std::string& content, size_t maxBytes);
// Reads the first maxBytes of a regular file (all of it when shorter); false when it cannot be
// opened as a regular file or a read fails. Folders, pipes and devices are refused.
bool ReadFilePrefix(const std::string& path, std::string& content, size_t maxBytes);

#ifndef _WIN32
// Opens a file to append to, as a log is written: created when missing (0666 less the umask),
// a link as its final name followed only where WriteFileAtomically follows one, and the name
// finally opened without following a link, so that one planted after the look is refused too.
// A pipe is taken only while something reads it (NotAFile otherwise, at once). The descriptor
// (close-on-exec, blocking), or -1 with *pWhy (when given) saying why.
int OpenFileForAppend(const std::string& path, EFileWriteFailure* pWhy = nullptr);
#endif
