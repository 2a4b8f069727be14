#include "ObjectsExtraction/Src/BornDigital/XVectorOperations.h"

namespace Pagora {

namespace {

// A coordinate of a low side goes down and one of a high side up, so that the scaled box covers the original; a
// coordinate that is both, as the shared y of a horizontal line, goes to the nearest whole pixel.
int scaleOnSides(int value, int low, int high, Korv::rational scale)
{
    const Korv::rational scaled = value * scale;
    if (value == low && value == high)
        return scaled.RoundAwayFromZero();
    if (value == low)
        return scaled.Floor();
    Korv::Assert(value == high);
    return scaled.Ceil();
}

// Both points scaled by where they lie on their box.
std::pair<CSPoint, CSPoint> scalePoints(CSPoint a, CSPoint b, Korv::rational scale)
{
    const int left = std::min(a.X, b.X);
    const int right = std::max(a.X, b.X);
    const int top = std::min(a.Y, b.Y);
    const int bottom = std::max(a.Y, b.Y);
    const auto scalePoint = [&](CSPoint point) {
        return CSPoint(scaleOnSides(point.X, left, right, scale), scaleOnSides(point.Y, top, bottom, scale));
    };
    return {scalePoint(a), scalePoint(b)};
}

CSRect boxOf(CSPoint a, CSPoint b)
{
    return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

bool isScaleOne(Korv::rational scale)
{
    return scale.Numerator() == scale.Denominator();
}

} // namespace

CXVectorDrawLineOperation::CXVectorDrawLineOperation(CSPoint start, CSPoint end, int halfWidth, CXVectorColor color,
    bool isSolid, const AuxInfo::CVectorImageOperation& element) :
    CXVectorOperation(boxOf(start, end)),
    start(start), end(end), color(color), halfWidth(halfWidth), isSolid(isSolid), element(element)
{
    // A slanted line keeps the bare box of its ends, and so does a point.
    if (start == end)
        return;
    if (IsVertical())
        SetRect(Rect().Inflated(halfWidth, 0));
    else if (IsHorizontal())
        SetRect(Rect().Inflated(0, halfWidth));
}

Korv::CPtr<CXVectorOperation> CXVectorDrawLineOperation::Clone() const
{
    return Korv::MakeObject<CXVectorDrawLineOperation>(*this);
}

Korv::CPtr<CXVectorOperation> CXVectorDrawLineOperation::Stretch(Korv::rational scale) const
{
    if (isScaleOne(scale))
        return Clone();
    const auto [scaledStart, scaledEnd] = scalePoints(start, end, scale);
    return Korv::MakeObject<CXVectorDrawLineOperation>(
        scaledStart, scaledEnd, (halfWidth * scale).Ceil(), color, isSolid, element);
}

CXVectorFillRectOperation::CXVectorFillRectOperation(CSPoint corner1, CSPoint corner2, CXVectorColor color,
    bool isSolid, const AuxInfo::CVectorImageOperation& element) :
    CXVectorOperation(boxOf(corner1, corner2)),
    corner1(corner1), corner2(corner2), color(color), isSolid(isSolid), element(element)
{}

Korv::CPtr<CXVectorOperation> CXVectorFillRectOperation::Clone() const
{
    return Korv::MakeObject<CXVectorFillRectOperation>(*this);
}

Korv::CPtr<CXVectorOperation> CXVectorFillRectOperation::Stretch(Korv::rational scale) const
{
    if (isScaleOne(scale))
        return Clone();
    const auto [scaled1, scaled2] = scalePoints(corner1, corner2, scale);
    return Korv::MakeObject<CXVectorFillRectOperation>(scaled1, scaled2, color, isSolid, element);
}

CXVectorComplexOperation::CXVectorComplexOperation(const CSRect& rect, CXVectorColor color, CPath path) :
    CXVectorOperation(boxOf(CSPoint(rect.Left, rect.Top), CSPoint(rect.Right, rect.Bottom))), color(color),
    path(std::move(path))
{}

Korv::CPtr<CXVectorOperation> CXVectorComplexOperation::Clone() const
{
    return Korv::MakeObject<CXVectorComplexOperation>(*this);
}

Korv::CPtr<CXVectorOperation> CXVectorComplexOperation::Stretch(Korv::rational scale) const
{
    if (isScaleOne(scale))
        return Clone();
    return CreateStretchedCopy(*this, scale);
}

} // namespace Pagora
