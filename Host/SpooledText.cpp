#include "Host/SpooledText.h"

#include "Platform/Korv/Errors.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ostream>

namespace Host {

namespace {

[[noreturn]] void throwFileError(const char* doing)
{
    throw Korv::CException(std::string("The report cannot be ") + doing + " a temporary file: " + std::strerror(errno));
}

} // namespace

void CSpooledText::spool()
{
    if (file == nullptr) {
        // Deleted when it is closed, or when the process ends.
        file.reset(std::tmpfile());
        if (file == nullptr)
            throwFileError("kept in");
    }
    if (std::fwrite(pending.data(), 1, pending.size(), file.get()) != pending.size())
        throwFileError("written to");
    spooledSize += pending.size();
    pending.clear();
}

void CSpooledText::WriteTo(std::ostream& out) const
{
    if (file != nullptr) {
        if (std::fflush(file.get()) != 0 || std::fseek(file.get(), 0, SEEK_SET) != 0)
            throwFileError("read from");
        std::array<char, SpoolingSize> chunk;
        for (size_t left = spooledSize; left > 0;) {
            const size_t read = std::fread(chunk.data(), 1, std::min(left, chunk.size()), file.get());
            if (read == 0)
                throwFileError("read from");
            out.write(chunk.data(), static_cast<std::streamsize>(read));
            left -= read;
        }
    }
    out << pending;
}

} // namespace Host
