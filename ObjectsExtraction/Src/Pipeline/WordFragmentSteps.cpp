// The word fragments of the page: built from the raster components between the separators, apart for the page and
// for the content of the inverted zones, matched with the born-digital words, and classified.
#include "ObjectsExtraction/Src/BornDigital/WordFragmentsWithXObjects.h"
#include "ObjectsExtraction/Src/BornDigital/XObjects.h"
#include "ObjectsExtraction/Src/BornDigital/XObjectsExpert.h"
#include "ObjectsExtraction/Src/Cjk/IsolatedHieroglyphsBuilder.h"
#include "ObjectsExtraction/Src/Classifiers/ObjectClassifier.h"
#include "ObjectsExtraction/Src/Model/CallFrame.h"
#include "ObjectsExtraction/Src/Pipeline/ObjectsExtractor.h"
#include "ObjectsExtraction/Src/Pipeline/PageAreas.h"
#include "ObjectsExtraction/Src/Pipeline/XScaling.h"
#include "ObjectsExtraction/Src/Text/LinesBuilder.h"
#include "ObjectsExtraction/Src/Text/LinesFilter.h"
#include "Toolset/Images/Regions.h"
#include "Toolset/Statistics/OrderStatistics.h"

namespace Pagora {

namespace {

using CComponentSet = Korv::CHashSet<const CRasterComponent*>;

// The normal and the inverted fragments of one orientation.
struct CPolarityLists {
    // Classification moves between the two lists: each is classified with the other at hand as its
    // counterpart. Both must therefore be built and cleaned before either is classified.
    CWordFragmentsList Normal;
    CWordFragmentsList Inverted;

    CWordFragmentsList& Of(bool isInverted) { return isInverted ? Inverted : Normal; }
};

// A fragment wholly inside a separator grown by this much is a piece of it.
constexpr CPoints SeparatorMargin{3, 2};
// The typical size of a hieroglyph when there is nothing to measure it by.
constexpr CPoints DefaultHieroglyphSize{10};

template<class Container>
bool allHaveOrientation(const Container& container, TOrientation orientation)
{
    // An empty container passes, which matters because a page without words of one orientation
    // still gets its container.
    return std::ranges::all_of(container, [&](const auto& object) { return object->Orientation() == orientation; });
}

// Each born-digital word becomes a fragment of the word's own orientation, classified with the others of it.
void buildXWordFragments(const IObjectsExtractionParams& params, const CSRect& pageRect, int resolution,
    const CXTextWords& words, CByOrientation<CWordFragmentsList>& lists)
{
    CWordFragmentsList found;
    CXObjectsExpert(resolution).CreateWordFragmentsFromXTextWords(words, pageRect, {}, found);
    // Everything that is not vertical goes to the horizontal list on the next line, so no word is
    // lost between the two and none is in both.
    found.MoveIf(lists.Vertical, [](const auto& node) { return node.Object().IsVertical(); });
    lists.Horizontal.Append(found);
    CObjectClassifier classifier(resolution,
        {.UseLowResClassifiers = params.GetFastMode(), .AggressiveMode = params.GetAggressiveTextExtraction()},
        params.GetTextGraphicsType());
    for (const TOrientation orientation : BothOrientations) {
        // Each orientation is classified alone: there is no raster to consult, and the list for
        // the other polarity is an empty one.
        CWordFragmentsList none;
        if (!lists[orientation].IsEmpty())
            classifier.Classify(lists[orientation], &none, nullptr);
    }
}

} // namespace

// What the passes of one run share: the kinds made sure of before, and the born-digital objects in the working frame.
class CWordFragmentsRun {
public:
    // The members are initialized in the order of their declaration: `script` reads `params`, and
    // `isCjk` reads `script`. Moving a declaration below one that depends on it would make the
    // constructor read an uninitialized member.
    explicit CWordFragmentsRun(CObjectsExtractor& extractor) :
        data(extractor.data), shapeResults(extractor.data.ShapeResults), params(*extractor.data.Params),
        script(params.GetTextGraphicsType()), isCjk(IsCjkTextGraphicsType(script))
    {
        // The scaled objects are fetched once, here. A step therefore has to call EnsureXObjects
        // before it makes a run, because objects that arrive later are not seen.
        if (data.XObjects != nullptr) {
            xWords = ScaleXObjects(data.XObjects->GetTextWords(), data.ReductionLevel);
            xRasterImages = ScaleXObjects(data.XObjects->GetRasterImages(), data.ReductionLevel);
            xVectorImages = ScaleXObjects(data.XObjects->GetVectorImages(), data.ReductionLevel);
        }
        // ResolveOrientationConflicts dereferences both of these images without a test.
        preparedImage = extractor.owner.GetPreparedImage();
        transposedPreparedImage = extractor.owner.GetTransposedImage();
    }

