#include "Host/SpooledText.h"

#include "Platform/Korv/Errors.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ostream>

#include <unistd.h>

namespace Host {

void CSpooledText::spool()
{
    if (file == nullptr) {
        // Without a name, so that nothing is left behind when the process ends however it ends.
        file.reset(std::tmpfile());
        if (file == nullptr) {
            isSpooling = false;
            return;
        }
    }
    const int descriptor = fileno(file.get());
    size_t written = 0;
    while (written < pending.size()) {
        const ssize_t count = ::write(descriptor, pending.data() + written, pending.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            // What did go stays in the file; the rest, and all that follows, in memory.
            isSpooling = false;
            break;
        }
        written += static_cast<size_t>(count);
    }
    spooledSize += written;
    pending.erase(0, written);
}

void CSpooledText::WriteTo(std::ostream& out) const
{
    std::array<char, SpoolingSize> chunk;
    for (size_t offset = 0; offset < spooledSize;) {
        const ssize_t count = ::pread(
            fileno(file.get()), chunk.data(), std::min(spooledSize - offset, chunk.size()), static_cast<off_t>(offset));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            throw Korv::CException(std::string("The report cannot be read back from its temporary file: ")
                + (count < 0 ? std::strerror(errno) : "the file is shorter than what was written"));
        }
        out.write(chunk.data(), count);
        offset += static_cast<size_t>(count);
    }
    out << pending;
}

} // namespace Host
