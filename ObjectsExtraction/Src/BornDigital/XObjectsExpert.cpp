/*
 * Turns born-digital objects into the word fragments, pictures and separators of a page, and links
 * separators found in the raster to their born-digital sources. The creating methods share one
 * path: cut the source to the clip, skip what yields nothing, and append a node that carries the X
 * info of its source. Drawings and black separators first pass a filter that drops objects in
 * crowded tiles. The linking method adds nothing to its list and only fills in the separators
 * already there.
 */
#include "ObjectsExtraction/Src/BornDigital/XObjectsExpert.h"

#include "Inc/Points.h"
#include "Toolset/Images/Regions.h"

#include <unordered_set>

namespace Pagora {

namespace {

// This many objects in one tile are the strokes of an illustration or of a hatching.
constexpr int MinCrowd = 21;
// Sizes are in points, so the crowd test looks at the same area of paper at any resolution: at 144
// dpi a tile of 8 points is 16 pixels wide.
constexpr CPoints DrawingsTileSize{8};
constexpr CPoints RulesTileSize{12};
// How far a rendered row of dots may stray from its outline.
constexpr CPoints RenderingTolerance{2};

bool fillsMostOf(const CSRect& clip, const CSRect& rect)
{
    // Strictly more than four fifths, in whole numbers: for a clip of 1000 pixels, 800 is not
    // enough and 801 is.
    return 5 * rect.Area() > 4 * clip.Area();
}

// Squares from the top left corner, cut short at the far sides. A clip that holds no whole square is one tile.
std::vector<CSRect> cutIntoTiles(const CSRect& clip, int size)
{
    if (clip.ShorterSide() < size)
        return {clip};
    std::vector<CSRect> tiles;
    // The size must be positive, or the loops would never advance; callers get it from
    // ToPositivePixels. A clip 20 wide and 10 high with size 8 gives three columns and two rows,
    // and the last tile is 4 by 2.
    for (int top = clip.Top; top < clip.Bottom; top += size) {
        for (int left = clip.Left; left < clip.Right; left += size)
            tiles.push_back(CSRect(left, top, left + size, top + size) & clip);
    }
    return tiles;
}

// All but the objects that lie within the rows or the columns of a crowded tile that they enter.
template<class T>
std::vector<const T*> selectUncrowded(const CRectangularObjectsContainer<T>& objects, const CSRect& clip, int tileSize)
{
    std::vector<const T*> selected = objects.GetObjects();
    // With fewer objects than a crowd in all, no tile can be crowded.
    if (objects.Size() < MinCrowd)
        return selected;
    std::unordered_set<const T*> crowded;
    for (const CSRect& tile : cutIntoTiles(clip, tileSize)) {
        // Whatever is near the tile counts toward the crowd, even objects that the test below
        // keeps.
        const std::vector<const T*> near = objects.GetNearbyRectObjects(tile);
        if (near.size() < MinCrowd)
            continue;
        for (const T* object : near) {
            // One direction is enough. In a crowded tile from 0 to 8 both ways, a rule over
            // columns 0 to 40 and rows 2 to 3 is dropped, while a frame from 0 to 40 both ways
            // stays.
            if (tile.Columns().Contains(object->Rect().Columns()) || tile.Rows().Contains(object->Rect().Rows()))
                crowded.insert(object);
        }
    }
    // Tiles are counted on the full container, so an object crowded out by one tile still counts
    // in the next and the order of tiles does not matter.
    std::erase_if(selected, [&](const T* object) { return crowded.contains(object); });
    return selected;
}

template<class T>
void addSeparator(CObjectsList<T>& list, const CSRect& rect, TOrientation orientation, Korv::CPtr<CXObjectInfo> info)
{
    // A source that lies outside the clip leaves an empty rectangle here and makes no separator.
    if (!rect.IsEmpty())
        list.AddLast(CObjectListNode<T>::Create(rect, orientation))->Object().SetXInfo(std::move(info));
}

// The one born-digital separator that the separator was rendered from; null when there is none, or a choice.
const CXDottedSeparator* findMatchingXSeparator(
    int resolution, const CXDottedSeparators& xSeparators, const CDottedSeparator& separator)
{
    const TOrientation orientation = separator.Orientation();
    const auto findAround = [&](int along, int across) {
        std::vector<const CXDottedSeparator*> found = xSeparators.GetNearbyRectObjects(separator.Rect());
        // A candidate must be longer than thick in the direction of the raster separator, which
        // rules out crossing ones, and must hold all of it once grown by the margins.
        std::erase_if(found, [&](const CXDottedSeparator* x) {
            return x->Rect().Length(orientation) <= x->Rect().Thickness(orientation)
                || !x->Rect().Inflated(orientation, along, across).Contains(separator.Rect());
        });
        return found;
    };
    // The exact search goes first, so that the margins cannot bring in rivals when an outline
    // already holds the separator.
    std::vector<const CXDottedSeparator*> matches = findAround(0, 0);
    if (matches.empty()) {
        // The raster may have taken in a dot or two of the text at either end.
        const int tolerance = RenderingTolerance.ToPixels(resolution);
        // With a tolerance of 4 pixels and a dot period of 6, the margin is 16 along the row and 4
        // across it. A negative period counts as zero.
        matches = findAround(tolerance + 2 * std::max(0, separator.CalculateDotPeriod()), tolerance);
    }
    return matches.size() == 1 ? matches.front() : nullptr;
}

} // namespace

void CXObjectsExpert::CreateWordFragmentsFromXTextWords(const CXTextWords& xWords, const CSRect& clip,
    std::optional<TOrientation> orientation, CWordFragmentsList& words) const
{
    for (const CXTextWord* word : xWords) {
        const TOrientation own = word->Orientation().value_or(TOrientation::Horizontal);
        const TOrientation given = orientation.value_or(own);
        // A word that is not alphabetic, or whose orientation is not known, is still taken, in the
        // given orientation.
        if (given != own && word->IsOrientationKnown && word->IsAlphabetic)
            continue;
        auto node = CreateWordFragmentNodeForXObjects(word->Rect() & clip, given, word->IsLightOnDark, word->Runs);
        if (node == nullptr)
            continue;
        // The baselines follow the word's own direction, so a word taken in the other direction
        // gets none here.
        if (const auto lines = word->GetBaselines(); lines && given == own) {
            node->Object().SetBaseLine(lines->Lower);
            node->Object().SetUpperLine(lines->Upper);
        }
        words.AddLast(std::move(node));
    }
}

void CXObjectsExpert::CreateWordFragmentsFromXRasterImages(const CXRasterImages& images, const CSRect& clip,
    TOrientation orientation, CWordFragmentsList& words, CWordFragmentsList& pictures) const
{
    for (const CXRasterImage* image : images) {
        // A shape that was scaled outward can pass the edge of a page whose size was rounded down.
        const auto shape = IntersectRegions(*image->GetRegion(), *CreateRegionFromShortRect(clip));
        auto node =
            CreateWordFragmentNodeForXObjects(CSRect(shape->GetBoundingRect()), orientation, false, image->Infos);
        if (node == nullptr)
            continue;
        // The node was made from the bounding rectangle alone; this gives it the clipped outline,
        // which matters for an image joined from pieces.
        node->Object().SetShape(shape);
        (image->IsTextCovered() || fillsMostOf(clip, image->Rect()) ? pictures : words).AddLast(std::move(node));
    }
}

void CXObjectsExpert::CreateWordFragmentsFromFreeXVectorImages(const CXVectorImages& images, const CSRect& clip,
    TOrientation orientation, CWordFragmentsList& words, CWordFragmentsList& pictures) const
{
    // Without this filter the strokes of a hatching would become fragments of their own.
    for (const CXVectorImage* image : selectUncrowded(images, clip, DrawingsTileSize.ToPositivePixels(Resolution()))) {
        if (auto node =
                CreateWordFragmentNodeForXObjects(image->Rect() & clip, orientation, false, image->ObjectInfos()))
            (image->IsBackground || fillsMostOf(clip, image->Rect()) ? pictures : words).AddLast(std::move(node));
    }
}

void CXObjectsExpert::CreateBlackSeparatorsFromXBlackSeparators(const CXBlackSeparators& xSeparators,
    const CSRect& clip, CBlackSeparatorsList& separators, std::optional<TOrientation> orientation) const
{
    // The crowd is counted before the orientation test, so crossed hatching is recognised even
    // when one direction is wanted: 11 flat and 10 upright rules in one tile make a crowd of 21,
    // though neither group would alone.
    for (const CXBlackSeparator* x : selectUncrowded(xSeparators, clip, RulesTileSize.ToPositivePixels(Resolution()))) {
        if (!orientation || x->Orientation() == *orientation)
            addSeparator(separators, x->Rect() & clip, x->Orientation(), x->CreateXInfo());
    }
}

void CXObjectsExpert::CreateDottedSeparatorsFromXDottedSeparators(
    const CXDottedSeparators& xSeparators, const CSRect& clip, CDottedSeparatorsList& separators) const
{
    for (const CXDottedSeparator* x : xSeparators)
        addSeparator(separators, x->Rect() & clip, x->Orientation(), x->CreateXInfo());
}

void CXObjectsExpert::CreateGradientSeparatorsFromObjectEdges(
    const CXVectorImages& bands, const CSRect& clip, CGradientSeparatorsList& separators) const
{
    for (const CXVectorImage* band : bands) {
        // An edge takes the pixel on either side of it.
        const auto addEdge = [&](TOrientation orientation, int position) {
            // For a side at 100 the range is 99 to 101, which is pixels 99 and 100. Where the side
            // lies on the border of the clip, the outer pixel is cut off and the separator is one
            // pixel thick.
            const CSRect edge =
                CSRect::FromRanges(orientation, band->Rect().Along(orientation), {position - 1, position + 1});
            addSeparator(separators, edge & clip, orientation, CreateXObjectInfo(band->ObjectInfos()));
        };
        addEdge(TOrientation::Vertical, band->Rect().Left);
        addEdge(TOrientation::Horizontal, band->Rect().Top);
        addEdge(TOrientation::Vertical, band->Rect().Right);
        addEdge(TOrientation::Horizontal, band->Rect().Bottom);
    }
}

void CXObjectsExpert::CreateXObjectInfosForSeparators(
    const CXDottedSeparators& xSeparators, CDottedSeparatorsList& separators) const
{
    std::unordered_map<const CXDottedSeparator*, int> matchCounts;
    // Matches are counted in a pass of their own, because a later separator may turn out to match
    // the same source.
    for (CDottedSeparatorListNode& separator : separators) {
        // The match is kept even if it proves to be shared; only the X info depends on its being
        // the sole one.
        separator->XSeparator = findMatchingXSeparator(Resolution(), xSeparators, separator.Object());
        ++matchCounts[separator->XSeparator];
    }
    for (CDottedSeparatorListNode& separator : separators) {
        // Separators without a match are counted together under null, hence the first test. If a
        // row of dots was found in the raster as two pieces, both match it, the count is 2 and
        // neither gets its info.
        if (separator->XSeparator != nullptr && matchCounts[separator->XSeparator] == 1)
            separator->SetXInfo(separator->XSeparator->CreateXInfo());
    }
}

} // namespace Pagora
