#pragma once

#include "ObjectsExtraction/Src/BornDigital/XRasterImage.h"
#include "ObjectsExtraction/Src/BornDigital/XTextWordsExtractor.h"
#include "ObjectsExtraction/Src/BornDigital/XVectorImage.h"

namespace Pagora {

// The kinds that are found together, since separators are made of images. An image that has become a black or a dotted
// separator is no longer among the images.
struct CXGraphics {
    Korv::CPtr<const CXBlackSeparators> BlackSeparators;
    Korv::CPtr<const CXDottedSeparators> DottedSeparators;
    Korv::CPtr<const CXVectorImages> GradientSeparators;
    Korv::CPtr<const CXRasterImages> RasterImages;
    Korv::CPtr<const CXVectorImages> VectorImages;
    Korv::CPtr<const CXShadingImages> ShadingImages;
};

// Runs the extractors of the born-digital kinds inside a call frame, and puts what they find on the result heap.
// A recoverable error of the host's content leaves a kind empty and is told to the sink, which may be null. A text run
// that is damaged in itself costs only its own words, and is told the same way, at each pass of the words.
class CXExtractor {
public:
    CXExtractor(const CXExtractionContext& context, IMessageSink* sink) : context(context), sink(sink) {}

    // The characters that the separators are made of belong to no word.
    Korv::CPtr<const CXTextWords> ExtractTextWords(
        CXTextOptions options, const CXBlackSeparators& black, const CXDottedSeparators& dotted) const;
    // The words are those of all characters.
    CXGraphics ExtractAll(const CXTextWords& words) const;
    Korv::CPtr<const CXAnnotations> ExtractAnnotations() const;

private:
    CXExtractionContext context;
    IMessageSink* sink;
};

// A new container of scaled copies, all on the current memory manager. Takes a container or an array of one X kind.
template<class Objects>
auto StretchXObjects(const Objects& objects, Korv::rational scale)
{
    using T = std::remove_cvref_t<decltype(**std::begin(objects))>;
    auto container = Korv::MakeObject<CRectangularObjectsContainer<T>>();
    container->SetBufferSize(static_cast<int>(std::end(objects) - std::begin(objects)));
    for (const auto& object : objects)
        container->Add(object->Stretch(scale));
    return container;
}

} // namespace Pagora
