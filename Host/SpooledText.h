// Text that is written once, from the front, and read back once: kept in memory while it is short, and in an anonymous
// temporary file once it grows. The report on a page of noise runs to megabytes, which would otherwise stay in memory
// for the rest of the page, beside the working sets of the later kinds. Where no file can be made or written, the rest
// of the text stays in memory: the file saves room, and must never cost a page its report.
#pragma once

#include <cstdio>
#include <iosfwd>
#include <memory>
#include <string>

namespace Host {

class CSpooledText {
public:
    bool IsEmpty() const { return spooledSize == 0 && pending.empty(); }

    // Appends whatever `write(std::string&)` adds to the end of the string that it is given.
    template<class Writer>
    void Append(Writer&& write)
    {
        write(pending);
        if (isSpooling && pending.size() >= SpoolingSize)
            spool();
    }
    // Frees the room that the text in memory has reserved beyond its length.
    void ShrinkToFit() { pending.shrink_to_fit(); }

    // Fails only when the file cannot be read back.
    void WriteTo(std::ostream& out) const;

private:
    // Each write to the file, and each read from it, moves this much: the text of a page of print mostly stays within
    // one or two, and a page of noise keeps no more than this in memory for each kind.
    static constexpr size_t SpoolingSize = size_t{64} << 10;

    struct CFileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::string pending;
    // Written and read through its descriptor, never through the buffers of the stream.
    std::unique_ptr<std::FILE, CFileCloser> file;
    size_t spooledSize = 0;
    // Off for good once the file has failed: the rest of the text then stays in memory.
    bool isSpooling = true;

    void spool();
};

} // namespace Host
