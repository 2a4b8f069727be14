/*
 * Decides by fixed rules whether a fragment can be a CJK letter or a part of one. The box and
 * raster counts are copied into a shape, which then passes through tests in a set order: size,
 * mesh and solidity refuse it, simple strokes are accepted at once, and three more tests refuse
 * thin or line-like shapes. What is still undecided must keep to each range in the feature table.
 * The order matters, since an early acceptance spares simple strokes the later tests. Lengths are
 * judged against the resolution, so the limits hold for different scans.
 */
#include "ObjectsExtraction/Src/Cjk/CjkLetterRules.h"

#include "Platform/Objects/WordFragment.h"
#include "Toolset/Statistics/NumericalTools.h"

namespace Pagora::Pg7CjkObjectClassifier {

namespace {

using Korv::rational;

// The features that are lengths are stated at this resolution.
constexpr int FeatureResolution = 75;

// The fields are 64 bits wide because the rules multiply them with each other and with constants,
// as in the ink by 75 or the square of the longer side. Several fields also serve as divisors in
// the table, among them the sides, the ink, both run counts and the resolution, so a shape must
// not reach the table with a zero in one of those.
struct CShape {
    int64_t Width;
    int64_t Height;
    int64_t Ink;
    int64_t Holes;
    int64_t RowRuns;
    int64_t ColumnRuns;
    int64_t LongestRowRun;
    // In pixels.
    int64_t Inch;

