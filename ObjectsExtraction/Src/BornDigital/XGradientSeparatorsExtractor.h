#pragma once

#include "ObjectsExtraction/Src/BornDigital/XExtractionContext.h"
#include "ObjectsExtraction/Src/BornDigital/XVectorImage.h"
#include "ObjectsExtraction/Src/Model/XTextWord.h"
#include "Toolset/Structures/DebugInfoLogger.h"

#include <memory>

namespace Pagora {

// Finds the coloured bands that text stands on: drawings of solid filled rectangles and thick straight strokes, joined
// with the touching ones of a like colour in their row or column. A band is at least an inch long where the size
// matters, and strokes count from a width that follows from a step of 12 points.
class CXGradientSeparatorsExtractor : private CDebugInfoLogger {
public:
    explicit CXGradientSeparatorsExtractor(const CXExtractionContext& context);

    // A drawing that is a band by itself is returned as it is, before the bands of several drawings, which are new.
    // The drawings of the bands leave their array only when the raster is not looked at.
    CXArray<CXVectorImage> Extract(const CXTextWords& words, CXArray<CXVectorImage>& vectorImages) const;

    // Drawings that are being joined into one band. Their array outlives it.
    struct CGroup;

private:
    using CGroups = std::vector<std::unique_ptr<CGroup>>;

    const bool isStrict;
    const bool isOnlyX;
    const int minLength;
    const int step;

    CGroups CreateCandidates(const CXArray<CXVectorImage>& images) const;
    // Whether anything was joined, along rows or along columns.
    static bool MergeOnce(CGroups& groups);
    static bool MergeLines(TOrientation orientation, CGroups& groups);
    static void ChainLine(TOrientation orientation, std::vector<CGroup*>& line, CGroups& merged);
    bool PassesTextTest(const CGroup& group, const CXTextWords& words) const;
    CXArray<CXVectorImage> CreateResults(const CGroups& groups, CXArray<CXVectorImage>& vectorImages) const;
};

} // namespace Pagora
