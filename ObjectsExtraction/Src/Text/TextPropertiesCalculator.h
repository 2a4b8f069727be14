#pragma once

#include "Platform/Objects/LineFragment.h"
#include "Platform/Objects/TextGraphicsType.h"
#include "Toolset/Structures/DebugInfoLogger.h"

namespace Pagora {

// The estimate of a size that the fragments say too little about.
inline constexpr int UnknownTextSize = -1;

// Estimates the sizes of the text in a part of a page, in pixels. Each fragment is measured in its own orientation:
// by its rectangle or, with `useKernels`, without ascenders and descenders.
class CTextPropertiesCalculator : public CDebugInfoLogger {
public:
    using CWords = std::span<const CWordFragment* const>;
    using CLines = std::span<const CLineFragment* const>;
    // What a space between words never holds, such as separators.
    using CObstacles = std::span<const CSRect>;

    CTextPropertiesCalculator(int resolution, TTextGraphicsType script, bool isOnlyXInfo) :
        CDebugInfoLogger(resolution), script(script), isOnlyXInfo(isOnlyXInfo)
    {}

    // The thickness that half of the text's length reaches.
    int EstimateLineHeight(CWords words, bool useKernels) const;
    int EstimateLineHeightByLines(CLines lines, bool useKernels) const;

    // The empty space between a line and the next.
    int EstimateInterlineDistance(CWords words, bool useKernels, int lineHeight) const;
    int EstimateInterlineDistanceByLines(CLines lines, bool useKernels, int lineHeight) const;

    // The empty space between the words of a line.
    int EstimateWordSpacing(CWords words, bool useKernels, CObstacles obstacles, int lineHeight) const;
    int EstimateWordSpacingByLines(CLines lines, bool useKernels, CObstacles obstacles, int lineHeight) const;

private:
    class CSample;

    TTextGraphicsType script;
    // Born-digital rectangles are exact, and those of adjacent lines may touch or overlap.
    bool isOnlyXInfo;

    int estimateInterlineDistance(const CSample& sample, int lineHeight) const;
    int estimateWordSpacing(const CSample& sample, CObstacles obstacles, int lineHeight) const;
};

} // namespace Pagora
