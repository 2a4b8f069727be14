// Readers and writers of image lines.
//
//     const Image::CRleImageReader reader(image);
//     for (int y = 0; y < reader.Height(); ++y) {
//         for (const CRleStroke stroke : reader.Line(y)) { ... }
//     }
//
// Each keeps its image alive, and reaches any line in constant time. A line that was read needs no release: it is valid
// until that line is written. An image of another colour type, or a line outside the image, is an internal error.
#pragma once

#include "Inc/RleStroke.h"
#include "Platform/Image/Image.h"
#include "Platform/Image/Pixels.h"
#include "Platform/Korv/Errors.h"

namespace Image {

class CRleImageReader {
public:
    explicit CRleImageReader(const IImage& image) : image(&image), pixels(&image.GetRlePixels()) {}

    int Width() const { return pixels->Width(); }
    int Height() const { return pixels->Height(); }

    CRleLine Line(int y) const
    {
        Korv::Assert(0 <= y && y < Height());
        return pixels->Line(y);
    }

    // The image is taken to be white above and below.
    CRleLine LineOrEmpty(int y) const { return 0 <= y && y < Height() ? pixels->Line(y) : EmptyRleLine; }

private:
    Korv::CPtr<const IImage> image;
    const CRlePixels* pixels;
};

// `SetLine` is the usual way to write. Producers that work through a pointer open lines instead, any number at once;
// an open line reaches the image when it is released, and is lost if it never is.
class CRleImageWriter {
public:
    explicit CRleImageWriter(IImage& image) : image(&image), pixels(&image.GetRlePixels()) {}

    int Width() const { return pixels->Width(); }
    int Height() const { return pixels->Height(); }

    // Strokes that are empty, out of order or outside the image are an internal error.
    void SetLine(int y, std::span<const CRleStroke> strokes);
    void SetLine(int y, const CRleLineBuffer& line) { SetLine(y, line.Line()); }

    // Room for any line of the image's width, or for so many words with the terminator.
    CRleStroke* OpenLine(int y) { return OpenLine(y, MaxRleLineWords(Width())); }
    CRleStroke* OpenLine(int y, int wordCount);
    // The line as it is, to be rewritten no longer than it was, and released without setting its end.
    CRleStroke* OpenLineInPlace(int y);
    // The end is the word after the terminator. The line stays writable until it is released.
    void SetLineEnd(int y, const CRleStroke* end);
    void ReleaseLine(int y);

private:
    struct COpenLine {
        int Y = 0;
        int WordCount = 0;
        std::vector<CRleStroke> Words;
    };

    Korv::CPtr<IImage> image;
    CRlePixels* pixels;
    // The first `openCount` are open; the rest keep their memory for the next lines.
    std::vector<COpenLine> openLines;
    size_t openCount = 0;

    COpenLine& findOpenLine(int y);
};

// Finishes a line that was written into `OpenLine`'s room; the end is the word after its terminator.
inline void CommitRleLine(CRleImageWriter& writer, int y, const CRleStroke* end)
{
    writer.SetLineEnd(y, end);
    writer.ReleaseLine(y);
}

// The bytes of each line: one a pixel for gray; blue, green and red for colour.
template<TColorType ColorType>
class CByteImageReader {
public:
    explicit CByteImageReader(const IImage& image) : image(&image), pixels(&image.GetBytePixels())
    {
        Korv::Assert(image.GetColorType() == ColorType);
    }

    int Width() const { return image->GetWidth(); }
    int Height() const { return pixels->Height(); }

    std::span<const uint8_t> Line(int y) const
    {
        Korv::Assert(0 <= y && y < Height());
        return pixels->Line(y);
    }

private:
    Korv::CPtr<const IImage> image;
    const CBytePixels* pixels;
};

template<TColorType ColorType>
class CByteImageWriter {
public:
    explicit CByteImageWriter(IImage& image) : image(&image), pixels(&image.GetBytePixels())
    {
        Korv::Assert(image.GetColorType() == ColorType);
    }

    int Width() const { return image->GetWidth(); }
    int Height() const { return pixels->Height(); }

    // The line's present bytes, to be changed in place. Valid until the image is copied.
    std::span<uint8_t> Line(int y)
    {
        Korv::Assert(0 <= y && y < Height());
        return pixels->WritableLine(y);
    }

private:
    Korv::CPtr<IImage> image;
    CBytePixels* pixels;
};

using CGrayImageReader = CByteImageReader<TColorType::Gray>;
using CGrayImageWriter = CByteImageWriter<TColorType::Gray>;
using CRgbImageReader = CByteImageReader<TColorType::Color>;
using CRgbImageWriter = CByteImageWriter<TColorType::Color>;

} // namespace Image