    // BuildXOnly dereferences all three, so ExtractWordFragments asks this first. The raster
    // passes do without the question and hand the pointers on even when they are null.
    bool HasXObjects() const { return xWords != nullptr && xRasterImages != nullptr && xVectorImages != nullptr; }

    CWordsBuilderingParams Record(TOrientation orientation, bool isInverted) const;
    CComponentSet DottedSeparatorDots() const;
    std::vector<const CRasterComponent*> ComponentsOutsideDottedSeparators() const;

    // Builds one polarity into the list; the born-digital pictures that it sets apart go to the other.
    void Build(const CWordsBuilderingParams& record, std::span<const CRasterComponent* const> components,
        CWordFragmentsList& words, CWordFragmentsList& pictures) const;
    void RemoveNonTextWordFragments(CWordFragmentsList& list, bool isInverted) const;
    void Classify(CObjectClassifier& classifier, CWordFragmentsList& list, CWordFragmentsList* other,
        const CExtendedRleImage* raster) const;
    CObjectClassifier Classifier(bool useLowResClassifiers) const;
    void ResolveOrientationConflicts(
        CWordFragmentsList& horizontal, CWordFragmentsList& vertical, bool isInverted) const;
    void BuildIsolatedHieroglyphs(const CWordsBuilderingParams& record, CWordFragmentsList& list) const;

