// A region: any set of pixels on an unbounded plane.
#pragma once

#include "Inc/RleStroke.h"
#include "Platform/Korv/Object.h"
#include "Platform/Korv/Rational.h"
#include "Platform/Korv/Rect.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace Image {

struct CRotatedRect {
    // Clockwise from the corner that is the top left one once the rectangle is straightened.
    std::array<Korv::CPoint, 4> Corners{};
    // Degrees in (-45, 45], clockwise positive: rotating by minus the angle straightens the rectangle.
    double Angle = 0;
};

// Kept as bands of rectangles in one canonical form, so equal sets have equal rectangles. A single rectangle takes no
// memory beside the object. Empty rectangles are ignored everywhere. Several threads may read one region.
// Registered as "Image.Region"; `Serialize` stores and loads it.
class IRegion : public virtual Korv::IObject {
public:
    virtual Korv::CPtr<IRegion> Clone() const = 0;

    // Each of these replaces the content.
    virtual void SetRect(const Korv::CRect& rect) = 0;
    // Far faster than uniting the rectangles one by one.
    virtual void SetRects(std::span<const Korv::CRect> rects) = 0;
    // The vertices are pixel corners, in either direction. A pixel belongs when its centre is inside by the even-odd
    // rule; a centre on an edge counts for left edges only.
    virtual void SetPolygon(std::span<const Korv::CPoint> vertices) = 0;
    // The origin is where column 0 of the first line lies.
    virtual void SetRleLines(std::span<const CRleLine> lines, Korv::CPoint origin) = 0;
    // Bit x of row y is the pixel at (x, y) from the origin.
    virtual void SetBitRows(std::span<const std::vector<bool>> rows, Korv::CPoint origin) = 0;

    virtual void Unite(const Korv::CRect& rect) = 0;
    virtual void Unite(const IRegion& other) = 0;
    virtual void Subtract(const Korv::CRect& rect) = 0;
    virtual void Subtract(const IRegion& other) = 0;
    virtual void Intersect(const Korv::CRect& rect) = 0;
    virtual void Intersect(const IRegion& other) = 0;
    virtual void Offset(int dx, int dy) = 0;
    virtual void Transpose() = 0;
    // Each rectangle is rounded outward. The factors are positive.
    virtual void Scale(const Korv::rational& horizontal, const Korv::rational& vertical) = 0;
    // Dilates by dx on both sides, then by dy; a negative value erodes.
    virtual void Grow(int dx, int dy) = 0;

    virtual bool IsEmpty() const = 0;
    // Exactly one rectangle; false for an empty region.
    virtual bool IsRect() const = 0;
    virtual bool IsEqual(const IRegion& other) const = 0;
    // The null rectangle for an empty region.
    virtual Korv::CRect GetBoundingRect() const = 0;
    virtual int64_t GetArea() const = 0;
    virtual int64_t GetAreaInside(const Korv::CRect& rect) const = 0;
    virtual int64_t GetAreaInside(const IRegion& other) const = 0;
    virtual bool Contains(Korv::CPoint point) const = 0;
    // Whatever is empty is contained in every region, and intersects none.
    virtual bool Contains(const Korv::CRect& rect) const = 0;
    virtual bool Contains(const IRegion& other) const = 0;
    virtual bool Intersects(const Korv::CRect& rect) const = 0;
    virtual bool Intersects(const IRegion& other) const = 0;

    // By bands from the top and left to right, with touching spans and equal adjacent bands joined.
    virtual std::vector<Korv::CRect> GetRects() const = 0;
    // The corners of those rectangles.
    virtual std::vector<Korv::CPoint> GetOutlinePoints() const = 0;
    // Row y, clipped to the columns that an image can have. The line lives in the buffer.
    virtual CRleLine GetRleLine(int y, CRleLineBuffer& buffer) const = 0;

    // The 4-connected parts, in raster order of their first pixels.
    virtual std::vector<Korv::CPtr<IRegion>> GetConnectedParts() const = 0;
    // The enclosed 8-connected pieces of the complement, in the same order.
    virtual std::vector<Korv::CPtr<IRegion>> GetHoles() const = 0;
    // The rectangle of least area around the pixels, with each corner rounded away from its centre.
    virtual CRotatedRect GetRotatedBoundingRect() const = 0;
};

// A new region, empty or of one rectangle, without the look-up by name.
Korv::CPtr<IRegion> CreateRegionObject(const Korv::CRect& rect = {});

} // namespace Image
