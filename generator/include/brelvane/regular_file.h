// Reading a file that came with a project (a style file, a source beside a
// header) without letting it hold or touch anything: it is opened without
// waiting, so that a FIFO cannot block the reader, and anything but a regular
// file is refused.
#pragma once

#include <cstddef>
#include <string>

namespace brelvane {

struct RegularFileRead {
    std::string bytes;
    // The errno of the open, fstat or read that failed; 0 when none did.
    int error = 0;
    // Set when the path names a folder, a FIFO, a device or a socket.
    bool notRegular = false;
};

// Reads at most maxBytes bytes of the regular file at path: a caller that
// asks for one byte more than it accepts tells a file that is too large,
// whatever the file's size says.
RegularFileRead ReadRegularFile(const std::string &path, std::size_t maxBytes);

}  // namespace brelvane
