// Porous text is print whose strokes are riddled with small white holes, so that each letter falls apart into a black
// shape full of pores. The expert tells whether a page carries such text and where, and repairs the strokes there: a
// short horizontal closing, then the small holes that black shapes enclose are painted black.
//
//     CPorousTextExpert expert(isFastMode, page, script);
//     expert.SetAggressiveMode(isAggressive);
//     expert.Components() = ExtractImageRasterComponents(page, {});
//     const auto regions = expert.ExtractRegions();
//     const auto repaired = CPorousTextExpert(isFastMode, page, script).ProcessImage(*regions);
#pragma once

#include "Inc/Points.h"
#include "ObjectsExtraction/Inc/PageRegions.h"
#include "ObjectsExtraction/Src/Model/Lists.h"
#include "Platform/Objects/RectangularAreasMap.h"
#include "Platform/Objects/TextGraphicsType.h"
#include "Toolset/Structures/DebugInfoLogger.h"

#include <memory>

namespace Pagora {

struct CImageComponentsOptions {
    // Take the white areas: the image is inverted first, and the components are marked inverted.
    bool Invert = false;
    // Keep every component, specks and crowds of small ones too.
    bool WithoutLimits = false;
};

// The connected areas of a black-and-white image.
CRasterComponentsList ExtractImageRasterComponents(const Image::IImage& image, const CImageComponentsOptions& options);

// The rectangles of porous and of other words that the page yields, with their summed areas.
struct CPorousAreas {
    std::vector<CSRect> Porous;
    std::vector<CSRect> Other;
    int64_t PorousArea = 0;
    int64_t OtherArea = 0;
};

class CPorousTextExpert : private CDebugInfoLogger {
public:
    // Settles which way each group of crossing word fragments reads.
    class COrientationResolver;

    // The image must be black and white and outlive the expert.
    CPorousTextExpert(bool isFastMode, const Image::IImage& image, TTextGraphicsType script);

    void SetAggressiveMode(bool value) { isAggressiveMode = value; }
    // The page's components, which the caller fills before the regions are looked for.
    CRasterComponentsList& Components() { return components; }

    // Empty when no line of porous letters reads as text once repaired.
    Korv::CPtr<IPorousTextRegions> ExtractRegions();
    // The page repaired inside the regions whose `Inverted` is 0; the page itself when a region has `Inverted` 1, or
    // there is no region. Another value is an internal error. Outside the regions no pixel changes, and inside black is
    // only added.
    Korv::CPtr<const Image::IImage> ProcessImage(const IPorousTextRegions& regions) const;

    // Stages, each usable by itself.
    // Whether one stretch of a text line of that orientation has porous letters that read well once repaired.
    bool FindPorousLetters(TOrientation orientation);
    // The regions of the whole page, once porous letters are known to be on it.
    Korv::CPtr<IPorousTextRegions> BuildRegions();
    // With `removeSeparators`, the black separators go too.
    Korv::CPtr<const Image::IImage> ProcessPorousStrokes(const Image::IImage& image, bool removeSeparators) const;
    Korv::CPtr<const Image::IImage> FillPores(const Image::IImage& image, bool removeSeparators) const;
    // Whether a white area inside a black component is a pore of its stroke, not a counter of a letter.
    bool IsFillablePore(const CRasterComponent& hole, const CRasterComponent& component) const;
    // Classified word fragments of the components, which must outlive them.
    CWordFragmentsList BuildClassifiedWordFragments(const CRasterComponentsList& list, TOrientation orientation) const;
    // Adds the porous and the weak words of one orientation, and returns the typical text size that their second
    // look found, or -1.
    int CollectPorousAreas(
        std::span<const Korv::CPtr<const CWordFragment>> words, TOrientation orientation, CPorousAreas& areas);
    bool IsWholePagePorous(int64_t otherArea, int64_t porousArea) const;

    // The page's components that overlap the rectangle, which must not be empty; and whether each of them lies inside
    // it, unless a later one covers it.
    struct CComponentsInRect {
        std::vector<const CRasterComponent*> Components;
        bool AreInside = true;
    };
    CComponentsInRect GetComponentsInRect(const CSRect& rect);

private:
    // How a line region fared: whether the search may go on with the next one, and whether it reached recognition.
    struct CLineRegionVerdict {
        bool IsConfirmed = false;
        bool MayContinue = true;
        bool IsEvaluated = false;
    };
    struct CPairRegionsVerdict {
        bool IsConfirmed = false;
        int EvaluatedCount = 0;
    };

    bool isAggressiveMode = false;
    Korv::CPtr<const Image::IImage> image;
    int resolution;
    bool isFastMode;
    CRasterComponentsList components;
    std::unique_ptr<CRectangularAreasMap<const CRasterComponent>> componentsMap;
    TTextGraphicsType script;

    bool isCjk() const { return IsCjkTextGraphicsType(script); }
    bool isArabic() const { return script == TTextGraphicsType::Arabic; }
    bool isSeparateLetters() const { return IsSeparateLettersScript(script); }

    // The stretches that a letter makes with the letters of its band, whose along start lies ahead of its own or
    // behind it.
    struct CLetterPairs {
        std::vector<CSRect> Ahead;
        std::vector<CSRect> Behind;
    };
    using CCandidate = std::vector<const CRasterComponent*>::const_iterator;

    std::vector<const CRasterComponent*> findLetterCandidates(TOrientation orientation) const;
    bool isLetterCandidate(const CRasterComponent& component) const;
    // The letters after this one in cross order, up to the end.
    CLetterPairs collectLetterPairs(CCandidate letter, CCandidate end, TOrientation orientation) const;
    bool arePairedLetters(const CSRect& first, const CSRect& second, TOrientation orientation) const;
    CPairRegionsVerdict checkPairRegions(std::span<const CSRect> rects, TOrientation orientation);
    CLineRegionVerdict checkLineRegion(const CSRect& rect, TOrientation orientation);
    // Whether the along extents of the letters leave gaps too wide for one stretch of the length and thickness.
    static bool hasWideGaps(std::vector<CInterval> pieces, int length, int thickness);
    bool confirmByRecognition(const CSRect& rect, TOrientation orientation) const;
    CQuality getCombinedQualityThreshold() const;
    CQuality getWeakWordQualityThreshold() const;

    Korv::CPtr<const Image::IImage> reworkRegions(
        const Image::IImage& page, std::span<const IPorousTextRegion* const> regions) const;
    Korv::CPtr<const Image::IImage> reworkRegion(const Image::IImage& page, const Image::IRegion& region) const;

    void buildOrientedWordFragments(const CRasterComponentsList& list, CWordFragmentsList& horizontalList,
        CWordFragmentsList& verticalList, std::vector<Korv::CPtr<const CWordFragment>>& horizontal,
        std::vector<Korv::CPtr<const CWordFragment>>& vertical) const;
    int estimateTypicalSize(int horizontalSize, int horizontalCount, int verticalSize, int verticalCount) const;
    // Porous words that read only fairly after the rework join the porous areas when they read better than the page
    // components under them did; the worse ones join the other areas.
    void reviewDoubtfulPorousWords(std::span<const CWordFragment* const> words,
        std::span<const CRasterComponent* const> pageComponents, TOrientation orientation, CPorousAreas& areas) const;
};

// Keeps one of the components of each rectangle, the last in position order.
void RemoveDuplicateComponents(CRasterComponentsList& list);

} // namespace Pagora
