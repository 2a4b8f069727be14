/*
 * Recognises marks by comparing the sides of a fragment, its ink and its stroke counts as integer
 * ratios, so that the tests do not depend on resolution. CShape gathers these numbers, turned to
 * the line's orientation, and holds the tests for single strokes and dots. The dot and colon tests
 * also look at the fragment's components one by one.
 */
#include "ObjectsExtraction/Src/Text/PunctuationShapes.h"

namespace Pagora {

namespace {

// The sides and the statistics of a mark, turned so that its line is horizontal.
struct CShape {
    // 64 bits wide, so that products such as 3 * Width * Height have room.
    int64_t Width;
    int64_t Height;
    int64_t Ink;
    int64_t RowStrokes;
    int64_t ColumnStrokes;

    template<class Object>
    CShape(const Object& object, TOrientation orientation) :
        Width(object.Rect().Length(orientation)), Height(object.Rect().Thickness(orientation)),
        Ink(object.Properties().BlackPixelCount), RowStrokes(object.Properties().StrokeCount(orientation)),
        ColumnStrokes(object.Properties().StrokeCount(Across(orientation)))
    {}

    bool IsHalfFilled() const { return Width * Height <= 2 * Ink; }

    // Not much wider than high, with about one stroke in each row.
    bool IsMark() const
    {
        // For a width of 10 and a height of 20 this asks for at least 60 ink pixels, 16 to 28 row
        // strokes and at most 20 column strokes.
        return Height <= 6 * Width && 13 * Width <= 18 * Height && 3 * Width * Height <= 10 * Ink
            && 4 * Height <= 5 * RowStrokes && 5 * RowStrokes <= 7 * Height && ColumnStrokes <= 2 * Width;
    }

    // Flat, with one stroke in each column.
    bool IsDash() const
    {
        // For 20 by 4 this asks for at least 40 ink pixels, fewer than 16 row strokes and 18 to 22
        // column strokes. The loose row limit lets a dash have some breaks.
        return 3 * Height <= 2 * Width && IsHalfFilled() && RowStrokes < 4 * Height && 9 * Width <= 10 * ColumnStrokes
            && 10 * ColumnStrokes <= 11 * Width;
    }

    bool IsSquareDot() const
    {
        // The sides must differ by less than half: 10 by 14 passes, 10 by 15 does not.
        return 2 * Width < 3 * Height && 2 * Height < 3 * Width && IsHalfFilled() && 4 * Height <= 5 * RowStrokes
            && 5 * RowStrokes <= 8 * Height && 5 * ColumnStrokes <= 8 * Width;
    }
};

bool isInkWithoutHoles(const CWordFragment& fragment)
{
    return fragment.RasterInfo() != nullptr && fragment.Properties().LoopCount == 0;
}

} // namespace

bool IsMarkShape(const CWordFragment& fragment, TOrientation orientation)
{
    return fragment.RasterInfo() != nullptr && CShape(fragment, orientation).IsMark();
}

bool IsDashShape(const CWordFragment& fragment, TOrientation orientation)
{
    return fragment.RasterInfo() != nullptr && CShape(fragment, orientation).IsDash();
}

bool IsSquareDotShape(const CWordFragment& fragment)
{
    // Rows and columns have different stroke limits, so the fixed orientation makes the answer
    // independent of the line's direction.
    return fragment.RasterInfo() != nullptr && CShape(fragment, TOrientation::Horizontal).IsSquareDot();
}

bool IsDotShape(const CWordFragment& fragment, TOrientation orientation)
{
    // The empty case must be turned away here, since all_of accepts an empty list.
    if (!isInkWithoutHoles(fragment) || fragment.Components().empty() || fragment.Components().size() > 2)
        return false;
    const CShape shape(fragment, orientation);
    const auto isMark = [&](const CRasterComponent* component) { return CShape(*component, orientation).IsMark(); };
    // About one stroke in each column means that two components stand side by side along the line,
    // not one behind the other across it. A width of 20 allows 17 to 24 column strokes.
    return shape.Height <= 2 * shape.Width && shape.Width / 2 <= shape.Height
        && AreSimilarSizes(shape.ColumnStrokes, shape.Width) && std::ranges::all_of(fragment.Components(), isMark);
}

bool IsColonShape(const CWordFragment& fragment)
{
    if (!isInkWithoutHoles(fragment) || fragment.Components().size() != 2)
        return false;
    const CShape shape(fragment, TOrientation::Horizontal);
    const auto isFullWidthDot = [&](const CRasterComponent* component) {
        const CSRect& dot = component->Rect();
        return AreSimilarSizes(dot.Width(), dot.Height()) && AreSimilarSizes(dot.Width(), shape.Width);
    };
    // About two strokes in each column, with both dots nearly as wide as the whole, means that
    // they are stacked. A width of 10 asks for a height of at least 20 and 17 to 24 column
    // strokes.
    return shape.Height >= 2 * shape.Width && AreSimilarSizes(shape.ColumnStrokes, 2 * shape.Width)
        && std::ranges::all_of(fragment.Components(), isFullWidthDot);
}

} // namespace Pagora
