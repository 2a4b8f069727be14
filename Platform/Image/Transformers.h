// Image transformers and their parameter objects, all created by name.
//
// A transformer returns a new image with the source's metadata and leaves the source unchanged. Unless stated it takes
// every colour type and keeps the resolution.
#pragma once

#include "Platform/Image/CoordinatesConverter.h"
#include "Platform/Image/Image.h"
#include "Platform/Image/Region.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Image {

class IImageTransformer : public virtual Korv::IObject {
public:
    // Appends exactly one step to the converter, when there is one. Parameters are the object that the transformer's
    // description names; without one its defaults apply.
    virtual Korv::CPtr<IImage> Transform(
        const IImage& source, const Korv::IObject* params, ICompoundCoordinatesConverter* converter) const = 0;
    // Nothing when no image can have the size of the result.
    virtual std::optional<Korv::CSize> GetResultSize(Korv::CSize source, const Korv::IObject* params) const = 0;
};

// A transform to be run later. Registered as "Image.AlgorithmClass".
struct CAlgorithm final : Korv::IObject {
    std::string TransformerName;
    Korv::CPtr<const Korv::IObject> Params;
};

// "Image.CutRectParams": the rectangle, white where it overhangs the image.
inline constexpr std::string_view CutRectTransformer = "Image.CutRectTransformer";
struct CCutRectParams final : Korv::IObject {
    Korv::CRect Rect;
};

// "Image.CutParams": the region's bounding rectangle, filled outside the region and outside the image.
inline constexpr std::string_view CutTransformer = "Image.CutTransformer";
struct CCutParams final : Korv::IObject {
    Korv::CPtr<const IRegion> Region;
    CImageColor Fill;
};

// Regions to be painted in order, each in its colour. Registered as "Image.PaintRegions".
class CPaintRegions final : public Korv::IObject {
public:
    struct CEntry {
        Korv::CPtr<const IRegion> Region;
        CImageColor Color;
    };

    // Keeps a copy, so the caller may go on changing the region.
    void Add(const IRegion& region, const CImageColor& color) { entries.push_back({region.Clone(), color}); }
    const std::vector<CEntry>& Entries() const { return entries; }

private:
    std::vector<CEntry> entries;
};

// "Image.PaintingParams": regions may overhang the image.
inline constexpr std::string_view PaintingTransformer = "Image.PaintingTransformer";
struct CPaintingParams final : Korv::IObject {
    Korv::CPtr<const CPaintRegions> Painting;
};

// "Image.InversionParams": inside the region, or everywhere without one.
inline constexpr std::string_view InversionTransformer = "Image.InversionTransformer";
struct CInversionParams final : Korv::IObject {
    Korv::CPtr<const IRegion> Region;
};

// No parameters. Rows become columns, and the two resolutions change places with them.
inline constexpr std::string_view BWImageTransposingTransformer = "Image.BWImageTransposingTransformer";
inline constexpr std::string_view TranspositionImageTransformer = "Image.TranspositionImageTransformer";

// "Image.MirrorParams".
inline constexpr std::string_view MirrorTransformer = "Image.MirrorTransformer";
struct CMirrorParams final : Korv::IObject {
    TMirrorDirection Direction = TMirrorDirection::LeftRight;
};

// "Image.RotationParams". Quarter turns are exact. Other angles turn about the centre into the bounding box, taking the
// nearest pixel or the fill colour.
inline constexpr std::string_view RotationalImageTransformer = "Image.RotationalImageTransformer";
struct CRotationParams final : Korv::IObject {
    // Clockwise positive.
    Korv::rational Degrees;
    CImageColor Fill;
};

// "Image.ScaleDownTwiceParams". Each side and resolution n becomes (n + 1) / 2. A pixel is the rounded mean of its
// source pixels, or black when at least half of them are, so that one-pixel rules survive.
inline constexpr std::string_view ScaleDownTwiceTransformer = "Image.ScaleDownTwiceTransformer";
struct CScaleDownTwiceParams final : Korv::IObject {};

// No parameters. Repeats every pixel and doubles the resolution.
inline constexpr std::string_view StretchTwiceTransformer = "Image.StretchTwiceTransformer";

// How a caller lends a transformer threads: calls work(band) once for every band below the count, perhaps several at
// once on other threads, and returns when all have returned, raising the first failure of a band as it was thrown. A
// band writes only its own rows of an image that was made before it, and makes no objects of the base library.
using CRowBandsRunner = std::function<void(int bandCount, const std::function<void(int band)>& work)>;

// Calls rows(first, end) for bands of rows that together cover the height: through the runner when there is one, else
// once for all of them. What a row gets must not depend on the band that holds it.
inline void ForEachRowBand(
    const CRowBandsRunner& runner, int height, const std::function<void(int first, int end)>& rows)
{
    // Enough rows that a band outweighs handing it to another thread.
    constexpr int RowsPerBand = 32;
    if (!runner) {
        rows(0, height);
        return;
    }
    runner((height + RowsPerBand - 1) / RowsPerBand,
        [&](int band) { rows(band * RowsPerBand, std::min(height, (band + 1) * RowsPerBand)); });
}

enum class TStretchMode {
    // The mean of the source area that a pixel covers; black-and-white is black from one half.
    Average = 0,
    Nearest = 1,
};

// "Image.StretchParams".
inline constexpr std::string_view StretchTransformer = "Image.StretchTransformer";
struct CStretchParams final : Korv::IObject {
    CImageInfo Target;
    TStretchMode Mode = TStretchMode::Average;
    // Averaging rows in bands through it gives the same pixels as on the calling thread alone.
    CRowBandsRunner RowBands;
};

// "Image.ColorityConversionParams".
inline constexpr std::string_view ColorityConversionToGrayTransformer = "Image.ColorityConversionToGrayTransformer";
inline constexpr std::string_view ColorityConversionToRGBTransformer = "Image.ColorityConversionToRGBTransformer";
inline constexpr std::string_view ColorityConversionToRLETransformer = "Image.ColorityConversionToRLETransformer";
struct CColorityConversionParams final : Korv::IObject {
    // In the conversion to black-and-white, gray above this level is black.
    int Level = 127;
    // The conversions to gray and to colour fill their rows in bands through it, with the same pixels.
    CRowBandsRunner RowBands;
};

// No parameters. Black is what lies above the Otsu threshold of the gray values, or above 127 when they are all equal.
inline constexpr std::string_view FastBinarizer = "Image.FastBinarizer";

// "Image.GrayMorphologyParams". The opening of a gray image by an element one column wide, clipped to the image: it
// wipes out ink that is less tall than the element.
inline constexpr std::string_view GrayMorphologyTransformer = "Image.GrayMorphologyTransformer";
struct CGrayMorphologyParams final : Korv::IObject {
    int ElementHeight = 1;
};

// "Image.GarbageRemovalParams". Erases from a black-and-white image each 8-connected area that lies wholly in the
// region and is small enough.
inline constexpr std::string_view GarbageRemovalTransformer = "Image.GarbageRemovalTransformer";
struct CGarbageRemovalParams final : Korv::IObject {
    Korv::CPtr<const IRegion> Region;
    // The larger side of an area, in pixels.
    int MaxSize = 0;
};

} // namespace Image
