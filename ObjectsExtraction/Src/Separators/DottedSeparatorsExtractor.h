// Finds the lines that are drawn as rows of dots or dashes: leaders, dashed rules, dash-dot lines.
#pragma once

#include "ObjectsExtraction/Src/BornDigital/XDottedSeparator.h"
#include "ObjectsExtraction/Src/Classifiers/ShapeResultsCache.h"
#include "ObjectsExtraction/Src/Model/Lists.h"
#include "Platform/Objects/TextGraphicsType.h"
#include "Toolset/Structures/DebugInfoLogger.h"

namespace Pagora {

class IObjectsExtractionParams;

class CDottedSeparatorsExtractor : public CDebugInfoLogger {
public:
    // Replaces the content of both lists. Every separator is rated and holds its dots. The born-digital separators are
    // in the frame of the components, or null; a separator that was rendered from one gets its links, and is not
    // suspected of being text. The words around the separators are classified with the shared results, when given.
    static void Extract(const IObjectsExtractionParams& params, int resolution, const CRasterComponents& components,
        const CXDottedSeparators* xSeparators, CDottedSeparatorsList& horizontal, CDottedSeparatorsList& vertical,
        CShapeResultsCache* sharedResults = nullptr);

private:
    using CLists = CByOrientation<CDottedSeparatorsList>;

    const TTextGraphicsType script;
    const bool isAggressiveMode;
    const bool isFastMode;
    CShapeResultsCache* const sharedResults;

    CDottedSeparatorsExtractor(
        const IObjectsExtractionParams& params, int resolution, CShapeResultsCache* sharedResults);

    CLists ExtractBothOrientations(const CRasterComponents& components, const CXDottedSeparators* xSeparators) const;
    CDottedSeparatorsList ExtractOneOrientation(const CRasterComponents& components, TOrientation orientation) const;
    static void PenalizeCrowdedSeparators(TOrientation orientation, CDottedSeparatorsList& separators);
    void RemoveLowQualityDottedSeparators(CLists& separators) const;

    void VerifyByWordFragments(const CRasterComponents& components, CLists& separators) const;
    CWordFragmentsList BuildWordFragments(
        std::span<const CRasterComponent* const> components, TOrientation orientation, bool isInverted) const;
    CWordFragmentsList buildClassifiedWords(
        std::span<const CRasterComponent* const> components, TOrientation orientation) const;
};

} // namespace Pagora
