/*
 * Turns lists of boxes into traced pages for the CJK tests. Boxes are drawn as hollow frames on a
 * blank page, the page is traced into raster components, and word fragments, word images and
 * builder parameters are then derived from that one trace. Tests state their boxes for horizontal
 * text and turn them for vertical text, so one set of expectations serves both orientations.
 */
#pragma once

#include "ObjectsExtraction/Src/Raster/RasterComponentsExtractor.h"
#include "ObjectsExtraction/Src/Text/WordsBuilderingParams.h"
#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/ScriptedClassifiers.h"
#include "Tests/Support/TestObjects.h"
#include "Tests/Support/TestPage.h"

#include <gmock/gmock.h>

namespace Pagora::Testing {

using CRects = std::vector<CSRect>;

// Hollow boxes stand for characters and their parts.
inline CTestPage DrawBoxes(const CRects& boxes)
{
    CTestPage page(800, 800);
    for (const CSRect& box : boxes)
        page.Frame(box, 3);
    return page;
}

// Squares of 40 pixels in a row from (100, 100).
inline CRects RowOfSquares(const std::vector<int>& gaps)
{
    CRects squares{{100, 100, 140, 140}};
    // The first square is there even without gaps. Gaps of 12 and 12 put the left edges at 100,
    // 152 and 204.
    for (const int gap : gaps)
        squares.push_back(squares.back().Shifted(40 + gap, 0));
    return squares;
}

// Swaps columns and rows for vertical text and leaves horizontal text as it is. Turning twice
// gives the rectangles back, which is how results are compared with the boxes that were drawn.
inline CRects Turned(CRects rects, TOrientation orientation)
{
    for (CSRect& rect : rects)
        rect = CSRect::FromRanges(orientation, rect.Columns(), rect.Rows());
    return rects;
}

// A drawing traced into components.
class CTracedPage {
public:
    explicit CTracedPage(const CTestPage& page) :
        traced(CRasterComponentsExtractor(*page.BWImage()).ExtractWithRasters())
    {}
    explicit CTracedPage(const CRects& boxes) : CTracedPage(DrawBoxes(boxes)) {}

    const CExtendedRleImage& Raster() const { return *traced.RleImage; }

    // One for each component.
    CWordFragmentsList Fragments(TOrientation orientation = TOrientation::Horizontal) const
    {
        // A new list is built on each call, so a builder may merge or reorder it and the same page
        // can be used for another run.
        CWordFragmentsList fragments;
        for (const CRasterComponentListNode& component : traced.Components)
            fragments.AddLast(CreateWordFragmentNodeFromComponent(component.Object(), orientation));
        return fragments;
    }

    // Of the components inside the place.
    Korv::CPtr<CWordFragment> Word(
        TOrientation orientation = TOrientation::Horizontal, const CSRect& place = {0, 0, 800, 800}) const
    {
        const auto word = CreateWordFragmentNode(false, orientation);
        for (const CWordFragmentListNode& part : Fragments(orientation)) {
            // A component that crosses the edge of the place is left out whole, not cut.
            if (place.Contains(part.Rect()))
                MergeWordFragments(*word, part);
        }
        return &word->Object();
    }

    Korv::CPtr<Image::IImage> ImageOf(const CWordFragment& word) const
    {
        // The image starts at the corner of the word, so positions found in it are relative to the
        // word and not to the page.
        return Raster().CreateImage(word.Rect(), *word.RasterInfo());
    }

    CWordsBuilderingParams Params(TOrientation orientation = TOrientation::Horizontal) const
    {
        // PageRaster points into this object, so the traced page must outlive the parameters.
        return {.Resolution = 300,
            .Orientation = orientation,
            .TextGraphicsType = TTextGraphicsType::Chinese,
            .PageRaster = &Raster()};
    }

private:
    CComponentsWithRasters traced;
};

class CCjkTest : public CCallFrameTest {
protected:
    CScriptedClassifiers classifiers;
};

} // namespace Pagora::Testing
