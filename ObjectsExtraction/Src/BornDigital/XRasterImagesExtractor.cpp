/*
 * Reads the image objects of the content, maps them to the processed region and joins the pieces
 * of one picture. The order matters: duplicates are joined first, then text coverage is measured
 * for each image, and then neighbours are joined by a rule that may ask for that coverage. Both
 * passes use one joining routine, which keeps a map of areas in step with the growing images.
 * Shadings are converted separately and never joined.
 */
#include "ObjectsExtraction/Src/BornDigital/XRasterImagesExtractor.h"

#include "ObjectsExtraction/Src/Model/BlockAllocation.h"
#include "Toolset/Images/Regions.h"

#include <unordered_set>

namespace Pagora {

namespace {

// The share of their common bounds that two neighbours must fill to be one picture.
constexpr Korv::rational MinJointCoverage{9, 10};

// Whether they overlap within one row or one column.
bool areDuplicates(const CXRasterImage& a, const CXRasterImage& b)
{
    // Two rectangles over columns 0 to 100, with rows 0 to 10 and 8 to 20, are duplicates; shift
    // one by a single column and they are not.
    return a.OwnRegion() == nullptr && b.OwnRegion() == nullptr && a.Rect().Intersects(b.Rect())
        && (a.Rect().Columns() == b.Rect().Columns() || a.Rect().Rows() == b.Rect().Rows());
}

// A rectangle may touch its neighbour along a side; two irregular shapes must overlap.
bool areAdjacent(const CXRasterImage& a, const CXRasterImage& b)
{
    // The swapped call has a plain rectangle as its second image, so it cannot recurse again.
    if (b.OwnRegion() != nullptr)
        return a.OwnRegion() != nullptr ? a.OwnRegion()->Intersects(*b.OwnRegion()) : areAdjacent(b, a);
    const Korv::CPtr<const Image::IRegion> shape = a.GetRegion();
    const Korv::CRect rect = b.Rect().ToRect();
    // Growing one direction at a time keeps out rectangles that meet only at a corner.
    return shape->Intersects(rect.Inflated(1, 0)) || shape->Intersects(rect.Inflated(0, 1));
}

bool fillTheirBounds(const CSRect& a, const CSRect& b)
{
    // The overlap is counted once. A 100 by 100 square beside a rectangle 100 wide and 80 high
    // fills 18000 of 20000 pixels, which is just enough; at a height of 70 it is not.
    return a.Area() + b.Area() - (a & b).Area() >= MinJointCoverage * (a | b).Area();
}

void measureTextArea(CXRasterImage& image, const CXTextWords& words)
{
    const Image::IRegion* shape = image.OwnRegion();
    image.TextArea = 0;
    for (const CXTextWord* word : words.GetNearbyRectObjects(image.Rect())) {
        const CSRect common = word->Rect() & image.Rect();
        image.TextArea += shape != nullptr ? shape->GetAreaInside(common.ToRect()) : common.Area();
    }
}

// Each image in turn absorbs the neighbours that the rule accepts, until there are none.
template<class Rule>
void joinImages(CXArray<CXRasterImage>& images, const CXTextWords& words, Rule&& shouldJoin)
{
    CRectangularAreasMap<CXRasterImage> map(images);
    const auto findPartner = [&](const CXRasterImage& image) -> const CXRasterImage* {
        // The search reaches one pixel further out because areAdjacent accepts pieces that merely
        // touch.
        for (const CXRasterImage* other : map.GetNearbyRectObjects(image.Rect().Inflated(1, 1))) {
            if (other != &image && shouldJoin(image, *other))
                return other;
        }
        return nullptr;
    };

    std::unordered_set<const CXRasterImage*> absorbed;
    for (CXRasterImage* image : images) {
        // Absorbed images stay in the array until the end and must not absorb others.
        if (absorbed.contains(image))
            continue;
        // The search starts again after each join, since the larger image may reach new
        // neighbours. It ends because each join takes one image out of the map for good.
        while (const CXRasterImage* partner = findPartner(*image)) {
            absorbed.insert(partner);
            map.DeleteObject(partner);
            // The image must leave the map while it still has the bounds it was entered with; it
            // returns below with the new ones.
            map.DeleteObject(image);
            image->Infos.insert(image->Infos.end(), partner->Infos.begin(), partner->Infos.end());
            image->SetShape(UniteRegions(*image->GetRegion(), *partner->GetRegion()));
            // Measured afresh rather than added up, since a word may lie over both pieces where
            // they overlap.
            measureTextArea(*image, words);
            map.AddObject(image);
        }
    }
    std::erase_if(images, [&](const CXRasterImage* image) { return absorbed.contains(image); });
}

} // namespace

void CXRasterImagesExtractor::Extract(CXArray<CXRasterImage>& images) const
{
    for (const IXImageObject& object : CXItems(context.Content.GetImageObjects())) {
        if (const CSRect rect = context.MapRect(object.GetRect()); !rect.IsEmpty()) {
            images.push_back(Korv::MakeObject<CXRasterImage>(rect));
            images.back()->Infos.push_back(MakePooled<CXRasterImageObjectInfo>(object));
        }
    }
    joinImages(images, words, areDuplicates);
    // The first pass measured only images that absorbed another, and the next rule needs the value
    // for the rest too.
    for (CXRasterImage* image : images)
        measureTextArea(*image, words);
    // Under IsOnlyX, two neighbours that are both covered by text join however poorly they fill
    // their common bounds.
    joinImages(images, words, [&](const CXRasterImage& a, const CXRasterImage& b) {
        return areAdjacent(a, b)
            && (fillTheirBounds(a.Rect(), b.Rect()) || (context.IsOnlyX && a.IsTextCovered() && b.IsTextCovered()));
    });
}

void ConvertXShadingImage(
    const CXExtractionContext& context, const IXShadingObject& shading, CXArray<CXShadingImage>& images)
{
    if (const CSRect rect = context.MapRect(shading.GetRect()); !rect.IsEmpty())
        images.push_back(Korv::MakeObject<CXShadingImage>(rect));
}

} // namespace Pagora
