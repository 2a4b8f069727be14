// The trained small classifiers of fragments as they are shipped: each loads, and the separate-letter pair tells print
// from the rules, specks and stray strokes around it as the rest of the system counts on.
#include "ObjectsExtraction/Src/Classifiers/ObjectClassifier.h"

#include "Platform/Classification/ClassifiersManager.h"
#include "Platform/Classification/FeaturesCalculator.h"
#include "Platform/Classification/ImageClassifier.h"
#include "Tests/ObjectsExtraction/Classifiers/Fragments.h"
#include "Tests/Support/CallFrameTest.h"
#include "Tests/Support/ScriptedClassifiers.h"

#include <gmock/gmock.h>

namespace Pagora::Testing {
namespace {

using namespace ::testing;

class TrainedClassifiers : public CCallFrameTest {};

// Classifies a fragment for each shape of the page as a Latin page would, in both orientations, and checks each.
template<class Check>
void checkClassifiedShapes(const CTestPage& page, const std::vector<CSRect>& shapes, Check&& check)
{
    const CTracedPage traced(page);
    for (const TOrientation orientation : BothOrientations) {
        CWordFragmentsList list = traced.Fragments(shapes, orientation);
        CObjectClassifier(page.Resolution(), {}, TTextGraphicsType::Latin).Classify(list);
        for (const CWordFragmentListNode& node : list) {
            SCOPED_TRACE(::testing::PrintToString(node->Rect()));
            check(node.Object());
        }
    }
}

TEST_F(TrainedClassifiers, EveryModelLoadsWithItsTarget)
{
    using namespace Models;
    for (const CModelName& model : {EuropeanText, EuropeanPunctuation, ArabicText, ArabicTextByImage, ArabicPunctuation,
             ThaiText, ThaiPunctuation, BurmeseText, BurmesePunctuation, BanglaText, BanglaPunctuation, CjkHorzWords,
             CjkHorzWordsLowRes, CjkVertWords, CjkVertWordsLowRes, CjkSeeds, CjkSeedsLowRes, CjkPunctuation}) {
        SCOPED_TRACE(std::string(model.Group) + "." + std::string(model.Name));
        EXPECT_NO_THROW(CTargetEstimator(model.Group, model.Name, model.Target));
    }
    const CImageClassifier& symbols =
        CClassifiersManager::GetObject().GetRleImageClassifier(CjkSymbols.Group, CjkSymbols.Name);
    EXPECT_FALSE(symbols.GetTargetAssociatedWith(CjkSymbols.Target).Identifiers.empty());
}

// Print at the sizes of body text and headings, in both orientations.
TEST_F(TrainedClassifiers, EuropeanPairRatesPrintAsTextAndNotAsPunctuation)
{
    for (const int points : {9, 12, 18}) {
        CTestPage page(2400, 400);
        const std::vector<CSRect> words =
            page.Text({100, 150}, "Send the signed forms back quickly", {.Points = points});
        const CTracedPage traced(page);
        CWordFragmentsList list = traced.Fragments(words);
        CObjectClassifier(page.Resolution(), {}, TTextGraphicsType::Latin).Classify(list);
        for (const CWordFragmentListNode& word : list) {
            SCOPED_TRACE(::testing::PrintToString(word->Rect()) + " at " + std::to_string(points) + " points");
            EXPECT_GE(word->TextQuality(), 971);
            EXPECT_LT(word->PunctuationQuality(), 103);
        }
    }
}

// The shipped pair takes the same features turned alike, so the classifier turns them once for both: each quality must
// still be the one that its own model gives the fragment alone.
TEST_F(TrainedClassifiers, EuropeanPairSharesItsInputsAndRatesAsEachModelAlone)
{
    using namespace Models;
    CTestPage page(2400, 400);
    std::vector<CSRect> shapes = page.Text({100, 150}, "Quick, jumpy forms: 1.5 kg!", {.Points = 11});
    // A rule and a speck, which the models rate low.
    for (const CSRect& rect : {CSRect{100, 300, 900, 304}, CSRect{1000, 300, 1004, 304}}) {
        page.Fill(rect);
        shapes.push_back(rect);
    }
    checkClassifiedShapes(page, shapes, [&](const CWordFragment& fragment) {
        const CExtendedRasterProperties shape(fragment);
        for (const auto& [model, quality] :
            {std::pair{EuropeanText, fragment.TextQuality()}, {EuropeanPunctuation, fragment.PunctuationQuality()}}) {
            const CTargetEstimator estimator(model.Group, model.Name, model.Target);
            const CObjectFeatures features =
                CFeaturesCalculator::Calculate(estimator.GetFeaturesSet(), shape, page.Resolution());
            const auto& calculator = dynamic_cast<const IPredictionValueCalculator&>(estimator.Classifier());
            EXPECT_EQ(quality, model.Scale.ToQuality(calculator.CalculatePrediction(features))) << model.Name;
        }
    });
}

// Rules and grids are classified with the text of the page still in it; taken for text they would punish themselves.
TEST_F(TrainedClassifiers, EuropeanTextModelRejectsRulesBoxesAndSpecks)
{
    CTestPage page(2400, 2400);
    const std::vector<CSRect> shapes{{100, 100, 2100, 104}, {100, 200, 1300, 210}, {2200, 100, 2206, 1900},
        {300, 400, 1100, 1000}, {1500, 1500, 1504, 1504}};
    page.Fill(shapes[0]).Fill(shapes[1]).Fill(shapes[2]).Frame(shapes[3], 4).Fill(shapes[4]);
    checkClassifiedShapes(page, shapes, [](const CWordFragment& shape) { EXPECT_LT(shape.TextQuality(), 902); });
}

} // namespace
} // namespace Pagora::Testing
