// The born-digital content of a page, as a host hands it over: the text runs, drawings, pictures and annotations that
// the page was rendered from. InMemoryXContent.h has a ready-made implementation.
//
// Coordinates are the content's own; the page's content converter takes them to page pixels. Pointers are borrowed from
// the content, which must outlive the page objects made from it. Any call may throw Korv::CCheckException.
#pragma once

#include "Platform/Korv/Object.h"
#include "Platform/Korv/Rational.h"
#include "Platform/Korv/Rect.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace AuxInfo {

enum class TVectorOperationKind { MoveTo, LineTo, CurveTo, CurveFromCurrentPoint, CurveToEndPoint, Rectangle, Close };

// One element of a path. A move and a line go to the first point, a curve to the third through the other two, and a
// rectangle has the first two as opposite corners.
struct CVectorImageOperation {
    TVectorOperationKind Kind = TVectorOperationKind::MoveTo;
    std::array<Korv::CPoint, 3> Points{};

    friend bool operator==(const CVectorImageOperation&, const CVectorImageOperation&) = default;
};

} // namespace AuxInfo

namespace Pagora {

template<class T>
class IXCollection : public virtual Korv::IObject {
public:
    virtual int GetCount() const = 0;
    // The same object every time.
    virtual const T& GetAt(int index) const = 0;
};

// The items of a collection for a range-for, each read when its turn comes. A missing collection is empty.
//
//     for (const IXTextRun& run : CXItems(group.GetRuns())) ...
template<class T>
class CXItems {
public:
    struct CIterator {
        const IXCollection<T>* Collection;
        int Index;

        const T& operator*() const { return Collection->GetAt(Index); }
        void operator++() { ++Index; }
        bool operator==(const CIterator&) const = default;
    };

    explicit CXItems(const IXCollection<T>* collection) : collection(collection) {}

    CIterator begin() const { return {collection, 0}; }
    CIterator end() const { return {collection, collection != nullptr ? collection->GetCount() : 0}; }

private:
    const IXCollection<T>* collection;
};

struct CXColor {
    static constexpr uint32_t None = 0xFFFFFFFF;
    static constexpr uint32_t Transparent = 0xFEFFFFFF;
    // The kind of a fill that repeats a tile, and so may look like a texture.
    static constexpr int PatternKind = 10;

    int Kind = 0;
    // 0x00BBGGRR.
    uint32_t Value = None;

    constexpr bool IsNone() const { return Value == None || Value == Transparent; }
};

class IXPaint : public virtual Korv::IObject {
public:
    virtual Korv::rational GetLineWidth() const = 0;
    // The lengths of dashes and gaps in turn; empty for a solid line.
    virtual std::span<const Korv::rational> GetDashPattern() const = 0;
    virtual CXColor GetStrokeColor() const = 0;
    virtual CXColor GetFillColor() const = 0;
};

struct CXCharInfo {
    static constexpr char16_t UnknownCode = 0xFFFD;
    // The code does not stand for the glyph, as in a ligature: the character is unknown, and never blank.
    static constexpr uint32_t UnreliableCodeFlag = 2;

    char16_t Code = UnknownCode;
    uint32_t Flags = 0;
    // The base line passes through it.
    Korv::CPoint Origin{};
    Korv::CRect BoundingRect{};
    // The ink of the glyph; empty when the host does not know it.
    Korv::CRect VisibleRect{};

