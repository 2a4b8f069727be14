// Turns the separator probability of the detection heads, as a gray image, into candidate separators: thin regions,
// one per separator, horizontal and vertical apart. Candidates are in the coordinates of the image given.
//
// Each orientation is searched in an image where that orientation runs down the columns, the horizontal one in the
// transposed image, after bright marks shorter than the band width have been wiped out.
#pragma once

#include "ObjectsExtraction/Src/Neural/SeparatorTrace.h"
#include "Toolset/Structures/DebugInfoLogger.h"

namespace Pagora::SeparatorsVectorizer {

using CCandidates = std::vector<Korv::CPtr<Image::IRegion>>;

// Seeds traces at the brightest point of each column in bands of rows, and follows each trace row by row. What is
// traced is erased, so a separator is traced once however many bands seed it.
class CNeuralSeparatorsVectorizerByScanning : private CDebugInfoLogger {
public:
    explicit CNeuralSeparatorsVectorizerByScanning(const VectorizationParams& params);

    // The image is gray. Candidates are appended.
    void Vectorize(const Image::IImage& image, CCandidates& horizontal, CCandidates& vertical) const;

    // Exposed for the tests of each stage. The image is the one searched, with separators running down its columns.
    std::vector<Korv::CPoint> ScanBand(const Image::IImage& image, int begin, int end) const;
    CSeparatorTrace BuildTrace(const Image::IImage& image, Korv::CPoint seed) const;
    static void EraseTrace(Image::IImage& image, const CSeparatorTrace& trace);

private:
    const VectorizationParams params;

    void findCandidates(Image::IImage& image, CCandidates& candidates) const;
};

// Keeps the weakly bright connected areas that hold a strongly bright one, whatever their length.
class CNeuralSeparatorsVectorizerByConnectivity : private CDebugInfoLogger {
public:
    explicit CNeuralSeparatorsVectorizerByConnectivity(const VectorizationParams& params);

    // The image is gray. Candidates are appended.
    void Vectorize(const Image::IImage& image, CCandidates& horizontal, CCandidates& vertical) const;

private:
    const VectorizationParams params;

    void findCandidates(Image::IImage& image, CCandidates& candidates) const;
};

} // namespace Pagora::SeparatorsVectorizer
