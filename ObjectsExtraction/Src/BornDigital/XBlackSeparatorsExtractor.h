#pragma once

#include "ObjectsExtraction/Src/BornDigital/XExtractionContext.h"
#include "ObjectsExtraction/Src/BornDigital/XRasterImage.h"
#include "ObjectsExtraction/Src/BornDigital/XVectorImage.h"
#include "ObjectsExtraction/Src/Model/XBlackSeparator.h"
#include "ObjectsExtraction/Src/Model/XTextWord.h"
#include "Toolset/Structures/DebugInfoLogger.h"

#include <memory>
#include <unordered_set>

namespace Pagora {

// Finds solid rules among the pictures, the drawings and the underscores of a page. Each picture, each drawing of solid
// strokes and filled rectangles, and each run of underscores is a hypothesis; hypotheses of one kind are joined along
// rows and columns, and kept when their size, the text that crosses them and their neighbours allow.
class CXBlackSeparatorsExtractor : private CDebugInfoLogger {
public:
    explicit CXBlackSeparatorsExtractor(const CXExtractionContext& context) :
        CDebugInfoLogger(context.Resolution), context(context)
    {}

    // Those made of pictures first, then of drawings, then of underscores. The images that become separators leave
    // their arrays; the others keep their order.
    CXArray<CXBlackSeparator> Extract(
        const CXTextWords& words, CXArray<CXRasterImage>& rasterImages, CXArray<CXVectorImage>& vectorImages) const;

    // Whether two parallel hypotheses lie so close, within half the greater thickness, and overlap so much, half the
    // shorter length, that they are more likely the edges of one thing than two rules.
    static bool AreConflicting(const CSRect& a, const CSRect& b);
    // Whether each rectangle conflicts with another one.
    static std::vector<bool> FindConflicts(std::span<const CSRect> rects);

    class CHypothesis;
    class CHypothesisByRasterImages;
    class CHypothesisByVectorImages;
    class CHypothesisByTextRuns;

    // The images that became separators, by identity.
    using CConsumedImages = std::unordered_set<const CRectangularObject*>;

private:
    // The kinds of evidence, each searched apart from the others.
    enum class TSource { VectorImages, RasterImages, TextRuns };
    using CHypotheses = std::vector<std::unique_ptr<CHypothesis>>;

    // Limits of the size filter.
    struct CSizeLimits {
        int MinLength;
        int MaxThickness;
        int MinLengthToThickness;
    };

    CXExtractionContext context;

    void ExtractFromSource(TSource source, const CXTextWords& words, CXArray<CXRasterImage>& rasterImages,
        CXArray<CXVectorImage>& vectorImages, CXArray<CXBlackSeparator>& separators) const;
    static CHypotheses CreateHypothesesByRasterImages(const CXArray<CXRasterImage>& images);
    static CHypotheses CreateHypothesesByVectorImages(const CXArray<CXVectorImage>& images);
    void CreateHypothesesByTextRuns(CHypotheses& hypotheses) const;
    void FindUnderscoreRuns(const IXTextRun& run, CHypotheses& hypotheses) const;
    void MergeHypotheses(CHypotheses& hypotheses) const;
    void FilterHypotheses(TSource source, const CXTextWords& words, CHypotheses& hypotheses) const;
    CSizeLimits GetSizeLimits(TSource source) const;
    static bool IsCrossedByText(const CSRect& rect, const CXTextWords& words);
};

} // namespace Pagora
