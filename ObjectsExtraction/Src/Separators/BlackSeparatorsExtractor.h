// Finds the solid rules of a page in both orientations, the white ones of inverted zones among them, and rates them by
// their surroundings. Every separator that it returns has at least `MinSeparatorQuality`.
//
//     const CBlackSeparatorsExtractor extractor(image, transposedImage, {.Script = script, .IsFastMode = true});
//     CBlackSeparatorsLists separators = extractor.Extract(zones);
#pragma once

#include "ObjectsExtraction/Src/Model/XBlackSeparator.h"
#include "ObjectsExtraction/Src/Separators/BlackSeparatorsLowLevelExtractor.h"
#include "ObjectsExtraction/Src/Separators/BlackSeparatorsTextPenalty.h"
#include "ObjectsExtraction/Src/Separators/SeparatorLists.h"
#include "Platform/Objects/TextGraphicsType.h"
#include "Toolset/Structures/DebugInfoLogger.h"

namespace Pagora {

class CShapeResultsCache;

class CBlackSeparatorsExtractor : public CDebugInfoLogger {
public:
    struct CParams {
        TTextGraphicsType Script = TTextGraphicsType::Unknown;
        // Seeks only longer separators, and does not look at their neighbours, their joints or the text.
        bool IsFastMode = false;
        // Seeks shorter ones too, and holds them against the text more strictly.
        bool IsAggressiveMode = false;
        bool AreJointsEnabled = true;
        // The page's born-digital content in the frame of the image; either may be null.
        const CXBlackSeparators* XSeparators = nullptr;
        const CXTextWords* XTextWords = nullptr;
        // The verdicts that the words of the text filter share with the other classifiers of the extraction, or null.
        CShapeResultsCache* ShapeResults = nullptr;
    };

    // The image is black-and-white. Only `Extract` needs the transposed one.
    CBlackSeparatorsExtractor(const Image::IImage& image, const Image::IImage* transposedImage, const CParams& params);

    CBlackSeparatorsLists Extract(const CInvertedZones& zones) const;

    // The last three stages of `Extract`, for separators that were found otherwise.

    // Drops the separators that run closely beside several others, as in hatching. Does nothing in fast mode.
    void ReestimateQualities(CBlackSeparatorsLists& separators) const;
    // Lowers the quality of those that may be strokes of the words around them, and drops the worst.
    void FilterByWordFragments(
        const CWordFragmentsMaps& words, TOrientation orientation, CBlackSeparatorsList& separators) const;
    // Drops the doubtful ones that have a loose end. Does nothing in fast mode, or when joints are disabled.
    void ResolveJoints(CBlackSeparatorsLists& separators, const CInvertedZones* zones = nullptr) const;

    // The text quality from which a word counts as evidence against a separator.
    CQuality GetTextQualityThreshold() const;

private:
    Korv::CPtr<const Image::IImage> image;
    Korv::CPtr<const Image::IImage> transposedImage;
    CParams params;

    CBlackSeparatorsLists extractRaw(const CInvertedZones& zones) const;
    CBlackSeparatorsLowLevelExtractor::CParams lowLevelParams(TOrientation orientation, bool isInInvertedZone) const;
    void filterByText(CBlackSeparatorsLists& separators) const;
    CWordFragmentsList buildTextWords(const CRasterComponentsList& components, TOrientation orientation) const;
};

} // namespace Pagora
