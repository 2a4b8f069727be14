// What the neural text detection makes of the page's born-digital words, the word fragments made from its
// born-digital text: the cells under them are text, a component that lies on them is printed and has their
// orientation, and where the networks did not look they are handed on as they are.
#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"
#include "ObjectsExtraction/Src/Neural/ObjectDetectionHeads.h"

namespace Pagora {

// Serves one detection of one page. Nothing is owned.
class CTextDetectorXWords {
public:
    // The page mode in which born-digital words take part in the detection.
    static constexpr int BornDigitalModeCode = 3;

    // The converter maps the working page to the page of the heads, and the region is what the networks covered, in
    // the working page; the heads and the region are null when the networks did not run, and the converter may be
    // null then too.
    CTextDetectorXWords(int modeCode, const CWordFragments& horizontalXWords, const CWordFragments& verticalXWords,
        const Image::ICoordinatesConverter* converter, const CObjectDetectionHeadsResults* heads,
        const Image::IRegion* detectionRegion);

    // In the page mode with born-digital words, and only when there are some.
    bool IsBornDigitalMode() const { return isBornDigitalMode; }

    // Adds the cells of the MultiClassObjects grid that lie under born-digital words of meaningful text. The seeds
    // come out in raster order, each once.
    void AddXWordCellsToSeeds(std::vector<Korv::CPoint>& seeds) const;

    // Whether born-digital words of the orientations asked for cover more than the fraction of the component, a region
    // of the MultiClassObjects grid. Never outside the page mode with born-digital words.
    bool IsCoveredByXWords(
        const Image::IRegion* component, const CByOrientation<bool>& orientations, float fraction) const;

    // Appends copies of the words that lie outside the detection region, and for each word that crosses its border a
    // plain fragment over the part outside.
    void CopyXWordFragmentsOutsideRegion(const CWordFragments& words, CWordFragmentsList& output) const;

    // Appends copies of the classic word fragments of text that lie under pictures of the born-digital content outside
    // the detection region, where the output covers less than 7/10 of them. The first converter maps the working page
    // to the page image, the second the content to the page image; the region is in the working page. Null content
    // means that there is none.
    static void AddUncoveredClassicWordFragments(const IXPageContent* content,
        const Image::ICoordinatesConverter* firstConverter, const Image::ICoordinatesConverter* secondConverter,
        const Image::IRegion* detectionRegion, const CWordFragments& classicFragments, CWordFragmentsList& output);

    // Whether the word holds a character of text, which is no blank, symbol or checkbox, and no unknown character.
    static bool HasMeaningfulXText(const CWordFragment& word);
    // Whether none of the word's runs is turned by an angle other than a quarter turn.
    static bool HasNoKind4TextRun(const CWordFragment& word);

private:
    // A classic fragment of text that the detection covers so much is found already.
    static constexpr Korv::rational MaxCoverage{7, 10};
    // Only what is surely text is added.
    static constexpr CQuality MinTextQuality{512};

    const CByOrientation<const CWordFragments*> xWords;
    const Image::ICoordinatesConverter* converter;
    const CObjectDetectionHeadsResults* heads;
    const Image::IRegion* detectionRegion;
    const bool isBornDigitalMode;

    // Sets the cells of the words in one bit set per row of the MultiClassObjects grid.
    void markXWordCells(const CWordFragments& words, std::vector<Korv::CDynamicBitSet>& rows) const;
};

} // namespace Pagora
