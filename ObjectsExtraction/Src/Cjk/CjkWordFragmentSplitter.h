// Cuts the image of a CJK word fragment into symbols. Every dip of the ink profile along the line is a possible cut and
// every stretch between two cuts a possible symbol; the cheapest way from end to end takes clean cuts and symbols that
// are about square.
#pragma once

#include "ObjectsExtraction/Src/Cjk/CjkWordFragmentSymbols.h"
#include "Toolset/Structures/DebugInfoLogger.h"

namespace Pagora {

enum class TSplitMode {
    // The ink box of each symbol.
    IntoSymbols,
    // The image's rectangle as the one symbol.
    Whole
};

class CCjkWordFragmentSplitterImpl : public CDebugInfoLogger {
public:
    // The line runs the way of the fragment. An image without a black pixel is an internal error.
    CCjkWordFragmentSplitterImpl(const CWordFragment& fragment, const Image::IImage& image);

    CCjkWordFragmentSymbols Split(TSplitMode mode) const;

private:
    struct CCut;
    struct CSplit;
    struct CSymbol;
    class CSegmentationGraph;

    const CWordFragment& fragment;
    Korv::CPtr<const Image::IImage> image;
    TOrientation orientation;
    // Of the image, across the line.
    int thickness;
    // The black pixels at each position along the line.
    std::vector<int> profile;
    // The same without spikes and dips of a single position.
    std::vector<int> smoothedProfile;
    int strokeThickness;

    std::vector<CCut> FindSplits() const;
    std::optional<CCut> CreateSplitAtMinimum(int position) const;
    CQuality rateHorizontalCut(CInterval band, CQuality inkQuality) const;
    std::vector<CInterval> findSymbolRanges() const;
    std::vector<CSRect> FindSymbolBoxes(std::span<const CInterval> symbols) const;
};

} // namespace Pagora
