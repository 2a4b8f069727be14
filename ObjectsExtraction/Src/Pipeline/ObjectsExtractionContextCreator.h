// Decides where on a page the networks are worth running: the content of a scanned page, or, on a born-digital page,
// its pictures and the boxes that may be checkboxes, where the content does not already say what is there.
#pragma once

#include "ObjectsExtraction/Inc/ObjectsExtractionParams.h"
#include "ObjectsExtraction/Src/Neural/ObjectsDetectionContext.h"
#include "Platform/Objects/XPageContent.h"
#include "Toolset/Structures/DebugInfoLogger.h"

namespace Pagora {

class CObjectsExtractionContextCreator : CDebugInfoLogger {
public:
    // The page rectangle is that of the working frame; the content and the region, in page-image pixels, may be null.
    CObjectsExtractionContextCreator(const IPreprocessingImage& imageSet, const Korv::CRect& pageRect,
        TInfoProcessingMode mode, const IXPageContent* content, TTextGraphicsType script, const Image::IRegion* region,
        bool isLowMemory);
    virtual ~CObjectsExtractionContextCreator() = default;

    void CreateContext(CObjectsDetectionContext& context) const;

private:
    // Born-digital pages are those of this kind that come with content.
    static constexpr int BornDigitalKindCode = 3;
    // Larger pages are not worth the networks' time.
    static constexpr int64_t MaxPageAreaSquareInches = 1600;
    // Pictures and boxes this near one another, in points, are looked at together.
    static constexpr int RegionsMergeMarginPoints = 4;
    static constexpr float RegionsMergeCoverage = 0.5F;
    static constexpr int NoCharacterSize = -1;

    const Korv::CPtr<const IPreprocessingImage> imageSet;
    const Korv::CRect pageRect;
    const TInfoProcessingMode mode;
    const int kindCode;
    const Korv::CPtr<const IXPageContent> content;
    const TTextGraphicsType script;
    const Korv::CPtr<const Image::IRegion> region;
    const bool isLowMemory;

    const Image::IImage& image() const;
    bool isBornDigitalPage() const;
    Korv::CRect toImage(const Korv::CRect& contentRect) const;
    // Clipped to its clip rectangle, in image pixels; empty when nothing of it is seen.
    Korv::CRect imageObjectRect(const IXImageObject& object) const;

    int calculateCharacterSize() const;
    bool hasTextLikeRasterImages(int characterSize) const;
    void buildRegionRects(int characterSize, std::vector<Korv::CRect>& rects, bool& areFromContent) const;
    std::vector<Korv::CRect> rasterImageRegionRects(int characterSize) const;
    std::vector<Korv::CRect> checkboxCandidateRects(int characterSize) const;
    std::vector<Korv::CRect> cornerCandidateRects(int characterSize) const;
    std::vector<Korv::CRect> collectTextRects() const;
    void mergeAndClipToImage(std::vector<Korv::CRect>& rects) const;
    void clipToRegion(std::vector<Korv::CRect>& rects) const;
};

// Whether a rectangle has the size and shape of a checkbox for characters of that size, which must be known.
bool IsCheckboxLike(int characterSize, const Korv::CRect& rect);

} // namespace Pagora
