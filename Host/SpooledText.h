// Text that is written once, from the front, and read back once: kept in memory while it is short, and in an anonymous
// temporary file once it grows. The report on a page of noise runs to megabytes, which would otherwise stay in memory
// for the rest of the page, beside the working sets of the later kinds.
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
        if (pending.size() >= SpoolingSize)
            spool();
    }
    // Gives back the room that the text in memory no longer needs.
    void ShrinkToFit() { pending.shrink_to_fit(); }

    void WriteTo(std::ostream& out) const;

private:
    // Less stays in memory: most pages never need the file.
    static constexpr size_t SpoolingSize = size_t{64} << 10;

    struct CFileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::string pending;
    std::unique_ptr<std::FILE, CFileCloser> file;
    size_t spooledSize = 0;

    void spool();
};

} // namespace Host
