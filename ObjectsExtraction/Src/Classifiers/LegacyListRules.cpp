#include "ObjectsExtraction/Src/Classifiers/LegacyListRules.h"

#include "Inc/Points.h"
#include "ObjectsExtraction/Src/Classifiers/ObjectClassifier.h"

namespace Pagora {

namespace {

// A fragment that is thinner, or is surely a word, is not worth doubting.
bool IsLargeForLegacyCheck(const CWordFragment& fragment, int resolution)
{
    constexpr CPoints MaxSmallSide{9};
    return (fragment.TypeMask() & TypeMask::BodyWord) == 0
        && fragment.Rect().ShorterSide() > MaxSmallSide.ToPixels(resolution);
}

// Where a rectangle lies in the order in which a fragment's inside is scanned.
CInterval across(const CWordFragment& fragment, const CSRect& rect)
{
    return rect.Across(fragment.Orientation());
}

// The fragments of its own list that lie wholly in a large one.
class CInnerFragments {
public:
    explicit CInnerFragments(const CWordFragment& outer) :
        outer(outer), maxSpeckSize(getMaxSpeckSize(outer.Properties()))
    {}

    void CountIfInside(const CWordFragment& other)
    {
        if (!outer.Rect().Contains(other.Rect()) || other.Rect().LongerSide() <= maxSpeckSize)
            return;
        // What has a hole is more likely a letter of its own. A born-digital picture has no statistics.
        const bool hasHoles = other.RasterInfo() != nullptr && other.Properties().LoopCount >= 1;
        ++count;
        area += other.Rect().Area() * (hasHoles ? 2 : 1);
    }

    TTypeMask ReviseMask() const
    {
        const int64_t outerArea = outer.Rect().Area();
        if (count > std::max(2 * outer.Length() / outer.Thickness(), 1) && 2 * area > outerArea)
            return TypeMask::Other;
        if (!isCrowded())
            return outer.TypeMask();
        return outer.TypeMask() & TypeMask::Probable ? outer.TypeMask() & (TypeMask::PossibleText | TypeMask::Plausible)
                                                     : TypeMask::Other;
    }

private:
    const CWordFragment& outer;
    const int maxSpeckSize;
    int count = 0;
    int64_t area = 0;

    // An eighth of the pen's width.
    static int getMaxSpeckSize(const CRasterProperties& properties)
    {
        return properties.BlackPixelCount
            / std::max(properties.HorizontalStrokeCount + properties.VerticalStrokeCount, 1) / 8;
    }

    // Whether there is more inside than the dots and accents of so many letters.
    bool isCrowded() const
    {
        const int letterCount = outer.Length() / outer.Thickness();
        if (count > std::clamp(2 * letterCount, 4, 20))
            return true;
        const int64_t longerSide = outer.Rect().LongerSide();
        return count > 1 && (4 * area > outer.Rect().Area() || 11 * area > 4 * longerSide * outer.Thickness());
    }
};

// Whether the other fragment would be a part of the outer one, if that were a word.
bool isPartOf(const CWordFragment& outer, const CWordFragment& other)
{
    const CSRect& rect = other.Rect();
    if (!outer.Rect().Contains(rect.Center()) || 3 * outer.Thickness() <= 4 * other.Thickness())
        return false;
    const int overhang = outer.TypeMask() & TypeMask::Probable ? outer.Rect().ShorterSide() / 4 : 0;
    const bool isMark = (other.TypeMask() & (TypeMask::Punctuation | TypeMask::Probable)) == TypeMask::Punctuation;
    const bool isSpeck = isMark && rect.LongerSide() <= outer.Rect().ShorterSide() / 8;
    return outer.Rect().Inflated(outer.Orientation(), overhang, 0).Contains(rect) && !isSpeck;
}

// Revises the mask by the fragments inside. If it may still be text and has parts, returns it joined with them.
CWordFragmentListNode::CPtr CheckInnerFragments(CWordFragmentListNode& node)
{
    CWordFragment& outer = node.Object();
    CInnerFragments inner(outer);
    std::vector<const CWordFragmentListNode*> parts;
    for (const auto* other = node.Next(); other != nullptr && across(outer, other->Rect()).Begin < outer.Across().End;
         other = other->Next()) {
        inner.CountIfInside(other->Object());
        if (isPartOf(outer, other->Object()))
            parts.push_back(other);
    }
    if (const TTypeMask revised = inner.ReviseMask(); revised != outer.TypeMask())
        SetTypeMask(outer, revised);
    if (parts.empty() || (outer.TypeMask() & TypeMask::Plausible) == 0)
        return nullptr;

    CWordFragmentListNode::CPtr whole = CreateWordFragmentNode(outer.IsInverted(), outer.Orientation());
    MergeWordFragments(*whole, node);
    for (const CWordFragmentListNode* part : parts)
        MergeWordFragments(*whole, *part);
    return whole;
}

// The fragments of the other list that lie wholly in a large one. If that list is of the other polarity, they are the
// counters of the letters that the large one would consist of.
class CCrossingFragments {
public:
    explicit CCrossingFragments(const CWordFragment& outer) : outer(outer) {}

