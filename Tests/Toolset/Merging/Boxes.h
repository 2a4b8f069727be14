// The objects that the tests of the merging framework merge.
#pragma once

#include "Platform/Objects/RectangularObject.h"
#include "Toolset/Merging/MapMergeableObjectsContainer.h"

#include <random>
#include <string>

namespace Pagora {

// The name of a merged box tells how it came about: "((ab)c)".
struct CBox : CRectangularObject {
    std::string Name;

    CBox(const CSRect& rect, std::string name) : CRectangularObject(rect), Name(std::move(name)) {}
};

using CBoxes = std::vector<Korv::CPtr<CBox>>;

struct CBoxCreator : IMergedObjectCreator<CBox> {
    Korv::CPtr<CBox> CreateMergedObject(const CBox& first, const CBox& second) override
    {
        return Korv::MakeObject<CBox>(first.Rect() | second.Rect(), "(" + first.Name + second.Name + ")");
    }
};

// Named "a", "b" and so on.
inline CBoxes MakeBoxes(const std::vector<CSRect>& rects)
{
    CBoxes boxes;
    for (const CSRect& rect : rects)
        boxes.push_back(Korv::MakeObject<CBox>(rect, std::string(1, 'a' + boxes.size())));
    return boxes;
}

inline std::vector<CSRect> PickRects(std::mt19937& random, int count, int pageSize, int maxSize)
{
    std::vector<CSRect> rects(count);
    for (CSRect& rect : rects) {
        rect.Left = random() % pageSize;
        rect.Top = random() % pageSize;
        rect.Right = rect.Left + 1 + random() % maxSize;
        rect.Bottom = rect.Top + 1 + random() % maxSize;
    }
    return rects;
}

inline std::vector<std::string> GetNames(const CBoxes& boxes)
{
    std::vector<std::string> names;
    for (const CBox* box : boxes)
        names.push_back(box->Name);
    return names;
}

// A container of boxes that is ready for merging.
struct CBoxMap {
    CBoxCreator Creator;
    CMapMergeableObjectsContainer<CBox> Container;

    CBoxMap(const std::vector<CSRect>& rects, const CNeighbourhoodMargin& margin) :
        Container(Creator, CMergeableNeighbourhoodParams(margin))
    {
        for (CBox* box : MakeBoxes(rects))
            Container.AddObject(box);
        Container.FindAllNeighbours();
    }

    std::vector<std::string> Names() const { return GetNames(Container.GetObjects()); }
};

} // namespace Pagora
