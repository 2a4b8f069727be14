// The black, dotted, gradient and white separators of the page: found in the raster, or converted from born-digital
// content when the page is read from that alone.
#include "ObjectsExtraction/Src/BornDigital/XObjects.h"
#include "ObjectsExtraction/Src/BornDigital/XObjectsExpert.h"
#include "ObjectsExtraction/Src/Model/CallFrame.h"
#include "ObjectsExtraction/Src/Neural/SeparatorsDetector.h"
#include "ObjectsExtraction/Src/Pipeline/ObjectsExtractor.h"
#include "ObjectsExtraction/Src/Pipeline/XScaling.h"
#include "ObjectsExtraction/Src/Separators/BlackSeparatorsExtractor.h"
#include "ObjectsExtraction/Src/Separators/BlackSeparatorsRemover.h"
#include "ObjectsExtraction/Src/Separators/DottedSeparatorsExtractor.h"
#include "ObjectsExtraction/Src/Separators/GradientSeparatorExtractor.h"
#include "ObjectsExtraction/Src/Separators/WhiteSeparatorsExtractor.h"
#include "ObjectsExtraction/Src/Text/TextPropertiesCalculator.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"
#include "Toolset/Images/Regions.h"

namespace Pagora {

namespace {

// Every object of the container has the orientation.
template<class Container>
bool hasOrientation(const Container& container, TOrientation orientation)
{
    // An empty container passes too, so a page without separators of one orientation does not trip
    // the assertions that use this.
    return std::ranges::all_of(container, [&](const auto& object) { return object->Orientation() == orientation; });
}

// Stores a pair of containers made from the lists, and checks that each holds its own orientation only.
template<class Container, class Lists>
void storePair(CByOrientationPtr<const Container>& members, Lists& lists)
{
    // The lists were built on the heap of the call. The containers are made under this switcher,
    // because `data` keeps them after the step has ended.
    const CResultHeapSwitcher resultHeap;
    for (const TOrientation orientation : {TOrientation::Horizontal, TOrientation::Vertical}) {
        // A null member means that the step has not run yet. Storing over a filled one would
        // replace a container that other steps or the host may already be reading.
        Korv::Assert(members[orientation] == nullptr);
        members[orientation] = Container::CreateFromList(lists[orientation]);
    }
    for (const TOrientation orientation : {TOrientation::Horizontal, TOrientation::Vertical})
        Korv::Assert(hasOrientation(*members[orientation], orientation));
}

// Born-digital separators are drawn exactly: there is nothing to doubt about them. `convert` fills a list from them,
// when there are any, and the list is shared out by orientation.
template<class List, class XSeparators, class Convert>
CByOrientation<List> convertSure(const XSeparators* xSeparators, const Convert& convert)
{
    CByOrientation<List> lists;
    // Two empty lists are a valid answer here: storePair makes empty containers of them, which are
    // not null, so the step counts as done.
    if (xSeparators == nullptr)
        return lists;
    List converted;
    convert(*xSeparators, converted);
    // The loop ends only because AddLast takes the node over from `converted`, which makes First()
    // another node in each round. The orientation has to be read from the node before it moves.
    while (!converted.IsEmpty()) {
        auto* node = converted.First();
        node->Object().SetQuality(BestQuality);
        lists[node->Object().Orientation()].AddLast(node);
    }
    return lists;
}

// A null `xSeparators` is allowed and gives two empty lists. The clip and the resolution must
// belong to the same frame as the scaled separators.
CBlackSeparatorsLists convertXBlackSeparators(const CXBlackSeparators* xSeparators, const CSRect& clip, int resolution)
{
    return convertSure<CBlackSeparatorsList>(xSeparators, [&](const auto& x, CBlackSeparatorsList& converted) {
        CXObjectsExpert(resolution).CreateBlackSeparatorsFromXBlackSeparators(x, clip, converted);
    });
}

CByOrientation<CDottedSeparatorsList> convertXDottedSeparators(
    const CXDottedSeparators* xSeparators, const CSRect& clip, int resolution)
{
    return convertSure<CDottedSeparatorsList>(xSeparators, [&](const auto& x, CDottedSeparatorsList& converted) {
        CXObjectsExpert(resolution).CreateDottedSeparatorsFromXDottedSeparators(x, clip, converted);
    });
}

// A gradient along a black rule is the rule's own edge.
CGradientSeparatorsLists convertXGradientSeparators(const CXVectorImages* xSeparators, const CSRect& clip,
    int resolution, const CByOrientationPtr<const CBlackSeparators>& blackSeparators)
{
    return convertSure<CGradientSeparatorsList>(xSeparators, [&](const auto& x, CGradientSeparatorsList& converted) {
        CXObjectsExpert(resolution).CreateGradientSeparatorsFromObjectEdges(x, clip, converted);
        // This runs inside the conversion, before the list is shared out, so each edge is compared
        // with the black separators of its own orientation. Both black containers must exist by
        // then, even if they are empty.
        converted.DeleteIf([&](auto& node) {
            const CGradientSeparator& separator = node.Object();
            return CGradientSeparatorExtractor::IsCoveredByBlackSeparators(
                separator, *blackSeparators[separator.Orientation()], resolution);
        });
    });
}

} // namespace

// Only the asked orientation is tested, but a run of the step fills both. The two members of a
// mode are therefore either both null or both set.
void CObjectsExtractor::EnsureBlackSeparators(TBlackSeparatorsMode mode, TOrientation orientation)
{
    const auto& members =
        mode == TBlackSeparatorsMode::Accurate ? data.AccurateBlackSeparators : data.FastBlackSeparators;
    if (members[orientation] == nullptr)
        ExtractBlackSeparators(mode);
}

// The separators come from one of four sources, tried in this order: the network where the
// detection context has regions, the fast separators if they exist already, the born-digital
// content alone, or the search in the raster. Each way fills both orientations at once.
void CObjectsExtractor::ExtractBlackSeparators(TBlackSeparatorsMode mode)
{
    const bool isAccurate = mode == TBlackSeparatorsMode::Accurate;
    const CStepFlag flag(
        *this, isAccurate ? TExtractionStep::AccurateBlackSeparators : TExtractionStep::FastBlackSeparators);
    // ExtractRasterObjects asks for the fast black separators before it makes its components. This
    // step must therefore work from the images and never ask for the raster components, or the two
    // would wait for each other.
    ensureResolution();
    ensureWorkingImage();
    ensureTransposedWorkingImage();
    ensureInvertedZones();
    EnsureXObjects();

    // Both stay null on a page without born-digital objects, and the branches below are given them
    // as they are.
    Korv::CPtr<const CXBlackSeparators> xSeparators;
    Korv::CPtr<const CXTextWords> xWords;
    if (data.XObjects != nullptr) {
        xSeparators = ScaleXObjects(data.XObjects->GetBlackSeparators(), data.ReductionLevel);
        xWords = ScaleXObjects(data.XObjects->GetTextWords(), data.ReductionLevel);
    }

    auto& members = isAccurate ? data.AccurateBlackSeparators : data.FastBlackSeparators;
    CBlackSeparatorsLists found;
    if (isAccurate) {
        // The context has to exist before its RegionRects are read in the next condition. The fast
        // mode skips both, since the tests there look at `isAccurate` first.
        CreateObjectsDetectionContext();
    }
    if (isAccurate && !data.GetObjectsDetectionContext().RegionRects.empty()) {
        ensurePageRect();
        EnsureHeadsResults();
        const CSeparatorsDetector detector(
            &data.HeadsResults, xSeparators, data.Resolution, data.GetObjectsDetectionContext());
        detector.Detect(found.Horizontal, found.Vertical);
    } else if (isAccurate && data.FastBlackSeparators.Horizontal != nullptr
        && data.FastBlackSeparators.Vertical != nullptr) {
        // Without regions for the network the classic separators are the accurate ones.
        const CResultHeapSwitcher resultHeap;
        // The accurate members now point to the same containers as the fast ones, without a copy.
        // The early return goes past storePair, so its check for empty members is repeated here.
        // If the fast separators are not there yet, control falls to the branches below, and the
        // result is stored as the accurate one alone.
        Korv::Assert(members.Horizontal == nullptr && members.Vertical == nullptr);
        members = data.FastBlackSeparators;
        return;
    } else if (data.IsOnlyXInfo()) {
        // ScaleXObjects has brought the separators into the frame of the working image, so the
        // clip and the resolution are taken from that image too.
        found = convertXBlackSeparators(xSeparators, CSRect(Image::GetImageRect(*data.WorkingImage)),
            Image::GetImageResolution(*data.WorkingImage));
    } else {
        const CBlackSeparatorsExtractor extractor(*data.WorkingImage, data.TransposedWorkingImage,
            {.Script = data.Params->GetTextGraphicsType(),
                .IsFastMode = data.Params->GetFastMode(),
                .IsAggressiveMode = data.Params->GetAggressiveTextExtraction(),
                .XSeparators = xSeparators,
                .XTextWords = xWords,
                .ShapeResults = &data.ShapeResults});
        // The zones are passed along because the extractor was given the working image itself, in
        // which their content is still white on black.
        found = extractor.Extract(*data.InvertedZones);
    }
    storePair(members, found);
}

// The dots found here are components of `data.RasterComponents`. The word fragment steps look them
// up by address, so the container must stay the same between this step and those.
void CObjectsExtractor::ExtractDottedSeparators()
{
    const CStepFlag flag(*this, TExtractionStep::DottedSeparators);
    ensurePageRect();
    ensureResolution();
    if (data.RasterComponents == nullptr)
        ExtractRasterObjects();
    EnsureXObjects();

    Korv::CPtr<const CXDottedSeparators> xSeparators;
    if (data.XObjects != nullptr)
        xSeparators = ScaleXObjects(data.XObjects->GetDottedSeparators(), data.ReductionLevel);

    // Whichever branch runs, the pair is stored at the end. A prohibited search thus leaves empty
    // containers and not null ones, and the steps that read them need no test of their own.
    CByOrientation<CDottedSeparatorsList> found;
    if (data.Params->GetProhibitDottedSeparatorsExtraction()) {
        // Both stay empty.
    } else if (data.IsOnlyXInfo()) {
        found = convertXDottedSeparators(xSeparators, data.PageRect, data.Resolution);
    } else {
        CDottedSeparatorsExtractor::Extract(*data.Params, data.Resolution, *data.RasterComponents, xSeparators,
            found.Horizontal, found.Vertical, &data.ShapeResults);
    }
    // The containers copy what the separators hold on the heap of the call, such as their dots.
    storePair(data.DottedSeparators, found);
}

void CObjectsExtractor::ExtractGradientSeparators()
{
    const CStepFlag flag(*this, TExtractionStep::GradientSeparators);
    ensureResolution();
    ensurePageRect();
    EnsureXObjects();
    // The horizontal words give the line height below and later filter the bands in
    // removeGradientBands. The word steps must in turn do without the gradient separators, or the
    // two steps would call each other in a circle.
    ensureWordFragments(TOrientation::Horizontal);
    ensureFastBlackSeparators();
    ensureDottedSeparators();
    ensureTextureAreas();

    Korv::CPtr<const CXVectorImages> xSeparators;
    Korv::CPtr<const CXRasterImages> xRasterImages;
    Korv::CPtr<const CXVectorImages> xVectorImages;
    if (data.XObjects != nullptr) {
        xSeparators = ScaleXObjects(data.XObjects->GetGradientSeparators(), data.ReductionLevel);
        xRasterImages = ScaleXObjects(data.XObjects->GetRasterImages(), data.ReductionLevel);
        xVectorImages = ScaleXObjects(data.XObjects->GetVectorImages(), data.ReductionLevel);
    }

    CGradientSeparatorsLists found;
    // This stays null when the page is read from born-digital content alone, and also when the
    // extractor has no gradient image to give. ExtractRasterComponentsVariant then stores an empty
    // container and an empty run-length image.
    Korv::CPtr<const Image::IImage> remains;
    if (data.IsOnlyXInfo()) {
        found = convertXGradientSeparators(xSeparators, data.PageRect, data.Resolution, data.FastBlackSeparators);
    } else {
        const CWordFragments& words = *data.WordFragments.Horizontal;
        // The height is estimated from the horizontal words only, whichever orientation of
        // separators is being looked for.
        const int lineHeight =
            CTextPropertiesCalculator(data.Resolution, data.Params->GetTextGraphicsType(), data.IsOnlyXInfo())
                .EstimateLineHeight(words.GetObjects(), false);
        CGradientSeparatorExtractor extractor({.GradientImages = data.Page->GetGradientImages(),
            .Rect = data.PageRect,
            .Resolution = data.Resolution,
            .HalvingCount = data.ReductionLevel,
            .Script = data.Params->GetTextGraphicsType(),
            .SkewAngle = data.SkewAngle,
            .LineHeight = lineHeight,
            .Words = &words,
            .BlackSeparators = {data.FastBlackSeparators.Horizontal, data.FastBlackSeparators.Vertical},
            .DottedSeparators = {data.DottedSeparators.Horizontal, data.DottedSeparators.Vertical},
            .XGradientSeparators = xSeparators,
            .XRasterImages = xRasterImages,
            .XVectorImages = xVectorImages,
            .TextureAreas = data.TextureAreas});
        // The extractor needs a region of the page image that does not overhang it, also where the host gave none.
        const Image::IImage& pageImage = Korv::NotNull(data.Page->GetPageImage());
        // The image rectangle is the starting point and the host's region can only shrink it. In
        // an image 1000 pixels wide, a region reaching from 900 to 1100 is searched from 900 to
        // 1000.
        const Korv::CPtr<Image::IRegion> region = CreateRegionFromRect(Image::GetImageRect(pageImage));
        if (data.Region != nullptr)
            region->Intersect(*data.Region);
        CGradientSeparatorExtractor::CResult result = extractor.ExtractInRect(*region);
        found = std::move(result.Separators);
        // The gradient image is a product of ExtractInRect, so it is asked for only after that
        // call. The separators have been moved out of `result` by now, but its bands are still
        // there for the next step.
        remains = extractor.GetGradientImage();
        if (remains != nullptr)
            remains = removeGradientBands(*remains, result.Bands);
    }

    storePair(data.GradientSeparators, found);
    const CResultHeapSwitcher resultHeap;
    Korv::Assert(data.GradientRemainsImage == nullptr && !data.IsGradientStepDone);
    // `remains` was made before the switcher took effect and belongs to the call, so a copy on the
    // result heap is what `data` keeps.
    if (remains != nullptr)
        data.GradientRemainsImage = CopyImage(*remains);
    // A null GradientRemainsImage has two readings: the step has not run, or nothing remained.
    // This flag tells them apart, and it is what ExtractRasterComponentsVariant tests.
    data.IsGradientStepDone = true;
}

// The bands that are rules after all are taken out of the gradient image, so that what remains are the edges of
// shapes and pictures.
Korv::CPtr<const Image::IImage> CObjectsExtractor::removeGradientBands(
    const Image::IImage& gradientImage, CBlackSeparatorsLists& bands) const
{
    // The caller must have made sure of the horizontal words. The bands are changed in place, and
    // the list is of no further use to the caller after this.
    const CWordFragments& words = *data.WordFragments.Horizontal;
    const CBlackSeparatorsExtractor extractor(gradientImage, nullptr, {.Script = data.Params->GetTextGraphicsType()});
    // The map of the horizontal words stands in both places, as the gradient step makes sure of no
    // vertical words. Bands of both orientations are thus tested against the same text.
    const CWordFragmentsMaps wordMaps{&words.Map(), &words.Map()};
    for (const TOrientation orientation : {TOrientation::Horizontal, TOrientation::Vertical})
        extractor.FilterByWordFragments(wordMaps, orientation, bands[orientation]);
    // The qualities and joints are worked out over both orientations together, so the filter above
    // must have finished with both. A band that is dropped as text can then no longer support
    // another one at a joint.
    extractor.ReestimateQualities(bands);
    extractor.ResolveJoints(bands);
    CBlackSeparatorsRemover remover({.UseRegions = true});
    // Only the bands that came through the filter and the joints are collected, and only these are
    // taken out of the image.
    remover.Collect(bands);
    return remover.Apply(gradientImage);
}

// Unlike the other separator steps, this one fills a single orientation for each call. The words
// and obstacles it reads are those of the opposite orientation: for vertical white separators they
// are the horizontal words and the horizontal rules.
void CObjectsExtractor::ExtractWhiteSeparators(TOrientation orientation)
{
    const CStepFlag flag(*this, TExtractionStep::WhiteSeparators);
    // White separators run across the lines of text.
    const TOrientation textOrientation = Across(orientation);
    ensureResolution();
    ensureWordFragments(textOrientation);
    ensureFastBlackSeparators();
    ensureDottedSeparators();
    // The gradient step needs the horizontal words itself. A call for horizontal white separators
    // may therefore build both orientations of words, the vertical ones for its own use.
    ensureGradientSeparators();
    ensureInvertedZones();

    const std::vector<const CWordFragment*> words = data.WordFragments[textOrientation]->GetObjects();
    for (const CWordFragment* word : words) {
        Korv::Assert(word->Orientation() == textOrientation);
        // The words must have been classified before they come here, since an undefined quality
        // would mean nothing to the extractor.
        Korv::Assert(word->TextQuality() != UndefinedQuality && word->PunctuationQuality() != UndefinedQuality);
    }
    std::vector<CSRect> obstacles;
    // Only separators lying along the text become obstacles, because these are the ones that a
    // white separator would have to cross. Those parallel to it are left out.
    const auto addObstacles = [&](const auto& separators) {
        for (const auto& separator : *separators[textOrientation])
            obstacles.push_back(separator->Rect());
    };
    addObstacles(data.FastBlackSeparators);
    addObstacles(data.DottedSeparators);
    addObstacles(data.GradientSeparators);

    const CWhiteSeparatorsExtractor extractor({.Resolution = data.Resolution,
        .Script = data.Params->GetTextGraphicsType(),
        .IsAggressiveMode = data.Params->GetAggressiveTextExtraction(),
        .IsOnlyXInfo = data.IsOnlyXInfo()});
    // The words are passed as bare pointers into the container in `data`, which has to stay in
    // place during this call.
    CWhiteSeparatorsList found = extractor.ExtractWithLineFragments(words, obstacles);

    const CResultHeapSwitcher resultHeap;
    Korv::Assert(data.WhiteSeparators[orientation] == nullptr);
    // A search without result still stores an empty container, so that null keeps its meaning of a
    // step that has not run.
    data.WhiteSeparators[orientation] = CWhiteSeparators::CreateFromList(found);
    Korv::Assert(hasOrientation(*data.WhiteSeparators[orientation], orientation));
}

} // namespace Pagora
