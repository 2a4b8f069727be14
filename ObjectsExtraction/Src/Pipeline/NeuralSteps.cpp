// The steps that turn the networks' outputs into page objects: the resolution that the networks are told, the neural
// checkmarks, the text detection merged with the classic words, and the seg-links text lines.
#include "ObjectsExtraction/Src/Pipeline/NeuralSteps.h"

#include "ObjectsExtraction/Src/Marks/CheckmarksDetector.h"
#include "ObjectsExtraction/Src/Model/CallFrame.h"
#include "ObjectsExtraction/Src/Neural/IdSegLinksResultsExtractor.h"
#include "ObjectsExtraction/Src/Neural/TextDetector.h"
#include "ObjectsExtraction/Src/Neural/UncoveredClassicWordFragments.h"
#include "ObjectsExtraction/Src/Pipeline/ObjectsExtractor.h"
#include "Platform/Classification/ClassifiersManager.h"
#include "Platform/Korv/Factory.h"
#include "Platform/Services/PageServices.h"
#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/Regions.h"

namespace Pagora {

namespace {

using enum TOrientation;

// The page services judge resolutions within these bounds, in dots per inch.
constexpr int MinPlausibleResolution = 40;
constexpr int MaxPlausibleResolution = 6400;

// A component belongs to a fragment when more than this part of it, on the 1024 scale, lies inside.
constexpr int64_t MinComponentShareInside = 512;

// Both directions' containers have the same type, so a fragment stored under the wrong one would
// go unnoticed without this check. It runs on the containers after they have been stored.
void checkOrientation(const CWordFragments& fragments, TOrientation orientation)
{
    for (const CWordFragment* fragment : fragments)
        Korv::Assert(fragment->Orientation() == orientation);
}

Korv::CPtr<const CWordFragments> containerOf(CWordFragmentsList& list)
{
    // The callers make the result heap current before they come here, since the container stays in
    // the extractor's data after the step has ended.
    return CWordFragments::CreateFromList(list);
}

// A copy of every fragment of the classic container, for a page on which the networks say nothing.
Korv::CPtr<const CWordFragments> copyOf(const CWordFragments& source)
{
    const auto target = Korv::MakeObject<CWordFragments>();
    target->AppendAll(source);
    return target;
}

} // namespace

int ChooseEstimatedResolution(int imageResolution, int estimate, int pageCodeB)
{
    // Below this the image's own resolution is never trusted over a higher estimate.
    constexpr int MinTrustedResolution = 151;
    // The shortfall is compared in whole numbers. For an image at 300, an estimate of 250 gives 50
    // * 5 = 250, which is less than 300, so 300 stays. An estimate of 240 gives exactly 300, and
    // 240 is returned.
    constexpr int MaxShortfallFifths = 5;
    constexpr double MaxExcessRatio = 2.5;
    constexpr int EstimateTrustingPageCode = 3;
    const int r = imageResolution;
    // The -1 has to be caught before the comparisons below, which would take it for a resolution
    // far under the image's own and return it.
    if (estimate == -1 || estimate == r)
        return r;
    if (estimate < r)
        return (r - estimate) * MaxShortfallFifths < r ? r : estimate;
    // All three conditions must hold for the image to win. At 300, an estimate of 400 gives 2.5 *
    // 100 = 250 and 300 stays, while 420 gives 2.5 * 120 = 300, which 300 does not exceed, so 420
    // is returned. An image at 150 gives way to any higher estimate.
    const bool keepsImageResolution = r >= MinTrustedResolution
        && static_cast<double>(r) > MaxExcessRatio * static_cast<double>(estimate - r)
        && pageCodeB != EstimateTrustingPageCode;
    return keepsImageResolution ? r : estimate;
}

void AttachRasterComponents(CWordFragmentsList& fragments, const CRasterComponents& components)
{
    // Each fragment is tested on its own, so a component that lies mostly inside two overlapping
    // fragments is given to both.
    for (CWordFragmentListNode& node : fragments) {
        const CSRect rect = node.Rect();
        for (const CRasterComponent* component : components.GetNearbyRectObjects(rect)) {
            const int64_t area = component->Rect().Area();
            // With an area of 100, an inside part of 50 gives 51200 on both sides and is not
            // enough, while 51 is. A component without area is given to no fragment.
            const int64_t inside = (component->Rect() & rect).Area();
            Korv::Assert(0 <= inside && inside <= area);
            // The share is compared whole: a component just over half inside belongs to the fragment.
            if (area > 0 && inside * 1024 > MinComponentShareInside * area)
                AddRasterComponentInfo(node, *component);
        }
    }
}

// Each classic fragment meets three tests in turn and the first that holds decides; one that
// passes none is dropped, and the detection alone speaks for its place. Sure text is not written
// at once, because whether it is kept depends on its total area, which is known only after the
// loop.
void MergeWithClassicWordFragments(TTextGraphicsType script, int pageCodeB, CWordFragmentsList& output,
    const CWordFragmentsList& detected, const CWordFragments& classicFragments, const CSRect& pageRect)
{
    // Coverage and qualities are on the 1024 scale.
    constexpr int MinSurePunctuation = 513;
    constexpr int MaxPunctuationTextQuality = 101;
    constexpr int MaxNonTextPunctuation = 512;
    constexpr int MaxNonTextQuality = 204;
    constexpr int MaxUncoveredShare = 103;
    constexpr int LenientSureText = 512;
    constexpr int SureText = 768;
    // Sure text that the detection missed is kept while it makes up less than this percentage of the detected area.
    constexpr int64_t MaxHeldBackPercent = 15;

    // Coverage is measured against one region made of all the detected rectangles, so a word half
    // under one detected fragment and half under its neighbour counts as covered whole.
    std::vector<Korv::CRect> detectedRects;
    for (const CWordFragmentListNode& node : detected) {
        output.AddLast(CWordFragmentListNode::Share(node.Object()));
        detectedRects.push_back(node.Rect().ToRect());
    }
    const Korv::CPtr<Image::IRegion> detectedRegion = CreateRegionFromRects(detectedRects);
    const int64_t detectedArea = detectedRegion->GetArea();
    // The comparison with this threshold is strict: a text quality of exactly 768, or 512 on pages
    // of codes 1 and 6, is not sure text.
    const int sureText = pageCodeB == 1 || pageCodeB == 6 ? LenientSureText : SureText;

    std::vector<const CWordFragment*> heldBack;
    int64_t heldBackArea = 0;
    for (const CWordFragment* fragment : classicFragments) {
        const CSRect& rect = fragment->Rect();
        // A fragment that crosses the page's edge is left out altogether, not clipped.
        if (!rect.Intersects(pageRect) || !pageRect.Contains(rect))
            continue;
        const int tq = fragment->TextQuality();
        const int pq = fragment->PunctuationQuality();
        const int64_t area = rect.Area();
        const int64_t covered = detectedRegion->GetAreaInside(rect.ToRect());
        Korv::Assert(0 <= covered && covered <= area);
        // The division rounds down, and a fragment without area counts as uncovered. For an area
        // of 1000, a covered part of 100 gives 102, which is under the limit of 103, and a part of
        // 101 gives 103, which is not.
        const int64_t coverage = area > 0 ? covered * 1024 / area : 0;
        if (pq >= MinSurePunctuation && tq <= MaxPunctuationTextQuality) {
            // Coverage is not asked here, so punctuation is added even where it lies inside a
            // detected fragment.
            output.AddLast(CopyWordFragmentNode(*fragment));
        } else if (pq < MaxNonTextPunctuation && tq < MaxNonTextQuality && coverage < MaxUncoveredShare) {
            // What is neither punctuation nor text is kept only where the detection found next to
            // nothing.
            output.AddLast(CopyWordFragmentNode(*fragment));
        } else if (tq > sureText && coverage < MaxUncoveredShare) {
            // Only uncovered text above the threshold gets here. Uncovered text of middling
            // quality, such as 500, passes no test and is lost to the output.
            heldBack.push_back(fragment);
            heldBackArea += area;
        }
    }
    // The held-back text is kept or dropped as a whole. For a detected area of 10000, a held-back
    // area of 1499 is kept and 1500 is dropped. Where nothing was detected the limit is zero, so
    // outside the CJK scripts no sure text is added; in those scripts the share does not matter.
    if (heldBackArea * 100 >= detectedArea * MaxHeldBackPercent && !IsCjkTextGraphicsType(script))
        return;
    for (const CWordFragment* fragment : heldBack)
        output.AddLast(CopyWordFragmentNode(*fragment));
}

// The words of the page are measured by the page services, and their estimate is then weighed
// against the resolution of the given image. The detection context comes first, because it tells
// which kind of words the page has.
int CObjectsExtractor::EstimatePageResolution(const Image::IImage* image)
{
    Korv::Assert(image != nullptr);
    CreateObjectsDetectionContext();
    const bool isBornDigital = data.GetObjectsDetectionContext().IsBornDigitalPage;
    // Only the words of the chosen kind are sure to exist after this, so the choice of containers
    // further down has to follow the same flag.
    if (isBornDigital) {
        ensureXWordFragments();
    } else {
        ensureWordFragments(Vertical);
        ensureWordFragments(Horizontal);
    }
    ensureResolution();
    const int imageResolution = Image::GetImageResolution(*image);

    const auto services = Korv::CreateObject<IPageServices>(PageServicesName);
    const Korv::CPtr<IPageServicesSession> session = services->CreateSession();
    // The estimate is offered by the private interface alone. The cast gives null for a session
    // that does not implement it, hence the check.
    const auto& privateSession = Korv::NotNull(dynamic_cast<const IPageServicesSessionPrivate*>(session.Get()));
    const Korv::CPtr<IPageServicesScript> script = services->GetScript(data.Params->GetTextGraphicsType());
    script->SetResolutionRange(MinPlausibleResolution, MaxPlausibleResolution);

    // The estimator gets both the working resolution and that of the image, while the final choice
    // compares its answer with the image's only.
    const auto& words = isBornDigital ? data.XWordFragments : data.WordFragments;
    const int estimate = privateSession.EstimateResolution(
        *words.Horizontal, *words.Vertical, data.Resolution, imageResolution, *script);
    return ChooseEstimatedResolution(imageResolution, estimate, data.PageCodeB);
}

// Runs once: a stored container, even an empty one, marks the step as done. Whichever way the
// checkmarks were found, they end up in the same field, so readers need not know which detector
// ran.
void CObjectsExtractor::ExtractCheckmarks()
{
    if (data.NeuralCheckmarks != nullptr)
        return;
    ensureXWordFragments();
    ensureResolution();
    CreateObjectsDetectionContext();
    const CObjectsDetectionContext& context = data.GetObjectsDetectionContext();
    // Either an empty context or a script that the networks do not support sends the page to the
    // classic detector.
    const bool isNeural = !IsContextEmpty(context) && context.IsScriptSupported;

    CCheckmarksList checkmarks;
    if (isNeural) {
        const CStepFlag flag(*this, TExtractionStep::Checkmarks);
        // A context can be worth detecting in without having any regions. The heads are then
        // neither computed nor passed on, and the detector is left with the words of the content.
        const bool hasHeads = !context.RegionRects.empty();
        if (hasHeads)
            EnsureHeadsResults();
        const CCheckmarksDetector detector(data.Resolution, hasHeads ? &data.HeadsResults : nullptr, context.Converter,
            context, data.XWordFragments.Horizontal, data.XWordFragments.Vertical, context.AreRegionsFromContent);
        CCheckmarkDetections square;
        CCheckmarkDetections round;
        detector.Detect(square, round);
        CCheckmarksList rounds;
        CreateCheckmarksFromDetections(square, TCheckmarkType::Square, checkmarks);
        CreateCheckmarksFromDetections(round, TCheckmarkType::Round, rounds);
        checkmarks.Append(rounds);
    } else {
        ExtractClassicCheckmarks();
    }

    // Switched on only now, so that the working lists above are not built on the result heap,
    // while the container that stays in the data is.
    const CResultHeapSwitcher resultHeap;
    const auto container = Korv::MakeObject<CCheckmarks>();
    container->AddFromList(checkmarks);
    // In the classic case the list above is empty, and the container is filled from the classic
    // checkmarks instead.
    if (!isNeural)
        container->AppendAll(*data.ClassicCheckmarks);
    Korv::Assert(data.NeuralCheckmarks == nullptr);
    data.NeuralCheckmarks = container;
}

// The two directions are stored together, so one of them tells whether the step has run. Where
// seg-links are in use, ExtractSegLinksTextLines has to have stored the results first, since the
// detector asserts that seg-links are off.
void CObjectsExtractor::ExtractTextDetectionResults(Morlen::IWorkSharing* workSharing)
{
    const bool hasHorizontal = data.DetectedWordFragments.Horizontal != nullptr;
    Korv::Assert(hasHorizontal == (data.DetectedWordFragments.Vertical != nullptr));
    if (hasHorizontal)
        return;
    const CStepFlag flag(*this, TExtractionStep::TextLines);
    runTextDetector(workSharing);
}

void CObjectsExtractor::ExtractTextDetectionWordFragments()
{
    if (data.TextDetectionWordFragments != nullptr)
        return;
    const CStepFlag flag(*this, TExtractionStep::TextDetectionWords);
    // The seg-links way yields no fragments of this kind. An empty container is stored all the
    // same, so that null keeps meaning that the step has not run.
    if (UsesSegLinks()) {
        const CResultHeapSwitcher resultHeap;
        data.TextDetectionWordFragments = Korv::MakeObject<CWordFragments>();
    } else {
        runTextDetector();
    }
}

// One run fills the detected, the merged and the text-detection containers together, which is why
// both public steps lead here and why none of the results may exist beforehand. Everything the
// detector reads is prepared first; the heads come last.
void CObjectsExtractor::runTextDetector(Morlen::IWorkSharing* workSharing)
{
    Korv::Assert(!UsesSegLinks());
    Korv::Assert(data.TextDetectionWordFragments == nullptr && data.DetectedWordFragments.Horizontal == nullptr
        && data.DetectedWordFragments.Vertical == nullptr);
    ensurePageRect();
    ensureResolution();
    ensureWordFragments(Vertical);
    ensureWordFragments(Horizontal);
    ensureRasterObjects();
    ensureXWordFragments();
    CreateObjectsDetectionContext();
    EnsureHeadsResults();
    const CObjectsDetectionContext& context = data.GetObjectsDetectionContext();

    // The working lists are filled before the result heap is made current; only the final
    // containers are made on it.
    CByOrientation<CWordFragmentsList> detected;
    CByOrientation<CWordFragmentsList> merged;
    CWordFragmentsList handwriting;
    const bool isEmpty = IsContextEmpty(context);
    if (!isEmpty) {
        const CStepFlag flag(*this, TExtractionStep::WordFragments);
        const CTextDetector detector(data.Params->GetTextGraphicsType(), data.PageCodeB, data.Resolution,
            context.RegionRects.empty() ? nullptr : &data.HeadsResults, context.Converter,
            data.XWordFragments.Horizontal, data.XWordFragments.Vertical, context, context.AreRegionsFromContent,
            workSharing);
        detector.Detect(detected.Horizontal, detected.Vertical, handwriting);
        // This comes before the classic words are added to the lists below, so only the networks'
        // own fragments get their components here.
        for (const TOrientation orientation : {Horizontal, Vertical})
            AttachRasterComponents(detected[orientation], *data.RasterComponents);

        // Pictures that look like text may hold words outside the regions given to the networks.
        // Those are taken from the classic words, unless the regions were the whole image and
        // nothing was left out.
        if (context.HasTextLikeRasterImages && !IsWholeImage(context)) {
            // The region that the networks looked at, in the working frame.
            const Korv::CPtr<Image::IRegion> detectionRegion =
                context.Converter->ToSource(*CreateRegionFromRects(context.RegionRects));
            const IPreprocessingImage& imageSet = Korv::NotNull(context.ImageSet.Get());
            for (const TOrientation orientation : {Horizontal, Vertical}) {
                AddUncoveredClassicWordFragments(data.Content, context.Converter, imageSet.GetContentConverter(),
                    detectionRegion, *data.WordFragments[orientation], detected[orientation]);
            }
        }
        // The classic words added above already count as detected here: they enlarge the detected
        // area and cover their own places, so the coverage tests do not let the same words in
        // again.
        for (const TOrientation orientation : {Horizontal, Vertical}) {
            MergeWithClassicWordFragments(data.Params->GetTextGraphicsType(), data.PageCodeB, merged[orientation],
                detected[orientation], *data.WordFragments[orientation], data.PageRect);
        }
    }

    const CResultHeapSwitcher resultHeap;
    if (isEmpty) {
        // The networks have nothing to say of the page, whose classic words then stand for what they would find.
        for (const TOrientation orientation : {Horizontal, Vertical}) {
            // The two fields get separate copies, so neither shares a container with the other or
            // with the classic words.
            data.DetectedWordFragments[orientation] = copyOf(*data.WordFragments[orientation]);
            data.MergedWordFragments[orientation] = copyOf(*data.WordFragments[orientation]);
        }
    } else {
        storeTextDetectionResults(detected, merged);
    }
    for (const TOrientation orientation : {Horizontal, Vertical})
        checkOrientation(*data.DetectedWordFragments[orientation], orientation);
    // Handwriting is kept apart from both directions and takes no part in the merging. On a page
    // with an empty context the list is empty, but a container is still stored.
    data.TextDetectionWordFragments = containerOf(handwriting);
    Korv::Assert(data.TextDetectionWordFragments != nullptr && data.DetectedWordFragments.Horizontal != nullptr
        && data.DetectedWordFragments.Vertical != nullptr);
}

// With the result heap current. The detected lists go first, since the merged ones share their fragments.
void CObjectsExtractor::storeTextDetectionResults(
    CByOrientation<CWordFragmentsList>& detected, CByOrientation<CWordFragmentsList>& merged)
{
    for (const TOrientation orientation : {Horizontal, Vertical}) {
        Korv::Assert(data.DetectedWordFragments[orientation] == nullptr);
        data.DetectedWordFragments[orientation] = containerOf(detected[orientation]);
    }
    for (const TOrientation orientation : {Horizontal, Vertical})
        data.MergedWordFragments[orientation] = containerOf(merged[orientation]);
}

// The counterpart of runTextDetector for seg-links: it fills the same detected and merged
// containers, but consults no detection context and leaves the text-detection words to their own
// step.
void CObjectsExtractor::ExtractSegLinksTextLines()
{
    Korv::Assert(UsesSegLinks());
    const bool hasHorizontal = data.DetectedWordFragments.Horizontal != nullptr;
    Korv::Assert(hasHorizontal == (data.DetectedWordFragments.Vertical != nullptr));
    if (hasHorizontal)
        return;
    const CStepFlag flag(*this, TExtractionStep::TextLines);
    // The page may have no gray image, and ExtractGrayWorkingImage requires one, so this is
    // checked before the call.
    if (data.GrayWorkingImage == nullptr && data.Page->GetGrayImage() != nullptr)
        ExtractGrayWorkingImage();
    EnsureColorWorkingImage();
    ensureInvertedZones();
    ensurePageRect();
    ensureRasterObjects();
    ensureWordFragments(Vertical);
    ensureWordFragments(Horizontal);

    // Colour is preferred; without it the plain working image must be there.
    const Image::IImage& image =
        data.ColorWorkingImage != nullptr ? *data.ColorWorkingImage : Korv::NotNull(data.WorkingImage.Get());
    CByOrientation<CWordFragmentsList> lines;
    // The resolution is read from the very image that is passed, not taken from the data, so that
    // the two agree whichever image was chosen.
    runSegLinks(Image::GetImageResolution(image), &image, lines.Horizontal, lines.Vertical, false);
    CByOrientation<CWordFragmentsList> merged;
    for (const TOrientation orientation : {Horizontal, Vertical}) {
        AttachRasterComponents(lines[orientation], *data.RasterComponents);
        MergeWithClassicWordFragments(data.Params->GetTextGraphicsType(), data.PageCodeB, merged[orientation],
            lines[orientation], *data.WordFragments[orientation], data.PageRect);
    }

    // From here on objects are made on the result heap; the network's lists and the merging are
    // finished by now.
    const CResultHeapSwitcher resultHeap;
    storeTextDetectionResults(lines, merged);
    for (const TOrientation orientation : {Horizontal, Vertical})
        checkOrientation(*data.DetectedWordFragments[orientation], orientation);
}

// The flag means nothing to the seg-links extractor, which finds the same lines either way.
void CObjectsExtractor::runSegLinks(int resolution, const Image::IImage* image, CWordFragmentsList& horizontal,
    CWordFragmentsList& vertical, bool /*flag*/) const
{
    Korv::Assert(image != nullptr);
    const CSegLinksNetModel& model =
        CClassifiersManager::GetObject().GetSegLinksNetModel("SegLinks.IdCards", "TextDetector");
    // The extractor is made anew for each call, as it is bound to the resolution of one image.
    const CIdSegLinksResultsExtractor extractor(resolution, model);
    extractor.Extract(image, nullptr, horizontal, vertical);
}

// The page must have a gray image. The caller tests for that and for a working image made earlier,
// since neither is skipped quietly here.
void CObjectsExtractor::ExtractGrayWorkingImage()
{
    const CStepFlag flag(*this, TExtractionStep::GrayWorkingImage);
    storeWorkingImage(Korv::NotNull(data.Page->GetGrayImage()), data.GrayWorkingImage);
}

} // namespace Pagora
