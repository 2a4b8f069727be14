// Finds the long strips of white that divide text: between the columns of horizontal text, and between the stacked
// blocks of vertical text. All limits follow from the measured sizes of the text.
#pragma once

#include "ObjectsExtraction/Inc/SeparatorsParams.h"
#include "ObjectsExtraction/Src/Model/Lists.h"
#include "Platform/Objects/TextGraphicsType.h"
#include "Toolset/Structures/DebugInfoLogger.h"

#include <optional>

namespace Pagora {

struct CSeparatedObject;
struct CTextProperties;

struct CWhiteSeparatorsSetup {
    int Resolution = -1;
    TTextGraphicsType Script = TTextGraphicsType::Unknown;
    bool IsAggressiveMode = false;
    // The fragments come from born-digital content alone.
    bool IsOnlyXInfo = false;
};

class CWhiteSeparatorsExtractor : public CDebugInfoLogger {
public:
    using CWords = std::span<const CWordFragment* const>;
    using CLines = std::span<const CLineFragment* const>;
    // What a white separator must not cross, such as the separators of other kinds.
    using CObstacles = std::span<const CSRect>;

    // Starts with parameters that suit the script. An unknown script is an internal error.
    explicit CWhiteSeparatorsExtractor(const CWhiteSeparatorsSetup& setup);

    // Takes a copy, in place of the script's parameters.
    void SetParams(const IWhiteSeparatorsExtractionParams& value) { params = value.Clone(); }

    // Both give the separators of the vertical text first, then those of the horizontal text.
    CWhiteSeparatorsList Extract(CLines lines, CObstacles obstacles) const;
    // The words must have been classified. Separators found between them serve only to build lines that stay in their
    // columns; the result is what lies between those lines.
    CWhiteSeparatorsList ExtractWithLineFragments(CWords words, CObstacles obstacles) const;

    // The limits for text of these sizes, in pixels.
    int GetMinSeparatorLength(const CTextProperties& text) const;
    int GetMinWhiteRectWidth(const CTextProperties& text) const;

private:
    CWhiteSeparatorsSetup setup;
    Korv::CPtr<IWhiteSeparatorsExtractionParams> params;

    void TuneParamsByTextGraphicsType();

    CWhiteSeparatorsList findBetweenLines(CLines lines, CObstacles obstacles, TOrientation textOrientation) const;
    CWhiteSeparatorsList findBetweenWords(CWords words, CObstacles obstacles, TOrientation textOrientation) const;
    std::optional<CTextProperties> CalculateTextProperties(CLines lines, CObstacles obstacles) const;
    std::optional<CTextProperties> CalculateTextProperties(CWords words, CWords allWords, CObstacles obstacles) const;
    bool hasRoomForSeparator(const std::optional<CTextProperties>& text, TOrientation textOrientation) const;
    CLineFragmentsList buildLines(CWords words, const CWhiteSeparatorsList& provisional, CObstacles obstacles,
        TOrientation textOrientation, const CTextProperties& text) const;
    CWhiteSeparatorsList RunFinder(std::vector<CSeparatedObject> objects, CObstacles obstacles,
        TOrientation textOrientation, const CTextProperties& text) const;
};

} // namespace Pagora
