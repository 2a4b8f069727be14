#pragma once

#include "ObjectsExtraction/Src/BornDigital/XDottedSeparator.h"
#include "ObjectsExtraction/Src/BornDigital/XExtractionContext.h"
#include "ObjectsExtraction/Src/BornDigital/XVectorImage.h"
#include "ObjectsExtraction/Src/Model/XTextWord.h"
#include "Toolset/Structures/DebugInfoLogger.h"

#include <memory>
#include <unordered_set>

namespace Pagora {

enum class TXDottedSource { VectorImages, TextRuns };

// Finds dashed lines among the drawings of a page, and leaders among its characters: runs of full stops, ellipses or
// hyphens. Each drawing of dashed strokes and each run of filler characters is a hypothesis; hypotheses are joined
// along rows and columns, and kept when their dots, their size, the text that crosses them and their neighbours allow.
class CXDottedSeparatorsExtractor : private CDebugInfoLogger {
public:
    explicit CXDottedSeparatorsExtractor(const CXExtractionContext& context);

    // Appends to the separators. The images that become separators leave their array; the others keep their order.
    void Extract(TXDottedSource source, const CXTextWords& words, CXArray<CXVectorImage>& vectorImages,
        CXArray<CXDottedSeparator>& separators) const;

    class CHypothesis;
    class CHypothesisByVectorImages;
    class CHypothesisByTextRuns;

    // The images that became separators, by identity.
    using CConsumedImages = std::unordered_set<const CXVectorImage*>;

private:
    using CHypotheses = std::vector<std::unique_ptr<CHypothesis>>;

    CXExtractionContext context;
    // A shorter leader is a few full stops of text.
    const int minDotCount;
    const int minLength;
    const Korv::rational minLengthToThickness;
    // The widest gap between two pieces of one line, in pixels.
    const int maxGap;

    static CHypotheses CreateHypothesesByVectorImages(const CXArray<CXVectorImage>& images);
    void CreateHypothesesByTextRuns(CHypotheses& hypotheses) const;
    void FindFillerRuns(const IXTextRun& run, CHypotheses& hypotheses) const;
    void MergeHypotheses(CHypotheses& hypotheses) const;
    void FilterHypotheses(const CXTextWords& words, CHypotheses& hypotheses) const;
    static bool IsCrossedByText(const CSRect& rect, const CXTextWords& words);
};

} // namespace Pagora
