// Turns what the seg-links network finds on an ID card into text lines: linked segments are grouped into lines, each
// line gets a region, lines that contradict stronger ones go, and each line that stays becomes one word fragment
// that carries its region.
#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"
#include "Platform/Classification/SegLinksNetModel.h"
#include "Platform/Image/CoordinatesConverter.h"
#include "Toolset/Structures/DebugInfoLogger.h"

#include <array>

namespace Pagora {

// The page modes in which ID-card pages of Latin or Cyrillic script take their text from the seg-links network.
inline constexpr std::array SegLinksModeCodes{3, 4, 10};

class CIdSegLinksResultsExtractor : private CDebugInfoLogger {
public:
    // The resolution is the image's, in dots per inch. The model is not owned.
    CIdSegLinksResultsExtractor(int resolution, const CSegLinksNetModel& model);
    virtual ~CIdSegLinksResultsExtractor();

    // Appends one fragment per line, the vertical lines to the vertical list. The converter, when it has steps, goes
    // from the page to the image, and the fragments are on the page.
    void Extract(const Image::IImage* image, const Image::ICompoundCoordinatesConverter* converter,
        CWordFragmentsList& horizontal, CWordFragmentsList& vertical) const;

private:
    class CGroupExtractor;

    const CSegLinksNetModel* const model;
};

} // namespace Pagora
