// The raster material that the later steps share: the inverted zones, the page and the zones as run-length images
// with their components, the components of the working image, and those of what the gradient step leaves.
#include "ObjectsExtraction/Src/Model/CallFrame.h"
#include "ObjectsExtraction/Src/Pipeline/ObjectsExtractor.h"
#include "ObjectsExtraction/Src/Pipeline/PageAreas.h"
#include "ObjectsExtraction/Src/Raster/ExtendedRleImages.h"
#include "ObjectsExtraction/Src/Raster/RasterComponentsExtractor.h"
#include "ObjectsExtraction/Src/Separators/BlackSeparatorsRemover.h"
#include "ObjectsExtraction/Src/Zones/InvertedZonesExtractor.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/Regions.h"

namespace Pagora {

namespace {

// In Arabic the base line joins the letters, and must not be taken for a rule.
int separatorRemovalMinPieceLength(const IObjectsExtractionParams& params, int resolution)
{
    return params.GetTextGraphicsType() == TTextGraphicsType::Arabic ? resolution / 2 : 0;
}

struct CRasterSources {
    const IObjectsExtractionParams& Params;
    const Image::IImage& WorkingImage;
    const CInvertedZones& Zones;
    const CBlackSeparators& HorzSeparators;
    const CBlackSeparators& VertSeparators;

    // The page without its inverted zones and its black separators.
    Korv::CPtr<const Image::IImage> PageSource() const
    {
        const int resolution = Image::GetImageResolution(WorkingImage);
        const Korv::CPtr<Image::IRegion> zones =
            RegionOfInvertedZones(Zones, InvertedZoneBorder.ToPositivePixels(resolution));
        zones->Intersect(Image::GetImageRect(WorkingImage));
        const Korv::CPtr<const Image::IImage> painted = PaintWhiteUnlessEmpty(WorkingImage, *zones);
        return removeSeparators(*painted,
            {.RemoveOutsideZones = true,
                .RemoveInsideZones = false,
                .UseRegions = true,
                .Widen = Params.GetAggressiveTextExtraction() || IsCjkTextGraphicsType(Params.GetTextGraphicsType()),
                .MinPieceLength = separatorRemovalMinPieceLength(Params, resolution)});
    }

