/*
 * Checks the classifier that gives each fragment a text quality, a punctuation quality and a type
 * mask, and how it chooses between trained models, fixed rules and character codes. Scripted
 * models stand in for the trained ones, so a test can set their answers and count their calls.
 * Most tests add fragments to a list, classify the whole list and read the verdicts from the
 * fragments. The later ones cover sharing of estimates between classifiers and threads, the gates
 * before the models, and born-digital text.
 */
#include "ObjectsExtraction/Src/Classifiers/ObjectClassifier.h"

#include "ObjectsExtraction/Src/Classifiers/ConnectedScriptClassifiers.h"
#include "Platform/Objects/InMemoryXContent.h"
#include "Tests/ObjectsExtraction/Classifiers/Fragments.h"
#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/ScriptedClassifiers.h"
#include "Tests/Support/TestModels.h"
#include "Toolset/Async/Async.h"
#include "Toolset/Async/ProcessorWorkSharing.h"

#include <gmock/gmock.h>

#include <atomic>

namespace Pagora::Testing {
namespace {

using namespace ::testing;
using enum TTextGraphicsType;

// The three results of a classification in one value, so that a test compares them at once and a
// failure prints them together.
struct CVerdict {
    int Text;
    int Punctuation;
    TTypeMask Mask;

    friend bool operator==(const CVerdict&, const CVerdict&) = default;
    friend void PrintTo(const CVerdict& verdict, std::ostream* out)
    {
        *out << verdict.Text << "/" << verdict.Punctuation << " mask " << verdict.Mask;
    }
};

CVerdict verdictOn(const CWordFragment& fragment)
{
    return {fragment.TextQuality(), fragment.PunctuationQuality(), fragment.TypeMask()};
}

// A shape that no gate stops and that the fixed rules take for nothing.
constexpr CSRect OddRect{100, 100, 160, 130};
// The third and fourth numbers are the runs in rows and in columns; turned text swaps them.
constexpr CRasterProperties OddProperties{400, 0, 40, 390, 20, 1};

class ObjectClassifier : public CCallFrameTest {
protected:
    CScriptedClassifiers models;
    CWordFragmentsList list;

