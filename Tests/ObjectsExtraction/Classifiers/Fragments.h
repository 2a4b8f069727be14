// Word fragments for the classifiers to judge.
#pragma once

#include "ObjectsExtraction/Src/Raster/RasterComponentsExtractor.h"
#include "Tests/Support/TestPage.h"

namespace Pagora::Testing {

// Appends a fragment of one component with the given statistics.
inline CWordFragment& AddFragment(CWordFragmentsList& list, const CSRect& rect, const CRasterProperties& properties,
    TOrientation orientation = TOrientation::Horizontal)
{
    return list
        .AddLast(CreateWordFragmentNodeFromComponent(*MakePooled<CRasterComponent>(rect, properties), orientation))
        ->Object();
}

// A drawn page, traced into components.
class CTracedPage {
public:
    explicit CTracedPage(const CTestPage& page) :
        traced(CRasterComponentsExtractor(*page.BWImage()).ExtractWithRasters())
    {}

    const CExtendedRleImage* Raster() const { return traced.RleImage; }

    // One fragment for each rectangle, of the components inside it.
    CWordFragmentsList Fragments(
        const std::vector<CSRect>& rects, TOrientation orientation = TOrientation::Horizontal) const
    {
        CWordFragmentsList list;
        for (const CSRect& rect : rects) {
            CWordFragmentListNode& node = *list.AddLast(CreateWordFragmentNode(false, orientation));
            for (const CRasterComponentListNode& component : traced.Components) {
                if (rect.Contains(component.Rect())) {
                    node->UniteRect(component.Rect());
                    AddRasterComponentInfo(node, component.Object());
                }
            }
        }
        return list;
    }

private:
    CComponentsWithRasters traced;
};

} // namespace Pagora::Testing
