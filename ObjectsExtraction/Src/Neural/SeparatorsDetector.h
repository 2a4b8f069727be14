// Turns the separator probability of the detection heads into black separators of the working frame. Where the
// networks did not look, the page's born-digital rules stand in for them when the detection context says that the
// content speaks for the page there.
#pragma once

#include "ObjectsExtraction/Src/Model/XBlackSeparator.h"
#include "ObjectsExtraction/Src/Neural/ObjectDetectionHeads.h"
#include "ObjectsExtraction/Src/Neural/ObjectsDetectionContext.h"
#include "ObjectsExtraction/Src/Neural/SeparatorsVectorizer.h"
#include "Toolset/Structures/DebugInfoLogger.h"

namespace Pagora {

enum class TSeparatorsVectorizationMethod {
    Scanning,
    Connectivity,
    // Stands for the scanning one.
    Default
};

// Serves one page once.
class CSeparatorsDetector : private CDebugInfoLogger {
public:
    // The heads hold the separators output exactly when the context lists a region; either may be missing only with
    // the other. The born-digital rules, when the page has any, are in the working frame. Nothing is owned.
    CSeparatorsDetector(const CObjectDetectionHeadsResults* heads, const CXBlackSeparators* xSeparators, int resolution,
        const CObjectsDetectionContext& context);

    // Empties both lists first. Neural separators come first, in the order found; born-digital ones follow.
    void Detect(CBlackSeparatorsList& horizontal, CBlackSeparatorsList& vertical) const;

private:
    // How the vectorizer tells separators from what is merely bright in the separators grid.
    static constexpr SeparatorsVectorizer::VectorizationParams SearchParams{
        .BandWidth = 9, .SeedThreshold{3, 10}, .TraceThreshold{1, 5}, .MaxGaps = 1};
    // A neural separator is trusted about as far as this.
    static constexpr Korv::rational NeuralSeparatorQuality{9, 10};

    // The separator probability of each cell of the separators grid, as gray.
    Korv::CPtr<const Image::IImage> channelImage;
    // From the working frame to the separators grid.
    Korv::CPtr<Image::ICompoundCoordinatesConverter> workingToGrid;
    const CXBlackSeparators* xSeparators;
    const TSeparatorsVectorizationMethod method = TSeparatorsVectorizationMethod::Scanning;
    const CObjectsDetectionContext& context;
    // The part of the page that the networks looked at, in the working frame.
    Korv::CPtr<const Image::IRegion> detectionRegion;

    bool canVectorize() const;
    // The networks may have looked only at a strip that holds the centre of no working pixel, as a region of the last
    // row of a page image that is much larger than the working page; they have then seen nothing of it.
    bool coversWorkingPixels() const;
    void vectorizeSeparators(CBlackSeparatorsList& horizontal, CBlackSeparatorsList& vertical) const;
    // Copies of the candidates that lie wholly in the region.
    static SeparatorsVectorizer::CCandidates selectInside(
        const Image::IRegion& gridRegion, const SeparatorsVectorizer::CCandidates& candidates);
    void createSeparatorNodes(const SeparatorsVectorizer::CCandidates& candidates, TOrientation orientation,
        CBlackSeparatorsList& separators) const;
    void addXSeparators(CBlackSeparatorsList& horizontal, CBlackSeparatorsList& vertical) const;
};

} // namespace Pagora
