/*
 * Keeps the links of a drawing sorted by the host's drawing order after each change, while its
 * colour and its scaled copy are worked out from its operations.
 */
#include "ObjectsExtraction/Src/BornDigital/XVectorImage.h"

#include <algorithm>

namespace Pagora {

void CXVectorImage::AddObjectInfo(Korv::CPtr<const CXVectorImageObjectInfo> info)
{
    objectInfos.push_back(std::move(info));
    sortObjectInfos();
}

void CXVectorImage::SetObjectInfos(CXVectorImageInfos infos)
{
    objectInfos = std::move(infos);
    sortObjectInfos();
}

void CXVectorImage::sortObjectInfos()
{
    // Links of equal order, such as two elements of one host object, stay as they were added.
    std::stable_sort(objectInfos.begin(), objectInfos.end(),
        [](const auto& a, const auto& b) { return a->Object().GetDrawingOrder() < b->Object().GetDrawingOrder(); });
}

CXVectorColor CXVectorImage::GetCommonFillColor() const
{
    CXVectorColor common;
    for (const CXVectorOperation* operation : operations) {
        const CXVectorColor color = Korv::NotNull(operation).GetColor();
        // Ids must match exactly, close shades do not: undefined, red, red gives red, but red,
        // undefined gives undefined.
        if (!common.IsDefined())
            common = color;
        else if (color.Id != common.Id)
            return {};
    }
    return common;
}

Korv::CPtr<CXVectorImage> CXVectorImage::Stretch(Korv::rational scale) const
{
    const bool isScaleOne = scale.Numerator() == scale.Denominator();
    const auto copy =
        Korv::MakeObject<CXVectorImage>(isScaleOne || Rect().IsEmpty() ? Rect() : ScaleRectByRational(Rect(), scale));
    // Both signs round outwards: at scale 1/2, (3, -3) becomes (2, -2).
    copy->Point = {(Point.X * scale).RoundAwayFromZero(), (Point.Y * scale).RoundAwayFromZero()};
    copy->IsBackground = IsBackground;
    copy->TouchesText = TouchesText;
    copy->objectInfos = objectInfos;
    copy->operations.reserve(operations.size());
    for (const CXVectorOperation* operation : operations)
        copy->operations.push_back(operation->Stretch(scale));
    return copy;
}

int GetLastDrawingOrder(const CXVectorImage& image)
{
    // The last link has the highest order only because every change sorts them again.
    return image.ObjectInfos().empty() ? 0 : image.ObjectInfos().back()->Object().GetDrawingOrder();
}

} // namespace Pagora
