// Finds the parts of a black-and-white page that a dot-matrix printer printed, where each character is a cluster of
// separate dots. The page is tiled into square zones: a zone crowded with tiny components is a candidate, and the
// words that the words builder makes there tell whether it holds such print. A region then holds dot-matrix text when
// its words read far better once the dots are joined.
#pragma once

#include "Inc/Points.h"
#include "ObjectsExtraction/Src/Model/Lists.h"
#include "Platform/Objects/TextGraphicsType.h"
#include "Toolset/Structures/DebugInfoLogger.h"

namespace Pagora {

// A square of the zone grid.
class CMatrixZone : public CRectangularArea, public Korv::CListNode<CMatrixZone> {
public:
    // How the words over a zone rate it.
    enum class TKind {
        // A tall word touches it, or it rates very low: it blocks the joining of its neighbours.
        Blocking = 0,
        Doubtful = 1,
        DotMatrix = 2,
        // Too few words cover it.
        Sparse = 3,
        NotRated = 4
    };

    explicit CMatrixZone(const Korv::CRect& rect) : CRectangularArea(CSRect(rect)) {}
    virtual ~CMatrixZone() = default;

    TKind Kind = TKind::NotRated;
};
using CMatrixZonesList = Korv::CList<CMatrixZone>;

// Whether the region holds dot-matrix text: the lines after closing against those before, or the words' gains.
enum class TMatrixTextTest { WordGains = 0, LinesFound = 1 };

class CMatrixPrinterExtractor : private CDebugInfoLogger {
public:
    // The region, which may be null for the whole page, must outlive the extractor.
    CMatrixPrinterExtractor(
        int resolution, const CSRect& pageRect, const Image::IRegion* processingRegion, TTextGraphicsType script);

    struct CComponentZones {
        // Some zone is crowded with tiny components.
        bool IsFound = false;
        // Their union holds a square inch in parts of at least a quarter square inch.
        bool IsLarge = false;
        // Null without a zone grid.
        Korv::CPtr<Image::IRegion> Region;
    };
    CComponentZones BuildMatrixZones(const CRasterComponentsList& components) const;
    // The zones that the page's words rate as dot-matrix print, joined where no blocking zone lies between.
    Korv::CPtr<Image::IRegion> BuildZonesRegion(const CWordFragmentsList& words, const Image::IImage& image) const;
    // Compares the words of the page with those of the page whose dots were joined inside the region.
    bool IsMatrixText(const Image::IRegion& region, TMatrixTextTest test, const CWordFragmentsList& afterWords,
        const CWordFragmentsList& beforeWords) const;

    // Stages, each usable by itself.
    // Row by row from the top, left to right; empty without a grid.
    CMatrixZonesList AddGridZones() const;
    int GetZoneSide() const;
    void ClassifyZone(CMatrixZone& zone, const CRectangularAreasMap<const CWordFragment>& tallWords,
        const CRectangularAreasMap<const CWordFragment>& usableWords) const;
    // The filtered lines of the words inside the region.
    CLineFragmentsList BuildLineFragmentsInRegion(const Image::IRegion& region, const CWordFragmentsList& words,
        std::span<const CWordFragment* const> junkWords) const;
    bool IsTextFoundAfterClosing(const CLineFragmentsList& before, const CLineFragmentsList& after) const;
    // Scores the first line only, and an empty list 0.
    int EvaluateLineFragments(const CLineFragmentsList& lines) const;
    bool IsTextImprovedByClosing(const CLineFragmentsList& after,
        const CRectangularAreasMap<const CWordFragment>& afterWords, const CLineFragmentsList& before,
        const CRectangularAreasMap<const CWordFragment>& beforeWords) const;
    CQuality GetMatrixWordQuality(const CWordFragment& word) const;

private:
    int resolution;
    CSRect pageRect;
    const Image::IRegion* processingRegion;
    TTextGraphicsType script;

    void removeDenseZones(CMatrixZonesList& zones, const Image::IImage& image) const;
    Korv::CPtr<Image::IRegion> classifyZones(CMatrixZonesList& zones, const CWordFragmentsList& words) const;

    CLineFragmentsList buildLines(std::span<const CWordFragment* const> words, bool isInverted) const;
    void filterLines(std::span<const CWordFragment* const> junkWords, CLineFragmentsList& lines) const;
    bool isMatrixLine(const CLineFragment& line, std::span<const CWordFragment* const> junkWords) const;
    std::vector<int64_t> collectLineGains(const CLineFragmentsList& lines,
        const CRectangularAreasMap<const CWordFragment>& words, bool isAfterClosing) const;
    int getLineGain(const CLineFragment& line, std::span<const CWordFragment* const> near, bool isAfterClosing) const;
    int twoPoints() const;
};

// The parts of the region of at least a quarter square inch each.
Korv::CPtr<Image::IRegion> GetLargeRegionParts(const Image::IRegion& region, int resolution);
bool IsSmallerThanSquareInch(const Image::IRegion& region, int resolution);
// Whether the word has pixels in the rectangle, by its own region where it has one.
bool WordTouchesRect(const CWordFragment& word, const CSRect& rect);
int64_t GetWordOverlapArea(const CWordFragment& word, const CSRect& rect);
int64_t GetWordArea(const CWordFragment& word);
// The union of the zones' rectangles.
Korv::CPtr<Image::IRegion> UniteZoneRects(const CMatrixZonesList& zones);

} // namespace Pagora
