/*
 * Checks that classifiers turn features or images into qualities from 0 to 1024 with the
 * arithmetic that their models describe. CClassifierFile builds a small model with known weights,
 * the test writes it to the models folder, and the manager loads it by group and name; the
 * expected value is worked out again by a plain loop or by hand. A file must be stored before a
 * load can succeed, while missing and damaged ones must raise an error that names the file. The
 * image classifier goes the same way with a registered preprocessor in front of its network.
 */
#include "Platform/Classification/ClassifiersManager.h"
#include "Platform/Classification/FeaturesCalculator.h"
#include "Platform/Classification/ImageClassifier.h"
#include "Platform/Classification/Perceptron.h"
#include "Platform/Classification/RleImageWithPadding.h"
#include "Platform/Korv/Archive.h"
#include "Platform/Korv/Factory.h"
#include "Platform/Morlen/Layers/WeightedLayers.h"
#include "Tests/Support/ClassifierFile.h"
#include "Tests/Support/TestModels.h"
#include "Tests/Support/TestPage.h"

#include <gmock/gmock.h>

#include <cmath>
#include <random>

namespace Pagora::Testing {
namespace {

using namespace ::testing;

// Matches a callable, not a value: the matcher runs it and looks for the name in the message of
// what it throws, so callers pass lambdas.
auto raisesErrorNaming(const std::string& fileName)
{
    return ThrowsMessage<Korv::CCheckException>(HasSubstr(fileName));
}

TEST(Qualities, ReachBothEndsAndSurviveThePredictionScale)
{
    // The range from 0.02 to 0.98 is stretched over 0 to 1024: 0.93 gives 0.91 / 0.96 * 1024 =
    // 970.7, rounded to 971. Values beyond it stop at the ends.
    for (const auto& [probability, quality] :
        {std::pair{0.02, 0}, {0.021, 1}, {0.5, 512}, {0.93, 971}, {0.98, 1024}, {1., 1024}})
        EXPECT_EQ(ConvertProbabilityToQuality(probability), quality) << probability;

    // The middle 1.8 stands for 512, with 0.3 below it for the lower half and 1.6 above it for the
    // upper: 1.65 lies half of 0.3 below, so 256, and 2.6 half of 1.6 above, so 768.
    const CPredictionScale scale{1.8, 0.3, 1.6};
    for (const auto& [prediction, quality] :
        {std::pair{-9., 0}, {1.5, 0}, {1.65, 256}, {1.8, 512}, {2.6, 768}, {3.4, 1024}})
        EXPECT_EQ(scale.ToQuality(prediction), quality) << prediction;
    // A file holds the scale in single precision.
    const CPredictionScale stored{1.8F, 0.3F, 1.6F};
    // Every quality must come back unchanged though one direction uses the rounded scale, so
    // rounding may not shift a value by a single step.
    for (int quality = 0; quality <= 1024; ++quality)
        ASSERT_EQ(scale.ToQuality(stored.ToPrediction(CQuality(quality))), quality);
}

class SmallClassifier : public Test {
protected:
    static constexpr int HiddenCount = 19;

    CTestModelsFolder folder;
    CClassifiersManager& manager = CClassifiersManager::GetObject();
    // Hidden unit k is max(0, ln(width) - ln(1 + holes) - k / 4). "Sum" adds them up; "Last" reads only the last.
    CClassifierFile file{
        {"Sum", "Last"}, {10, 1, 2}, {{"Raster.PixelWidth", 1, 1, 200}, {"Raster.Holes", 2}}, {{}, {}}};

    SmallClassifier()
    {
        // Weights lie target by target: the first 19 are those of "Sum", the next 19 those of
        // "Last", which stay 0 except for the final one set below.
        file.Layers[1] = {std::vector<float>(2 * HiddenCount), {-2, -1}};
        for (int unit = 0; unit < HiddenCount; ++unit) {
            file.Layers[0].Weights.insert(file.Layers[0].Weights.end(), {1, -1});
            file.Layers[0].Biases.push_back(static_cast<float>(unit) / -4);
            file.Layers[1].Weights[unit] = 0.125F;
        }
        file.Layers[1].Weights.back() = 2;
    }

