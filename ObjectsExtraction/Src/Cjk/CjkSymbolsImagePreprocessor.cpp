/*
 * Turns the image of a symbol of any size into a centred 20 by 20 one. Heavy strokes are thinned
 * first, then the result is scaled by its longer side, and padding fills the rest of the square.
 * The steps depend on this order, since thinning can trim the image and so change the side that
 * sets the scale.
 */
#include "ObjectsExtraction/Src/Cjk/CjkSymbolsImagePreprocessor.h"

#include "Image/RleImage.h"
#include "Image/RleResampling.h"
#include "ObjectsExtraction/Src/Cjk/StrokeCounter.h"
#include "Platform/Korv/Archive.h"
#include "Platform/System/MulDiv.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/ImageFunctions.h"

namespace Pagora {

namespace {

// In pixels: the side of the square that the classifier sees.
constexpr int SymbolSize = 20;

using CSymbolImage = Korv::CPtr<const CRLEImageData>;

int getLongerSide(const CRLEImageData& image)
{
    return std::max(image.GetWidth(), image.GetHeight());
}

// Trims the columns that become empty on either side. Null when no black pixel is left.
CSymbolImage shortenStrokes(const CRLEImageData& image, int length)
{
    // The source's capacity is enough: a stroke yields at most one stroke, and a line one
    // terminator.
    const Korv::CPtr<CRLEImageData> result = CRLEImageData::Create(image.GetCapacity());
    CRleStroke* next = result->Words();
    for (const CRleLine line : image) {
        for (const CRleStroke stroke : line) {
            if (stroke.Length() > length)
                *next++ = {stroke.Start, stroke.End - length};
        }
        *next++ = RleTerminator;
    }

    // With length 2, a stroke from 3 to 10 becomes 3 to 8, and one of 2 pixels vanishes. If that
    // is all there is, the lines shift left by 3 and the width becomes 5.
    const CRleLinesBounds bounds = GetRleLinesBounds(result->Words(), image.GetHeight());
    if (bounds.MinStart >= bounds.MaxEnd)
        return nullptr;
    ShiftRleLines(result->Words(), result->Words(), -bounds.MinStart, image.GetHeight());
    result->SetSize(bounds.MaxEnd - bounds.MinStart, image.GetHeight());
    return result;
}

// Strokes thicker than a quarter of the symbol lose a quarter of their thickness, so that heavy type resembles the
// rest.
CSymbolImage thinThickStrokes(const CRLEImageData& image)
{
    CStrokeCounter counter;
    for (const CRleLine line : image)
        counter.AddLine(line);
    const int strokeWidth = counter.MeanStroke(TOrientation::Horizontal);
    const int strokeHeight = counter.MeanStroke(TOrientation::Vertical);
    // The smaller mean decides, so both have to be large. With a longer side of 40, means of 8 and
    // 16 leave the image as it is (32 against 40), while 12 and 16 lead to thinning (48).
    if (4 * std::min(strokeWidth, strokeHeight) <= getLongerSide(image))
        return &image;

    CSymbolImage thinned = shortenStrokes(image, strokeWidth / 4);
    if (thinned != nullptr)
        thinned = SmearRleLinesVertically(*thinned, strokeHeight / 4);
    // Falls back to the untouched image if thinning has left nothing.
    return thinned != nullptr ? thinned : CSymbolImage(&image);
}

CSymbolImage scaleToSymbolSize(const CRLEImageData& image)
{
    // An image of 60 by 30 becomes 20 by 10. The lower limit of 1 keeps a very thin one, such as
    // 100 by 2, from losing its shorter side.
    const auto scale = [&](int side) { return std::max(System::MulDiv(side, SymbolSize, getLongerSide(image)), 1); };
    const CSymbolImage scaled = ResizeRleImageData(image, scale(image.GetWidth()), scale(image.GetHeight()));
    Korv::Assert(getLongerSide(*scaled) == SymbolSize);
    return scaled;
}

} // namespace

CRleImageWithPadding CCjkSymbolsForWordFragmentsClassifierImagePreprocessor::PreprocessRle(
    const CRLEImageData& image, Image::ICompoundCoordinatesConverter* converter) const
{
    const CSymbolImage scaled = scaleToSymbolSize(*thinThickStrokes(image));
    const Korv::CSize size = GetRleImageDataSize(*scaled);
    // An odd remainder goes to the right and the bottom: a width of 13 gets 3 columns on the left
    // and 4 on the right.
    const int left = (SymbolSize - size.Width) / 2;
    const int top = (SymbolSize - size.Height) / 2;
    const CRleImageWithPadding padded(
        scaled, {left, top, SymbolSize - size.Width - left, SymbolSize - size.Height - top});

    // Scaling is appended before the shift because the padding is counted in scaled pixels.
    if (converter != nullptr) {
        const auto creator = CreateCoordinatesConvertersCreator();
        converter->Append(*creator->CreateScaling(GetRleImageDataSize(image), size));
        converter->Append(*creator->CreateShift(size, padded.GetPaddedImageSize(), {-left, -top}));
    }
    return padded;
}

void CCjkSymbolsForWordFragmentsClassifierImagePreprocessor::Serialize(Korv::CArchive& archive)
{
    archive.SerializeVersion(0);
}

} // namespace Pagora
