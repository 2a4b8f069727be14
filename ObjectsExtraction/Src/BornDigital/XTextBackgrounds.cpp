#include "ObjectsExtraction/Src/BornDigital/XTextBackgrounds.h"

#include "ObjectsExtraction/Src/BornDigital/XVectorImage.h"
#include "Platform/Image/Region.h"

namespace Pagora {

namespace {

constexpr uint32_t Black = 0;

// The colour with which the object covers its rectangle, by a fill or by one stroke that is as wide; else none.
CXColor coveringColorOf(const IXVectorObject& object)
{
    const IXPaint* paint = object.GetPaint();
    if (paint == nullptr)
        return {};
    const CXPaintFlags flags = object.GetPaintFlags();
    // A damaged content may give any width and rectangle: the width is held against each bound, since its difference
    // from a side might not fit a fraction, and the sides are taken in 64 bits.
    const Korv::CRect rect = object.GetRect();
    const int64_t side = std::min(int64_t{rect.Right} - rect.Left, int64_t{rect.Bottom} - rect.Top);
    const Korv::rational width = paint->GetLineWidth();
    if (flags.Stroked && side - 1 <= width && width <= side + 1)
        return paint->GetStrokeColor();
    return flags.IsFilled() ? paint->GetFillColor() : CXColor();
}

int darknessOf(CXColor color)
{
    return CXVectorColor{color.Value}.Darkness();
}

} // namespace

bool CXTextBackgrounds::IsLightOnDark(const IXTextRun& run, const CSRect& glyphs)
{
    const CXColor text = run.GetPaint() != nullptr ? run.GetPaint()->GetFillColor() : CXColor();
    if (text.IsNone() || text.Value == Black)
        return false;
    if (!map)
        indexDrawings();

    const CSRect runRect(context.Converter.ToTarget(run.GetRect()));
    CXColor background;
    int topOrder = 0;
    for (const CDrawing* drawing : map->GetNearbyRectObjects(glyphs)) {
        if (!drawing->Rect().Contains(glyphs) || !drawing->Rect().Intersects(runRect))
            continue;
        const int order = drawing->Object->GetDrawingOrder();
        if (order > run.GetDrawingOrder() || (!background.IsNone() && order <= topOrder))
            continue;
        if (const CXColor color = coveringColorOf(*drawing->Object); !color.IsNone()) {
            background = color;
            topOrder = order;
        }
    }
    return !background.IsNone() && darknessOf(text) < darknessOf(background);
}

void CXTextBackgrounds::indexDrawings()
{
    const Korv::CRect bounds = context.Region.GetBoundingRect();
    for (const IXVectorObject& object : CXItems(context.Content.GetVectorObjects())) {
        if (const CSRect rect(context.Converter.ToTarget(object.GetRect()) & bounds); !rect.IsEmpty())
            drawings.push_back({CRectangularArea(rect), &object});
    }
    map.emplace(drawings);
}

} // namespace Pagora