    // Adds a fragment and classifies the whole list, so the fragments of earlier calls are judged
    // again too. The verdict returned is that of the new one.
    CVerdict classify(
        TTextGraphicsType script, const CSRect& rect = OddRect, const CRasterProperties& properties = OddProperties)
    {
        const CWordFragment& fragment = AddFragment(list, rect, properties);
        CObjectClassifier(300, {}, script).Classify(list);
        return verdictOn(fragment);
    }
};

TEST(TypeMasks, FollowTheQualities)
{
    // The pairs sit on the limits: text counts from 204 and counts as good from 819, punctuation
    // from 512. Punctuation adds 2 to the mask, so 92 becomes 94.
    for (const CVerdict& verdict : {CVerdict{203, 511, 1}, {204, 0, 92}, {818, 512, 94}, {819, 0, 340}, {0, 512, 2}})
        EXPECT_EQ(CalculateTypeMask(CQuality(verdict.Text), CQuality(verdict.Punctuation)), verdict.Mask);
    // The way back is coarser, since a mask keeps the class and not the exact quality.
    for (const auto& [mask, quality] :
        {std::pair{1, 0}, {2, 0}, {4, 256}, {20, 341}, {36, 341}, {84, 512}, {172, 512}, {676, 1024}})
        EXPECT_EQ(TypeMaskToTextQuality(mask), quality) << mask;
}

TEST_F(ObjectClassifier, EachScriptAsksItsOwnModels)
{
    using namespace Models;
    const std::pair<CModelName, int> answers[] = {{EuropeanText, 700}, {EuropeanPunctuation, 100}, {ArabicText, 900},
        {ArabicPunctuation, 512}, {ThaiText, 800}, {ThaiPunctuation, 256}, {BurmeseText, 850},
        {BurmesePunctuation, 600}, {BanglaText, 300}, {BanglaPunctuation, 520}};
    for (const auto& [model, quality] : answers)
        models.Script(model, CQuality(quality));

    for (const TTextGraphicsType script : {Latin, Cyrillic, Greek, Armenian, Hebrew, Vietnamese, Georgian})
        EXPECT_EQ(classify(script), (CVerdict{700, 100, 92}));
    // Half of 1024 speaks for punctuation, so half of the 900 is left. Thai below works alike: a
    // quarter is taken off 800, which gives 600.
    EXPECT_EQ(classify(Arabic), (CVerdict{450, 512, 94})) << "text only as far as it is no mark";
    EXPECT_EQ(classify(Thai), (CVerdict{600, 256, 92}));
    // Burmese keeps its text quality in full beside a strong punctuation quality.
    EXPECT_EQ(classify(Burmese), (CVerdict{850, 600, 342}));
    EXPECT_EQ(classify(Bangla), (CVerdict{700, 520, 94})) << "the better of its own and the European";
    // No model is asked here. The fixed rules find nothing, which gives mask 1.
    EXPECT_EQ(classify(Universal), (CVerdict{0, 0, 1}));
    EXPECT_THROW(classify(Unknown), Korv::CInternalError);
}

TEST_F(ObjectClassifier, FragmentWithoutRasterIsNothing)
{
    for (const TTextGraphicsType script : {Latin, Arabic, Thai, Burmese, Bangla, Universal}) {
        list.AddLast(CreateWordFragmentNode(false, TOrientation::Horizontal))->Object().SetRect(OddRect);
        CObjectClassifier(300, {}, script).CalculateQualities(list, nullptr);
        // Mask 0 differs from the 1 of a fragment that was judged and found to be nothing. The
        // fragment still ends up marked as classified.
        EXPECT_EQ(verdictOn(list.Last()->Object()), (CVerdict{0, 0, 0}));
        EXPECT_TRUE(list.Last()->IsClassified);
    }
    // The locked fragment stays in the list, so the next call meets it again and throws, although
    // its own new fragment is not locked.
    list.Last()->Object().SetLocked(true);
    EXPECT_THROW(classify(Latin), Korv::CInternalError);
}

TEST_F(ObjectClassifier, EuropeanModelsSeeEachShapeOnceAndTurned)
{
    std::vector<int> seenWidths;
    models.Script(Models::EuropeanText, [&](const CSeenShape& shape) {
        seenWidths.push_back(shape.Width);
        return CQuality(shape.Ink + shape.RowRuns);
    });
    AddFragment(list, OddRect, OddProperties);
    AddFragment(list, OddRect.Shifted(500, 70), OddProperties);
    // The same shape in vertical text: with rectangle and runs swapped it matches the first one,
    // so the model sees it as 60 wide and is not asked again.
    AddFragment(list, OddRect.Transposed(), OddProperties.Transposed(), TOrientation::Vertical);
    const CWordFragment& bolder = AddFragment(list, OddRect, {401, 0, 40, 390, 20, 1});
    CObjectClassifier(300, {}, Latin).Classify(list);

    // Four fragments make two estimates. Position and orientation do not count, but one more black
    // pixel makes a new shape: 401 + 40 gives 441 against 440.
    EXPECT_THAT(seenWidths, ElementsAre(60, 60));
    for (const CWordFragmentListNode& node : list)
        EXPECT_EQ(node->TextQuality(), &node.Object() == &bolder ? 441 : 440);

    models.Script(Models::EuropeanText, {"Handwriting.DensestRow"}, [](const CObjectFeatures&) { return BestQuality; });
    // A European model that asks for this feature is refused by the constructor, before any
    // fragment is seen.
    EXPECT_THROW(CObjectClassifier(300, {}, Latin), Korv::CInternalError);
}

TEST_F(ObjectClassifier, EuropeanClassifiersShareTheVerdictsOfOneResolution)
{
    std::vector<int> seenResolutions;
    bool failsNext = true;
    models.Script(Models::EuropeanText, [&](const CSeenShape& shape) {
        // Throws on the first call alone, and before the resolution is noted, so the failed call
        // leaves no trace in the list.
        if (std::exchange(failsNext, false))
            throw std::runtime_error("model failure");
        seenResolutions.push_back(shape.Resolution);
        return CQuality(shape.Ink);
    });
    AddFragment(list, OddRect, OddProperties);
    CShapeResultsCache shared;
    EXPECT_THROW(CObjectClassifier(300, {}, Latin, &shared).Classify(list), std::runtime_error);
    EXPECT_TRUE(seenResolutions.empty()) << "a failed estimate is kept as nothing";

    CObjectClassifier(300, {}, Latin, &shared).Classify(list);
    CObjectClassifier(300, {.UseLowResClassifiers = true, .AggressiveMode = true}, Latin, &shared).Classify(list);
    CObjectClassifier(150, {}, Latin, &shared).Classify(list);
    // This classifier has no shared cache, so it estimates at 300 once more. The second one above
    // found its verdict in the cache.
    CObjectClassifier(300, {}, Latin).Classify(list);
    EXPECT_THAT(seenResolutions, ElementsAre(300, 150, 300)) << "options do not matter, the resolution does";
    EXPECT_EQ(list.First()->Object().TextQuality(), 400);

    // Models taken from elsewhere mid-extraction give their own verdicts, as a classifier of its own would.
    models.Script(Models::EuropeanText, CQuality(700));
    CObjectClassifier(300, {}, Latin, &shared).Classify(list);
    EXPECT_EQ(list.First()->Object().TextQuality(), 700);
}

// With threads lent through the cache, a batch gives the verdicts that it gives alone, and each new shape is still
// estimated once; a failed estimate keeps no shape of its batch.
TEST_F(ObjectClassifier, EuropeanBatchesOnLentThreadsGiveTheVerdictsOfOneThread)
{
    // Atomic because the model is called from several threads at once.
    std::atomic<int> estimates = 0;
    std::atomic<bool> failsOnOddInk = false;
    models.Script(Models::EuropeanText, [&](const CSeenShape& shape) {
        ++estimates;
        if (failsOnOddInk && shape.Ink % 2 == 1)
            throw std::runtime_error("model failure");
        // Ink runs from 400 to 1499 in the long list, and the remainder keeps the answer within
        // the range of a quality.
        return CQuality(shape.Ink % 1000);
    });
    // Many shapes, some of them twice, and one fragment without a raster.
    const auto fillList = [](CWordFragmentsList& list) {
        // The index wraps at 1100, so 1100 shapes are new and the last 400 repeat the first ones.
        for (int index = 0; index < 1500; ++index)
            AddFragment(list, OddRect, {static_cast<int16_t>(400 + index % 1100), 0, 40, 390, 20, 1});
        list.AddLast(CreateWordFragmentNode(false, TOrientation::Horizontal))->Object().SetRect(OddRect);
    };
    const auto verdictsOf = [](const CWordFragmentsList& list) {
        std::vector<CVerdict> verdicts;
        for (const CWordFragmentListNode& node : list)
            verdicts.push_back(verdictOn(node.Object()));
        return verdicts;
    };

    CWordFragmentsList alone;
    fillList(alone);
    CObjectClassifier(300, {}, Latin).Classify(alone);
    ASSERT_EQ(estimates, 1100);

    // The order of these three matters: the sharing uses the processor and the cache points to the
    // sharing, so they must be destroyed in reverse.
    Async::CAsyncProcessor processor(4);
    Async::CProcessorWorkSharing sharing(processor);
    CShapeResultsCache shared;
    shared.LendEstimatesSharing(&sharing);
    estimates = 0;
    fillList(list);
    CObjectClassifier(300, {}, Latin, &shared).Classify(list);
    EXPECT_EQ(estimates, 1100);
    // Compares the verdicts in list order, the fragment without a raster included.
    EXPECT_EQ(verdictsOf(list), verdictsOf(alone));

    CWordFragmentsList failing;
    // A width of 70 makes these 400 shapes new to the cache, which has seen widths of 60. Half of
    // them have odd ink and fail.
    for (int index = 0; index < 400; ++index)
        AddFragment(failing, {100, 100, 170, 130}, {static_cast<int16_t>(400 + index), 0, 40, 390, 20, 1});
    failsOnOddInk = true;
    EXPECT_THROW(CObjectClassifier(300, {}, Latin, &shared).Classify(failing), std::runtime_error);
    failsOnOddInk = false;
    estimates = 0;
    CObjectClassifier(300, {}, Latin, &shared).Classify(failing);
    EXPECT_EQ(estimates, 400) << "no verdict of the failed batch was kept";
    // Takes the threads back before the sharing goes out of scope.
    shared.LendEstimatesSharing(nullptr);
}

TEST_F(ObjectClassifier, GatesKeepHopelessShapesFromTheModels)
{
    // Both models answer with the best quality, so a quality of zero can come just from a gate.
    models.Script(Models::BurmeseText, BestQuality);
    models.Script(Models::BurmesePunctuation, BestQuality);
    // Each gate is shown from both sides. A blot is 85 percent black at 20 rows, but at 19 rows
    // even a solid one passes. Text ends at 330 rows, 1.1 inches at 300 pixels per inch. The frame
    // has less than an eighth of its box black and a run of 199 out of 200; with 198 it passes.
    // The long shape needs more than half of its 400 pixels black to be punctuation.
    const struct {
        const char* Name;
        int Width, Height, Ink, LongestRun;
        bool IsText, IsPunctuation;
    } cases[] = {
        {"blot", 16, 20, 272, 16, false, true},
        {"smaller blot", 16, 19, 304, 16, true, true},
        {"hairline", 2, 51, 102, 2, false, true},
        {"just under 1.1 inch", 200, 329, 20000, 50, true, false},
        {"1.1 inch", 200, 330, 20000, 50, false, false},
        {"frame", 200, 100, 2499, 199, false, true},
        {"light word", 200, 100, 2499, 198, true, true},
        {"long and open", 40, 10, 200, 9, true, false},
        {"dash", 40, 10, 201, 40, true, true},
    };
    for (const auto& test : cases) {
        const CVerdict verdict = classify(
            Burmese, {0, 0, test.Width, test.Height}, {test.Ink, 0, 50, 50, static_cast<int16_t>(test.LongestRun)});
        EXPECT_EQ(verdict.Text > 0, test.IsText) << test.Name;
        EXPECT_EQ(verdict.Punctuation > 0, test.IsPunctuation) << test.Name;
    }
}

TEST_F(ObjectClassifier, ArabicLooksAtPixelsOnlyWithThePageAndTheTime)
{
    // A vertical comb whose back is on the left: turned, its ink is at the top.
    CTestPage page(100, 200);
    // The back has 5 x 120 = 600 pixels. The three teeth, 59 rows apart, have 35 x 2 = 70 each, so
    // the whole has 810.
    page.Fill({20, 20, 25, 140}).Dots({25, 20, 60, 22}, TOrientation::Vertical, 59, 3);
    const CTracedPage traced(page);
    list = traced.Fragments({page.Rect()}, TOrientation::Vertical);
    models.Script(Models::ArabicPunctuation, WorstQuality);
    models.Script(Models::ArabicText, CQuality(600));
    models.Script(Models::ArabicTextByImage, {"Handwriting.BandInk0"},
        [](const CObjectFeatures& features) { return CQuality::FromFraction(features.Values()[0]); });
    const auto textQuality = [&](const CObjectClassifierOptions& options, const CExtendedRleImage* raster) {
        CObjectClassifier(300, options, Arabic).Classify(list, nullptr, raster);
        return list.First()->Object().TextQuality();
    };

    // The image model answers with the share of ink in the top band, which holds the back alone.
    // That is true only if the image was turned before it was measured. The two cases below fall
    // back on the 600 of the model that goes by statistics.
    EXPECT_EQ(textQuality({}, traced.Raster()), CQuality::FromRatio(600, 810));
    EXPECT_EQ(textQuality({}, nullptr), 600);
    EXPECT_EQ(textQuality({.UseLowResClassifiers = true}, traced.Raster()), 600);
}

TEST_F(ObjectClassifier, ArabicAcceptsWhatTheFixedRulesAccept)
{
    models.Script(Models::ArabicText, WorstQuality);
    // The word of the fixed rules' own table. They give it full text quality although the model
    // gives the worst.
    EXPECT_EQ(classify(Arabic, {0, 0, 120, 30}, {1100, 3, 240, 170, 14}).Text, 1024);
}

TEST_F(ObjectClassifier, BornDigitalFragmentsGoByTheirCharacters)
{
    const auto run = Korv::MakeObject<CInMemoryXTextRun>();
    // The cases below refer to these characters by half-open ranges of their positions.
    run->Chars = {
        {u'a'}, {u','}, {u'\u201D'}, {u';'}, {u'.', CXCharInfo::UnreliableCodeFlag}, {CXCharInfo::UnknownCode}};
    const auto picture = Korv::MakeObject<CInMemoryXVectorObject>();
    const auto chars = [&](int first, int end) { return MakePooled<CXTextRunObjectInfo>(*run, first, end); };
    const CVerdict text{1024, 0, 1012};
    const CVerdict mark{0, 1024, 2};
    // The comma and the quotation mark are punctuation, each on its own; the semicolon is text. An
    // unreliable or unknown code counts as text but not as a single character, and so do two
    // marks, whether in one link or in two. A fragment without links is text as well, but one
    // picture among the links makes the whole fragment nothing.
    const struct {
        std::vector<Korv::CPtr<const CXSourceInfo>> Links;
        CVerdict Verdict;
        bool IsSingleCharacter = false;
    } cases[] = {{{chars(0, 1)}, text, true}, {{chars(1, 2)}, mark}, {{chars(2, 3)}, mark}, {{chars(3, 4)}, text, true},
        {{chars(4, 5)}, text}, {{chars(5, 6)}, text}, {{chars(1, 3)}, text}, {{chars(1, 2), chars(2, 3)}, text},
        {{}, text}, {{chars(0, 1), MakePooled<CXVectorImageObjectInfo>(*picture, 0, 1)}, {0, 0, 1}}};

    for (const auto& test : cases) {
        SCOPED_TRACE(&test - cases);
        CWordFragment& fragment = AddFragment(list, OddRect, OddProperties);
        fragment.SetXInfo(CreateXObjectInfo(test.Links));
        // The shape and the language are the same in all cases, so the differences come from the
        // links.
        CObjectClassifier(300, {}, Latin).Classify(list);
        EXPECT_EQ(verdictOn(fragment), test.Verdict);
        EXPECT_EQ(CObjectClassifier::HasSingleXCharacter(fragment), test.IsSingleCharacter);
    }
}

TEST(ObjectClassifierWithoutModels, NamesTheMissingFile)
{
    const CTestModelsFolder empty;
    // The error must carry the name of the model file, so that a faulty installation can be
    // recognised from the message.
    EXPECT_THAT([] { CObjectClassifier(300, {}, Thai); },
        ThrowsMessage<Korv::CCheckException>(HasSubstr("Pagora.Thai.Text.cls")));
    // Universal goes by the fixed rules and can be built with an empty models folder.
    EXPECT_NO_THROW(CObjectClassifier(300, {}, Universal));
}

} // namespace
} // namespace Pagora::Testing