    constexpr bool IsCodeReliable() const { return (Flags & UnreliableCodeFlag) == 0; }
};

constexpr bool IsControlOrSpaceChar(char16_t code)
{
    return code <= u' ' || code == u'\u00A0';
}

constexpr bool IsBlankXChar(const CXCharInfo& character)
{
    return character.IsCodeReliable() && IsControlOrSpaceChar(character.Code);
}

constexpr Korv::CRect GetCharInfoRect(const CXCharInfo& character)
{
    return character.VisibleRect.IsEmpty() ? character.BoundingRect : character.VisibleRect;
}

// Whether the character is an empty, ticked or crossed box.
constexpr bool IsCheckboxCharacter(char32_t code)
{
    return std::u32string_view(U"\u25FB\u2610\u2611\u2612\u25A1\u2BBD\u2327").find(code) != std::u32string_view::npos;
}

// Clockwise quarter turns of the text.
enum class TXRotation { None, Clockwise, UpsideDown, Counterclockwise, Other };

enum class TXWritingDirection { Horizontal, Vertical };

enum class TXRenderKind { Fill, Stroke, FillAndStroke, Invisible };

struct CXTextState {
    TXRenderKind RenderKind = TXRenderKind::Fill;
    Korv::rational TextSize = 0;
    TXRotation Rotation = TXRotation::None;
    // From the base line to the line along the tops of the letters.
    Korv::rational LineOffset = 0;
};

class IXTextRunAttributes : public virtual Korv::IObject {
public:
    // Empty when the run has none.
    virtual std::string GetStringAttribute() const = 0;
    virtual TXWritingDirection GetWritingDirection() const = 0;
};

class IXTextRun : public virtual Korv::IObject {
public:
    virtual Korv::CRect GetRect() const = 0;
    // A run without attributes gives no words.
    virtual const IXTextRunAttributes* GetAttributes() const = 0;
    virtual CXTextState GetTextState() const = 0;
    // May be null.
    virtual const IXPaint* GetPaint() const = 0;
    // What is drawn later has a higher number.
    virtual int GetDrawingOrder() const = 0;
    virtual int GetCharCount() const = 0;
    virtual CXCharInfo GetCharInfo(int index) const = 0;
};

class IXTextGroup : public virtual Korv::IObject {
public:
    virtual const IXCollection<IXTextRun>* GetRuns() const = 0;
};

struct CXPaintFlags {
    bool Stroked = false;
    bool FilledNonZero = false;
    bool FilledEvenOdd = false;

    constexpr bool IsFilled() const { return FilledNonZero || FilledEvenOdd; }
};

class IXVectorObject : public virtual Korv::IObject {
public:
    virtual Korv::CRect GetRect() const = 0;
    // Empty when the object is not clipped.
    virtual Korv::CRect GetClipRect() const = 0;
    virtual CXPaintFlags GetPaintFlags() const = 0;
    // May be null.
    virtual const IXPaint* GetPaint() const = 0;
    virtual int GetDrawingOrder() const = 0;
    virtual std::span<const AuxInfo::CVectorImageOperation> GetPath() const = 0;
};

class IXImageObject : public virtual Korv::IObject {
public:
    // The picture may be a checkbox, or a piece of one.
    static constexpr uint32_t CheckboxPieceFlag = 8;

    virtual Korv::CRect GetRect() const = 0;
    // Empty when the object is not clipped.
    virtual Korv::CRect GetClipRect() const = 0;
    virtual uint32_t GetFlags() const = 0;
    // The number of pieces that the picture is drawn from.
    virtual int GetItemCount() const = 0;
};

class IXShadingObject : public virtual Korv::IObject {
public:
    virtual Korv::CRect GetRect() const = 0;
};

class IXAnnotationObject : public virtual Korv::IObject {
public:
    virtual Korv::CRect GetRect() const = 0;
};

// A missing collection counts as empty.
class IXPageContent : public virtual Korv::IObject {
public:
    virtual const IXCollection<IXImageObject>* GetImageObjects() const = 0;
    virtual const IXCollection<IXShadingObject>* GetShadingObjects() const = 0;
    virtual const IXCollection<IXVectorObject>* GetVectorObjects() const = 0;
    virtual const IXCollection<IXTextGroup>* GetTextGroups() const = 0;
    virtual const IXCollection<IXAnnotationObject>* GetAnnotationObjects() const = 0;
};

// The runs of all text groups, in order.
std::vector<const IXTextRun*> CollectTextRuns(const IXPageContent& content);

// Told, on the calling thread, of each error in the content that the extraction recovers from.
class IMessageSink : public virtual Korv::IObject {
public:
    static constexpr int ContentReadingErrorCode = 16;

    virtual void AddMessage(int code, const std::string& text, int parameter) = 0;
};

} // namespace Pagora