    void store(std::span<const uint8_t> bytes) const { WriteFile(folder.Path() + "/Group.Name.cls", bytes); }
};

TEST_F(SmallClassifier, EvaluatesItsLayersOverClampedAndTransformedFeatures)
{
    store(file.Bytes());
    const CTargetEstimator sum("Group", "Name", "Sum");
    const CTargetEstimator last("Group", "Name", "Last");
    EXPECT_EQ(&sum.Classifier(), &last.Classifier()) << "loaded once";

    for (const auto& [width, holes] : {std::pair{1, 0}, {12, 0}, {90, 3}, {200, 0}, {5000, 0}}) {
        // A width of 5000 is clamped to the feature's upper bound of 200, hence the min here; both
        // widths must rate alike.
        const double input = std::log(std::min(width, 200)) - std::log1p(holes);
        double total = 0;
        // For width 12 without holes the input is 2.485, units 0 to 9 answer and the total is
        // 13.6, so the logit of "Sum" is 13.6 / 8 - 2 = -0.3, while "Last" is left with its bias
        // of -1.
        for (int unit = 0; unit < HiddenCount; ++unit)
            total += std::max(0., input - unit / 4.);
        const CExtendedRasterProperties shape({0, 0, width, 10}, {.LoopCount = holes}, 1);
        EXPECT_NEAR(sum.Estimate(shape, 300), ConvertLogitToQuality(total / 8 - 2), 1) << width;
        EXPECT_NEAR(last.Estimate(shape, 300), ConvertLogitToQuality(2 * std::max(0., input - 4.5) - 1), 1) << width;

        const CObjectFeatures features = CFeaturesCalculator::Calculate(sum.GetFeaturesSet(), shape, 300);
        const double prediction =
            dynamic_cast<const IPredictionValueCalculator&>(sum.Classifier()).CalculatePrediction(features);
        EXPECT_EQ(file.Scale.ToQuality(prediction), sum.Estimate(features));
        // -1 is the index reported for an unknown target, as the check after the loop shows; using
        // it must throw rather than pick an output.
        EXPECT_THROW(sum.Classifier().EstimateQuality(features, -1), Korv::CInternalError);
    }
    EXPECT_EQ(sum.Classifier().GetTargetIndexAssociatedWith("Other"), -1);
}

// The same features turned alike may be turned once for two models; any difference in a range or a transform, or in
// the features themselves, keeps them apart.
TEST_F(SmallClassifier, SharesPreparedInputsOnlyWithAModelThatTurnsFeaturesAlike)
{
    CClassifierFile twin = file;
    twin.Layers[1].Biases = {1, 3};
    const std::function<void(CClassifierFile&)> differences[] = {
        [](CClassifierFile& other) { other.Features[0].High = 300; },
        [](CClassifierFile& other) { other.Features[1].Transform = 0; },
        [](CClassifierFile& other) { other.Features[1].Key = "Raster.Components"; },
    };
    store(file.Bytes());
    WriteFile(folder.Path() + "/Group.Twin.cls", twin.Bytes());
    for (size_t index = 0; index < std::size(differences); ++index) {
        CClassifierFile other = file;
        differences[index](other);
        WriteFile(folder.Path() + "/Group.Other" + std::to_string(index) + ".cls", other.Bytes());
    }
    const auto predictor = [&](const std::string& name) -> const IPreparedInputsPredictor& {
        return dynamic_cast<const IPreparedInputsPredictor&>(*manager.GetRequiredClassifier("Group", name));
    };
    const IPreparedInputsPredictor& model = predictor("Name");
    EXPECT_TRUE(model.PreparesInputsAs(predictor("Twin")));
    for (size_t index = 0; index < std::size(differences); ++index)
        EXPECT_FALSE(model.PreparesInputsAs(predictor("Other" + std::to_string(index)))) << index;

    // Inputs prepared by the first model are fed to both, and the result must equal exactly what
    // each computes from the features itself.
    for (const auto& name : {"Name", "Twin"}) {
        const auto& calculator = dynamic_cast<const IPredictionValueCalculator&>(predictor(name));
        for (const int width : {1, 12, 90, 5000}) {
            const CObjectFeatures features = CFeaturesCalculator::Calculate(
                manager.GetRequiredClassifier("Group", name)->GetFeaturesSet(), {{0, 0, width, 10}, {}, 1}, 300);
            IPreparedInputsPredictor::CInputsRoom room;
            EXPECT_EQ(predictor(name).CalculatePredictionFromInputs(model.PrepareInputs(features, room)),
                calculator.CalculatePrediction(features))
                << name << " " << width;
        }
    }
}

TEST_F(SmallClassifier, MissingOrDamagedFileIsNamed)
{
    const auto load = [&] { manager.GetRequiredClassifier("Group", "Name"); };
    EXPECT_EQ(manager.GetClassifier("Group", "Name"), nullptr);
    EXPECT_THAT(load, raisesErrorNaming("Group.Name.cls"));

    const std::vector<uint8_t> sound = file.Bytes();
    // One copy gets a byte too many at its end and one a changed byte near its start; the loop
    // adds files cut short, from empty in steps of 7 bytes.
    std::vector<std::vector<uint8_t>> damaged{sound, sound};
    damaged[0].push_back(0);
    ++damaged[1][4];
    for (size_t size = 0; size < sound.size(); size += 7)
        damaged.emplace_back(sound.begin(), sound.begin() + size);
    // These files are written in full but hold unusable values: an unknown key, a lower bound of 0
    // for a logarithm, a transform of 3, a weight that is no number, and fewer targets than
    // outputs.
    const std::function<void(CClassifierFile&)> faults[] = {
        [](CClassifierFile& bad) { bad.Features[0].Key = "Raster.Unheard"; },
        [](CClassifierFile& bad) { bad.Features[0].Low = 0; },
        [](CClassifierFile& bad) { bad.Features[1].Transform = 3; },
        [](CClassifierFile& bad) { bad.Layers[0].Weights[5] = NAN; },
        [](CClassifierFile& bad) { bad.Targets.pop_back(); },
    };
    for (const auto& spoil : faults) {
        CClassifierFile bad = file;
        spoil(bad);
        damaged.push_back(bad.Bytes());
    }
    for (size_t index = 0; index < damaged.size(); ++index) {
        store(damaged[index]);
        EXPECT_THAT(load, raisesErrorNaming("Group.Name.cls")) << index;
    }

    // The failures before must not be remembered: once the file is sound, the same name loads.
    store(sound);
    EXPECT_NE(manager.GetClassifier("Group", "Name"), nullptr);
}

// The hidden layers run on vectors, yet each sum must be the one that a plain loop adds up input by input, so that a
// model rates alike on every processor. Widths that fill neither a vector nor a block, and weights of many magnitudes,
// make any other order of the terms show in the last bits.
TEST(Perceptron, SumsEachUnitInTheOrderOfItsInputs)
{
    const std::vector<int> widths{37, 21, 40, 3};
    std::mt19937 random(7);
    std::uniform_real_distribution<float> mantissa(-1, 1);
    std::uniform_int_distribution<int> exponent(-12, 12);
    const auto value = [&] { return std::ldexp(mantissa(random), exponent(random)); };

    std::vector<CClassifierFile::CLayer> layers;
    Korv::CArchive stored = Korv::CArchive::ForStoring("layers");
    // The archive holds the number of layers without the input, then for each its width, its
    // weights and its biases; the perceptron reads them in this order.
    int layerCount = static_cast<int>(widths.size()) - 1;
    stored.Serialize(layerCount);
    for (size_t layer = 1; layer < widths.size(); ++layer) {
        CClassifierFile::CLayer& weights = layers.emplace_back();
        std::generate_n(std::back_inserter(weights.Weights), widths[layer] * widths[layer - 1], value);
        std::generate_n(std::back_inserter(weights.Biases), widths[layer], value);
        int width = widths[layer];
        stored.Serialize(width);
        for (float& weight : weights.Weights)
            stored.Serialize(weight);
        for (float& bias : weights.Biases)
            stored.Serialize(bias);
    }
    Korv::CArchive loaded = Korv::CArchive::ForLoading("layers", stored.Bytes());
    const CPerceptron perceptron(loaded, widths.front(), widths.back());

    for (int sample = 0; sample < 20; ++sample) {
        std::vector<float> inputs(widths.front());
        std::ranges::generate(inputs, value);
        std::vector<float> values = inputs;
        // The output layer is left out here, since it is summed below without the cut at zero.
        for (size_t layer = 0; layer + 1 < layers.size(); ++layer) {
            std::vector<float> sums(layers[layer].Biases);
            for (size_t unit = 0; unit < sums.size(); ++unit) {
                for (size_t input = 0; input < values.size(); ++input)
                    sums[unit] += layers[layer].Weights[unit * values.size() + input] * values[input];
                sums[unit] = std::max(sums[unit], 0.F);
            }
            // Replaced after the loop, because every unit reads the values of the layer before.
            values = std::move(sums);
        }
        for (int output = 0; output < widths.back(); ++output) {
            float sum = layers.back().Biases[output];
            for (size_t input = 0; input < values.size(); ++input)
                sum += layers.back().Weights[output * values.size() + input] * values[input];
            EXPECT_EQ(perceptron.Evaluate(inputs, output), sum) << sample << " " << output;
        }
    }
}

// Puts an image at the right of the lower of two rows of four pixels.
class CCornerPreprocessor final : public IImageToRleImageWithPaddingPreprocessor {
public:
    // A row of width 2 gets Left 2 and ends in the last column. A width above 4 would make Left
    // negative, so the test keeps to 4 and less.
    CRleImageWithPadding PreprocessRle(const CRLEImageData& image, Image::ICompoundCoordinatesConverter*) const override
    {
        return {&image, {.Left = 4 - image.GetWidth(), .Top = 1}};
    }
};

Korv::CPtr<const CRLEImageData> blackRow(int width)
{
    return CRLEImageData::Create(std::array{CRleStroke(0, width), RleTerminator}, width, 1);
}

TEST(ImageClassifier, RatesEachPreprocessedImageInOrder)
{
    const CTestModelsFolder folder;
    const auto getSymbols = []() -> auto&
    {
        return CClassifiersManager::GetObject().GetRleImageClassifier(CjkWordFragmentsModel::Group, "Symbols");
    };
    const std::string fileName = "Pagora.CjkWordFragments.Symbols.dnn";
    // Asked before the model is stored, so this is the case of a missing file; the later call must
    // load it nevertheless.
    EXPECT_THAT([&] { getSymbols(); }, raisesErrorNaming(fileName));

    const Korv::CClassRegistrar<CCornerPreprocessor> registrar(CjkSymbolsPreprocessorName);
    // The first four weights belong to the upper row, which must stay without ink; a 9 there would
    // spoil the result. In the lower row two black pixels give 1 + 0.5 - 1.5 = 0, an even chance,
    // four give 6, a probability beyond the 0.98 that counts as best, and one gives -1.
    folder.Store(fileName,
        CLayerChain("in").Add(Morlen::CFullyConnectedLayer({{9, 9, 9, 9, 4, 2, 1, 0.5F}, {-1.5F}})).AddSink("out"));
    const CImageClassifier& symbols = getSymbols();
    const CClassificationTarget target = symbols.GetTargetAssociatedWith("Symbol");
    const std::vector images{blackRow(2), blackRow(4), blackRow(1)};
    EXPECT_THAT(symbols.EstimateProbabilityForBatch(images, target),
        ElementsAre(HalfQuality, BestQuality, ConvertLogitToQuality(-1)));
    EXPECT_THAT(symbols.EstimateProbabilityForBatch({&images[2], 1}, target), ElementsAre(ConvertLogitToQuality(-1)));
    EXPECT_THROW(
        symbols.EstimateProbabilityForBatch(images, symbols.GetTargetAssociatedWith("Other")), Korv::CInternalError);

    // The padding counts left, top, right, bottom: 1 + 2 + 2 makes five columns and 1 + 1 two
    // rows.
    EXPECT_EQ(ToArt(*CRleImageWithPadding(blackRow(2), {1, 1, 2, 0}).Render(300)), (CArt{".....", ".##.."}));
}

} // namespace
} // namespace Pagora::Testing
