// Turns the detection-head outputs of a page into word fragments: printed text of both orientations, handwritten
// lines and signatures. Born-digital words, when the page has them, seed text where the page states it, keep
// components on them printed, and are handed on where the detection did not look.
#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"
#include "ObjectsExtraction/Src/Neural/GridMapping.h"
#include "ObjectsExtraction/Src/Neural/ObjectDetectionHeads.h"
#include "ObjectsExtraction/Src/Neural/ObjectsDetectionContext.h"
#include "ObjectsExtraction/Src/Neural/RowBitSets.h"
#include "Platform/Morlen/WorkSharing.h"
#include "Platform/Objects/TextGraphicsType.h"
#include "Platform/Objects/WordFragment.h"
#include "Toolset/Images/Regions.h"
#include "Toolset/Structures/DebugInfoLogger.h"

namespace Pagora {

class CTextDetector : private CDebugInfoLogger {
public:
    // The page mode in which born-digital words take part in the detection.
    static constexpr int BornDigitalModeCode = 3;

    // The heads hold MultiClassObjects, ObjectProperties, IndependentObjects, Links and TextLines, and are given
    // exactly when the context lists a rectangle; the converter goes from the working page to the page of the heads.
    // The work sharing, when given, lends threads to the parts of the detection that read the heads row by row or
    // component by component; the fragments are the same with it and without.
    CTextDetector(TTextGraphicsType script, int modeCode, int resolution, const CObjectDetectionHeadsResults* heads,
        const Image::ICoordinatesConverter* converter, const CWordFragments* horizontalXWords,
        const CWordFragments* verticalXWords, const CObjectsDetectionContext& context, bool copyXWordsOutside,
        Morlen::IWorkSharing* workSharing = nullptr);
    virtual ~CTextDetector();

    // Appends to the lists, in the working page's frame.
    void Detect(CWordFragmentsList& horizontal, CWordFragmentsList& vertical, CWordFragmentsList& handwriting) const;

private:
    class CHandwrittenLine;
    class CSignatureCluster;
    class CMergedHandwrittenLineCreator;
    class CMergedSignatureClusterCreator;
    class CSignatureClusterMergeQualityCalculator;
    class CHandwrittenLineMergeQualityCalculator;

    using CRegions = std::vector<Korv::CPtr<Image::IRegion>>;

    const CObjectDetectionHeadsResults* const heads;
    const Image::ICoordinatesConverter* const converter;
    // Whether handwriting and independent objects are looked for in the script.
    const bool isHandwritingScript;
    const CWordFragments& horizontalXWords;
    const CWordFragments& verticalXWords;
    const bool isBornDigitalMode;
    // The union of the context's rectangles in the working page; null when it lists none.
    Korv::CPtr<Image::IRegion> detectionRegion;
    const bool copyXWordsOutside;
    Morlen::IWorkSharing* const workSharing;

    static float getValue(const CHeadOutput& output, int channel, Korv::CPoint cell);
    // Of a pixel in the medians: a score above 1 percent weighs more than the score itself.
    static float getScoreWeight(float score);

    const CHeadOutput& head(TObjectDetectionHeadType type) const { return heads->Get(type); }
    // Of the MultiClassObjects grid, in which all components live.
    const Image::ICoordinatesConverter& gridConverter() const;
    Korv::CRect workingPageRect() const;
    // One region per list, in order; the lent threads find the runs of the pixels.
    CRegions createRegions(std::span<const CPixelList> lists) const;
    // Calls work(first, end) for runs of the items that together cover the count, through the work sharing.
    void forEachItemsPart(int itemCount, int itemsPerPart, const std::function<void(int first, int end)>& work) const;

    void detectObjects(
        CWordFragmentsList& horizontal, CWordFragmentsList& vertical, CWordFragmentsList& handwriting) const;

    std::vector<Korv::CPoint> collectTextSeeds(float low, float high, bool printed, bool handwriting) const;
    std::vector<Korv::CPoint> collectIndependentObjectPoints() const;
    std::vector<Korv::CPoint> collectTextLinePoints() const;
    // Drops the regions whose shorter side is at most that many points.
    void removeSmallRegions(CRegions& regions, int minSidePoints) const;
    // The candidates that extend printed or handwritten components.
    std::vector<Korv::CPoint> collectExtensionCandidates(bool printed) const;
    void extendComponents(CRegions& regions, std::span<const Korv::CPoint> candidates) const;
    CRegions splitOffHandwrittenComponents(CRegions& components) const;
    bool isPrintedComponent(const Image::IRegion* component) const;
    std::vector<float> calculateInvertedScores(const CRegions& components) const;
    std::vector<float> calculateOrientations(const CRegions& components) const;
    // The mapping goes from the MultiClassObjects grid to the ObjectProperties grid.
    float estimateOrientation(const Image::IRegion* component, const CGridMapping& toProperties) const;
    // From the MultiClassObjects grid, through the page of the heads, to the working page. Nothing is clipped.
    Korv::CPtr<Image::IRegion> mapToWorkingPage(const Image::IRegion& region) const;
    void createPrintedWordFragments(const CRegions& components, std::span<const float> invertedScores,
        std::span<const float> orientations, CWordFragmentsList& horizontal, CWordFragmentsList& vertical) const;
    void createHandwritingWordFragments(
        const CRegions& lines, const CRegions& clusters, CWordFragmentsList& output) const;

    // Handwritten lines and signature clusters.
    CRegions buildSignatureCandidates(std::span<const Korv::CPoint> points) const;
    void scaleTextLineComponents(CRegions& components) const;
    CRegions buildHandwrittenLines(const CRegions& candidates, const CRegions& groups) const;
    void buildSignatureClusters(CRegions& candidates) const;

    // Born-digital words.
    void addXWordCellsToSeeds(std::vector<Korv::CPoint>& seeds) const;
    // The cells under the meaningful words whose grid rectangle lies wholly in the MultiClassObjects region.
    void markXWordCells(const CWordFragments& words, CRowBitSets& cells) const;
    bool isCoveredByXWords(const Image::IRegion* component, bool vertical, bool horizontal, float fraction) const;
    void copyXWordFragmentsOutsideRegion(const CWordFragments& words, CWordFragmentsList& output) const;
};

} // namespace Pagora
