/*
 * Rates fragments as text or punctuation by handing them to the classifier by properties, then
 * withdraws the rating of those that enclose other text. Both ways of classifying first lend the
 * current page image to that classifier, which is built without one. The clean-up afterwards works
 * only on qualities already stored in the fragments, so it has to follow classification.
 */
#include "ObjectsExtraction/Src/Cjk/CjkObjectClassifier.h"

#include "ObjectsExtraction/Src/Classifiers/ObjectClassifier.h"
#include "Platform/Objects/ExtendedRleImage.h"
#include "Platform/Objects/QualityUnion.h"

namespace Pagora {

namespace {

// In pixels. A smaller fragment has no room for text inside.
constexpr int MinEnclosingHalfPerimeter = 20;
// Each fragment inside counts with about a fifth of its quality.
constexpr CQuality InnerTextWeight{204};

int getHalfPerimeter(const CSRect& rect)
{
    return rect.Width() + rect.Height();
}

// The fragment itself is among those that it contains.
CQuality calculateInnerTextQuality(const CWordFragment& fragment, const CWordFragmentsMap& map)
{
    CQuality sum = WorstQuality;
    // The map may return fragments that are merely near, so containment is tested here. Only those
    // rated above half add to the sum.
    for (const CWordFragment* inner : map.GetNearbyRectObjects(fragment.Rect())) {
        if (inner->TextQuality() > HalfQuality && fragment.Rect().Contains(inner->Rect()))
            sum = UniteQualities(sum, MultiplyQualities(inner->TextQuality(), InnerTextWeight));
    }
    return sum;
}

} // namespace

Korv::CPtr<CObjectByRasterClassifierBase> CreateCjkObjectClassifier(
    const CObjectClassifierOptions& options, int resolution)
{
    return Korv::MakeObject<CCjkObjectClassifier>(options, resolution);
}

CObjectClassificationResult CCjkObjectClassifier::Classify(const CWordFragment& fragment)
{
    lendPageImage();
    Korv::CPtr<const Image::IImage> image;
    // The image stays null when there is no page raster or when the low-resolution classifiers are
    // in use.
    if (PageRaster() != nullptr && !Options().UseLowResClassifiers)
        image = PageRaster()->CreateImage(fragment.Rect(), Korv::NotNull(fragment.RasterInfo()));
    const auto [text, punctuation] = byProperties.ClassifyWordFragment(fragment, image);
    return CObjectClassificationResult::FromQualities(text, punctuation);
}

std::vector<CObjectClassificationResult> CCjkObjectClassifier::ClassifyArray(
    std::span<const CWordFragment* const> fragments)
{
    lendPageImage();
    std::vector<CObjectClassificationResult> results;
    results.reserve(fragments.size());
    for (const auto& [text, punctuation] : byProperties.ClassifyWordFragments(fragments, PageRaster()))
        results.push_back(CObjectClassificationResult::FromQualities(text, punctuation));
    return results;
}

void CCjkObjectClassifier::PostprocessList(CWordFragmentsList& list, CWordFragmentsList* /*otherList*/)
{
    const CWordFragmentsMap map(list);
    // From the smallest up, so that one which has lost its status no longer counts against those around it.
    list.Sort([](const auto& a, const auto& b) { return getHalfPerimeter(a.Rect()) < getHalfPerimeter(b.Rect()); });
    for (CWordFragmentListNode& node : list) {
        CWordFragment& fragment = node.Object();
        // A fragment of 12 by 8 pixels is just large enough to be tested, one of 12 by 7 is not.
        // Its own share in the sum is only about a fifth of its quality, so a confident fragment
        // with nothing else inside keeps its rating.
        if (getHalfPerimeter(fragment.Rect()) >= MinEnclosingHalfPerimeter && fragment.XInfo() == nullptr
            && fragment.TextQuality() <= calculateInnerTextQuality(fragment, map))
            CObjectClassificationResult::FromQualities(WorstQuality, WorstQuality).StoreIn(fragment);
    }
}

void CCjkObjectClassifier::lendPageImage()
{
    // Also passes on null, so that no image from an earlier call stays in use.
    byProperties.SetPageImage(PageRaster() != nullptr ? PageRaster()->GetImage() : nullptr);
}

} // namespace Pagora
