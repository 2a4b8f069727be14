/*
 * Registers image operations as transformer classes that callers create by name. Each operation is
 * a stateless rule made of static functions, and CTransformer turns a rule into an
 * IImageTransformer: it resolves the parameters, works out and checks the result size, runs the
 * rule and records how coordinates moved. A rule takes from CRule the size and map of an operation
 * that moves nothing, and hides the ones that differ. The functions of a rule have to agree: Apply
 * must make an image of the size that ResultSize gave, and Map must describe the same movement.
 */
#include "Platform/Image/Transformers.h"

#include "Platform/Image/Internal/AffineMaps.h"
#include "Platform/Image/Internal/Operations.h"
#include "Platform/Korv/Factory.h"

namespace Image {

namespace {

using Korv::CSize;
using CImagePtr = Korv::CPtr<IImage>;

// Stands in as TParams for rules without settings, so that CTransformer needs no special case. It
// is local to this file and has no registrar, so callers of such a rule pass null.
struct CNoParams final : Korv::IObject {};

// What every transformer does alike. A rule has `TParams` and `Apply`; one that moves pixels also has its own
// `ResultSize` and `Map`.
template<class TRule>
class CTransformer final : public IImageTransformer {
public:
    // The converter is touched last, so a failure while the pixels are made leaves the caller's
    // chain of steps as it was.
    CImagePtr Transform(
        const IImage& source, const Korv::IObject* params, ICompoundCoordinatesConverter* converter) const override
    {
        const auto settings = resolve(params);
        const CSize sourceSize = GetImageSize(source);
        const CSize resultSize = TRule::ResultSize(sourceSize, *settings);
        // Comes before Apply, so that no pixel work starts for a size that an image cannot have.
        CheckImageSize(resultSize);
        const CImagePtr result = TRule::Apply(source, *settings);
        // Done here for all rules alike, so an Apply that builds a fresh image need not carry the
        // metadata over.
        result->SetMetadata(source.GetMetadata());
        // Rules that move nothing append a step too, the identity map, which keeps it at one step
        // for each transform.
        if (converter != nullptr)
            converter->Append(*CreateAffineConverter(sourceSize, resultSize, TRule::Map(sourceSize, *settings)));
        return result;
    }

    // Uses the same ResultSize as Transform, so a caller can learn the size beforehand without any
    // pixel work.
    std::optional<CSize> GetResultSize(CSize source, const Korv::IObject* params) const override
    {
        const CSize size = TRule::ResultSize(source, *resolve(params));
        return IsValidImageSize(size) ? std::optional(size) : std::nullopt;
    }

private:
    using TParams = typename TRule::TParams;

    // The returned pointer keeps a default object alive while the rule reads it; callers must hold
    // it, or use it within one expression as GetResultSize does.
    static Korv::CPtr<const TParams> resolve(const Korv::IObject* params)
    {
        if (params == nullptr)
            return Korv::MakeObject<TParams>();
        return Korv::CheckCast<const TParams>(params);
    }
};

// The base of the rules: every pixel stays where it is.
template<class Params = CNoParams>
struct CRule {
    using TParams = Params;