    void CountIfInside(const CWordFragment& other)
    {
        const CSRect& rect = other.Rect();
        if (other.RasterInfo() == nullptr || !outer.Rect().Contains(rect))
            return;
        constexpr int MaxSpeckSize = 2;
        const CRasterProperties& properties = other.Properties();
        ++count;
        visibleCount += rect.LongerSide() > MaxSpeckSize ? 1 : 0;
        ink += properties.BlackPixelCount;
        runs += properties.StrokeCount(outer.Orientation());
        if (2 * properties.HorizontalStrokeCount > 3 * rect.Height()
            || 2 * properties.VerticalStrokeCount > 3 * rect.Width()) {
            ++intricateCount;
            intricateArea += rect.Area();
        }
    }

    bool IsEmpty() const { return count == 0; }

    TTypeMask ReviseMask() const
    {
        using namespace TypeMask;
        const int64_t area = outer.Rect().Area();
        // The outer fragment with its holes filled. Its runs are those of its rows in either orientation, which is
        // what the limits below were fitted to.
        const int64_t filledInk = outer.Properties().BlackPixelCount + ink;
        const int64_t filledRuns = outer.Properties().HorizontalStrokeCount - runs;
        const Korv::rational letterCount =
            std::max(Korv::rational(outer.Length(), outer.Thickness()), Korv::rational(2, 3));
        // Bounds both the mean run, in thicknesses, and the holes of a letter.
        const auto staysWithin = [&](int runLimit, int holesLimit) {
            return filledInk <= runLimit * outer.Thickness() * filledRuns && visibleCount <= holesLimit * letterCount;
        };

        const bool isSolidBlock = 100 * filledInk > 99 * area;
        // Counters are plain blobs; intricate shapes inside are letters themselves.
        const bool holdsLetters = 6 * intricateArea > area || 5 * intricateCount * intricateArea > area;
        if (isSolidBlock || holdsLetters || !staysWithin(5, 5))
            return Other;
        return staysWithin(4, 3) ? outer.TypeMask() : outer.TypeMask() & ~(Letter | Probable | Word);
    }

private:
    const CWordFragment& outer;
    int count = 0;
    int visibleCount = 0;
    int64_t ink = 0;
    int64_t runs = 0;
    int intricateCount = 0;
    int64_t intricateArea = 0;
};

} // namespace

void RecheckLargeFragments(
    CWordFragmentsList& list, int resolution, bool isAggressive, const CExtendedRleImage* pageRaster)
{
    using namespace TypeMask;
    struct CRecheck {
        CWordFragment& Source;
        const CWordFragment& Whole;
    };

    CWordFragmentsList wholes;
    std::vector<CRecheck> rechecks;
    for (CWordFragmentListNode& node : list) {
        CWordFragment& fragment = node.Object();
        if ((fragment.TypeMask() & (PossibleText | Punctuation)) == 0)
            SetTypeMask(fragment, Other);
        const bool isTextOnly = (fragment.TypeMask() & (Other | Punctuation)) == 0;
        if (isAggressive || !isTextOnly || !IsLargeForLegacyCheck(fragment, resolution)
            || fragment.RasterInfo() == nullptr)
            continue;
        if (CWordFragmentListNode::CPtr whole = CheckInnerFragments(node))
            rechecks.push_back({fragment, wholes.AddLast(std::move(whole))->Object()});
    }
    if (wholes.IsEmpty())
        return;

    CObjectClassifier(resolution, {.AggressiveMode = isAggressive}, TTextGraphicsType::Universal)
        .CalculateQualities(wholes, pageRaster);
    for (const CRecheck& recheck : rechecks)
        SetTypeMask(recheck.Source, recheck.Source.TypeMask() & recheck.Whole.TypeMask());
}

void CheckCrossingFragments(CWordFragmentsList& list, const CWordFragmentsList& otherList, int resolution)
{
    const CWordFragmentListNode* first = otherList.First();
    for (CWordFragmentListNode& node : list) {
        CWordFragment& outer = node.Object();
        if (!IsLargeForLegacyCheck(outer, resolution) || outer.RasterInfo() == nullptr)
            continue;
        while (first != nullptr && across(outer, first->Rect()).Begin < outer.Across().Begin)
            first = first->Next();
        if (first == nullptr)
            return;

        CCrossingFragments crossing(outer);
        for (const auto* other = first; other != nullptr && across(outer, other->Rect()).Begin <= outer.Across().End;
             other = other->Next())
            crossing.CountIfInside(other->Object());
        if (crossing.IsEmpty())
            continue;
        if (const TTypeMask revised = crossing.ReviseMask(); revised != outer.TypeMask())
            SetTypeMask(outer, revised);
    }
}

} // namespace Pagora
