#pragma once

#include "ObjectsExtraction/Src/BornDigital/XExtractor.h"

namespace Pagora {

class IObjectsExtractionParams;

// How readily born-digital content is taken for separators, when the raster is looked at too.
enum class TXFiltering { Strict, Loose };

// The born-digital objects of a page, in page pixels. Each kind is extracted on its first request, inside a call frame,
// and then kept on the result heap as long as this object lives.
//
// A recoverable error of the host's content leaves the kind empty and is told to the message sink. Any other error
// reaches the caller, who may ask again.
class CXObjects : public Korv::CFastObject {
public:
    // Keeps references to the first three, and only reads the parameters. A null region is the converter's whole
    // target. In the mode OnlyXInfo filtering is never strict.
    CXObjects(const IXPageContent& content, const Image::ICoordinatesConverter& converter, const Image::IRegion* region,
        int resolution, const IObjectsExtractionParams& params, TXFiltering filtering);

    // Two sets of one page that agree in this hold the same objects.
    bool IsStrict() const { return isStrict; }
    int Resolution() const { return resolution; }
    const Image::ICoordinatesConverter& Converter() const { return *converter; }
    // May be null.
    void SetMessageSink(Korv::CPtr<IMessageSink> value) { messageSink = std::move(value); }

    // Without the characters that separators are made of.
    const CXTextWords& GetTextWords();
    const CXRasterImages& GetRasterImages() { return *extractedGraphics().RasterImages; }
    const CXVectorImages& GetVectorImages() { return *extractedGraphics().VectorImages; }
    const CXBlackSeparators& GetBlackSeparators() { return *extractedGraphics().BlackSeparators; }
    const CXDottedSeparators& GetDottedSeparators() { return *extractedGraphics().DottedSeparators; }
    const CXVectorImages& GetGradientSeparators() { return *extractedGraphics().GradientSeparators; }
    const CXAnnotations& GetAnnotations();

private:
    enum class TStep { FirstPassWords, FinalWords, Annotations, Graphics, Count };

    Korv::CPtr<const IXPageContent> content;
    Korv::CPtr<const Image::ICoordinatesConverter> converter;
    Korv::CPtr<const Image::IRegion> region;
    int resolution;
    CXTextOptions textOptions;
    bool isOnlyX;
    bool isStrict;
    Korv::CBitSet<static_cast<int>(TStep::Count), TStep> runningSteps;
    // Of all characters; separators and images are judged against them.
    Korv::CPtr<const CXTextWords> firstPassWords;
    Korv::CPtr<const CXTextWords> finalWords;
    std::optional<CXGraphics> graphics;
    Korv::CPtr<const CXAnnotations> annotations;
    Korv::CPtr<IMessageSink> messageSink;

    CXExtractor extractor() const;
    // The result of the step, which runs the first time that it is asked for.
    template<class Result, class Extract>
    const auto& stepResult(Result& result, TStep step, const Extract& extract);
    const CXTextWords& extractedFirstPassWords();
    const CXGraphics& extractedGraphics();
};

} // namespace Pagora
