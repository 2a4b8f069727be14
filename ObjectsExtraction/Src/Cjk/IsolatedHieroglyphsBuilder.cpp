/*
 * Build takes the fragments that look like parts out of the list and hands them to the connected
 * components builder. That builder gets its judgement from CMergeQualityCalculator: pairs are
 * rated by geometry alone, and a linked group by the image of its union. Afterwards all parts go
 * back to the end of the list, the untouched ones first and then the merged ones, which are the
 * only ones classified here.
 */
#include "ObjectsExtraction/Src/Cjk/IsolatedHieroglyphsBuilder.h"

#include "ObjectsExtraction/Src/Cjk/MergeableWordFragment.h"
#include "ObjectsExtraction/Src/Classifiers/ObjectClassifier.h"
#include "Platform/Objects/ExtendedRleImage.h"
#include "Platform/Objects/QualityUnion.h"
#include "Toolset/Merging/ConnectedComponentsBasedBuilder.h"

namespace Pagora {

using namespace CjkMerging;

namespace {

CObjectClassifierOptions getClassifierOptions(const CWordsBuilderingParams& params)
{
    return {.UseLowResClassifiers = params.UseLowResClassifiers, .AggressiveMode = params.IsAggressiveMode};
}

// Empty unless the two face each other across some space.
CSRect getRectBetween(const CSRect& a, const CSRect& b)
{
    // Boxes over columns 0 to 10 and 14 to 24, with rows 0 to 10 and 2 to 12, share rows only, so
    // the result is columns 10 to 14 and rows 2 to 10. Boxes that lie diagonally share neither and
    // get the empty rectangle.
    for (const TOrientation axis : BothOrientations) {
        const CInterval acrossA = a.Across(axis);
        const CInterval acrossB = b.Across(axis);
        if (Overlap(acrossA, acrossB) > 0) {
            return CSRect::FromRanges(axis,
                {std::min(a.Along(axis).End, b.Along(axis).End), std::max(a.Along(axis).Begin, b.Along(axis).Begin)},
                {std::max(acrossA.Begin, acrossB.Begin), std::min(acrossA.End, acrossB.End)});
        }
    }
    return {};
}

CQuality calculateOverlapQuality(CInterval a, CInterval b)
{
    // Measured against the shorter interval, so a small part beside a tall one can still be fully
    // in line. For 0 to 10 and 5 to 25 the overlap is 5 of 10, halfway up the ramp.
    return RisingRamp(Overlap(a, b), 0, std::min(a.Length(), b.Length()));
}

// A speck does not belong to whatever large thing is near it.
CQuality calculateAreasQuality(const CSRect& a, const CSRect& b)
{
    // Areas of 2000 and 50 have a ratio of 40, a third of the way down the ramp from 10 to 100.
    return FallingRamp(Korv::rational(std::max(a.Area(), b.Area()), std::min(a.Area(), b.Area())), 10, 100);
}

} // namespace

class CIsolatedHieroglyphsBuilder::CMergeQualityCalculator
    : public IConnectedComponentsBasedMergeQualityCalculator<CMergeableWordFragment> {
public:
    // The gap allowed is the text height, but at least a tenth of the resolution: with a height of
    // 20 at 300 dots per inch it is 30 pixels. The builder is held by reference and must outlive
    // the calculator.
    explicit CMergeQualityCalculator(const CIsolatedHieroglyphsBuilder& builder) :
        builder(builder), maxGap(std::max(builder.textHeight, builder.Resolution() / 10))
    {}

    CQuality CalculateQuality(
        const CMergeableWordFragment& first, const CMergeableWordFragment& second, CQuality minQuality) override
    {
        const CSRect& a = first.Rect();
        const CSRect& b = second.Rect();
        if (Gap(a.Columns(), b.Columns()) > maxGap || Gap(a.Rows(), b.Rows()) > maxGap)
            return WorstQuality;
        const CQuality areParts = MultiplyQualities(first.PartQuality(), second.PartQuality());
        // The remaining factors can only lower the product, so a pair that is already too weak is
        // spared the search for separators.
        if (areParts <= minQuality)
            return areParts;
        if (areSeparated(a, b))
            return WorstQuality;
        // Parts of a character stand side by side or one above the other, so a good overlap in
        // either direction is enough.
        const CQuality areInLine = UniteQualities(
            calculateOverlapQuality(a.Rows(), b.Rows()), calculateOverlapQuality(a.Columns(), b.Columns()));
        return MultiplyQualities(areParts, areInLine, calculateAreasQuality(a, b));
    }

    CQuality CalculateComponentQuality(
        std::span<const CMergeableWordFragment* const> parts, CQuality minQuality) override
    {
        // The union is built in a temporary fragment, as the group may yet be rejected. The parts
        // keep their own nodes and are only read.
        const auto node = CreateWordFragmentNode(builder.params.IsInverted, TOrientation::Horizontal);
        CWordFragment& whole = node->Object();
        for (const CMergeableWordFragment* part : parts) {
            whole.UniteRect(part->Rect());
            // Each part has raster info, because PartQuality gives the worst quality to fragments
            // without it and Build leaves those in the list.
            EnsureRasterInfo(whole).Merge(Korv::NotNull(part->Fragment().RasterInfo()));
        }
        const auto image = builder.params.PageRaster->CreateImage(whole.Rect(), *whole.RasterInfo());
        return builder.classifier.CalculateWordQuality(whole, *image, minQuality);
    }

private:
    const CIsolatedHieroglyphsBuilder& builder;
    int maxGap;

    bool areSeparated(const CSRect& a, const CSRect& b) const
    {
        // Boxes with no space between them, or lying diagonally, count as not separated, whatever
        // separators are near.
        const CSRect between = getRectBetween(a, b);
        return !between.IsEmpty() && !builder.separators.GetNearbyRectObjects(between).empty();
    }
};

CIsolatedHieroglyphsBuilder::CIsolatedHieroglyphsBuilder(const CWordsBuilderingParams& params, int textHeight) :
    CDebugInfoLogger(params.Resolution), params(params), textHeight(textHeight),
    classifier(params.Resolution, getClassifierOptions(params), Korv::NotNull(params.PageRaster).GetImage())
{
    Korv::Assert(textHeight >= 1);
    for (const TOrientation orientation : BothOrientations) {
        // Either kind of separator may be absent for an orientation, and then it adds nothing to
        // the map.
        if (const CBlackSeparators* black = params.BlackSeparators(orientation))
            separators.AddAllFrom(black->Map());
        if (const CDottedSeparators* dotted = params.DottedSeparators(orientation))
            separators.AddAllFrom(dotted->Map());
    }
}

void CIsolatedHieroglyphsBuilder::Build(CWordFragmentsList& fragments) const
{
    // PartQuality reads the text quality that classification has set, and the flag later tells the
    // given fragments from the merged ones.
    Korv::Assert(std::all_of(fragments.begin(), fragments.end(), [](const auto& node) { return node.IsClassified; }));
    CMergeables parts;
    for (CWordFragmentListNode* next = fragments.First(); next != nullptr;) {
        // The next node is fetched first, because Detach takes this one out of the list.
        CWordFragmentListNode* node = std::exchange(next, next->Next());
        if (const CQuality quality = PartQuality(node->Object()); quality > HalfQuality)
            parts.push_back(Korv::MakeObject<CMergeableWordFragment>(node->Detach(), quality));
    }

    CMergedMergeableWordFragmentCreator creator(TMergedTextQuality::BestOfEither);
    CMergeablesContainer container(parts, creator);
    CMergeQualityCalculator calculator(*this);
    CConnectedComponentsBasedBuilder(calculator).Build(container);

    CWordFragmentsList merged;
    for (CMergeableWordFragment* hieroglyph : container.GetObjects()) {
        CWordFragmentListNode::CPtr node = hieroglyph->TakeNode();
        node->Object().SetIsolatedHieroglyph(true);
        // A merged node comes from the creator unclassified, while a part that found no partner
        // still has its flag from before.
        CWordFragmentsList& target = node->IsClassified ? fragments : merged;
        target.AddLast(std::move(node));
    }
    if (!merged.IsEmpty())
        classify(merged);
    fragments.Append(merged);
}

// A part is simple, and by itself not much like text.
CQuality CIsolatedHieroglyphsBuilder::PartQuality(const CWordFragment& fragment) const
{
    constexpr int TooManyComponents = 6;
    constexpr int TooManyLoops = 8;
    constexpr CQuality DoubtfulText{341};
    constexpr CQuality SureText{768};

    if (fragment.RasterInfo() == nullptr)
        return WorstQuality;
    // One component and one loop cost nothing. Three components are two fifths of the way down
    // their ramp and four are three fifths, so four already miss the half that Build asks for. The
    // factors multiply, so too many of either is enough to rule a fragment out.
    const CQuality isSimple =
        MultiplyQualities(FallingRamp(fragment.RasterInfo()->ComponentCount(), 1, TooManyComponents),
            FallingRamp(fragment.Properties().LoopCount, 1, TooManyLoops));
    // A dash is a character too, and so is each letter of a Korean syllable.
    if (isDash(fragment) || params.TextGraphicsType == TTextGraphicsType::Korean)
        return isSimple;
    // A text value up to 341 takes nothing away, and from 768 on the fragment is no part at all.
    return MultiplyQualities(
        isSimple, FallingRamp(fragment.TextQuality().Value(), DoubtfulText.Value(), SureText.Value()));
}

bool CIsolatedHieroglyphsBuilder::isDash(const CWordFragment& fragment) const
{
    const CSRect& rect = fragment.Rect();
    // With a text height of 40, a dash is less than 20 high and more than four times as wide as
    // high, say 17 by 4. The single component keeps out a row of dots.
    return 2 * rect.Height() < textHeight && rect.Width() > 4 * rect.Height() && fragment.Components().size() == 1;
}

void CIsolatedHieroglyphsBuilder::classify(CWordFragmentsList& hieroglyphs) const
{
    if (params.XObjects != nullptr) {
        CObjectClassifier(Resolution(), getClassifierOptions(params), params.TextGraphicsType)
            .Classify(hieroglyphs, nullptr, params.PageRaster);
        return;
    }
    // Verdicts are matched to fragments by position, so there must be one for each, in the order
    // of the list.
    const auto verdicts = classifier.ClassifyWordFragments(ConstObjectsOf(hieroglyphs), params.PageRaster);
    auto verdict = verdicts.begin();
    for (CWordFragmentListNode& node : hieroglyphs) {
        node->SetTextQuality(verdict->Text);
        node->SetPunctuationQuality(verdict->Punctuation);
        node.IsClassified = true;
        ++verdict;
    }
}

} // namespace Pagora
