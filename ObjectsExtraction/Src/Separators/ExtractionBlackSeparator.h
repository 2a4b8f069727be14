// A black separator while the scan is still following it. It runs down the lines of the scan, so each stroke is one of
// its cross-sections.
#pragma once

#include "ObjectsExtraction/Src/Raster/ExtractionRasterComponent.h"
#include "Platform/Korv/Rational.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Pagora {

struct CExtractionBlackSeparatorData : CExtractionRasterComponentData {
    // The sum of (start + end) * length over the strokes: twice the first moment of the pixels' columns.
    int64_t CenterSum = 0;
    // Pieces of nearly constant cross extent that cover all its lines, from the top.
    std::vector<CSRect> Strips;

    void AddStroke(CRleStroke stroke, int overlap);
    void MergeData(const CExtractionBlackSeparatorData& other);

    // The strips that span both lists on every line. Lines that neither covers in between are an internal error.
    static std::vector<CSRect> MergeStrips(std::span<const CSRect> a, std::span<const CSRect> b);
};

// The join rule that lets an area grow only by what looks like the next cross-section of one straight band, so that
// letters and rules that touch a separator do not become a part of it.
class CBandContinuationRule {
public:
    // A cross-section may be so many times thicker or thinner than the band's mean.
    explicit CBandContinuationRule(Korv::rational maxThicknessRatio) : maxThicknessRatio(maxThicknessRatio) {}

    bool operator()(const CExtractionBlackSeparatorData& band, CRleStroke above, CRleStroke stroke) const
    {
        return above == stroke || IsStrokeContinuation(band, stroke);
    }

    // The stroke has about the band's thickness, and one of its edges lies where the band's is expected.
    bool IsStrokeContinuation(const CExtractionBlackSeparatorData& band, CRleStroke stroke) const;

private:
    Korv::rational maxThicknessRatio;
};

} // namespace Pagora
