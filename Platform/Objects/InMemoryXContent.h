// Born-digital content kept in plain fields, for a host that has no document model of its own to adapt.
//
//     const auto content = Korv::MakeObject<CInMemoryXPageContent>();
//     content->AddTextRun(u"Total", {100, 100, 200, 140});
//     content->AddRectangle({100, 150, 900, 153}, {.FilledNonZero = true});
#pragma once

#include "Platform/Objects/XPageContent.h"

namespace Pagora {

// Stores items by their concrete type and shows them to readers through the interface. The vector
// holds pointers, so a reference returned by `Add` stays good when later additions make the vector
// grow.
template<class Interface, class Item>
class CInMemoryXCollection : public IXCollection<Interface> {
public:
    // Without an argument a new default item is made. A passed item must not be null, since it is
    // dereferenced at once.
    Item& Add(Korv::CPtr<Item> item = Korv::MakeObject<Item>()) { return *items.emplace_back(std::move(item)); }

    int GetCount() const override { return static_cast<int>(items.size()); }
    const Interface& GetAt(int index) const override
    {
        // The index must lie in [0, count), so an empty collection has no valid index.
        Korv::Assert(0 <= index && index < GetCount());
        return *items[index];
    }

private:
    std::vector<Korv::CPtr<Item>> items;
};

// Solid and black unless changed.
class CInMemoryXPaint : public IXPaint {
public:
    // `AddLine` replaces this with its own width; other objects keep 1 until the caller changes
    // it.
    Korv::rational LineWidth = 1;
    std::vector<Korv::rational> DashPattern;
    CXColor StrokeColor{.Value = 0};
    CXColor FillColor{.Value = 0};

    Korv::rational GetLineWidth() const override { return LineWidth; }
    // The span looks straight into the vector, so it must not be used after the pattern is resized
    // or the paint is gone.
    std::span<const Korv::rational> GetDashPattern() const override { return DashPattern; }
    CXColor GetStrokeColor() const override { return StrokeColor; }
    CXColor GetFillColor() const override { return FillColor; }
};

class CInMemoryXTextRunAttributes : public IXTextRunAttributes {
public:
    std::string StringAttribute;
    TXWritingDirection WritingDirection = TXWritingDirection::Horizontal;

    std::string GetStringAttribute() const override { return StringAttribute; }
    TXWritingDirection GetWritingDirection() const override { return WritingDirection; }
};

// The fields are independent of one another: moving `Rect` or changing `TextState` later does not
// touch the boxes in `Chars`, so a caller who changes one must bring the others into line.
class CInMemoryXTextRun : public IXTextRun {
public:
    Korv::CRect Rect;
    // Made anew for each run, as is the paint, so changing them through one run leaves the others
    // alone.
    Korv::CPtr<CInMemoryXTextRunAttributes> Attributes = Korv::MakeObject<CInMemoryXTextRunAttributes>();
    CXTextState TextState;
    Korv::CPtr<CInMemoryXPaint> Paint = Korv::MakeObject<CInMemoryXPaint>();
    // Stays 0 for a run that is put into a group directly; `AddTextRun` gives it the page's next
    // number.
    int DrawingOrder = 0;
    // The character count is the size of this vector. `AddTextRun` adds one entry per UTF-16 unit
    // of its text, in text order.
    std::vector<CXCharInfo> Chars;

    Korv::CRect GetRect() const override { return Rect; }
    const IXTextRunAttributes* GetAttributes() const override { return Attributes; }
    CXTextState GetTextState() const override { return TextState; }
    const IXPaint* GetPaint() const override { return Paint; }
    int GetDrawingOrder() const override { return DrawingOrder; }
    int GetCharCount() const override { return static_cast<int>(Chars.size()); }
    CXCharInfo GetCharInfo(int index) const override;
};

class CInMemoryXTextGroup : public IXTextGroup {
public:
    using CRuns = CInMemoryXCollection<IXTextRun, CInMemoryXTextRun>;

    // Exists from the start, unlike the collections of the page, so a group without runs reports
    // an empty collection and not null.
    Korv::CPtr<CRuns> Runs = Korv::MakeObject<CRuns>();

    const IXCollection<IXTextRun>* GetRuns() const override { return Runs; }
};

class CInMemoryXVectorObject : public IXVectorObject {
public:
    // Taken as the caller gives it, and not recomputed when `Path` changes. It may be larger than
    // the path's own bounds, as for stroked lines and rectangles.
    Korv::CRect Rect;
    // `AddPath` leaves this default-constructed; a host whose object is clipped sets it through
    // the returned reference.
    Korv::CRect ClipRect;
    CXPaintFlags PaintFlags;
    Korv::CPtr<CInMemoryXPaint> Paint = Korv::MakeObject<CInMemoryXPaint>();
    int DrawingOrder = 0;
    std::vector<AuxInfo::CVectorImageOperation> Path;

