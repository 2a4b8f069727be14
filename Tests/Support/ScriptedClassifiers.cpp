/*
 * Puts scripted classifiers in place of the trained ones in the global classifiers manager and
 * withdraws them on destruction. The constructor gives every model a default rule, and a test may
 * then replace it through Script, whose overloads all end in the one that takes feature keys.
 * Rules about shapes receive a CSeenShape that toShape rebuilds from feature values. The symbols
 * model works on images, so it has a single classifier of its own that is adjusted in place.
 */
#include "Tests/Support/ScriptedClassifiers.h"

#include "Inc/Points.h"
#include "Platform/Classification/ClassifiersManager.h"

#include <cmath>

namespace Pagora::Testing {

namespace {

class CScriptedClassifier final : public IClassifier, public IPredictionValueCalculator {
public:
    CScriptedClassifier(
        const CModelName& model, CFeaturesSet set, std::function<CQuality(const CObjectFeatures&)> rate) :
        model(model),
        set(std::move(set)), rate(std::move(rate))
    {}

    const CFeaturesSet& GetFeaturesSet() const override { return set; }
    // The model's own target is the only one known, at index 0; other names give -1, which
    // EstimateQuality does not accept.
    int GetTargetIndexAssociatedWith(std::string_view name) const override { return name == model.Target ? 0 : -1; }
    CQuality EstimateQuality(const CObjectFeatures& features, int target) const override
    {
        Korv::Assert(target == 0);
        return rate(features);
    }
    double CalculatePrediction(const CObjectFeatures& features) const override
    {
        return model.Scale.ToPrediction(rate(features));
    }

private:
    // The copy still holds string views, so the text of the names must outlive the classifier. The
    // constants in Models refer to literals, which do.
    CModelName model;
    CFeaturesSet set;
    std::function<CQuality(const CObjectFeatures&)> rate;
};

// toShape reads the values by position, so a change in the order or number of these keys must be
// repeated there.
const std::vector<std::string> ShapeKeys{"Raster.PixelWidth", "Raster.PixelHeight", "Raster.BlackShare", "Raster.Holes",
    "Raster.Components", "Raster.RunsPerRow", "Raster.RunsPerColumn", "Geometric.LogHeight"};

// Undoes the features of `ShapeKeys`.
CSeenShape toShape(std::span<const double> values)
{
    // Rounds because a product of a share and a size may fall just below the whole number, and
    // truncation would then lose one.
    const auto whole = [](double value) { return static_cast<int>(std::lround(value)); };
    const double width = values[0];
    const double height = values[1];
    // Averages become totals: 1.5 runs per row over 20 rows are 30 row runs. The resolution
    // follows from the height in pixels and in points: at 72 points to the inch, 50 pixels that
    // measure 12 points give 50 * 72 / 12 = 300.
    return {whole(width), whole(height), whole(values[2] * width * height), whole(values[3]), whole(values[4]),
        whole(values[5] * height), whole(values[6] * width), whole(height * CPoints::PerInch / std::exp(values[7]))};
}

CQuality rateAsText(const CSeenShape& shape)
{
    const double density = static_cast<double>(shape.Ink) / shape.Width / shape.Height;
    // The resolution is in pixels per inch, so the upper limit is a height of one inch.
    const bool hasSize = shape.Height >= CPoints{7, 2}.ToPixels(shape.Resolution) && shape.Height <= shape.Resolution;
    // The runs are totals for the whole shape and are compared with its width: a shape 20 pixels
    // wide needs 10 to 160 row runs and at most 100 column runs.
    const bool hasStrokes = 0.12 <= density && density <= 0.8 && 2 * shape.RowRuns >= shape.Width
        && shape.RowRuns <= 8 * shape.Width && shape.ColumnRuns <= 5 * shape.Width;
    // Lets through solid upright bars, which are too dense for the rule above: 5 by 40 passes, as
    // 15 <= 40 <= 70, while 10 by 20 is too wide.
    const bool isStem = density > 0.8 && 3 * shape.Width <= shape.Height && shape.Height <= 14 * shape.Width
        && shape.Height <= CPoints{18}.ToPixels(shape.Resolution);
    return hasSize && (hasStrokes || isStem) ? BestQuality : WorstQuality;
}

CQuality rateAsPunctuation(const CSeenShape& shape)
{
    // The height limit is the lower limit of rateAsText, but strict here, so no shape passes both
    // rules.
    const bool isSmall = shape.Height < CPoints{7, 2}.ToPixels(shape.Resolution)
        && shape.Width <= CPoints{12}.ToPixels(shape.Resolution);
    // Ink must fill at least 40 percent of the box, tested in whole numbers: a 4 by 4 box needs 7
    // pixels, since 35 >= 32 but 30 is not.
    return isSmall && 5 * shape.Ink >= 2 * shape.Width * shape.Height ? BestQuality : WorstQuality;
}

// The classifier of vertical CJK words is shown them as they lie on the page.
CQuality rateAsVerticalText(CSeenShape shape)
{
    std::swap(shape.Width, shape.Height);
    // The runs must be exchanged along with the sides, because rows become columns when the shape
    // is turned.
    std::swap(shape.RowRuns, shape.ColumnRuns);
    return rateAsText(shape);
}

} // namespace

class CScriptedClassifiers::CSymbolsClassifier final : public CImageClassifier {
public:
    std::function<CQuality(const CRLEImageData&)> Rate = [](const CRLEImageData&) { return BestQuality; };
    int BatchSize = 64;
    mutable std::vector<int> Batches;