    void BuildOneOrientation(TOrientation orientation, CPolarityLists& lists, CWordFragmentsList& additional) const;
    // Both polarities of one orientation from these components, each classified against the other.
    void BuildPolarities(TOrientation orientation, std::span<const CRasterComponent* const> components,
        CPolarityLists& lists, CWordFragmentsList& additional) const;
    void BuildBothOrientations(CByOrientation<CPolarityLists>& lists, CWordFragmentsList& additional) const;
    void BuildXOnly(TOrientation orientation, CPolarityLists& lists, CWordFragmentsList& additional) const;
    void BuildInRegion(const Image::IRegion& region, CPolarityLists& lists) const;

private:
    const CExtractionData& data;
    // `data` is const for the run, but the classifiers write to this cache, so it is held by a
    // separate reference that is not const.
    CShapeResultsCache& shapeResults;
    const IObjectsExtractionParams& params;
    TTextGraphicsType script;
    bool isCjk;
    Korv::CPtr<const CXTextWords> xWords;
    Korv::CPtr<const CXRasterImages> xRasterImages;
    Korv::CPtr<const CXVectorImages> xVectorImages;
    Korv::CPtr<const Image::IImage> preparedImage;
    Korv::CPtr<const Image::IImage> transposedPreparedImage;
};

static int EstimateHieroglyphSize(const CWordFragmentsList& list, int resolution)
{
    // With no fragment there is no sample to take a quantile of, so a fixed size in points is
    // used, converted at the given resolution.
    if (list.IsEmpty())
        return DefaultHieroglyphSize.ToPositivePixels(resolution);
    std::vector<CWeightedValue<int>> sample;
    for (const auto& node : list) {
        const CWordFragment& fragment = node.Object();
        const int along = fragment.Length();
        // A thickness of zero would make the next line divide by zero.
        const int across = std::max(1, fragment.Thickness());
        // The count grows with the length of the fragment in units of its thickness. A fragment
        // 100 long and 20 thick gives (100 + 20) / 20 + 1 = 7.
        const int count = (along + across) / across + 1;
        Korv::Assert(fragment.TextQuality() != UndefinedQuality);
        // Long and surely textual fragments weigh more. With a count of 7, a quality value of 512
        // gives 3.5, which is rounded to 4, while a value of 64 gives 0.44 and so a weight of 0.
        const int weight = static_cast<int>(std::lround(fragment.TextQuality().Value() * count / 1024.0));
        sample.push_back({across, weight});
    }
    return GetWeightedQuantile(sample, {1, 3});
}

// The record gathers the settings of one pass, for one orientation and one polarity. It takes
// pointers to the separators and the raster from `data`, so those steps must have run before.
CWordsBuilderingParams CWordFragmentsRun::Record(TOrientation orientation, bool isInverted) const
{
    const bool isAggressive = params.GetAggressiveTextExtraction();
    const bool isFast = params.GetFastMode();
    CWordsBuilderingParams record;
    record.MinFragmentHeight = CPoints{2};
    // The script is tested first, so CJK text has 1/2 even in aggressive mode. For other scripts
    // the ratio is 2/3 in aggressive mode and 1/3 otherwise.
    record.MaxGapToHeight = isCjk ? Korv::rational(1, 2) : isAggressive ? Korv::rational(2, 3) : Korv::rational(1, 3);
    // For CJK and Burmese this holds in both polarities. For the other scripts it takes the
    // aggressive mode, and even then it is left off for the inverted text.
    record.BuildLetters = isCjk || (isAggressive && !isInverted) || script == TTextGraphicsType::Burmese;
    record.IsAccurateMode = !isFast;
    record.IsAggressiveMode = isAggressive;
    record.HasFourDigitHieroglyphs = params.GetHas4DigitsHieroglyphs();
    record.UseLowResClassifiers = isFast;
    record.HorzBlackSeparators = data.FastBlackSeparators.Horizontal;
    record.VertBlackSeparators = data.FastBlackSeparators.Vertical;
    record.HorzDottedSeparators = data.DottedSeparators.Horizontal;
    record.VertDottedSeparators = data.DottedSeparators.Vertical;
    record.Resolution = data.Resolution;
    record.IsInverted = isInverted;
    record.Orientation = orientation;
    record.TextGraphicsType = script;
    record.IsPhoto = data.PageCodeB == PageCodeB::Photo;
    record.XObjects = xWords;
    // The characters of the born-digital words are matched with the fragments through the content's converter, which
    // maps them into page pixels; the resolution that goes with it is therefore the page's. The working image's would
    // leave the characters of a halved page at twice the scale of its fragments, which would then lose their links to
    // the characters under them.
    const Image::IImage& pageImage = Korv::NotNull(data.Page->GetPageImage());
    record.XItemCount = Image::GetImageResolution(pageImage);
    if (const IPreprocessingImage* imageSet = data.Page->GetImageSet())
        record.XItems = imageSet->GetContentConverter();
    // The two images were made apart by the raster step: one is the page with its zones painted
    // white, the other holds only the zones, turned black on white. Each polarity has to read its
    // own.
    record.PageRaster = isInverted ? data.InvertedZonesRleImage.Get() : data.RleImage.Get();
    return record;
}

// The set is keyed by address and not by rectangle. It works because the dots are the very objects
// that `data.RasterComponents` holds.
CComponentSet CWordFragmentsRun::DottedSeparatorDots() const
{
    CComponentSet dots;
    for (const TOrientation orientation : BothOrientations) {
        for (const CDottedSeparator* separator : *data.DottedSeparators[orientation]) {
            // A separator may come without a list of dots, and then has nothing to add.
            if (separator->Dots() != nullptr) {
                for (const CRasterComponent* dot : *separator->Dots())
                    dots.Add(dot);
            }
        }
    }
    return dots;
}

// The dots leave before any fragment is built; otherwise a dotted rule could be joined into a
// word. What remains has the components of the page and of the inverted zones together, in the
// order of the container.
std::vector<const CRasterComponent*> CWordFragmentsRun::ComponentsOutsideDottedSeparators() const
{
    const CComponentSet dots = DottedSeparatorDots();
    std::vector<const CRasterComponent*> components;
    for (const CRasterComponent* component : *data.RasterComponents) {
        if (!dots.Has(component))
            components.push_back(component);
    }
    return components;
}

void CWordFragmentsRun::Build(const CWordsBuilderingParams& record, std::span<const CRasterComponent* const> components,
    CWordFragmentsList& words, CWordFragmentsList& pictures) const
{
    BuildWordFragmentsWithXObjects(record, components, xWords, xRasterImages, words, pictures);
}

// Three filters run over a list that has just been built, before it is classified: by black
// separators, by dots and by inverted zones. Only the last depends on the polarity.
void CWordFragmentsRun::RemoveNonTextWordFragments(CWordFragmentsList& list, bool isInverted) const
{
    const int margin = SeparatorMargin.ToPositivePixels(data.Resolution);
    std::vector<Korv::CRect> separatorRects;
    for (const TOrientation orientation : BothOrientations) {
        for (const CBlackSeparator* separator : *data.FastBlackSeparators[orientation]) {
            // On a page of a known source the exact shape of a slanted rule is trusted.
            if (data.PageCodeB != 0 && !separator->IsRectangular()) {
                // The bounding rectangle of a slanted rule covers much more than the rule. One
                // that falls 40 pixels over a length of 1000 would claim a strip 40 pixels high,
                // with any words in it, so its own region is used instead.
                const std::vector<Korv::CRect> rects = separator->OwnRegion()->GetRects();
                separatorRects.insert(separatorRects.end(), rects.begin(), rects.end());
            } else {
                separatorRects.push_back(separator->Rect().ToRect());
            }
        }
    }
    const Korv::CPtr<Image::IRegion> separators = CreateRegionFromRects(separatorRects);
    // The region grows after all separators have been united, so pieces that stick out a little
    // from a rule still count as inside it.
    separators->Grow(margin, margin);
    RemoveWordFragmentsByRegion(*separators, TRegionFilter::RemoveInside, list);

    RemoveWordFragmentsOfComponents(DottedSeparatorDots(), list);

    // The zones are grown by twice the margin of the separators. An inverted fragment has to lie
    // in a zone to stay, whereas a normal one is tested by a filter meant for raster fragments
    // only.
    const Korv::CPtr<Image::IRegion> zones = RegionOfInvertedZones(*data.InvertedZones, 2 * margin);
    if (isInverted)
        RemoveWordFragmentsByRegion(*zones, TRegionFilter::RemoveOutside, list);
    else
        RemoveWordFragmentsByRegion(*zones, TRegionFilter::RemoveRasterInside, list);
}

// All classifiers of a run share one cache of shape results, so the second classification in
// BuildBothOrientations can profit from the first.
CObjectClassifier CWordFragmentsRun::Classifier(bool useLowResClassifiers) const
{
    return CObjectClassifier(data.Resolution,
        {.UseLowResClassifiers = useLowResClassifiers, .AggressiveMode = params.GetAggressiveTextExtraction()}, script,
        &shapeResults);
}

void CWordFragmentsRun::Classify(CObjectClassifier& classifier, CWordFragmentsList& list, CWordFragmentsList* other,
    const CExtendedRleImage* raster) const
{
    // `other` and `raster` may both be null, as in the quick pass over both orientations. An empty
    // list does not reach the classifier at all.
    if (!list.IsEmpty())
        classifier.Classify(list, other, raster);
}

// A fragment that belongs to a line of the other orientation is a piece of that line and not a word of its own.
void CWordFragmentsRun::ResolveOrientationConflicts(
    CWordFragmentsList& horizontal, CWordFragmentsList& vertical, bool isInverted) const
{
    // Black and dotted separators of both orientations go into one map, since a line of text may
    // be cut by a rule that runs either way.
    std::vector<const CRectangularObject*> separators;
    for (const TOrientation orientation : BothOrientations)
        std::ranges::copy(*data.FastBlackSeparators[orientation], std::back_inserter(separators));
    for (const TOrientation orientation : BothOrientations)
        std::ranges::copy(*data.DottedSeparators[orientation], std::back_inserter(separators));
    const CRectangularAreasMap<const CRectangularObject> separatorsMap(separators);

    CByOrientation<CLineFragmentsList> lines;
    // The line builder works on the callers' lists themselves. The lines then refer to the same
    // fragment objects as the lists, and the search by address further down relies on this.
    const CByOrientation<CWordFragmentsList*> words{&horizontal, &vertical};
    for (const TOrientation orientation : BothOrientations) {
        CLinesBuilder builder({.Resolution = data.Resolution,
            .Script = script,
            .Orientation = orientation,
            .IsInverted = isInverted,
            .IsAggressiveMode = params.GetAggressiveTextExtraction(),
            .IsOnlyXInfo = false,
            .HasFourDigitHieroglyphs = false});
        builder.Params().SetThirdRatio({2, 1});
        builder.BuildFromWordFragmentsList(*words[orientation], &separatorsMap.Body(), lines[orientation]);
    }
    CLinesFilter filter(*preparedImage, *transposedPreparedImage,
        {.Resolution = data.Resolution, .IsOnlyXInfo = false, .IsCjk = isCjk});
    filter.Params().SetOption3(isCjk);
    filter.Params().SetOption1(false);
    filter.Params().SetOption4(true);
    filter.Params().SetOption0(false);
    // The filter thins out both sets of lines in place. Only fragments in the lines that are left
    // afterwards can claim components from the other orientation.
    filter.Filter(CreateRegion(), lines.Horizontal, lines.Vertical);

    // For each orientation, these are the components that its lines are made of.
    CByOrientation<CComponentSet> lineComponents;
    for (const TOrientation orientation : BothOrientations) {
        Korv::CHashSet<const CWordFragment*> lineWords;
        for (const auto& line : lines[orientation]) {
            for (const auto& word : line.Object().Words()) {
                lineWords.Add(word);
                for (const auto& component : word->Components())
                    lineComponents[orientation].Add(component);
            }
        }
        // The mark is set for fragments whose address was found in a line. The nodes must not be
        // copied or rebuilt between the building of the lines and this loop.
        for (auto& node : *words[orientation]) {
            if (lineWords.Has(&node.Object()))
                node.Object().IsInLine = true;
        }
    }
    // Both sets are complete before either list loses a fragment, so the order of these two calls
    // makes no difference. A letter that is part of a horizontal line, for instance, no longer
    // stands as a vertical word.
    RemoveWordFragmentsOfComponents(lineComponents.Vertical, horizontal);
    RemoveWordFragmentsOfComponents(lineComponents.Horizontal, vertical);
}

void CWordFragmentsRun::BuildIsolatedHieroglyphs(const CWordsBuilderingParams& record, CWordFragmentsList& list) const
{
    if (!IsCjkTextGraphicsType(record.TextGraphicsType))
        return;
    // The size is measured on the list as it is before the builder adds to it. Every fragment must
    // have its text quality by now, or the assertion in the estimate fails.
    CIsolatedHieroglyphsBuilder(record, EstimateHieroglyphSize(list, record.Resolution)).Build(list);
}

void CWordFragmentsRun::BuildOneOrientation(
    TOrientation orientation, CPolarityLists& lists, CWordFragmentsList& additional) const
{
    BuildPolarities(orientation, ComponentsOutsideDottedSeparators(), lists, additional);
}

// This serves a whole page of one orientation as well as a single region; the caller decides by
// the components it passes. They must already be free of the dots of dotted separators.
void CWordFragmentsRun::BuildPolarities(TOrientation orientation, std::span<const CRasterComponent* const> components,
    CPolarityLists& lists, CWordFragmentsList& additional) const
{
    const CWordsBuilderingParams normalRecord = Record(orientation, false);
    const CWordsBuilderingParams invertedRecord = Record(orientation, true);
    Build(normalRecord, components, lists.Normal, additional);
    // Pieces of rules and fragments in the wrong zones are removed before the classifier sees the
    // list, as they would otherwise be judged as text.
    RemoveNonTextWordFragments(lists.Normal, false);
    Build(invertedRecord, components, lists.Inverted, additional);
    RemoveNonTextWordFragments(lists.Inverted, true);

    CObjectClassifier classifier = Classifier(params.GetFastMode());
    // This call waits until the inverted list has been built and cleaned too, because that list is
    // passed as the counterpart. The raster always goes with the polarity being classified.
    Classify(classifier, lists.Normal, &lists.Inverted, data.RleImage);
    Classify(classifier, lists.Inverted, &lists.Normal, data.InvertedZonesRleImage);
    // The hieroglyphs come last, since their typical size is weighted with the text qualities that
    // the classifier has just set.
    BuildIsolatedHieroglyphs(normalRecord, lists.Normal);
    BuildIsolatedHieroglyphs(invertedRecord, lists.Inverted);
}

void CWordFragmentsRun::BuildBothOrientations(
    CByOrientation<CPolarityLists>& lists, CWordFragmentsList& additional) const
{
    // One list of components serves all four passes, of two orientations and two polarities.
    const std::vector<const CRasterComponent*> components = ComponentsOutsideDottedSeparators();
    // The low-resolution classifiers are used here in every mode. This first judgement only has to
    // be good enough to build lines and settle which orientation a fragment belongs to.
    CObjectClassifier quickClassifier = Classifier(true);
    // One polarity goes through all its stages before the next begins, because conflicts are
    // settled between the orientations of the same polarity. Each stage finishes both orientations
    // first, as the last one needs both lists cleaned and classified.
    for (const bool isInverted : {false, true}) {
        CWordFragmentsList dropped;
        for (const TOrientation orientation : BothOrientations) {
            // Born-digital pictures are set apart once, by the horizontal normal pass.
            const bool keepsPictures = orientation == TOrientation::Horizontal || isInverted;
            Build(Record(orientation, isInverted), components, lists[orientation].Of(isInverted),
                keepsPictures ? additional : dropped);
        }
        for (const TOrientation orientation : BothOrientations)
            RemoveNonTextWordFragments(lists[orientation].Of(isInverted), isInverted);
        for (const TOrientation orientation : BothOrientations)
            Classify(quickClassifier, lists[orientation].Of(isInverted), nullptr, nullptr);
        ResolveOrientationConflicts(lists.Horizontal.Of(isInverted), lists.Vertical.Of(isInverted), isInverted);
    }
    // In fast mode the quick classes are final, and no isolated hieroglyphs are looked for on this
    // path.
    if (params.GetFastMode())
        return;
    // The full classifiers judge only the fragments that survived the conflicts. This time each
    // list also has its counterpart and its raster.
    CObjectClassifier classifier = Classifier(false);
    for (const TOrientation orientation : BothOrientations) {
        Classify(classifier, lists[orientation].Normal, &lists[orientation].Inverted, data.RleImage);
        Classify(classifier, lists[orientation].Inverted, &lists[orientation].Normal, data.InvertedZonesRleImage);
    }
    for (const TOrientation orientation : BothOrientations) {
        BuildIsolatedHieroglyphs(Record(orientation, false), lists[orientation].Normal);
        BuildIsolatedHieroglyphs(Record(orientation, true), lists[orientation].Inverted);
    }
}

// The caller must have checked HasXObjects. No raster is read here, so the usual filters by
// separators and zones do not run.
void CWordFragmentsRun::BuildXOnly(
    TOrientation orientation, CPolarityLists& lists, CWordFragmentsList& additional) const
{
    const CXObjectsExpert expert(data.Resolution);
    CWordFragmentsList found;
    expert.CreateWordFragmentsFromXTextWords(*xWords, data.PageRect, orientation, found);
    expert.CreateWordFragmentsFromXRasterImages(*xRasterImages, data.PageRect, orientation, found, additional);
    expert.CreateWordFragmentsFromFreeXVectorImages(*xVectorImages, data.PageRect, orientation, found, additional);
    // The sources were asked for one orientation, but any fragment of the other is dropped, since
    // ExtractWordFragments asserts that a container holds a single one.
    found.DeleteIf([&](const auto& node) { return node.Object().Orientation() != orientation; });
    // The inverted fragments are taken out first; what is left in `found` is normal.
    found.MoveIf(lists.Inverted, [](const auto& node) { return node.Object().IsInverted(); });
    lists.Normal.Append(found);

    CObjectClassifier classifier = Classifier(params.GetFastMode());
    Classify(classifier, lists.Normal, &lists.Inverted, nullptr);
    Classify(classifier, lists.Inverted, &lists.Normal, nullptr);
}

void CWordFragmentsRun::BuildInRegion(const Image::IRegion& region, CPolarityLists& lists) const
{
    // The region is built from raster components, and a page read from born-digital content alone
    // has none.
    Korv::Assert(!data.IsOnlyXInfo());
    const CSRect bounds(region.GetBoundingRect());
    CComponentSet dots;
    for (const TOrientation orientation : BothOrientations) {
        for (const CDottedSeparator* separator : data.DottedSeparators[orientation]->GetNearbyRectObjects(bounds)) {
            if (separator->Dots() == nullptr)
                continue;
            for (const CRasterComponent* dot : *separator->Dots()) {
                // A dot that reaches out of the bounds needs no entry, as the test below drops
                // such components anyway.
                if (bounds.Contains(dot->Rect()))
                    dots.Add(dot);
            }
        }
    }
    // The lookup by the bounding rectangle only narrows the choice. The exact test follows in the
    // next statement.
    std::vector<const CRasterComponent*> components = data.RasterComponents->GetNearbyRectObjects(bounds);
    const bool isRectangular = region.IsRect();
    std::erase_if(components, [&](const CRasterComponent* component) {
        // A component must lie wholly inside. If the bounds end at 100, one that reaches from 95
        // to 105 is left out and not cut. The costlier test against the region itself is needed
        // only if the region is not a rectangle, since otherwise the bounds are the region.
        return dots.Has(component) || !bounds.Contains(component->Rect())
            || (!isRectangular && !region.Contains(component->Rect().ToRect()));
    });

    // The pictures among the text are only wanted for the whole page.
    CWordFragmentsList dropped;
    // Regions are built for vertical words only, which is what CRegionWordFragmentsCache keeps.
    BuildPolarities(TOrientation::Vertical, components, lists, dropped);
}

// Both the page step and the region step start from these. The gradient separators are missing on
// purpose: their step needs the horizontal words first.
void CObjectsExtractor::ensureRasterWordInputs()
{
    ensurePageRect();
    ensureResolution();
    ensureRasterObjects();
    ensureFastBlackSeparators();
    ensureDottedSeparators();
    ensureInvertedZones();
}

void CObjectsExtractor::ExtractWordFragments(TOrientation orientation)
{
    const CStepFlag flag(*this, TExtractionStep::WordFragments);
    ensureRasterWordInputs();
    ensureTransposedWorkingImage();
    EnsureXObjects();
    // The run reads the born-digital objects and the images in its constructor, so it is made only
    // after all the inputs are in place.
    const CWordFragmentsRun run(*this);

    // A joint run builds both orientations whichever was asked for, so that they can be weighed
    // against each other. It is given up when the parameters ask for separate words, or when this
    // page code meets a CJK script.
    const bool isJoint = !data.Params->GetExtractVertHorzWordsSeparately()
        && !(data.PageCodeA == PageCodeA::SeparateCjkOrientations && data.IsCjk());
    CByOrientation<CPolarityLists> lists;
    CWordFragmentsList additional;
    if (isJoint && data.IsOnlyXInfo()) {
        // If one of the three kinds is missing, nothing is built, and the lists are stored empty
        // below.
        if (run.HasXObjects()) {
            run.BuildXOnly(TOrientation::Horizontal, lists.Horizontal, additional);
            // The horizontal pass has set the pictures apart already; those of the vertical pass
            // would be the same ones again.
            CWordFragmentsList dropped;
            run.BuildXOnly(TOrientation::Vertical, lists.Vertical, dropped);
        }
    } else if (isJoint) {
        run.BuildBothOrientations(lists, additional);
    } else if (data.IsOnlyXInfo()) {
        if (run.HasXObjects())
            run.BuildXOnly(orientation, lists[orientation], additional);
    } else {
        run.BuildOneOrientation(orientation, lists[orientation], additional);
    }

    const CResultHeapSwitcher resultHeap;
    const auto store = [&](TOrientation which) {
        // After a joint run both members are set. A separate run sets one, and the other
        // orientation is left for a run of its own.
        Korv::Assert(data.WordFragments[which] == nullptr);
        const auto words = Korv::MakeObject<CWordFragments>();
        // The normal fragments come before the inverted ones in the container.
        words->AddFromList(lists[which].Normal);
        words->AddFromList(lists[which].Inverted);
        data.WordFragments[which] = words;
        Korv::Assert(allHaveOrientation(*words, which));
    };
    if (isJoint) {
        store(TOrientation::Vertical);
        store(TOrientation::Horizontal);
    } else {
        store(orientation);
    }
    // Only the first run stores these. When the orientations are extracted separately, the second
    // run finds the member set and its own list is dropped.
    if (data.AdditionalWordFragments == nullptr)
        data.AdditionalWordFragments = CWordFragments::CreateFromList(additional);
}

void CObjectsExtractor::BuildWordFragmentsInRegion(const Image::IRegion& region, CWordFragmentsList& output)
{
    // The output is left as it was, and no step is flagged or started.
    if (data.IsOnlyXInfo())
        return;
    const CStepFlag flag(*this, TExtractionStep::WordFragments);
    ensureRasterWordInputs();
    EnsureXObjects();
    const CWordFragmentsRun run(*this);
    CPolarityLists lists;
    run.BuildInRegion(region, lists);
    // Nothing is stored in `data` here. The fragments stay on the heap of the caller, who has to
    // copy those it wants to keep, as CRegionWordFragmentsCache does.
    output.Append(lists.Normal);
    output.Append(lists.Inverted);
}

// ExtractRasterObjects asks for these words before it makes its components, so this step must not
// depend on the raster objects.
void CObjectsExtractor::ExtractXWordFragments()
{
    const CStepFlag flag(*this, TExtractionStep::XWordFragments);
    ensurePageRect();
    ensureResolution();
    // The objects are extracted only if they are missing, there is content to take them from, and
    // the page is not restricted to raster information.
    if (data.XObjectsForXWords == nullptr && data.Content != nullptr && !data.IsOnlyRasterInfo())
        ExtractXObjectsForXWords();

    CByOrientation<CWordFragmentsList> lists;
    if (data.XObjectsForXWords != nullptr && !data.IsOnlyRasterInfo()) {
        const Korv::CPtr<const CXTextWords> words =
            ScaleXObjects(data.XObjectsForXWords->GetTextWords(), data.ReductionLevel);
        buildXWordFragments(*data.Params, data.PageRect, data.Resolution, *words, lists);
    }

    const CResultHeapSwitcher resultHeap;
    for (const TOrientation orientation : BothOrientations) {
        // Both orientations are stored even if no words were found. The empty containers show that
        // the step has run.
        Korv::Assert(data.XWordFragments[orientation] == nullptr);
        data.XWordFragments[orientation] = CWordFragments::CreateFromList(lists[orientation]);
    }
    for (const TOrientation orientation : BothOrientations)
        Korv::Assert(allHaveOrientation(*data.XWordFragments[orientation], orientation));
}

} // namespace Pagora
