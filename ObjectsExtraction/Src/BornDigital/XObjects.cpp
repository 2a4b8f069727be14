/*
 * Extracts each kind on demand and caches it, in a chain of steps that breaks a circle: separators
 * are judged against words, yet final words leave out the characters of separators. A first pass
 * over all characters feeds the graphics, whose separators feed the final pass.
 */
#include "ObjectsExtraction/Src/BornDigital/XObjects.h"

#include "ObjectsExtraction/Inc/ObjectsExtractionParams.h"
#include "Toolset/Structures/BitFlagSwitcher.h"

namespace Pagora {

// `isStrict` reads `isOnlyX`, which therefore has to stay declared before it in the class.
CXObjects::CXObjects(const IXPageContent& content, const Image::ICoordinatesConverter& converter,
    const Image::IRegion* region, int resolution, const IObjectsExtractionParams& params, TXFiltering filtering) :
    content(&content),
    converter(&converter), region(region),
    resolution(resolution), textOptions{params.GetTextGraphicsType(), params.GetHas4DigitsHieroglyphs()},
    isOnlyX(params.GetInfoProcessingMode() == TInfoProcessingMode::OnlyXInfo),
    isStrict(filtering == TXFiltering::Strict && !isOnlyX)
{
    if (region == nullptr)
        this->region = Image::CreateRegionObject(Korv::CRect(converter.GetTargetSize()));
}

template<class Result, class Extract>
const auto& CXObjects::stepResult(Result& result, TStep step, const Extract& extract)
{
    if (!result) {
        const CBitFlagSwitcher running(runningSteps, step);
        // Assigned only once `extract` has returned, so an exception leaves the result empty and
        // the next request runs the step again.
        result = extract();
    }
    return *result;
}

const CXTextWords& CXObjects::GetTextWords()
{
    return stepResult(finalWords, TStep::FinalWords,
        [&] { return extractor().ExtractTextWords(textOptions, GetBlackSeparators(), GetDottedSeparators()); });
}

const CXAnnotations& CXObjects::GetAnnotations()
{
    return stepResult(annotations, TStep::Annotations, [&] { return extractor().ExtractAnnotations(); });
}

CXExtractor CXObjects::extractor() const
{
    // Built anew for each step, so a sink set later serves the steps still to run.
    return {{*content, *converter, *region, resolution, isStrict, isOnlyX}, messageSink};
}

const CXTextWords& CXObjects::extractedFirstPassWords()
{
    return stepResult(firstPassWords, TStep::FirstPassWords,
        [&] { return extractor().ExtractTextWords(textOptions, CXBlackSeparators(), CXDottedSeparators()); });
}

const CXGraphics& CXObjects::extractedGraphics()
{
    return stepResult(graphics, TStep::Graphics, [&] { return extractor().ExtractAll(extractedFirstPassWords()); });
}

} // namespace Pagora
