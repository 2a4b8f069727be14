/*
 * Works out how a born-digital word lies on the page from its rotation and writing direction, and
 * gives its text lines in page terms. The line methods first rule out vertical writing and unknown
 * orientation, then use the rotation to tell which line has the larger coordinate.
 */
#include "ObjectsExtraction/Src/Model/XTextWord.h"

namespace Pagora {

std::optional<TOrientation> CXTextWord::OrientationOf(TXRotation rotation, TXWritingDirection direction)
{
    Korv::Assert(TXRotation::None <= rotation && rotation <= TXRotation::Other);
    // A host may give a writing-direction flag that names neither way of writing: such text runs no known way, as
    // text at an odd angle does.
    if (rotation == TXRotation::Other
        || (direction != TXWritingDirection::Horizontal && direction != TXWritingDirection::Vertical))
        return std::nullopt;
    const bool isSideways = rotation == TXRotation::Clockwise || rotation == TXRotation::Counterclockwise;
    // A quarter turn swaps the axis: upright horizontal writing and turned vertical writing run
    // horizontally, the other two pairs vertically.
    return isSideways == (direction == TXWritingDirection::Vertical) ? TOrientation::Horizontal
                                                                     : TOrientation::Vertical;
}

std::optional<CXTextWord::CBaselines> CXTextWord::GetBaselines() const
{
    if (Direction == TXWritingDirection::Vertical || !Orientation())
        return std::nullopt;
    // Coordinates grow downwards and to the right. Clockwise text has its base line on the left,
    // so there, as upside down, the base line is the upper one.
    const bool isBaseLineLower = Rotation == TXRotation::None || Rotation == TXRotation::Counterclockwise;
    const int lower = isBaseLineLower ? BaseLine : SecondLine;
    const int upper = isBaseLineLower ? SecondLine : BaseLine;
    const CInterval across = Rect().Across(*Orientation());
    return CBaselines{lower != NoTextLine ? lower : across.End, upper != NoTextLine ? upper : across.Begin};
}

int CXTextWord::GetLineHeight() const
{
    if (BaseLine == NoTextLine || SecondLine == NoTextLine || !IsHorizontal()
        || Direction == TXWritingDirection::Vertical)
        return -1;
    // Positive either way up: lines at 120 and 100 upright, or 100 and 120 upside down, give 20.
    return Rotation == TXRotation::None ? BaseLine - SecondLine : SecondLine - BaseLine;
}

bool CXTextWord::HasRunWithStringAttribute() const
{
    return std::any_of(Runs.begin(), Runs.end(), [](const auto& info) {
        const IXTextRunAttributes* attributes = info->Run().GetAttributes();
        return attributes != nullptr && !attributes->GetStringAttribute().empty();
    });
}

Korv::CPtr<CXTextWord> CXTextWord::Stretch(Korv::rational scale) const
{
    Korv::CPtr<CXTextWord> copy = CreateStretchedCopy(*this, scale);
    // NoTextLine is a marker and must not be scaled. The base line rounds up and the other down:
    // 101 and 80 at one half become 51 and 40.
    if (BaseLine != NoTextLine)
        copy->BaseLine = (BaseLine * scale).Ceil();
    if (SecondLine != NoTextLine)
        copy->SecondLine = (SecondLine * scale).Floor();
    return copy;
}

} // namespace Pagora