    int64_t Area() const { return Width * Height; }
    int64_t Longer() const { return std::max(Width, Height); }
    int64_t Shorter() const { return std::min(Width, Height); }
    int64_t MoreRuns() const { return std::max(RowRuns, ColumnRuns); }
    int64_t FewerRuns() const { return std::min(RowRuns, ColumnRuns); }
    // The height that is left for holes beside one stroke.
    int64_t FreeHeight() const { return Height - RoundedDivide(Ink, RowRuns); }
};

// A feature, and the range that it keeps to in CJK letters, ends included.
struct CFeatureRule {
    // A plain function pointer, which a lambda without captures converts to, so the whole table
    // can be a constant.
    rational (*CalculateFeature)(const CShape&);
    CRationalRange Bounds;
};

// clang-format off
constexpr CFeatureRule FeatureRules[] = {
    // Proportions and the weight of the strokes.
    {[](const CShape& s) { return rational(s.Width, s.Height); },                                {{1, 12}, {35, 2}}},
    {[](const CShape& s) { return rational(s.Ink * FeatureResolution, s.RowRuns * s.Inch); },    {{425, 1000}, {429, 10}}},
    {[](const CShape& s) { return rational(s.Ink, s.Height * s.RowRuns); },                      {{25, 576}, {70, 4}}},
    {[](const CShape& s) { return rational(s.Ink, s.Area()); },                                  {{16, 210}, 1}},
    // The number of strokes, and the room between them.
    {[](const CShape& s) { return rational(s.RowRuns * s.Inch, s.Area() * FeatureResolution); }, {{4, 300}, {460, 345}}},
    {[](const CShape& s) { return rational(s.RowRuns, s.Width); },                               {{2, 35}, 16}},
    {[](const CShape& s) { return rational(s.RowRuns, s.Height); },                              {1, {157, 12}}},
    {[](const CShape& s) { return rational(s.RowRuns, s.Longer()); },                            {{2, 35}, {197, 49}}},
    {[](const CShape& s) { return rational(s.Ink, s.Longer() * s.Longer()); },                   {{115, 4489}, 1}},
    {[](const CShape& s) { return rational(s.Area() - s.Ink, (s.RowRuns + s.Height) * s.Height); }, {0, 4}},
    {[](const CShape& s) { return rational(s.ColumnRuns, s.Width); },                            {{3, 5}, {283, 54}}},
    {[](const CShape& s) { return rational(s.ColumnRuns, s.RowRuns); },                          {{2, 24}, {35, 2}}},
    {[](const CShape& s) { return rational(s.Ink, s.Height * s.ColumnRuns); },                   {{388, 5929}, 1}},
    {[](const CShape& s) { return rational(s.LongestRowRun, s.Height); },                        {{1, 20}, {35, 2}}},
    {[](const CShape& s) { return rational(s.MoreRuns() * s.LongestRowRun, s.Ink); },            {{1108, 1000}, {4623, 115}}},
    {[](const CShape& s) { return rational(s.RowRuns + s.ColumnRuns, s.Longer()); },             {{37, 35}, {402, 49}}},
    // Holes.
    {[](const CShape& s) { return rational(s.Height * s.Holes, s.Width); },                      {0, {1840, 49}}},
    {[](const CShape& s) { return rational(s.FreeHeight() * s.Holes, s.Width); },                {{-20, 29}, {1702, 49}}},
    {[](const CShape& s) { return rational(s.Height * s.Holes, s.FewerRuns()); },                {0, {1072, 76}}},
    {[](const CShape& s) { return rational(s.FreeHeight() * s.Holes, s.FewerRuns()); },          {{-3, 2}, 12}},
    {[](const CShape& s) { return rational(s.Holes, s.FewerRuns()); },                           {0, {22, 37}}},
    {[](const CShape& s) { return rational(s.Holes, s.Ink); },                                   {0, {1, 4}}},
    // Sizes: of the mean run, and of the whole.
    {[](const CShape& s) { return rational(32 * s.Ink, s.RowRuns + s.ColumnRuns); },             {{16161, 1000}, {323008, 430}}},
    {[](const CShape& s) { return rational(2 * s.Width * FeatureResolution, s.Inch); },          {{3, 2}, 250}},
    {[](const CShape& s) { return rational(2 * s.Height * FeatureResolution, s.Inch); },         {{3, 2}, 271}},
};
// clang-format on

bool CheckFeatureBounds(const CShape& shape)
{
    // One feature out of its range refuses the shape, and the features after it are not
    // calculated. A new row can therefore make the rules stricter but not looser.
    return std::ranges::all_of(
        FeatureRules, [&](const CFeatureRule& rule) { return rule.Bounds.Contains(rule.CalculateFeature(shape)); });
}

// The longer side must lie between 1/60 of an inch and 11/6 inches. At a resolution of 300 that is
// from 5 to 550 pixels, ends included.
bool hasLetterSize(const CShape& s)
{
    return RoundedDivide(s.Inch, 60) <= s.Longer() && s.Longer() <= RoundedDivide(11 * s.Inch, 6);
}

// More than one hole for every two pixels of width, in a shape longer than a quarter of an inch.
// At 300, a shape 100 wide and 80 tall is a mesh from 51 holes on.
bool isMesh(const CShape& s)
{
    return s.Longer() > RoundedDivide(s.Inch, 4) && 2 * s.Holes > s.Width;
}

// At most one pixel in 90 is white: a box of 10 by 9 with a single white pixel still counts. This
// is tested before isPlainStroke, so a completely filled bar is refused although it is oblong.
bool isSolid(const CShape& s)
{
    return 90 * s.Ink >= 89 * s.Area();
}

// Oblong, and either spanned by one run or with one run at each position of its length.
bool isPlainStroke(const CShape& s)
{
    // The sides must differ by more than 4 to 3, and one hole is tolerated. A stroke 10 wide and
    // 40 tall with 41 row runs passes if it has no more column runs than that, because 41 is
    // within one of its length.
    const bool isOblong = 3 * s.Longer() > 4 * s.Shorter() && s.Holes < 2 && s.Longer() < s.Inch;
    return isOblong && (s.Width - s.LongestRowRun < 2 || std::abs(s.Longer() - s.MoreRuns()) < 2);
}

// Allows about 1% more runs than rows for ragged edges: 101 runs in 100 rows pass and 102 do not.
// Below 84 rows the allowance is less than one run, so there a single extra one fails.
bool hasOneRunPerRow(const CShape& s)
{
    return 1000 * s.RowRuns < 1012 * s.Height;
}

// Large and thin, as where two rules meet.
bool isRulesJunction(const CShape& s)
{
    // The last three conditions keep the rows near one run each and the mean run below 2/15 of the
    // width or height. hasOneRunPerRow has already accepted shapes with hardly more runs than
    // rows, so for a height of 150 this test decides on 152 to 160 row runs.
    return 4 * s.Shorter() > s.Inch && s.LongestRowRun == s.Width && s.Holes == 0 && 7 * s.Ink < s.Area()
        && 15 * s.RowRuns <= 16 * s.Height && 15 * s.Ink < 2 * s.Width * s.RowRuns
        && 15 * s.Ink < 2 * s.Height * s.ColumnRuns;
}

// Long and thin with one run in each column, as a bent rule or a brace.
bool isLongLine(const CShape& s)
{
    // At 300 the shape must be over 300 pixels wide and over 60 tall, with ink on less than a
    // fifth of its box. Column runs may exceed the width by just under 5%, which leaves room for
    // small breaks and spurs.
    return 5 * s.Ink < s.Area() && 20 * s.ColumnRuns < 21 * s.Width && 5 * s.Height > s.Inch && 2 * s.RowRuns < s.Width
        && s.Width > s.Inch;
}

} // namespace

bool IsCjkLetter(const CWordFragment& fragment, int resolution)
{
    const CRasterProperties& properties = Korv::NotNull(fragment.RasterInfo()).Properties();
    const CShape shape{.Width = fragment.Rect().Width(),
        .Height = fragment.Rect().Height(),
        .Ink = properties.BlackPixelCount,
        .Holes = properties.LoopCount,
        .RowRuns = properties.HorizontalStrokeCount,
        .ColumnRuns = properties.VerticalStrokeCount,
        .LongestRowRun = properties.MaxHorizontalStroke,
        .Inch = resolution};

    if (!hasLetterSize(shape) || isMesh(shape) || isSolid(shape))
        return false;
    // Accepted before the table, which simple strokes can fail. A stroke 2 wide and 40 tall with 2
    // column runs and 40 row runs has a ratio of 1/20, below the lower bound of 2/24, yet it is
    // kept here.
    if (isPlainStroke(shape) || hasOneRunPerRow(shape))
        return true;
    if (shape.Shorter() < 2 || isRulesJunction(shape) || isLongLine(shape))
        return false;
    return CheckFeatureBounds(shape);
}

} // namespace Pagora::Pg7CjkObjectClassifier