    Korv::CRect GetRect() const override { return Rect; }
    Korv::CRect GetClipRect() const override { return ClipRect; }
    CXPaintFlags GetPaintFlags() const override { return PaintFlags; }
    const IXPaint* GetPaint() const override { return Paint; }
    int GetDrawingOrder() const override { return DrawingOrder; }
    // A view of `Path` itself, which ends when the path is resized or replaced.
    std::span<const AuxInfo::CVectorImageOperation> GetPath() const override { return Path; }
};

class CInMemoryXImageObject : public IXImageObject {
public:
    Korv::CRect Rect;
    Korv::CRect ClipRect;
    uint32_t Flags = 0;
    // One unless the host says otherwise; `AddImage` sets only the rectangle.
    int ItemCount = 1;

    Korv::CRect GetRect() const override { return Rect; }
    Korv::CRect GetClipRect() const override { return ClipRect; }
    uint32_t GetFlags() const override { return Flags; }
    int GetItemCount() const override { return ItemCount; }
};

// An object of which only the place is known.
template<class Interface>
class CInMemoryXArea : public Interface {
public:
    Korv::CRect Rect;

    Korv::CRect GetRect() const override { return Rect; }
};

using CInMemoryXShadingObject = CInMemoryXArea<IXShadingObject>;
using CInMemoryXAnnotationObject = CInMemoryXArea<IXAnnotationObject>;

// Each `Add` function draws over what is already there, and returns the new object for further changes.
class CInMemoryXPageContent : public IXPageContent {
public:
    template<class Interface, class Item>
    using CCollectionPtr = Korv::CPtr<CInMemoryXCollection<Interface, Item>>;

    // This and the collections below are null until their first object is added, and the getters
    // then report null, so readers must check before they iterate. A host may also fill them
    // directly, but then has to set the drawing orders itself.
    CCollectionPtr<IXImageObject, CInMemoryXImageObject> ImageObjects;
    CCollectionPtr<IXShadingObject, CInMemoryXShadingObject> ShadingObjects;
    CCollectionPtr<IXVectorObject, CInMemoryXVectorObject> VectorObjects;
    CCollectionPtr<IXTextGroup, CInMemoryXTextGroup> TextGroups;
    CCollectionPtr<IXAnnotationObject, CInMemoryXAnnotationObject> AnnotationObjects;

    // An upright run in a group of its own. Its characters share the width equally and fill the height, which is the
    // text size; the base line is a fifth of that above the bottom, and the line offset is half of it.
    CInMemoryXTextRun& AddTextRun(std::u16string_view text, const Korv::CRect& rect);
    // The rectangle is stored as given and not checked against the path, so it must already
    // include whatever the stroke adds. The other vector functions end up here, which is where the
    // drawing order is assigned.
    CInMemoryXVectorObject& AddPath(
        const Korv::CRect& rect, CXPaintFlags flags, std::vector<AuxInfo::CVectorImageOperation> path);
    // The end points may come in either order: the rectangle is sorted from them, while the path
    // keeps their direction.
    CInMemoryXVectorObject& AddLine(Korv::CPoint from, Korv::CPoint to, int width = 1);
    CInMemoryXVectorObject& AddRectangle(const Korv::CRect& rect, CXPaintFlags flags);
    CInMemoryXImageObject& AddImage(const Korv::CRect& rect);
    CInMemoryXShadingObject& AddShading(const Korv::CRect& rect);
    CInMemoryXAnnotationObject& AddAnnotation(const Korv::CRect& rect);

    const IXCollection<IXImageObject>* GetImageObjects() const override { return ImageObjects; }
    const IXCollection<IXShadingObject>* GetShadingObjects() const override { return ShadingObjects; }
    const IXCollection<IXVectorObject>* GetVectorObjects() const override { return VectorObjects; }
    const IXCollection<IXTextGroup>* GetTextGroups() const override { return TextGroups; }
    const IXCollection<IXAnnotationObject>* GetAnnotationObjects() const override { return AnnotationObjects; }

private:
    // The number for the next run or vector object. It only grows, so a text run, a line and
    // another run get 0, 1 and 2, and numbers stay distinct between the two kinds.
    int nextDrawingOrder = 0;
};

} // namespace Pagora
