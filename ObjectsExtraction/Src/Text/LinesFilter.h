// Drops the lines that are unlikely to be text, and decides between lines that were built from the same ink.
#pragma once

#include "ObjectsExtraction/Inc/LineFragmentsParams.h"
#include "ObjectsExtraction/Src/Model/Lists.h"
#include "Platform/Image/Image.h"
#include "Toolset/Structures/DebugInfoLogger.h"

namespace Pagora {

class CLineMarginsChecker;
class CRatedLines;

struct CLinesFilterSetup {
    int Resolution = -1;
    // The page is read from its born-digital content alone.
    bool IsOnlyXInfo = false;
    bool IsCjk = false;
};

class CLinesFilter : public CDebugInfoLogger {
public:
    // The images are black and white.
    CLinesFilter(const Image::IImage& page, const Image::IImage& transposedPage, const CLinesFilterSetup& setup);

    // At first every option is off.
    ILineFragmentsFilteringParams& Params() { return *params; }
    // Takes a copy.
    void SetParams(const ILineFragmentsFilteringParams& value) { params = value.Clone(); }

    // Each list holds lines of its own orientation only, and keeps its order. A line with a word on the excluded
    // region, which may be null, is dropped too.
    void Filter(const Image::IRegion* excluded, CLineFragmentsList& horizontal, CLineFragmentsList& vertical) const;

    // The ascending indices of the large irregular words of low quality, which are likely to be pictures. None unless
    // the parameters ask for them.
    std::vector<int> FindLargeNonTextFragments(std::span<const CWordFragment* const> words) const;

private:
    Korv::CPtr<const Image::IImage> page;
    Korv::CPtr<const Image::IImage> transposedPage;
    CLinesFilterSetup setup;
    Korv::CPtr<ILineFragmentsFilteringParams> params;

    bool keepsLowQualityLines() const { return params->GetOption1(); }
    bool keepsShortLines() const { return params->GetOption2(); }
    bool followsHieroglyphRules() const { return params->GetOption3(); }
    bool keepsLinesWithoutMargins() const { return params->GetOption4(); }
    bool keepsThinLines() const { return params->GetOption6(); }

    CRatedLines filterOneOrientation(
        const Image::IRegion* excluded, CLineFragmentsList& lines, TOrientation orientation) const;
    bool IsRejectedLine(const CLineFragment& line, TOrientation orientation) const;
    bool isTooShort(const CLineFragment& line, TOrientation orientation) const;
    bool IsTooShortForThickness(int length, int thickness) const;
    void RemoveLowQualityLines(CRatedLines& lines) const;
    void RemoveByProportionQuality(CRatedLines& lines) const;
    void RemoveLinesWithoutMargins(CRatedLines& lines, const CLineMarginsChecker& margins) const;
};

} // namespace Pagora
