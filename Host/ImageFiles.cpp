/*
 * Moves pages between image files and the platform's images, with Leptonica as the codec. Reading
 * passes the file's bytes through decode, which checks format and size before it unpacks any
 * pixels, and through simplified, which leaves 1, 8 or 32 bits to a pixel, so that one of three
 * readers can copy the rows. Writing runs the other way: a PIX is built from the image, encoded to
 * PNG in memory and handed to replaceFile. Leptonica reports failure by a null pointer or a
 * nonzero code, which the helpers here turn into exceptions.
 */
#include "Host/ImageFiles.h"

#include "Platform/Image/ImageLines.h"
#include "Platform/Korv/MessageSink.h"
#include "Platform/Korv/Modules.h"

#include <leptonica/allheaders.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace Host {

namespace {

constexpr Korv::CError ERR_CANNOT_WRITE_FILE{"ERR_CANNOT_WRITE_FILE", "The file '%0' cannot be written: %1."};

constexpr int DefaultResolution = 300;
// In colour, this many pixels fill the 2 GB that the decoders can address.
constexpr int64_t MaxPixelCount = 500'000'000;

struct CPixDeleter {
    void operator()(PIX* pix) const { pixDestroy(&pix); }
};
using CPix = std::unique_ptr<PIX, CPixDeleter>;

// The codecs print their complaints themselves, which would bury the host's one line.
class CStandardErrorMuter {
public:
    // The descriptor is redirected, not a stream, so the whole process loses its standard error
    // while this object lives. The member original is initialised before this body runs and so
    // holds the real target. If /dev/null cannot be opened, messages simply go on as before.
    CStandardErrorMuter()
    {
        if (const int nowhere = open("/dev/null", O_WRONLY); nowhere >= 0) {
            dup2(nowhere, STDERR_FILENO);
            close(nowhere);
        }
    }
    CStandardErrorMuter(const CStandardErrorMuter&) = delete;
    ~CStandardErrorMuter()
    {
        // Runs during unwinding too, so the message about a failed check in decode is printed to
        // the real standard error.
        dup2(original, STDERR_FILENO);
        close(original);
    }

private:
    int original = dup(STDERR_FILENO);
};

bool isSupportedFormat(const std::vector<uint8_t>& bytes)
{
    constexpr size_t SignatureSize = 12;
    int format = IFF_UNKNOWN;
    // The detector takes no length and reads the first 12 bytes, so a shorter file must not reach
    // it and stays IFF_UNKNOWN.
    if (bytes.size() >= SignatureSize)
        findFileFormatBuffer(bytes.data(), &format);
    return format == IFF_PNG || format == IFF_JFIF_JPEG || format == IFF_PNM || L_FORMAT_IS_TIFF(format);
}

CPix decode(const std::string& path)
{
    const auto check = [&path](bool isSound, std::string_view complaint) {
        if (!isSound)
            Korv::GenerateCheck(Korv::ERR_CANNOT_OPEN_FILE, path, complaint);
    };
    constexpr std::string_view Damaged = "the image is damaged or cut short";

    const std::vector<uint8_t> bytes = Korv::ReadFile(path);
    const CStandardErrorMuter muter;
    check(!bytes.empty(), "it is empty");
    check(isSupportedFormat(bytes), "it is no PNG, TIFF, JPEG or PNM image");

    int width = 0;
    int height = 0;
    // Only the header is read here, so that an oversized image is refused before memory is taken
    // for its pixels.
    check(pixReadHeaderMem(bytes.data(), bytes.size(), nullptr, &width, &height, nullptr, nullptr, nullptr) == 0,
        Damaged);
    // The product is taken in 64 bits: 50,000 x 50,000 is 2,500,000,000, which an int cannot hold
    // and which would slip past the limit if it wrapped.
    check(std::max(width, height) <= MaxImageSide && int64_t{width} * height <= MaxPixelCount,
        "an image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is too large");

    CPix pix(pixReadMem(bytes.data(), bytes.size()));
    check(pix != nullptr, Damaged);
    return pix;
}

// Takes ownership of a new PIX. Null becomes bad_alloc, which the host reports as a lack of
// memory.
CPix checked(PIX* pix)
{
    if (pix == nullptr)
        throw std::bad_alloc();
    return CPix(pix);
}

// One bit, one byte or opaque colour to a pixel, without a palette. What is transparent becomes paper.
CPix simplified(const CPix& original)
{
    // The palette goes first, because the depth of a paletted image is that of its indices, and
    // the switch below needs the depth of its colours.
    CPix pix = checked(pixRemoveColormap(original.get(), REMOVE_CMAP_BASED_ON_SRC));
    switch (pixGetDepth(pix.get())) {
    case 1:
    case 8:
        return pix;
    case 32:
        return checked(pixRemoveAlpha(pix.get()));
    default:
        // What is left, such as 2, 4 or 16 bits to a pixel, becomes 8-bit gray; false asks for no
        // new palette.
        return checked(pixConvertTo8(pix.get(), false));
    }
}

// Rows are padded to whole 32-bit words, so a row of 33 one-bit pixels takes 2 words. The offset
// is therefore counted in words per line, not in pixels.
l_uint32* lineOf(const CPix& pix, int y)
{
    return pixGetData(pix.get()) + ptrdiff_t{y} * pixGetWpl(pix.get());
}

// Turns each row of bits into strokes, a word at a time, jumping from run to run instead of
// testing each pixel. A run that crosses a word boundary is added as two adjoining strokes: pixels
// 30 to 33 give [30, 32) and [32, 34).
void readBlackWhite(const CPix& pix, Image::CRleImageWriter writer)
{
    constexpr int WordBits = 32;
    CRleLineBuffer line;
    for (int y = 0; y < writer.Height(); ++y) {
        const l_uint32* words = lineOf(pix, y);
        line.Clear();
        for (int left = 0; left < writer.Width(); left += WordBits) {
            // The leftmost pixel is the highest bit.
            for (uint32_t word = words[left / WordBits]; word != 0;) {
                // For the word 0x0F000000, start is 4, four ones follow and end is 8, so the
                // stroke is [left + 4, left + 8).
                const int start = std::countl_zero(word);
                const int end = start + std::countl_one(word << start);
                // The last word of a row may reach past the width, so a run that goes on into the
                // padding is clipped.
                line.Add(left + start, std::min(left + end, writer.Width()));
                // Clears the run just added and all bits before it. A run that ends at bit 32
                // leaves nothing, and is handled apart since shifting a 32-bit value by 32 is
                // undefined.
                word = end < WordBits ? word & ~0u >> end : 0;
            }
        }
        writer.SetLine(y, line);
    }
}

void readGray(const CPix& pix, Image::CGrayImageWriter writer)
{
    for (int y = 0; y < writer.Height(); ++y) {
        const l_uint32* words = lineOf(pix, y);
        // A PIX has 255 for white, while ink is 0 on paper, so each byte is complemented: 255
        // becomes 0 and 40 becomes 215.
        const std::span<uint8_t> ink = writer.Line(y);
        for (size_t x = 0; x < ink.size(); ++x)
            ink[x] = static_cast<uint8_t>(~GET_DATA_BYTE(words, x));
    }
}

// The image keeps three bytes to a pixel in the order blue, green, red; the fourth byte of the
// PIX's pixel is dropped. pixOfColor relies on the same order.
void readColor(const CPix& pix, Image::CRgbImageWriter writer)
{
    const int width = writer.Width();
    for (int y = 0; y < writer.Height(); ++y) {
        uint8_t* bytes = writer.Line(y).data();
        for (const l_uint32 pixel : std::span(lineOf(pix, y), width)) {
            *bytes++ = static_cast<uint8_t>(pixel >> L_BLUE_SHIFT);
            *bytes++ = static_cast<uint8_t>(pixel >> L_GREEN_SHIFT);
            *bytes++ = static_cast<uint8_t>(pixel >> L_RED_SHIFT);
        }
    }
}

int resolutionOf(const CPix& pix, const std::string& path)
{
    // Less is no resolution but a placeholder, such as the 1 x 1 that only states square pixels.
    constexpr int MinResolution = 10;
    const int horizontal = pixGetXRes(pix.get());
    if (horizontal < MinResolution) {
        Korv::Warning("'" + path + "' states no resolution; assuming " + std::to_string(DefaultResolution) + " dpi");
        return DefaultResolution;
    }
    // The image gets one value for both directions, the horizontal one: a file of 300 x 150 dpi is
    // read as 300, with this warning.
    if (horizontal != pixGetYRes(pix.get()))
        Korv::Warning("the pixels of '" + path + "' are not square; assuming " + std::to_string(horizontal) + " dpi");
    return horizontal;
}

CPix pixOfBlackWhite(const Image::CRleImageReader& reader)
{
    // A new PIX is all zeros, which is white at one bit to a pixel, so only the strokes have to be
    // set.
    CPix pix = checked(pixCreate(reader.Width(), reader.Height(), 1));
    for (int y = 0; y < reader.Height(); ++y) {
        l_uint32* words = lineOf(pix, y);
        for (const CRleStroke stroke : reader.Line(y)) {
            for (int x = stroke.Start; x < stroke.End; ++x)
                l_setDataBit(words, x);
        }
    }
    return pix;
}

CPix pixOfColor(const Image::CRgbImageReader& reader)
{
    CPix pix = checked(pixCreate(reader.Width(), reader.Height(), 32));
    for (int y = 0; y < reader.Height(); ++y) {
        const uint8_t* bytes = reader.Line(y).data();
        for (l_uint32& pixel : std::span(lineOf(pix, y), reader.Width())) {
            // The function takes red, green, blue, the reverse of the order in the image.
            composeRGBPixel(bytes[2], bytes[1], bytes[0], &pixel);
            bytes += 3;
        }
    }
    return pix;
}

bool writeBytes(const std::string& path, const char* mode, std::span<const uint8_t> bytes)
{
    FILE* file = std::fopen(path.c_str(), mode);
    if (file == nullptr)
        return false;
    const bool isWritten = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may fail to reach the disk only at fclose, so its result counts too. It
    // stands first in the condition so that the file is closed even after a short write.
    return std::fclose(file) == 0 && isWritten;
}

void replaceFile(const std::string& path, std::span<const uint8_t> bytes)
{
    // A device or a pipe must not be replaced, and keeps nothing half-written anyway.
    std::error_code ignored;
    if (std::filesystem::is_other(path, ignored)) {
        if (!writeBytes(path, "wb", bytes))
            Korv::GenerateCheck(ERR_CANNOT_WRITE_FILE, path, std::strerror(errno));
        return;
    }
    // The draft lies beside the target, as out.png.1234.part for process 1234, so that rename
    // stays within one file system and swaps the file in a single step. Mode "wbx" refuses to open
    // a draft that already exists.
    const std::string draft = path + "." + std::to_string(getpid()) + ".part";
    if (!writeBytes(draft, "wbx", bytes) || std::rename(draft.c_str(), path.c_str()) != 0) {
        // Copied before the draft is removed, since that call may change errno.
        const std::string reason = std::strerror(errno);
        std::remove(draft.c_str());
        Korv::GenerateCheck(ERR_CANNOT_WRITE_FILE, path, reason);
    }
}

} // namespace

