/*
 * Turns page content into finished containers by running the extractors in a fixed order and
 * copying what they leave. The working arrays live on the heap of the call, so each result passes
 * through copyToResultHeap before it is returned. Words, drawings and annotations are read through
 * readOrRecover, which turns a recoverable error into a message and an empty array and lets a
 * fatal one reach the caller. ExtractAll needs words that exist already, and its separators can
 * then feed ExtractTextWords for another pass.
 */
#include "ObjectsExtraction/Src/BornDigital/XExtractor.h"

#include "ObjectsExtraction/Src/BornDigital/XBlackSeparatorsExtractor.h"
#include "ObjectsExtraction/Src/BornDigital/XDottedSeparatorsExtractor.h"
#include "ObjectsExtraction/Src/BornDigital/XGradientSeparatorsExtractor.h"
#include "ObjectsExtraction/Src/BornDigital/XRasterImagesExtractor.h"
#include "ObjectsExtraction/Src/BornDigital/XTextRuns.h"
#include "ObjectsExtraction/Src/BornDigital/XVectorImagesExtractor.h"
#include "ObjectsExtraction/Src/Model/CallFrame.h"
#include "Platform/Image/PdfReader.h"
#include "Platform/Korv/Factory.h"

namespace Pagora {

namespace {

bool isRecoverableXReadingError(const Korv::CCheckException& error)
{
    return Korv::CreateObject<Image::IPDFReader>("Image.PdfReader")->GetErrorKind(error) != Image::FatalPdfErrorKind;
}

void reportXReadingError(const Korv::CCheckException& error, IMessageSink* sink)
{
    if (sink == nullptr)
        return;
    // What the host makes of the message must outlive the call.
    const CCallerMemorySwitcher callerMemory;
    sink->AddMessage(IMessageSink::ContentReadingErrorCode, error.MessageText(), 0);
}

// The array that `read` returns, or an empty one after a recoverable error.
template<class Read>
auto readOrRecover(IMessageSink* sink, Read&& read) -> decltype(read())
{
    try {
        return read();
    } catch (const Korv::CCheckException& error) {
        if (!isRecoverableXReadingError(error))
            throw;
        reportXReadingError(error, sink);
        return {};
    }
}

// The originals die with the heap of the call.
template<class T>
Korv::CPtr<const CRectangularObjectsContainer<T>> copyToResultHeap(const CXArray<T>& objects)
{
    // Must be in force before the copy, because StretchXObjects allocates on the current memory
    // manager; the scale of 1 keeps the sizes.
    const CResultHeapSwitcher resultHeap;
    return StretchXObjects(objects, 1);
}

} // namespace

Korv::CPtr<const CXTextWords> CXExtractor::ExtractTextWords(
    CXTextOptions options, const CXBlackSeparators& black, const CXDottedSeparators& dotted) const
{
    const auto tell = [this](const Korv::CCheckException& error) { reportXReadingError(error, sink); };
    return copyToResultHeap(
        readOrRecover(sink, [&] { return CXTextWordsExtractor(context, options).Extract(black, dotted, tell); }));
}

CXGraphics CXExtractor::ExtractAll(const CXTextWords& words) const
{
    // An error costs all the drawings, but not the pictures and shadings that were read before it.
    CXArray<CXRasterImage> pictures;
    CXArray<CXShadingImage> shadings;
    CXArray<CXVectorImage> drawings = readOrRecover(sink, [&] {
        CXRasterImagesExtractor(context, words).Extract(pictures);
        // Held inside the lambda, so an error in the shading loop below discards these drawings,
        // while `pictures` and `shadings` are filled in place and keep what they have.
        CXArray<CXVectorImage> read = CXVectorImagesExtractor(context, words).Extract();
        for (const IXShadingObject& shading : CXItems(context.Content.GetShadingObjects()))
            ConvertXShadingImage(context, shading, shadings);
        return read;
    });

    // Black separators come first: a drawing that becomes one is gone from `drawings` before the
    // dotted and gradient extractors look for theirs.
    const CXArray<CXBlackSeparator> black = CXBlackSeparatorsExtractor(context).Extract(words, pictures, drawings);
    CXArray<CXDottedSeparator> dotted;
    const CXDottedSeparatorsExtractor dottedExtractor(context);
    dottedExtractor.Extract(TXDottedSource::VectorImages, words, drawings, dotted);
    if (HasXTextCharacters(context.Content))
        dottedExtractor.Extract(TXDottedSource::TextRuns, words, drawings, dotted);
    const CXArray<CXVectorImage> bands = CXGradientSeparatorsExtractor(context).Extract(words, drawings);

    // `drawings` is copied only after the last extractor, which may still take the drawings of its
    // bands out of the array.
    return {.BlackSeparators = copyToResultHeap(black),
        .DottedSeparators = copyToResultHeap(dotted),
        .GradientSeparators = copyToResultHeap(bands),
        .RasterImages = copyToResultHeap(pictures),
        .VectorImages = copyToResultHeap(drawings),
        .ShadingImages = copyToResultHeap(shadings)};
}

Korv::CPtr<const CXAnnotations> CXExtractor::ExtractAnnotations() const
{
    return copyToResultHeap(readOrRecover(sink, [&] {
        // Local to the lambda as well: an error half-way through drops the annotations already
        // converted.
        CXArray<CXAnnotation> annotations;
        for (const IXAnnotationObject& object : CXItems(context.Content.GetAnnotationObjects())) {
            if (Korv::CPtr<CXAnnotation> annotation =
                    CreateXAnnotationObject(object, context.Converter, context.Region))
                annotations.push_back(std::move(annotation));
        }
        return annotations;
    }));
}

} // namespace Pagora
