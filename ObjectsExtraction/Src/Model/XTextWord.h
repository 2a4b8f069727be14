#pragma once

#include "Platform/Objects/WordFragment.h"

namespace Pagora {

// A piece of born-digital text that the page shows as one word.
class CXTextWord : public CRectangularObject {
public:
    // In the order in which their pieces were joined.
    CXTextRunInfos Runs;
    TXRotation Rotation = TXRotation::None;
    TXWritingDirection Direction = TXWritingDirection::Horizontal;
    // The base line and the line along the tops of the letters, as coordinates across the text, or NoTextLine.
    int BaseLine = NoTextLine;
    int SecondLine = NoTextLine;
    bool IsOrientationKnown = true;
    // False for a short piece of a CJK page that may be a hieroglyph or a number.
    bool IsAlphabetic = true;
    bool IsLightOnDark = false;

    using CRectangularObject::CRectangularObject;

    // The way the text runs on the page; nothing when it is rotated by an odd angle or written neither way.
    static std::optional<TOrientation> OrientationOf(TXRotation rotation, TXWritingDirection direction);
    std::optional<TOrientation> Orientation() const { return OrientationOf(Rotation, Direction); }
    bool IsHorizontal() const { return Orientation() == TOrientation::Horizontal; }
    bool IsVertical() const { return Orientation() == TOrientation::Vertical; }

    // The two lines in page order, whichever way up the text is.
    struct CBaselines {
        // Further down, or further right.
        int Lower;
        int Upper;
    };
    // A side of the rectangle stands in for a missing line. Nothing for vertical writing or an odd angle.
    std::optional<CBaselines> GetBaselines() const;
    // The distance between the lines of horizontal writing that is upright or upside down; otherwise -1.
    int GetLineHeight() const;
    bool HasRunWithStringAttribute() const;

    // A scaled copy on the current memory manager.
    Korv::CPtr<CXTextWord> Stretch(Korv::rational scale) const;
};

// Born-digital objects come in arrays that grow as they are read.
template<>
struct CObjectsPageKindOf<CXTextWord> {
    static constexpr TObjectsPageKind Kind = TObjectsPageKind::Growable;
};
using CXTextWords = CRectangularObjectsContainer<CXTextWord>;

} // namespace Pagora