Korv::CPtr<Image::IImage> ReadImageFile(const std::string& path, std::optional<int> resolution)
{
    const CPix pix = simplified(decode(path));
    // resolutionOf runs only when no resolution is given, so a given one also silences its
    // warnings.
    const int dpi = resolution ? *resolution : resolutionOf(pix, path);
    const Image::CImageInfo info{pixGetWidth(pix.get()), pixGetHeight(pix.get()), dpi, dpi};

    Korv::CPtr<Image::IImage> image;
    // simplified returns only depths 1, 8 and 32, so the last branch is always 32-bit colour.
    if (pixGetDepth(pix.get()) == 1) {
        image = Image::CreateImage(Image::TColorType::BlackWhite, info);
        readBlackWhite(pix, Image::CRleImageWriter(*image));
    } else if (pixGetDepth(pix.get()) == 8) {
        image = Image::CreateImage(Image::TColorType::Gray, info);
        readGray(pix, Image::CGrayImageWriter(*image));
    } else {
        image = Image::CreateImage(Image::TColorType::Color, info);
        readColor(pix, Image::CRgbImageWriter(*image));
    }
    return image;
}

void WritePngFile(const Image::IImage& image, const std::string& path)
{
    // Whatever is not black-and-white is read as colour, so a gray image must not be passed.
    const CPix pix = Image::IsBWImage(image) ? pixOfBlackWhite(Image::CRleImageReader(image))
                                             : pixOfColor(Image::CRgbImageReader(image));
    pixSetResolution(pix.get(), image.GetInfo().HorizontalResolution, image.GetInfo().VerticalResolution);

    l_uint8* bytes = nullptr;
    size_t size = 0;
    const bool isEncoded = pixWriteMemPng(&bytes, &size, pix.get(), 0) == 0;
    // Takes the buffer before the check below can throw, so it is freed on every path.
    const std::unique_ptr<void, void (*)(void*)> owner(bytes, lept_free);
    if (!isEncoded)
        Korv::GenerateCheck(ERR_CANNOT_WRITE_FILE, path, "the image cannot be encoded");
    replaceFile(path, {bytes, size});
}

} // namespace Host
