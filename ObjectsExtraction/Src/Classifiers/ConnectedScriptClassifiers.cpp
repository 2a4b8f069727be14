/*
 * Each classifier turns a fragment into a text and a punctuation quality, mostly from its shape,
 * and returns NoRasterResult when there is no raster info to measure. Fixed limits on the shape
 * come before the models for Arabic, Burmese and Thai, while Bangla starts from the European
 * verdict instead. For Arabic and Thai the punctuation quality also pulls the text quality down.
 */
#include "ObjectsExtraction/Src/Classifiers/ConnectedScriptClassifiers.h"

#include "ObjectsExtraction/Src/Classifiers/EuropeanObjectClassifierLegacy.h"
#include "Platform/Classification/Targets.h"
#include "Platform/Image/ImageLines.h"

namespace Pagora {

namespace {

CQuality estimatePunctuation(const CTargetEstimator& model, const CExtendedRasterProperties& shape, int resolution)
{
    return IsNotPunctuationShape(shape, resolution) ? WorstQuality : model.Estimate(shape, resolution);
}

// Where vowel and tone marks look much like small letters, a fragment is text only as far as it is not a mark.
CObjectClassificationResult preferPunctuation(CQuality text, CQuality punctuation)
{
    // The punctuation quality passes through unchanged. With punctuation at a quarter of the
    // scale, a text quality of 0.8 becomes 0.75 * 0.8 = 0.6, and full punctuation leaves no text
    // at all.
    return CObjectClassificationResult::FromQualities(MultiplyQualities(punctuation.Complement(), text), punctuation);
}

int16_t findLongestStroke(const Image::IImage& image)
{
    // Reads the image line by line, so in an image turned to the reading direction these are
    // strokes along the word. Without black pixels the result is 0.
    const Image::CRleImageReader reader(image);
    int longest = 0;
    for (int y = 0; y < reader.Height(); ++y) {
        for (const CRleStroke stroke : reader.Line(y))
            longest = std::max(longest, stroke.Length());
    }
    return static_cast<int16_t>(longest);
}

} // namespace

bool IsNotTextShape(const CExtendedRasterProperties& shape, int resolution)
{
    const int width = shape.Rect.Width();
    const int height = shape.Rect.Height();
    // Held in 64 bits, so that the products below do not overflow for large fragments.
    const int64_t ink = shape.Properties.BlackPixelCount;

    // At least 85% black, and not much narrower than high. The least height lets dots and other
    // small solid marks through: at 300 dots per inch a blot is 20 pixels high or more, and one of
    // 40 by 40 needs 1360 black pixels.
    const bool isBlot = 5 * width >= 4 * height && 20 * ink >= 17 * shape.Rect.Area() && height >= resolution / 15;
    // Less than a 25th as wide as high, such as 4 by 101.
    const bool isHairline = 25 * width < height;
    // From 1.1 times the resolution on, which is 330 pixels at 300 dots per inch.
    const bool isTooThick = 10 * height >= 11 * resolution;
    // One stroke runs across nearly the whole width, yet less than an eighth is black. A box of
    // 200 by 100 needs a stroke of 199 and fewer than 2500 black pixels.
    const bool isFrame = 100 * shape.Properties.MaxHorizontalStroke > 99 * width && 8 * ink < shape.Rect.Area();
    return isBlot || isHairline || isTooThick || isFrame;
}

bool IsNotPunctuationShape(const CExtendedRasterProperties& shape, int resolution)
{
    const bool isOverAnInch = shape.Rect.LongerSide() > resolution;
    // Only a dash may be long, and a dash is solid.
    const bool isLong = shape.Rect.Width() >= 4 * shape.Rect.Height();
    // A shape of 80 by 10 counts as long and needs more than 400 black pixels to remain possible
    // punctuation.
    return isOverAnInch || (isLong && 2 * int64_t{shape.Properties.BlackPixelCount} <= shape.Rect.Area());
}

CObjectClassificationResult CArabicObjectClassifier::Classify(const CWordFragment& fragment)
{
    if (fragment.RasterInfo() == nullptr)
        return NoRasterResult;
    const CExtendedRasterProperties shape(fragment);
    const CQuality byModel = estimateText(fragment, shape);
    // The rules are asked even when the shape limits have already given the model's side the worst
    // quality, so they can still make such a fragment text.
    const CQuality byRules = CEuropeanObjectClassifierLegacy(Options(), Resolution()).Classify(fragment).TextQuality;
    // The better text quality is chosen first, so that likely punctuation lowers it whichever side
    // it came from.
    return preferPunctuation(std::max(byModel, byRules), estimatePunctuation(punctuation, shape, Resolution()));
}

CQuality CArabicObjectClassifier::estimateText(
    const CWordFragment& fragment, const CExtendedRasterProperties& shape) const
{
    if (IsNotTextShape(shape, Resolution()))
        return WorstQuality;
    // The image model needs the page to cut the fragment from. Without the page, or when the low
    // resolution classifiers are asked for, the shape has to do.
    if (PageRaster() == nullptr || Options().UseLowResClassifiers)
        return textByShape.Estimate(shape, Resolution());
    // The features must be those of this model's own set, as the estimate is made from them
    // directly.
    return textByImage.Estimate(CFeaturesCalculator::CalculateHandwritingFeatures(
        textByImage.GetFeaturesSet(), *fragment.RasterInfo(), *CreateOrientedImage(fragment)));
}

CBanglaObjectClassifier::CBanglaObjectClassifier(const CObjectClassifierOptions& options, int resolution) :
    CObjectByRasterClassifierBase(options, resolution), european(options, resolution),
    text(Group, "Text", Korv::NameOf(TPageObject::Text)),
    punctuation(Group, "Punctuation", Korv::NameOf(TPageObject::Punctuation))
{}

CObjectClassificationResult CBanglaObjectClassifier::Classify(const CWordFragment& fragment)
{
    if (fragment.RasterInfo() == nullptr)
        return NoRasterResult;
    const CObjectClassificationResult asEuropean = european.Classify(fragment);
    // Both qualities are compared with the models' below, which makes sense only for defined ones.
    Korv::Assert(asEuropean.TextQuality.IsDefined());
    Korv::Assert(asEuropean.PunctuationQuality.IsDefined());

    // The stroke length is replaced in this copy, and the fragment keeps its own properties.
    CExtendedRasterProperties shape(fragment);
    // The head line of a vertical word is a vertical stroke, and components do not know the length of those.
    if (fragment.IsVertical() && PageRaster() != nullptr)
        shape.Properties.MaxHorizontalStroke = findLongestStroke(*CreateOrientedImage(fragment));
    // Taking the larger of each pair means that a low estimate from the models cannot spoil a good
    // European verdict. The shape limits are not applied to the models here.
    return CObjectClassificationResult::FromQualities(
        std::max(asEuropean.TextQuality, text.Estimate(shape, Resolution())),
        std::max(asEuropean.PunctuationQuality, punctuation.Estimate(shape, Resolution())));
}

CBurmeseObjectClassifier::CBurmeseObjectClassifier(const CObjectClassifierOptions& options, int resolution) :
    CObjectByRasterClassifierBase(options, resolution), text(Group, "Text", Korv::NameOf(TPageObject::Text)),
    punctuation(Group, "Punctuation", Korv::NameOf(TPageObject::Punctuation))
{}

CObjectClassificationResult CBurmeseObjectClassifier::Classify(const CWordFragment& fragment)
{
    if (fragment.RasterInfo() == nullptr)
        return NoRasterResult;
    const CExtendedRasterProperties shape(fragment);
    const CQuality textQuality =
        IsNotTextShape(shape, Resolution()) ? WorstQuality : text.Estimate(shape, Resolution());
    // The two qualities stay independent, so one fragment may score high in both.
    return CObjectClassificationResult::FromQualities(
        textQuality, estimatePunctuation(punctuation, shape, Resolution()));
}

CObjectClassificationResult CThaiObjectClassifier::Classify(const CWordFragment& fragment)
{
    if (fragment.RasterInfo() == nullptr)
        return NoRasterResult;
    const CExtendedRasterProperties shape(fragment);
    const CQuality textQuality = estimateText(shape);
    // A shape ruled out as punctuation has the worst quality there, and its text quality is then
    // not reduced.
    return preferPunctuation(textQuality, estimatePunctuation(punctuation, shape, Resolution()));
}

CQuality CThaiObjectClassifier::estimateText(const CExtendedRasterProperties& shape) const
{
    constexpr double SigmoidSteepness = 0.8;
    if (IsNotTextShape(shape, Resolution()))
        return WorstQuality;
    // Calculated once, since both ways of estimating below use the same features.
    const CObjectFeatures features = CFeaturesCalculator::Calculate(text.GetFeaturesSet(), shape, Resolution());
    // The cast gives null for a model of another kind, and that one is asked for its plain
    // estimate.
    if (const auto* sigmoidal = dynamic_cast<const ISigmoidalProbabilityEstimator*>(&text.Classifier()))
        return sigmoidal->EstimateSigmoidalQuality(features, text.Target(), SigmoidSteepness);
    return text.Estimate(features);
}

} // namespace Pagora
