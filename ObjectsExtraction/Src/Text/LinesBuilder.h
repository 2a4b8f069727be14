// From words to lines. A line is the whole printed line of one column, with its punctuation and its accents as member
// words. The words must have been classified. Nothing here judges the lines: see CLinesFilter.
//
//     CLinesBuilder builder({.Resolution = 300, .Script = TTextGraphicsType::Latin});
//     builder.Params().SetThirdRatio(2);
//     builder.BuildFromWordFragmentsList(words, &separators.Map().Body(), lines);
#pragma once

#include "ObjectsExtraction/Inc/LineFragmentsParams.h"
#include "ObjectsExtraction/Src/Model/Lists.h"
#include "Platform/Objects/TextGraphicsType.h"
#include "Toolset/Structures/DebugInfoLogger.h"

namespace Pagora {

// The page, and which of its words a builder takes.
struct CLinesBuilderSetup {
    int Resolution = -1;
    TTextGraphicsType Script = TTextGraphicsType::Unknown;
    TOrientation Orientation = TOrientation::Horizontal;
    bool IsInverted = false;
    bool IsAggressiveMode = false;
    bool IsOnlyXInfo = false;
    // Counts only for CJK.
    bool HasFourDigitHieroglyphs = false;
};

// How a script places its marks above and below the letters.
struct CMarksGeometry {
    // They may be large, as in Thai.
    bool IsLoose = false;
    // They may be far away, as in Arabic.
    bool IsFar = false;
};

class CLinesBuilder : public CDebugInfoLogger {
public:
    // An unknown script is an internal error.
    explicit CLinesBuilder(const CLinesBuilderSetup& setup);

    // At first the script's defaults.
    ILineFragmentsBuilderingParams& Params() { return *params; }
    // Takes a copy.
    void SetParams(const ILineFragmentsBuilderingParams& value) { params = value.Clone(); }

    // Both add the lines of the words of the builder's orientation and polarity. Lines that are in the output already
    // take part in the merging. No line crosses a long enough object of the separators, which may be null.
    void BuildLineFragmentsFromSingleWords(std::span<const CWordFragment* const> words,
        const CRectangularAreasMapBody* separators, CLineFragmentsList& output) const;
    void BuildFromWordFragmentsList(
        const CWordFragmentsList& words, const CRectangularAreasMapBody* separators, CLineFragmentsList& output) const;

    // How well a small mark sits above or below a text. The line height, at least 1, limits how far it may stick out
    // beyond the ends of the text.
    static CQuality CalculateNeighbourQuality(
        const CSRect& text, const CSRect& mark, int lineHeight, CMarksGeometry geometry, TOrientation orientation);

private:
    CLinesBuilderSetup setup;
    Korv::CPtr<ILineFragmentsBuilderingParams> params;

    bool isAccepted(const CWordFragment& word) const;
    void AssemblePasses(const CRectangularAreasMapBody* separators, CLineFragmentsList& lines) const;
};

} // namespace Pagora
