// Turns the detection heads' output into checkmarks of the working frame: the cells that the network scores as
// checkmarks, joined by the pixel links, tell square from round by the square-checkmark channel. Checkbox characters
// of the born-digital text are added where the network did not look.
#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"
#include "ObjectsExtraction/Src/Neural/ObjectDetectionHeads.h"
#include "ObjectsExtraction/Src/Neural/ObjectsDetectionContext.h"
#include "Toolset/Structures/DebugInfoLogger.h"

namespace Pagora {

struct CCheckmarkDetection {
    CSRect Rect;
    CQuality Quality;

    friend bool operator==(const CCheckmarkDetection&, const CCheckmarkDetection&) = default;
};

using CCheckmarkDetections = std::vector<CCheckmarkDetection>;

// Serves one page once.
class CCheckmarksDetector : private CDebugInfoLogger {
public:
    // The heads, with the MultiClassObjects, Links and ObjectProperties outputs, are given exactly when the context
    // lists a region. The converter maps the working frame to the page of the heads, and the words are the
    // born-digital word fragments, or null. Nothing is owned.
    CCheckmarksDetector(int resolution, const CObjectDetectionHeadsResults* heads,
        const Image::ICoordinatesConverter* converter, const CObjectsDetectionContext& context,
        const CWordFragments* horizontalWords, const CWordFragments* verticalWords, bool useXText);
    virtual ~CCheckmarksDetector() = default;

    // Empties both first. Checkbox characters count as square.
    void Detect(CCheckmarkDetections& square, CCheckmarkDetections& round) const;

private:
    // Cells that the network scores as checkmarks at least this much start components, and the strongest links join
    // them.
    static constexpr float ScoreThreshold = 0.5F;
    static constexpr float LinkThreshold = 0.5F;
    // Links this strong let a component take in the cells around it.
    static constexpr float RefinementThreshold = 0.2F;
    // A mark must be thicker than this on both sides.
    static constexpr int MinSidePoints = 2;
    // A mark whose square-checkmark probability is above this is square.
    static constexpr double SquareThreshold = 0.5;

    const CObjectDetectionHeadsResults* heads;
    Korv::CPtr<const Image::ICoordinatesConverter> converter;
    // The union of the context's regions, in the working frame; null when it lists none.
    Korv::CPtr<const Image::IRegion> detectionRegion;
    const CWordFragments* horizontalWords;
    const CWordFragments* verticalWords;
    const bool useXText;

    const CHeadOutput& head(TObjectDetectionHeadType type) const { return heads->Get(type); }
    void collectDetections(CCheckmarkDetections& square, CCheckmarkDetections& round) const;
    std::vector<Korv::CPoint> collectScorePoints(float threshold) const;
    void removeSmallComponents(std::vector<Korv::CPtr<Image::IRegion>>& components) const;
    bool isSquare(const Image::IRegion& component) const;
    std::optional<CCheckmarkDetection> createDetection(const Image::IRegion& component) const;
    void addXTextCheckmarks(const CWordFragments& words, CCheckmarkDetections& square) const;
};

// Clears the list first. The checkmarks have no components.
void CreateCheckmarksFromDetections(
    const CCheckmarkDetections& detections, TCheckmarkType type, CCheckmarksList& checkmarks);

} // namespace Pagora