    // The content of the inverted zones turned black on white, without their separators; white elsewhere.
    Korv::CPtr<const Image::IImage> ZonesSource() const
    {
        const int resolution = Image::GetImageResolution(WorkingImage);
        const Korv::CPtr<Image::IRegion> zones = RegionOfInvertedZones(Zones, 0);
        zones->Intersect(Image::GetImageRect(WorkingImage));
        const Korv::CPtr<Image::IRegion> outside = CreateRegionFromRect(Image::GetImageRect(WorkingImage));
        outside->Subtract(*zones);
        const Korv::CPtr<const Image::IImage> painted = PaintWhiteUnlessEmpty(WorkingImage, *outside);
        const Korv::CPtr<const Image::IImage> inverted = InvertImage(*painted, *zones);
        return removeSeparators(*inverted,
            {.RemoveOutsideZones = false,
                .RemoveInsideZones = true,
                .UseRegions = true,
                .Widen = false,
                .MinPieceLength = separatorRemovalMinPieceLength(Params, resolution)});
    }

private:
    Korv::CPtr<const Image::IImage> removeSeparators(
        const Image::IImage& image, const CBlackSeparatorsRemover::COptions& options) const
    {
        CBlackSeparatorsRemover remover(options);
        remover.CollectLists(HorzSeparators, VertSeparators);
        return remover.Apply(image);
    }
};

// The components and the run-length image of one image, both on the current memory manager.
CComponentsWithRasters extractComponentsWithRasters(
    const Image::IImage& image, bool isInverted, TComponentEndOrder endOrder = TComponentEndOrder::Without)
{
    return CRasterComponentsExtractor(image, isInverted).ExtractWithRasters(endOrder);
}

// Copies of the components at the given places, as the labeller would make them.
CRasterComponentsList copyComponents(const CRasterComponents& components, std::span<const int> places)
{
    CRasterComponentsList copies;
    for (const int place : places) {
        const CRasterComponent& component = Korv::NotNull(components.GetAt(place));
        Korv::Assert(!component.IsInverted());
        copies.AddLast(CRasterComponentListNode::Create(component.Rect(), component.Properties()));
    }
    return copies;
}

// A white image of the working image's size with data of empty lines, for a page that has no raster.
CComponentsWithRasters makeXOnlyRleImage(const Image::IImage& workingImage)
{
    const Korv::CSize size = Image::GetImageSize(workingImage);
    CComponentsWithRasters blank;
    blank.RleImage = Korv::MakeObject<CExtendedRleImage>(
        CreateBWImage(size.Width, size.Height, Image::GetImageResolution(workingImage)),
        CreateEmptyExtendedRleImageData(CSRect(Image::GetImageRect(workingImage))));
    return blank;
}

} // namespace

void CObjectsExtractor::ExtractInvertedZones()
{
    extractInvertedZones(nullptr);
}

bool CObjectsExtractor::searchesInvertedZones() const
{
    return !data.Params->GetProhibitInvertedZonesExtraction() && !data.IsOnlyXInfo();
}

void CObjectsExtractor::extractInvertedZones(const CComponentsWithRasters* workingImageComponents)
{
    const CStepFlag flag(*this, TExtractionStep::InvertedZones);
    ensureWorkingImage();
    CInvertedZonesList zones;
    if (searchesInvertedZones()) {
        CInvertedZonesExtractor extractor(*data.WorkingImage, data.Params->GetTextGraphicsType());
        extractor.IsAggressiveMode = data.Params->GetAggressiveTextExtraction();
        extractor.IsFastMode = data.Params->GetFastMode();
        extractor.PageComponents = workingImageComponents;
        // The black separators need the same copy later.
        extractor.TransposedPage = [this] {
            ensureTransposedWorkingImage();
            return data.TransposedWorkingImage;
        };
        extractor.ShapeResults = &data.ShapeResults;
        extractor.Extract(zones);
    }

    const CResultHeapSwitcher resultHeap;
    Korv::Assert(data.InvertedZones == nullptr);
    data.InvertedZones = CInvertedZones::CreateFromList(zones);
}

void CObjectsExtractor::ExtractRasterObjects()
{
    const CStepFlag flag(*this, TExtractionStep::RasterObjects);
    ensureWorkingImage();
    // The search for inverted zones starts from the components of the working image, which are those of the page as
    // well where it has no zones and no separators to take out: one labelling then serves both. In fast mode the search
    // reads the components alone, and their run-length image waits until the page turns out to need it.
    std::optional<CLabelledComponents> workingImageComponents;
    if (data.InvertedZones == nullptr && searchesInvertedZones()) {
        workingImageComponents =
            CRasterComponentsExtractor(*data.WorkingImage).ExtractLabelled(TComponentEndOrder::With);
        if (!data.Params->GetFastMode())
            workingImageComponents->MakeRleImage();
        extractInvertedZones(&workingImageComponents->Found());
    }
    ensureInvertedZones();
    ensureFastBlackSeparators();
    EnsureXObjects();
    ensureXWordFragments();
    ensureResolution();

    CComponentsWithRasters page;
    CComponentsWithRasters zones;
    std::optional<std::vector<int>> pageEndOrder;
    if (data.IsOnlyXInfo()) {
        page = makeXOnlyRleImage(*data.WorkingImage);
        zones = makeXOnlyRleImage(*data.WorkingImage);
    } else {
        const CRasterSources sources{*data.Params, *data.WorkingImage, *data.InvertedZones,
            *data.FastBlackSeparators.Horizontal, *data.FastBlackSeparators.Vertical};
        const Korv::CPtr<const Image::IImage> pageSource = sources.PageSource();
        // Where the page source is the working image, its components are also those of the working-image step.
        const bool isWorkingImage = pageSource.Get() == data.WorkingImage.Get();
        if (workingImageComponents && isWorkingImage) {
            workingImageComponents->MakeRleImage();
            page = std::move(workingImageComponents->Found());
        } else {
            // The working image's labelling serves no more, and goes before the page source is labelled.
            workingImageComponents.reset();
            page = extractComponentsWithRasters(
                *pageSource, false, isWorkingImage ? TComponentEndOrder::With : TComponentEndOrder::Without);
        }
        if (isWorkingImage && data.WorkingImageRasterComponents == nullptr)
            pageEndOrder = std::move(page.EndOrder);
        zones = extractComponentsWithRasters(*sources.ZonesSource(), true);
    }

    const CResultHeapSwitcher resultHeap;
    Korv::Assert(data.RasterComponents == nullptr);
    const auto components = Korv::MakeObject<CRasterComponents>();
    data.RasterComponents = components;
    Korv::Assert(data.RleImage == nullptr);
    data.RleImage = MoveExtendedRleImage(std::move(page.RleImage));
    Korv::Assert(data.InvertedZonesRleImage == nullptr);
    data.InvertedZonesRleImage = MoveExtendedRleImage(std::move(zones.RleImage));
    components->AddFromList(page.Components);
    components->AddFromList(zones.Components);
    data.PageComponentsEndOrder = std::move(pageEndOrder);
}

void CObjectsExtractor::ExtractRasterComponents()
{
    const CStepFlag flag(*this, TExtractionStep::WorkingImageComponents);
    ensureWorkingImage();
    CRasterComponentsList black;
    CRasterComponentsList white;
    if (!data.IsOnlyXInfo()) {
        // The page components of the raster step come first in its container.
        black = data.PageComponentsEndOrder ? copyComponents(*data.RasterComponents, *data.PageComponentsEndOrder)
                                            : CRasterComponentsExtractor(*data.WorkingImage).Extract();
        white = CRasterComponentsExtractor(*data.WorkingImage, TComponentPixels::White).Extract();
    }
    data.PageComponentsEndOrder.reset();

    const CResultHeapSwitcher resultHeap;
    Korv::Assert(data.WorkingImageRasterComponents == nullptr);
    const auto components = Korv::MakeObject<CRasterComponents>();
    components->AddFromList(black);
    components->AddFromList(white);
    data.WorkingImageRasterComponents = components;
}

void CObjectsExtractor::ExtractRasterComponentsVariant()
{
    const CStepFlag flag(*this, TExtractionStep::ComponentsVariant);
    if (!data.IsGradientStepDone)
        ExtractGradientSeparators();
    Korv::Assert(data.IsGradientStepDone);

    std::optional<CComponentsWithRasters> found;
    if (data.GradientRemainsImage != nullptr)
        found = extractComponentsWithRasters(*data.GradientRemainsImage, false);

    const CResultHeapSwitcher resultHeap;
    Korv::Assert(data.ComponentsRasterComponents == nullptr);
    const auto components = Korv::MakeObject<CRasterComponents>();
    data.ComponentsRasterComponents = components;
    Korv::Assert(data.ComponentsRleImage == nullptr);
    data.ComponentsRleImage =
        found ? MoveExtendedRleImage(std::move(found->RleImage)) : Korv::MakeObject<CExtendedRleImage>();
    if (found)
        components->AddFromList(found->Components);
}

} // namespace Pagora
