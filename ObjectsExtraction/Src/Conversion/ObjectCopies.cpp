/*
 * Makes new objects from old ones at a rectangle that is already converted, carrying over what
 * does not depend on the raster. The kinds with an orientation go through copyOriented, and some
 * overloads add fields of their own; vector objects and annotations are built directly. All
 * overloads take the same three arguments, so that a template can call them alike for any of these
 * kinds.
 */
#include "ObjectsExtraction/Src/Conversion/ObjectCopies.h"

namespace Pagora {

namespace {

// A new object with the place, the orientation and whichever of the common parts its kind has.
template<class T>
Korv::CPtr<T> copyOriented(const T& source, const CSRect& rect, const CFrameChange& change)
{
    // The frame change is used for the orientation alone; the rectangle is taken as given and must
    // not be converted again.
    auto copy = Korv::MakeObject<T>(rect, change.ConvertOrientation(source.Orientation()));
    // The tests on the base classes are made at compile time, so a kind without a quality needs no
    // such method.
    if constexpr (std::derived_from<T, CWithQuality>)
        copy->SetQuality(source.Quality());
    if constexpr (std::derived_from<T, CWithPolarity>)
        copy->SetInverted(source.IsInverted());
    if constexpr (std::derived_from<T, CWithXInfo>) {
        // The info is copied into a new object, so a later change to the copy's info leaves the
        // source alone. A source without any gives a copy on which none is set.
        if (source.XInfo() != nullptr)
            copy->SetXInfo(Korv::MakeObject<CXObjectInfo>(*source.XInfo()));
    }
    return copy;
}

} // namespace

Korv::CPtr<CWordFragment> CopyToFrame(const CWordFragment& source, const CSRect& rect, const CFrameChange& change)
{
    // The general quality comes with the common parts; only what is peculiar to words is added
    // here. The region and the text lines are still to be set by the caller.
    auto copy = copyOriented(source, rect, change);
    copy->SetTextQuality(source.TextQuality());
    copy->SetPunctuationQuality(source.PunctuationQuality());
    copy->SetTypeMask(source.TypeMask());
    return copy;
}

Korv::CPtr<CBlackSeparator> CopyToFrame(const CBlackSeparator& source, const CSRect& rect, const CFrameChange& change)
{
    return copyOriented(source, rect, change);
}

Korv::CPtr<CDottedSeparator> CopyToFrame(const CDottedSeparator& source, const CSRect& rect, const CFrameChange& change)
{
    return copyOriented(source, rect, change);
}

Korv::CPtr<CGradientSeparator> CopyToFrame(
    const CGradientSeparator& source, const CSRect& rect, const CFrameChange& change)
{
    auto copy = copyOriented(source, rect, change);
    // Strength belongs to gradient separators alone, so copyOriented does not carry it.
    copy->SetStrength(source.Strength());
    return copy;
}

Korv::CPtr<CWhiteSeparator> CopyToFrame(const CWhiteSeparator& source, const CSRect& rect, const CFrameChange& change)
{
    return copyOriented(source, rect, change);
}

Korv::CPtr<CXVectorSimpleObject> CopyToFrame(
    const CXVectorSimpleObject& source, const CSRect& rect, const CFrameChange&)
{
    // This kind has no orientation to convert, so the frame change stays unnamed and unused.
    return Korv::MakeObject<CXVectorSimpleObject>(rect, source.Point(), source.Operation(), source.Color());
}

Korv::CPtr<CXVectorComplexObject> CopyToFrame(
    const CXVectorComplexObject& source, const CSRect& rect, const CFrameChange&)
{
    // The copy gets an info object of its own, made from that of the source.
    return Korv::MakeObject<CXVectorComplexObject>(rect, Korv::MakeObject<CXVectorImageObjectInfo>(source.Info()));
}

Korv::CPtr<CXAnnotation> CopyToFrame(const CXAnnotation& source, const CSRect& rect, const CFrameChange&)
{
    return Korv::MakeObject<CXAnnotation>(rect, &source.Info());
}

} // namespace Pagora