    // These are hidden by name, not overridden: CTransformer calls them through TRule, so a rule's
    // own version is found first.
    static CSize ResultSize(CSize source, const TParams&) { return source; }
    static CAffineMap Map(CSize, const TParams&) { return {}; }
};

struct CCutRect : CRule<CCutRectParams> {
    static CSize ResultSize(CSize, const TParams& params) { return params.Rect.Size(); }
    // The rectangle's corner becomes the origin: with a corner at (10, 20), source point (10, 20)
    // is (0, 0) in the result.
    static CAffineMap Map(CSize, const TParams& params) { return ShiftMap(params.Rect.TopLeft()); }
    static CImagePtr Apply(const IImage& image, const TParams& params)
    {
        return Cut(image, *CreateRegionObject(params.Rect), WhiteColor);
    }
};

// Size and map both come from the bounding rectangle, so a region that is not a rectangle still
// gives a rectangular image.
struct CCut : CRule<CCutParams> {
    static CSize ResultSize(CSize, const TParams& params) { return params.Region->GetBoundingRect().Size(); }
    static CAffineMap Map(CSize, const TParams& params) { return ShiftMap(params.Region->GetBoundingRect().TopLeft()); }
    static CImagePtr Apply(const IImage& image, const TParams& params)
    {
        return Cut(image, *params.Region, params.Fill);
    }
};

struct CPainting : CRule<CPaintingParams> {
    static CImagePtr Apply(const IImage& image, const TParams& params)
    {
        // Paint changes the image it is given, so it works on a clone and the source stays as it
        // was.
        const CImagePtr result = image.Clone();
        // Where regions overlap, the later entry wins, because it is painted over the earlier
        // ones.
        for (const auto& [region, color] : params.Painting->Entries())
            Paint(*result, *region, color);
        return result;
    }
};

struct CInversion : CRule<CInversionParams> {
    static CImagePtr Apply(const IImage& image, const TParams& params)
    {
        const CImagePtr result = image.Clone();
        // Without a region, a temporary one covering the whole image is made; it lives until the
        // call to Invert has returned.
        Invert(*result, params.Region != nullptr ? *params.Region : *CreateRegionObject(GetImageRect(image)));
        return result;
    }
};

struct CGarbageRemoval : CRule<CGarbageRemovalParams> {
    static CImagePtr Apply(const IImage& image, const TParams& params)
    {
        const CImagePtr result = image.Clone();
        EraseSmallAreas(*result, *params.Region, params.MaxSize);
        return result;
    }
};

struct CTransposition : CRule<> {
    static CSize ResultSize(CSize source, const TParams&) { return source.Transposed(); }
    // Swapping x and y does not depend on the size, so one constant map serves every image: (3, 5)
    // goes to (5, 3).
    static CAffineMap Map(CSize, const TParams&) { return TranspositionMap; }
    static CImagePtr Apply(const IImage& image, const TParams&) { return Transpose(image); }
};

// The same under the name that callers with black-and-white images use.
struct CBWTransposition : CTransposition {};

struct CMirror : CRule<CMirrorParams> {
    // Needs the source size, because a mirrored point is measured from the opposite edge.
    static CAffineMap Map(CSize source, const TParams& params) { return MirrorMap(source, params.Direction); }
    static CImagePtr Apply(const IImage& image, const TParams& params) { return Mirror(image, params.Direction); }
};

struct CRotation : CRule<CRotationParams> {
    static CSize ResultSize(CSize source, const TParams& params) { return RotatedSize(source, params.Degrees); }
    static CAffineMap Map(CSize source, const TParams& params)
    {
        // Takes the result size as well, since the turned image is placed within its new bounding
        // box; calling ResultSize keeps the map in step with the checked size.
        return RotationMap(source, ResultSize(source, params), params.Degrees);
    }
    static CImagePtr Apply(const IImage& image, const TParams& params)
    {
        return Rotate(image, params.Degrees, params.Fill);
    }
};

// Has a registered parameter class although it holds no settings, so callers may pass either that
// object or null.
struct CHalving : CRule<CScaleDownTwiceParams> {
    static CSize ResultSize(CSize source, const TParams&)
    {
        return {HalveLength(source.Width), HalveLength(source.Height)};
    }
    // The factor stays 0.5 for odd sides as well: a width of 5 becomes 3, yet source x = 4 still
    // goes to 2, not to 4 * 3 / 5.
    static CAffineMap Map(CSize, const TParams&) { return {.XX = 0.5, .YY = 0.5}; }
    static CImagePtr Apply(const IImage& image, const TParams&) { return Halve(image); }
};

struct CDoubling : CRule<> {
    static CSize ResultSize(CSize source, const TParams&) { return {2 * source.Width, 2 * source.Height}; }
    static CAffineMap Map(CSize, const TParams&) { return {.XX = 2, .YY = 2}; }
    static CImagePtr Apply(const IImage& image, const TParams&)
    {
        const CImageInfo& info = image.GetInfo();
        // Size and resolution grow together, so the image keeps its physical size.
        return StretchToNearest(
            image, {2 * info.Width, 2 * info.Height, 2 * info.HorizontalResolution, 2 * info.VerticalResolution});
    }
};

struct CStretch : CRule<CStretchParams> {
    // The resolution in Target plays no part in the size; it only reaches the stretching
    // functions.
    static CSize ResultSize(CSize, const TParams& params) { return {params.Target.Width, params.Target.Height}; }
    static CAffineMap Map(CSize source, const TParams& params)
    {
        return ScalingMap(source, ResultSize(source, params));
    }
    static CImagePtr Apply(const IImage& image, const TParams& params)
    {
        // Only averaging is given the row runner; the nearest mode runs without it.
        return params.Mode == TStretchMode::Average ? StretchByAveraging(image, params.Target, params.RowBands)
                                                    : StretchToNearest(image, params.Target);
    }
};

// Shares its parameter class with the two conversions below. Level is not read here, just as
// RowBands is not read by the one to black-and-white.
struct CToGray : CRule<CColorityConversionParams> {
    static CImagePtr Apply(const IImage& image, const TParams& params) { return ToGray(image, params.RowBands); }
};

struct CToColor : CRule<CColorityConversionParams> {
    static CImagePtr Apply(const IImage& image, const TParams& params) { return ToColor(image, params.RowBands); }
};

struct CToBlackWhite : CRule<CColorityConversionParams> {
    static CImagePtr Apply(const IImage& image, const TParams& params) { return ToBlackWhite(image, params.Level); }
};

struct CBinarization : CRule<> {
    static CImagePtr Apply(const IImage& image, const TParams&) { return Binarize(image); }
};

struct COpening : CRule<CGrayMorphologyParams> {
    static CImagePtr Apply(const IImage& image, const TParams& params)
    {
        return OpenVertically(image, params.ElementHeight);
    }
};

// Lets the list below name only the rule; what gets registered is the transformer built around it.
template<class TRule>
using CRuleRegistrar = Korv::CClassRegistrar<CTransformer<TRule>>;
using Korv::CClassRegistrar;

// These constants exist for the effect of their constructors, which run during static
// initialization. A new rule needs a line here and a name in the header.
const CRuleRegistrar<CCutRect> cutRect(CutRectTransformer);
const CRuleRegistrar<CCut> cut(CutTransformer);
const CRuleRegistrar<CPainting> painting(PaintingTransformer);
const CRuleRegistrar<CInversion> inversion(InversionTransformer);
const CRuleRegistrar<CGarbageRemoval> garbageRemoval(GarbageRemovalTransformer);
const CRuleRegistrar<CTransposition> transposition(TranspositionImageTransformer);
// The derived rule is a type of its own, so this name gets a transformer class separate from the
// one above.
const CRuleRegistrar<CBWTransposition> bwTransposition(BWImageTransposingTransformer);
const CRuleRegistrar<CMirror> mirror(MirrorTransformer);
const CRuleRegistrar<CRotation> rotation(RotationalImageTransformer);
const CRuleRegistrar<CHalving> halving(ScaleDownTwiceTransformer);
const CRuleRegistrar<CDoubling> doubling(StretchTwiceTransformer);
const CRuleRegistrar<CStretch> stretch(StretchTransformer);
const CRuleRegistrar<CToGray> toGray(ColorityConversionToGrayTransformer);
const CRuleRegistrar<CToColor> toColor(ColorityConversionToRGBTransformer);
const CRuleRegistrar<CToBlackWhite> toBlackWhite(ColorityConversionToRLETransformer);
const CRuleRegistrar<CBinarization> binarization(FastBinarizer);
const CRuleRegistrar<COpening> opening(GrayMorphologyTransformer);

// The objects that callers fill in and pass are created by name too. Each name must stay as the
// header gives it, and stored objects carry it as well.
const CClassRegistrar<CAlgorithm> algorithm("Image.AlgorithmClass");
const CClassRegistrar<CPaintRegions> paintRegions("Image.PaintRegions");
const CClassRegistrar<CCutRectParams> cutRectParams("Image.CutRectParams");
const CClassRegistrar<CCutParams> cutParams("Image.CutParams");
const CClassRegistrar<CPaintingParams> paintingParams("Image.PaintingParams");
const CClassRegistrar<CInversionParams> inversionParams("Image.InversionParams");
const CClassRegistrar<CGarbageRemovalParams> garbageRemovalParams("Image.GarbageRemovalParams");
const CClassRegistrar<CMirrorParams> mirrorParams("Image.MirrorParams");
const CClassRegistrar<CRotationParams> rotationParams("Image.RotationParams");
const CClassRegistrar<CScaleDownTwiceParams> scaleDownTwiceParams("Image.ScaleDownTwiceParams");
const CClassRegistrar<CStretchParams> stretchParams("Image.StretchParams");
const CClassRegistrar<CColorityConversionParams> colorityParams("Image.ColorityConversionParams");
const CClassRegistrar<CGrayMorphologyParams> grayMorphologyParams("Image.GrayMorphologyParams");

} // namespace

} // namespace Image
