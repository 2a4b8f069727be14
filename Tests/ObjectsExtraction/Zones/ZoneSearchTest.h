#pragma once

#include "ObjectsExtraction/Src/Model/Lists.h"
#include "ObjectsExtraction/Src/Zones/ZoneSearch.h"
#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/Printers.h"
#include "Tests/Support/TestObjects.h"
#include "Tests/Support/TestPage.h"

namespace Pagora::Testing {

using CRects = std::vector<CSRect>;

// The fixture for single stages of the search.
class CZoneSearchTest : public CCallFrameTest {
protected:
    // The search refers to an image that the fixture keeps.
    CZoneSearch searchOf(const CTestPage& page, TTextGraphicsType script = TTextGraphicsType::Universal)
    {
        return {.Page = *images.emplace_back(page.BWImage()), .Script = script};
    }

    // One line for each rectangle, which the fixture keeps.
    std::vector<const CLineFragment*> linesOf(const CRects& rects, TOrientation orientation = TOrientation::Horizontal)
    {
        std::vector<const CLineFragment*> made;
        for (const CSRect& rect : rects)
            made.push_back(lines.emplace_back(MakeLine({rect}, orientation)));
        return made;
    }

private:
    std::vector<Korv::CPtr<const Image::IImage>> images;
    std::vector<Korv::CPtr<const CLineFragment>> lines;
};

} // namespace Pagora::Testing
