#include "ObjectsExtraction/Src/BornDigital/XObjects.h"

#include "ObjectsExtraction/Inc/ObjectsExtractionParams.h"
#include "Toolset/Structures/BitFlagSwitcher.h"

namespace Pagora {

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

const CXTextWords& CXObjects::GetTextWords()
{
    if (finalWords == nullptr) {
        const CBitFlagSwitcher running(runningSteps, TStep::FinalWords);
        finalWords = extractor().ExtractTextWords(textOptions, GetBlackSeparators(), GetDottedSeparators());
    }
    return *finalWords;
}

const CXAnnotations& CXObjects::GetAnnotations()
{
    if (annotations == nullptr) {
        const CBitFlagSwitcher running(runningSteps, TStep::Annotations);
        annotations = extractor().ExtractAnnotations();
    }
    return *annotations;
}

CXExtractor CXObjects::extractor() const
{
    return {{*content, *converter, *region, resolution, isStrict, isOnlyX}, messageSink};
}

const CXTextWords& CXObjects::extractedFirstPassWords()
{
    if (firstPassWords == nullptr) {
        const CBitFlagSwitcher running(runningSteps, TStep::FirstPassWords);
        firstPassWords = extractor().ExtractTextWords(textOptions, CXBlackSeparators(), CXDottedSeparators());
    }
    return *firstPassWords;
}

const CXGraphics& CXObjects::extractedGraphics()
{
    if (!graphics) {
        const CBitFlagSwitcher running(runningSteps, TStep::Graphics);
        graphics = extractor().ExtractAll(extractedFirstPassWords());
    }
    return *graphics;
}

} // namespace Pagora
