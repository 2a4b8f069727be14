#include "ObjectsExtraction/Src/Neural/UncoveredClassicWordFragments.h"

namespace Pagora {
namespace {

// A classic fragment that the detection covers so much is found already.
constexpr Korv::rational MaxCoverage{7, 10};
// Only what is surely text is added.
constexpr CQuality MinTextQuality{512};

// The pictures of the content, with their clips, in the working page; those that the networks saw in full are left
// out.
std::vector<CSRect> collectUncoveredPictureRects(const IXPageContent& content,
    const Image::ICoordinatesConverter& firstConverter, const Image::ICoordinatesConverter& secondConverter,
    const Image::IRegion& detectionRegion)
{
    std::vector<CSRect> rects;
    for (const IXImageObject& picture : CXItems(content.GetImageObjects())) {
        Korv::CRect rect = picture.GetRect();
        if (!picture.GetClipRect().IsEmpty())
            rect = rect | picture.GetClipRect();
        if (rect.IsEmpty())
            continue;
        const Korv::CRect onPage = secondConverter.ToTarget(rect, Image::TRounding::Nearest);
        const CSRect working(firstConverter.ToSource(onPage, Image::TRounding::Nearest));
        if (!working.IsEmpty() && !detectionRegion.Contains(working.ToRect()))
            rects.push_back(working);
    }
    return rects;
}

} // namespace

void AddUncoveredClassicWordFragments(const IXPageContent* content, const Image::ICoordinatesConverter* firstConverter,
    const Image::ICoordinatesConverter* secondConverter, const Image::IRegion* detectionRegion,
    const CWordFragments& classicFragments, CWordFragmentsList& output)
{
    if (content == nullptr)
        return;
    Korv::Assert(firstConverter != nullptr && secondConverter != nullptr && detectionRegion != nullptr);
    const std::vector<CSRect> pictureRects =
        collectUncoveredPictureRects(*content, *firstConverter, *secondConverter, *detectionRegion);
    if (pictureRects.empty())
        return;

    const CRectangularAreasMap<const CWordFragment> found(output);
    CObjectsSet<CWordFragment> handled;
    for (const CSRect& rect : pictureRects) {
        for (const CWordFragment* fragment : classicFragments.GetNearbyRectObjects(rect)) {
            // A fragment under two pictures is judged once.
            if (!AddObjectToRectHashTable(handled, *fragment) || fragment->TextQuality() <= MinTextQuality)
                continue;
            int64_t coveredArea = 0;
            for (const CWordFragment* cover : found.GetNearbyRectObjects(fragment->Rect()))
                coveredArea += (cover->Rect() & fragment->Rect()).Area();
            if (coveredArea < MaxCoverage * fragment->Rect().Area())
                output.AddLast(CopyWordFragmentNode(*fragment));
        }
    }
}

} // namespace Pagora
