#pragma once

#include "ObjectsExtraction/Src/BornDigital/XExtractionContext.h"
#include "ObjectsExtraction/Src/BornDigital/XVectorImage.h"
#include "ObjectsExtraction/Src/Model/XTextWord.h"

namespace Pagora {

inline constexpr Korv::CError ERR_X_LINE_WIDTH{
    "ERR_X_LINE_WIDTH", "A drawing of the page content has a line width of %0, which is out of range."};

// Turns the host's paths into drawings: one for each straight line and each rectangle, or one for a whole path that has
// anything else. What cannot be seen is left out: what a later opaque rectangle covers, and what has the colour of
// what lies under it.
class CXVectorImagesExtractor {
public:
    CXVectorImagesExtractor(const CXExtractionContext& context, const CXTextWords& words) :
        context(context), words(words)
    {}

    // From the bottom of the drawing up.
    CXArray<CXVectorImage> Extract() const;

private:
    // How one path is painted.
    struct CPaint {
        CXPaintFlags Flags;
        // Whole pixels on either side of the centre line.
        int HalfWidth = 0;
        CXVectorColor Stroke;
        CXVectorColor Fill;
        bool IsSolid = true;
    };

    // Where the pen stands, in page pixels. It is undefined after a close or a rectangle, until the next move.
    struct CPen {
        Korv::CPoint Point{};
        bool IsDefined = false;
    };

    using COperations = std::vector<Korv::CPtr<const CXVectorOperation>>;

    CXExtractionContext context;
    const CXTextWords& words;

    void CreateVectorImage(const IXVectorObject& object, CXArray<CXVectorImage>& images) const;
    // False when the path has anything but lines and rectangles, or what cannot be drawn in page pixels.
    bool CreateSimpleImages(const IXVectorObject& object, const CSRect& objectRect, const CPaint& paint,
        CXArray<CXVectorImage>& images) const;
    bool AddLine(
        const AuxInfo::CVectorImageOperation& element, const CPaint& paint, CPen& pen, COperations& operations) const;
    bool AddRectangle(
        const AuxInfo::CVectorImageOperation& element, const CPaint& paint, CPen& pen, COperations& operations) const;
    void MarkImagesNearText(CXArray<CXVectorImage>& images) const;
    void FilterHiddenImages(CXArray<CXVectorImage>& images) const;
    Korv::CPoint convert(Korv::CPoint point) const { return context.Converter.ToTarget(point); }
};

} // namespace Pagora
