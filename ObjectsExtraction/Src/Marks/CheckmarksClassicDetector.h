// Finds checkboxes and radio buttons by image analysis alone: square frames made of short rule pieces, square frames
// and round marks among the components and word fragments, and the checkbox characters of born-digital text. Squares
// and rounds are kept apart; duplicates are removed within each list only.
#pragma once

#include "ObjectsExtraction/Src/Marks/CheckmarkNodes.h"
#include "Platform/Objects/ExtendedRleImage.h"

namespace Pagora {

class CCheckmarksClassicDetector : private CDebugInfoLogger {
public:
    // `allowSeparateWords` spares a mark whose neighbouring ink belongs to a word of its own, as on pages whose words
    // are known to be set apart.
    CCheckmarksClassicDetector(
        const Image::IImage& image, const CExtendedRleImage& pageRaster, bool allowSeparateWords);

    // Appends square frames and checkbox characters to `squares`, and rings and discs to `rounds`. The frame
    // components are those that the page raster shows. `words` are the born-digital word fragments, which a scanned
    // page does not have: they may be null.
    void Detect(const CBlackSeparators& horizontalSeparators, const CBlackSeparators& verticalSeparators,
        const CRasterComponents& frameComponents, const CRasterComponents& candidateComponents,
        const CWordFragments& wordFragments, const CWordFragments* words, CCheckmarksList& squares,
        CCheckmarksList& rounds) const;

    // Appends a square of the best quality for each checkbox character of the words.
    void AddXTextCheckmarks(const CWordFragments* words, CCheckmarksList& squares) const;
    // Of two marks that share more than 8/10 of the smaller one, the better stays, and of two equal ones the later.
    static void RemoveDuplicateCheckmarks(CCheckmarksList& checkmarks);

private:
    using CComponentsSet = Korv::CHashSet<const CRasterComponent*>;
    using CFragmentsSet = CObjectsSet<CWordFragment>;

    // In points. Ink of text closer than three quarters of this glues a mark to it.
    static constexpr int GlueDistance = 4;

    Korv::CPtr<const Image::IImage> image;
    Korv::CPtr<const CExtendedRleImage> pageRaster;
    bool allowSeparateWords;

    void extractSquaresFromComponents(const CRasterComponents& candidates, CCheckmarksList& squares) const;
    std::vector<const CRasterComponent*> collectComponentGroup(const CRasterComponent& seed,
        const CRasterComponents& candidates, const CComponentsSet& used, int maxSide, CSRect& groupRect) const;
    void removeCheckmarksGluedToText(
        CCheckmarksList& checkmarks, const CWordFragments& wordFragments, const CWordFragments* words) const;
    bool isGluedToText(
        const CCheckmark& checkmark, const CWordFragments& wordFragments, const CWordFragments* words) const;
    static bool belongsToSeparateWord(const CSRect& component, const CSRect& checkmark, const CWordFragments* words);
    static CFragmentsSet collectFragmentsUnderCheckmarks(
        const CCheckmarksList& checkmarks, const CWordFragments& wordFragments);
};

} // namespace Pagora
