#pragma once

#include "ObjectsExtraction/Src/Zones/ZoneShapes.h"
#include "Platform/Objects/ExtendedRleImage.h"

namespace Pagora {

// Says how much a shape looks like a black area that carries white text: large enough, mostly black, with a calm
// outline, not cut up by white rules, and with convincing words in it. It keeps references to its arguments.
class CZoneRater {
public:
    // The words are the classified white ones of one orientation, and the image is the one that they come from. It
    // may be null where the pixels of words are not read.
    CZoneRater(const CZoneSearch& search, const CWordFragmentsList& words, const CExtendedRleImage* whiteImage) :
        search(search), words(words), whiteImage(whiteImage)
    {}

    // Only a lone hieroglyph outside fast mode is judged by its pixels; every other word by its qualities.
    static bool ReadsWordPixels(const CZoneSearch& search) { return search.IsCjk() && !search.IsFastMode; }

    void RateZones(CZoneRecords& zones) const;
    // An empty zone, or one without a word, is the worst.
    CQuality CalculateZoneQuality(const CZoneRecord& zone) const;

private:
    using CWords = std::vector<const CWordFragment*>;

    const CZoneSearch& search;
    CWordFragmentsMap words;
    const CExtendedRleImage* whiteImage;

    CWords getObjectsInsideRegion(const Image::IRegion& region) const;
    CQuality calculateShapeQuality(const CZoneRecord& zone) const;
    CQuality calculateZoneSizeQuality(int halfPerimeter) const;
    CQuality calculateZoneOutlineQuality(const Image::IRegion& region, int halfPerimeter) const;
    CQuality calculateWordsQuality(const CWords& inside) const;
    CQuality calculateInvertedWordQuality(const CWordFragment& word) const;
    CQuality calculateStrongWordsBonus(const CWords& inside) const;
};

} // namespace Pagora