    int GetBatchSize() const override { return BatchSize; }
    CClassificationTarget GetTargetAssociatedWith(std::string_view name) const override
    {
        return name == Models::CjkSymbols.Target ? CClassificationTarget{{Korv::FromUtf8(name)}}
                                                 : CClassificationTarget{};
    }
    std::vector<CQuality> EstimateProbabilityForBatch(
        CImages images, const CClassificationTarget& target) const override
    {
        Korv::Assert(target == GetTargetAssociatedWith(Models::CjkSymbols.Target));
        // Noted before the rating, so a batch is counted even if Rate throws.
        Batches.push_back(static_cast<int>(images.size()));
        std::vector<CQuality> qualities;
        for (const CRLEImageData* image : images)
            qualities.push_back(Rate(*image));
        return qualities;
    }
};

CScriptedClassifiers::CScriptedClassifiers() : symbols(std::make_unique<CSymbolsClassifier>())
{
    using namespace Models;
    for (const CModelName& model : {EuropeanText, ArabicText, ArabicTextByImage, ThaiText, BurmeseText, BanglaText,
             CjkHorzWords, CjkHorzWordsLowRes, CjkSeeds, CjkSeedsLowRes})
        Script(model, rateAsText);
    for (const CModelName& model : {CjkVertWords, CjkVertWordsLowRes})
        Script(model, rateAsVerticalText);
    for (const CModelName& model : {EuropeanPunctuation, ArabicPunctuation, ThaiPunctuation, BurmesePunctuation,
             BanglaPunctuation, CjkPunctuation})
        Script(model, rateAsPunctuation);

    // A program that never rates a line does not have the features of lines.
    const std::string wordsQuality = "LineQualityFeatures.TextQuality";
    for (const CModelName& model : {Lines, CjkLines, CjkLinesWithXInfo}) {
        // Where the feature is registered, its value is taken as a fraction and becomes the
        // quality of the line; otherwise all lines are rated best.
        if (CFeatureInfo::IsRegistered(wordsQuality))
            Script(model, {wordsQuality},
                [](const CObjectFeatures& line) { return CQuality::FromFraction(line.Values()[0]); });
        else
            Script(model, BestQuality);
    }
    // The manager is given a plain pointer while this object keeps the ownership, so the
    // destructor must withdraw it before the member is destroyed.
    CClassifiersManager::GetObject().SubstituteRleImageClassifier(CjkSymbols.Group, CjkSymbols.Name, symbols.get());
}

CScriptedClassifiers::~CScriptedClassifiers()
{
    CClassifiersManager& manager = CClassifiersManager::GetObject();
    // A model that was scripted again is listed more than once, and is then reset as many times.
    for (const CModelName& model : scripted)
        manager.SubstituteClassifier(model.Group, model.Name, nullptr);
    manager.SubstituteRleImageClassifier(Models::CjkSymbols.Group, Models::CjkSymbols.Name, nullptr);
}

void CScriptedClassifiers::Script(const CModelName& model, CQuality always)
{
    // With no keys the classifier asks for no features, so a fixed answer also suits models whose
    // features are not registered.
    Script(model, {}, [always](const CObjectFeatures&) { return always; });
}

void CScriptedClassifiers::Script(const CModelName& model, std::function<CQuality(const CSeenShape&)> rate)
{
    Script(model, ShapeKeys, [rate](const CObjectFeatures& features) { return rate(toShape(features.Values())); });
}

void CScriptedClassifiers::Script(const CModelName& model, const std::vector<std::string>& featureKeys,
    std::function<CQuality(const CObjectFeatures&)> rate)
{
    // Must be declared before the classifier is made, so that it is in force during the
    // allocation: the classifier stays in use after this call returns.
    const Korv::CMemoryManagerSwitcher defaultManager;
    CClassifiersManager::GetObject().SubstituteClassifier(model.Group, model.Name,
        Korv::MakeObject<CScriptedClassifier>(model, CFeaturesSet(featureKeys), std::move(rate)));
    scripted.push_back(model);
}

void CScriptedClassifiers::ScriptSymbols(std::function<CQuality(const CRLEImageData&)> rate, int batchSize)
{
    // Changes the classifier that is already in place, without a new substitution. The batch sizes
    // noted so far are kept.
    symbols->Rate = std::move(rate);
    symbols->BatchSize = batchSize;
}

const std::vector<int>& CScriptedClassifiers::SymbolBatches() const
{
    return symbols->Batches;
}

} // namespace Pagora::Testing
