// Finds the single CJK characters that are still in several word fragments. Fragments that look like mere parts are
// linked with their neighbours, and a linked group becomes one fragment when its image is that of one symbol.
#pragma once

#include "ObjectsExtraction/Src/Cjk/CjkWordFragmentsClassifierByProperties.h"
#include "ObjectsExtraction/Src/Text/WordsBuilderingParams.h"

namespace Pagora {

class CIsolatedHieroglyphsBuilder : public CDebugInfoLogger {
public:
    // The parameters must have the page raster. The typical text height is in pixels, and at least 1.
    CIsolatedHieroglyphsBuilder(const CWordsBuilderingParams& params, int textHeight);

    // All fragments must be classified, and the new ones are too. Each that looks like a part, merged or not, is marked
    // as an isolated hieroglyph and goes to the end of the list.
    void Build(CWordFragmentsList& fragments) const;

private:
    class CMergeQualityCalculator;

    CWordsBuilderingParams params;
    int textHeight;
    CRectangularAreasMap<const CRectangularArea> separators;
    CCjkWordFragmentsClassifierByProperties classifier;

    CQuality PartQuality(const CWordFragment& fragment) const;
    bool isDash(const CWordFragment& fragment) const;
    void classify(CWordFragmentsList& hieroglyphs) const;
};

} // namespace Pagora
