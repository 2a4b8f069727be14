/*
 * One call finds the separators of one orientation: raw bands come from the line image of that
 * orientation, are joined in several steps, filtered by the limits and finally rated. Vertical
 * separators are searched for in the transposed image, so the excluded region is transposed to
 * match. The joining steps go from strict to loose, and short pieces are dropped between them so
 * that they cannot be gathered into false lines. A caller that wants only raw bands gets them
 * before any joining or rating.
 */
#include "ObjectsExtraction/Src/Separators/BlackSeparatorsLowLevelExtractor.h"

#include "ObjectsExtraction/Src/Separators/BlackSeparatorsBuilder.h"
#include "ObjectsExtraction/Src/Separators/BlackSeparatorsQualityEstimator.h"
#include "ObjectsExtraction/Src/Separators/RawBlackSeparators.h"
#include "ObjectsExtraction/Src/Separators/SeparatorLists.h"
#include "Toolset/Images/Regions.h"

#include <cstdlib>

namespace Pagora {
namespace {

// Pieces that touch end to end must both be about as thick as their contact.
constexpr Korv::rational MinThicknessToContact{2, 3};
constexpr Korv::rational MaxThicknessToContact{4, 3};

// Long pieces gather even the smallest crumbs across narrow gaps. Once those that are left over have been dropped,
// shorter pieces may reach further.
constexpr CBlackSeparatorsBuilder::CParams FirstPass{
    .MaxShift = CPoints{3, 2}, .MaxGap = CPoints{2}, .MaxOverlap = CPoints{0}, .MinSeedLength = CPoints{36}};
constexpr CBlackSeparatorsBuilder::CParams SecondPass{
    .MaxShift = CPoints{3, 2}, .MaxGap = CPoints{10, 3}, .MaxOverlap = CPoints{1, 2}, .MinSeedLength = CPoints{13}};
constexpr CPoints AggressiveMinSeedLength{9};

constexpr CPoints DuplicateTolerance{1, 2};

// A band that lies along a word which runs across it is a stroke of one letter.
void dropSeparatorsAlongAttributedXWords(const CXTextWords& words, CBlackSeparatorsList& separators)
{
    separators.DeleteIf([&words](const CBlackSeparatorListNode& separator) {
        // Only a band wholly within the extent of the word goes. Beside a word that spans 95 to
        // 135, a band from 100 to 130 is dropped, while one from 90 to 200 stays.
        return std::ranges::any_of(words.GetNearbyRectObjects(separator.Rect()), [&](const CXTextWord* word) {
            return word->IsHorizontal() == separator->IsVertical() && word->HasRunWithStringAttribute()
                && word->Rect().Along(separator->Orientation()).Contains(separator->Along());
        });
    });
}

// Each separator absorbs the later ones that belong with it, of those that begin across less than `reach` after it
// ends.
template<class Predicate>
void absorbFollowers(CBlackSeparatorsList& separators, TOrientation orientation, int reach, Predicate belongTogether)
{
    SortByCrossPosition(separators, orientation);
    for (CBlackSeparatorListNode& node : separators) {
        const CBlackSeparator& separator = node.Object();
        CBlackSeparatorListNode* next = node.Next();
        // The end is read anew each time, so a separator that has grown thicker by a merge reaches
        // further. The sort order allows the search to stop at the first one out of reach.
        while (next != nullptr && next->Object().Across().Begin < separator.Across().End + reach) {
            // The step to the next node comes first, because the follower may be detached below
            // and would then no longer lead on.
            CBlackSeparatorListNode& follower = *std::exchange(next, next->Next());
            if (belongTogether(separator, follower.Object())) {
                MergeBlackSeparators(node, follower);
                follower.Detach();
            }
        }
    }
}

void joinTouchingPieces(CBlackSeparatorsList& separators, TOrientation orientation)
{
    absorbFollowers(separators, orientation, 0, [](const CBlackSeparator& a, const CBlackSeparator& b) {
        if (a.Along().Begin != b.Along().End && a.Along().End != b.Along().Begin)
            return false;
        // The order and the zero reach ensure that the second piece begins before the first ends,
        // so the contact is positive. For pieces at 100 to 106 and 101 to 107 it is 5, and an
        // estimated thickness of 6 lies between 10/3 and 20/3. Were the second at 103, the contact
        // would be 3 and the upper bound 4, so they would stay apart.
        const int contact = a.Across().End - b.Across().Begin;
        const auto fitsContact = [contact](Korv::rational thickness) {
            return MinThicknessToContact * contact < thickness && thickness < MaxThicknessToContact * contact;
        };
        return fitsContact(a.EstimateThickness()) && fitsContact(b.EstimateThickness());
    });
}

// The two sides of a rule that a white streak has split along its length.
void mergeNearDuplicates(CBlackSeparatorsList& separators, TOrientation orientation, int tolerance)
{
    // The extra pixel admits a streak as wide as the tolerance itself. With a tolerance of 2 and a
    // side that ends at 104, the other side may begin at 106 but not at 107.
    absorbFollowers(separators, orientation, tolerance + 1, [=](const CBlackSeparator& a, const CBlackSeparator& b) {
        return std::abs(a.Along().Begin - b.Along().Begin) < tolerance
            && std::abs(a.Along().End - b.Along().End) < tolerance;
    });
}

void filterByLimits(CBlackSeparatorsList& separators, const CBlackSeparatorLimits& limits)
{
    separators.DeleteIf([&](const auto& node) { return !limits.Admit(node.Rect(), node->Orientation()); });
}

void joinAcrossGaps(
    CBlackSeparatorsList& separators, const CBlackSeparatorLimits& limits, int resolution, bool isAggressive)
{
    CBlackSeparatorsBuilder(resolution, FirstPass).Build(separators);
    // Length and ratio are relaxed, since the second pass may still lengthen a piece. With a
    // minimum of 60 pixels and a ratio of 8, pieces under 30 pixels, or 15 in aggressive mode, or
    // under 4 to 1 go now. Thickness is not relaxed, as merging never makes a piece thinner.
    filterByLimits(separators,
        {.MinLength = limits.MinLength / (isAggressive ? 4 : 2),
            .MaxThickness = limits.MaxThickness,
            .MinRatio = limits.MinRatio / 2});

    CBlackSeparatorsBuilder::CParams secondPass = SecondPass;
    if (isAggressive)
        secondPass.MinSeedLength = AggressiveMinSeedLength;
    CBlackSeparatorsBuilder(resolution, secondPass).Build(separators);
}

} // namespace

CBlackSeparatorsLowLevelExtractor::CBlackSeparatorsLowLevelExtractor(
    const Image::IImage& image, const Image::IImage& transposedImage, const Image::IRegion& searchRegion) :
    lineImages{&image, &transposedImage},
    searchRegion(&searchRegion), resolution(Image::GetImageResolution(image))
{}

CBlackSeparatorsList CBlackSeparatorsLowLevelExtractor::Extract(const CParams& params) const
{
    const TOrientation orientation = params.Orientation;
    const CBlackSeparatorLimits limits{.MinLength = params.MinLength.ToPixels(resolution),
        .MaxThickness = params.MaxThickness.ToPixels(resolution),
        .MinRatio = params.MinRatio};
    CBlackSeparatorsList separators =
        BuildRawSeparators({limits, orientation, params.ExclusionMode, params.IsInInvertedZone},
            *lineImages[orientation], *createExcludedRegion(orientation));
    if (params.IsRawOnly)
        return separators;

    // Strokes of letters must go before any joining, since a stroke merged into a longer line
    // would no longer fit inside its word.
    if (params.XTextWords != nullptr)
        dropSeparatorsAlongAttributedXWords(*params.XTextWords, separators);
    joinTouchingPieces(separators, orientation);
    joinAcrossGaps(separators, limits, resolution, params.IsAggressive);
    // The full limits apply only now, after the last joining across gaps. They come before the
    // merging of duplicates, so each side of a split rule must pass on its own.
    filterByLimits(separators, limits);
    mergeNearDuplicates(separators, orientation, DuplicateTolerance.ToPixels(resolution));

    const CBlackSeparatorsQualityEstimator estimator(
        limits, params.IsAggressive, *lineImages[orientation], *lineImages[Across(orientation)]);
    // The rating comes last because each merge changes the shape that is to be rated.
    estimator.EstimateQualities(separators);
    return separators;
}

// In the coordinates of the orientation's line image.
Korv::CPtr<Image::IRegion> CBlackSeparatorsLowLevelExtractor::createExcludedRegion(TOrientation orientation) const
{
    const Korv::CPtr<Image::IRegion> excluded = CreateRegionFromRect(Image::GetImageRect(*lineImages.Horizontal));
    // The search region is in page coordinates, so it is subtracted before the result is
    // transposed.
    excluded->Subtract(*searchRegion);
    if (orientation == TOrientation::Vertical)
        excluded->Transpose();
    return excluded;
}

} // namespace Pagora
