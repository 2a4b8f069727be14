// Page objects made by hand, for tests that need no image, and ways to look at results.
#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"
#include "ObjectsExtraction/Src/Model/PageRegions.h"
#include "Tests/Support/Printers.h"

#include <concepts>

namespace Pagora::Testing {

// A component with the statistics of a solid rectangle.
Korv::CPtr<CRasterComponent> MakeComponent(const CSRect& rect);
// A word of one such component, which is no punctuation mark.
Korv::CPtr<CWordFragment> MakeWord(
    const CSRect& rect, CQuality textQuality = BestQuality, TOrientation orientation = TOrientation::Horizontal);
// A line of such words, all of the best quality.
Korv::CPtr<CLineFragment> MakeLine(
    const std::vector<CSRect>& wordRects, TOrientation orientation = TOrientation::Horizontal);
// A solid rule of the best quality that runs along the rectangle's longer side.
Korv::CPtr<CBlackSeparator> MakeBlackSeparator(const CSRect& rect);
Korv::CPtr<Image::IRegion> MakeRegion(const std::vector<CSRect>& rects);

// A page region of one rectangle, of black print unless inverted, with the properties of its kind left unset.
template<class Kind>
Korv::CPtr<Kind> MakePageRegion(const CSRect& rect, int inverted = 0)
{
    Korv::CPtr<Kind> region = CreatePageRegion<Kind>();
    region->SetRect(rect);
    region->SetInverted(inverted);
    return region;
}

// A collection of the regions, in their order.
template<class Kind>
Korv::CPtr<IPageRegions<Kind>> PageRegionsOf(std::initializer_list<Korv::CPtr<Kind>> regions)
{
    Korv::CPtr<IPageRegions<Kind>> collection = CreatePageRegions<Kind>();
    for (const Korv::CPtr<Kind>& region : regions)
        AppendRegion(*collection, region.Get());
    return collection;
}

// A page region of the given shape with every property of its kind set to a value other than the default, so that
// storing and loading it show each of them.
template<class Kind>
Korv::CPtr<Kind> MakeSamplePageRegion(const std::vector<CSRect>& shape)
{
    Korv::CPtr<Kind> region = CreatePageRegion<Kind>();
    region->SetRegion(*MakeRegion(shape));
    region->SetInverted(1);
    if constexpr (std::same_as<Kind, ITextureRegion>) {
        region->SetKind(2);
        region->SetElementMass(9);
        region->SetElementSize(3);
    } else if constexpr (std::same_as<Kind, IGarbageRegion>) {
        region->SetGarbageSize(4);
        region->SetAuxiliaryValue(7);
    } else if constexpr (std::same_as<Kind, IMatrixPrinterRegion>) {
        region->SetPixelsPerPoint(4);
    }
    return region;
}

// A container of what `make` gives for each rectangle: ContainerOf(MakeComponent, {{0, 0, 5, 5}, {9, 0, 14, 5}}).
template<class Make>
auto ContainerOf(Make&& make, const std::vector<CSRect>& rects)
{
    using T = std::remove_cvref_t<decltype(*make(CSRect()))>;
    auto container = Korv::MakeObject<CRectangularObjectsContainer<T>>();
    for (const CSRect& rect : rects)
        container->Add(make(rect));
    return container;
}

// Words as `MakeWord` gives them.
Korv::CPtr<CWordFragments> MakeWords(const std::vector<CSRect>& rects, CQuality textQuality = BestQuality,
    TOrientation orientation = TOrientation::Horizontal);

// The rectangles of a list, a container or an array of pointers, in order.
template<class Objects>
std::vector<CSRect> RectsOf(const Objects& objects)
{
    std::vector<CSRect> rects;
    for (const auto& object : objects)
        rects.push_back(object->Rect());
    return rects;
}

} // namespace Pagora::Testing
