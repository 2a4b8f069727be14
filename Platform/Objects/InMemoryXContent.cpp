/*
 * Fills the page's collections one object at a time and returns a reference to each stored object,
 * so that the caller can go on changing it. A collection stays null until its first object
 * arrives. Text runs and vector objects draw their numbers from one shared counter, so these
 * follow the order of the calls across both kinds; images, shadings and annotations carry no
 * number.
 */
#include "Platform/Objects/InMemoryXContent.h"

namespace Pagora {

using AuxInfo::TVectorOperationKind;

template<class Collection>
static auto& addItem(Korv::CPtr<Collection>& collection)
{
    if (collection == nullptr)
        collection = Korv::MakeObject<Collection>();
    return collection->Add();
}

template<class Collection>
static auto& addItem(Korv::CPtr<Collection>& collection, const Korv::CRect& rect)
{
    auto& item = addItem(collection);
    item.Rect = rect;
    return item;
}

CXCharInfo CInMemoryXTextRun::GetCharInfo(int index) const
{
    Korv::Assert(0 <= index && index < GetCharCount());
    return Chars[index];
}

CInMemoryXTextRun& CInMemoryXPageContent::AddTextRun(std::u16string_view text, const Korv::CRect& rect)
{
    // The inner call makes a new group for this run alone; the group brings its own run
    // collection, so only the page's collection may have to be created.
    CInMemoryXTextRun& run = addItem(addItem(TextGroups).Runs, rect);
    run.DrawingOrder = nextDrawingOrder++;
    run.TextState.TextSize = rect.Height();
    run.TextState.LineOffset = Korv::rational(rect.Height(), 2);

    const int baseLine = rect.Bottom - rect.Height() / 5;
    // Edges are computed from the whole width, not by adding up a rounded character width, so
    // neighbours share an edge and the last box ends at the right side. Three characters over 100
    // to 200 get the edges 100, 133, 166 and 200. Empty text never calls this, so nothing is
    // divided by zero.
    const auto edge = [&](size_t index) { return rect.Left + static_cast<int>(rect.Width() * index / text.size()); };
    for (size_t i = 0; i < text.size(); ++i) {
        const Korv::CRect box(edge(i), rect.Top, edge(i + 1), rect.Bottom);
        run.Chars.push_back({.Code = text[i], .Origin = {box.Left, baseLine}, .BoundingRect = box, .VisibleRect = box});
    }
    return run;
}

CInMemoryXVectorObject& CInMemoryXPageContent::AddPath(
    const Korv::CRect& rect, CXPaintFlags flags, std::vector<AuxInfo::CVectorImageOperation> path)
{
    CInMemoryXVectorObject& object = addItem(VectorObjects, rect);
    object.PaintFlags = flags;
    object.DrawingOrder = nextDrawingOrder++;
    object.Path = std::move(path);
    return object;
}

CInMemoryXVectorObject& CInMemoryXPageContent::AddLine(Korv::CPoint from, Korv::CPoint to, int width)
{
    const Korv::CRect ends(
        std::min(from.X, to.X), std::min(from.Y, to.Y), std::max(from.X, to.X), std::max(from.Y, to.Y));
    // Rounded up, so that an odd width is fully covered: 1 gives 1, and 3 gives 2.
    const int halfWidth = (width + 1) / 2;
    // An upright or level line grows only across its direction: from (0, 10) to (50, 10) with
    // width 3 the rectangle is 0, 8, 50, 12. A slanted one grows both ways.
    CInMemoryXVectorObject& line =
        AddPath(ends.Inflated(from.Y == to.Y ? 0 : halfWidth, from.X == to.X ? 0 : halfWidth), {.Stroked = true},
            {{TVectorOperationKind::MoveTo, {from}}, {TVectorOperationKind::LineTo, {to}}});
    line.Paint->LineWidth = width;
    return line;
}

CInMemoryXVectorObject& CInMemoryXPageContent::AddRectangle(const Korv::CRect& rect, CXPaintFlags flags)
{
    // A stroke spills over the outline, so the object's rectangle grows by 1 on each side, while
    // the path keeps the given corners.
    return AddPath(flags.Stroked ? rect.Inflated(1, 1) : rect, flags,
        {{TVectorOperationKind::Rectangle, {rect.TopLeft(), {rect.Right, rect.Bottom}}}});
}

CInMemoryXImageObject& CInMemoryXPageContent::AddImage(const Korv::CRect& rect)
{
    return addItem(ImageObjects, rect);
}

CInMemoryXShadingObject& CInMemoryXPageContent::AddShading(const Korv::CRect& rect)
{
    return addItem(ShadingObjects, rect);
}

CInMemoryXAnnotationObject& CInMemoryXPageContent::AddAnnotation(const Korv::CRect& rect)
{
    return addItem(AnnotationObjects, rect);
}

} // namespace Pagora
