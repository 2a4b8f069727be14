// What an object keeps in any other page frame, at a place that the caller has worked out. Regions, kernel lines and
// whatever rests on the raster depend on the kind of conversion, and are left to the caller too.
#pragma once

#include "ObjectsExtraction/Src/Conversion/FrameChange.h"
#include "Platform/Objects/Containers.h"

namespace Pagora {

Korv::CPtr<CWordFragment> CopyToFrame(const CWordFragment& source, const CSRect& rect, const CFrameChange& change);
Korv::CPtr<CBlackSeparator> CopyToFrame(const CBlackSeparator& source, const CSRect& rect, const CFrameChange& change);
Korv::CPtr<CDottedSeparator> CopyToFrame(
    const CDottedSeparator& source, const CSRect& rect, const CFrameChange& change);
Korv::CPtr<CGradientSeparator> CopyToFrame(
    const CGradientSeparator& source, const CSRect& rect, const CFrameChange& change);
Korv::CPtr<CWhiteSeparator> CopyToFrame(const CWhiteSeparator& source, const CSRect& rect, const CFrameChange& change);
Korv::CPtr<CXVectorSimpleObject> CopyToFrame(
    const CXVectorSimpleObject& source, const CSRect& rect, const CFrameChange& change);
Korv::CPtr<CXVectorComplexObject> CopyToFrame(
    const CXVectorComplexObject& source, const CSRect& rect, const CFrameChange& change);
Korv::CPtr<CXAnnotation> CopyToFrame(const CXAnnotation& source, const CSRect& rect, const CFrameChange& change);

inline bool HasKernelLines(const CWordFragment& word)
{
    return word.BaseLine() != NoTextLine && word.UpperLine() != NoTextLine;
}

// A new container of what `convert` makes of each object, in order; an object of which it makes null is left out.
template<class T, class Convert>
Korv::CPtr<CRectangularObjectsContainer<T>> ConvertEach(
    const CRectangularObjectsContainer<T>* source, Convert&& convert)
{
    auto converted = Korv::MakeObject<CRectangularObjectsContainer<T>>();
    converted->SetBufferSize(Korv::NotNull(source).Size());
    for (const Korv::CPtr<const T>& object : *source) {
        if (Korv::CPtr<const T> copy = convert(*object))
            converted->Add(std::move(copy));
    }
    return converted;
}

} // namespace Pagora
