/*
 * Declares the session, which joins one set of parameters to the methods that extract and build
 * with them. A single object implements both the public and the private interface. Its methods for
 * lines begin with a CCall, check arguments through it, and take the script and the modes from the
 * session's parameters, while the options of a single step come as arguments. The parameters and
 * the heap are fixed at construction, and CanServe compares later callers with both before a
 * session is shared.
 */
#pragma once

#include "ObjectsExtraction/Inc/ObjectsExtractionParams.h"
#include "ObjectsExtraction/Inc/ObjectsExtractionSession.h"
#include "ObjectsExtraction/Src/Api/ApiCall.h"

namespace Pagora {

// A set of parameters, and the methods that work with them. They are grouped by what they make:
// SessionResults.cpp, SessionWords.cpp, SessionLines.cpp and SessionSeparatorsAndImages.cpp.
class CObjectsExtractionSession final : public IObjectsExtractionSession, public IObjectsExtractionSessionPrivate {
public:
    // Needs a living entry object, since the session enters its list at once. The parameters are
    // held by reference and not cloned.
    explicit CObjectsExtractionSession(const IObjectsExtractionParams& params);
    // Does not throw when the entry object has already gone; the failure becomes a warning.
    ~CObjectsExtractionSession() override;

    // Whether a caller with these parameters may share the session. It must not lie on another caller's heap, which
    // might end first.
    bool CanServe(const IObjectsExtractionParams& callerParams) const;

    Korv::CPtr<IImagePreprocessingObjects> ExtractImagePreprocessingObjects(const Image::IImage* image, bool isPhoto,
        const IXPageContent* content, const Image::IRegion* region,
        const IImagePreprocessingObjectsExtractionParams* params) override;
    Korv::CPtr<IImagePreprocessingObjects> ExtractImagePreprocessingObjects(const IPreprocessingImage* images,
        const IXPageContent* content, const Image::IRegion* region,
        const IImagePreprocessingObjectsExtractionParams* params) override;
    Korv::CPtr<IExtractedObjects> ExtractObjects(
        IPageImage* page, const IXPageContent* content, const Image::IRegion* region, Korv::rational skew) override;
    // The resolution and the images come from `extracted`, which is needed even when
    // `filterParams` is null. Null there means that the lines are returned unfiltered and that no
    // words are set aside as pictures.
    Korv::CPtr<CLineFragments> BuildLineFragments(CBorrowed<CWordFragment> words,
        CBorrowed<CRectangularObject> barriers, IExtractedObjects* extracted,
        const ILineFragmentsBuilderingParams* buildParams, const ILineFragmentsFilteringParams* filterParams) override;
    // The given lines are not changed: the filter works on copies, and the result is a new
    // collection grouped by orientation and polarity.
    Korv::CPtr<CLineFragments> FilterLineFragments(const CLineFragments* lines, IExtractedObjects* extracted,
        const ILineFragmentsFilteringParams* params) override;
    void BuildCjkLetters(const CWordFragment* word, const CExtendedRleImage* image, int resolution,
        std::vector<Korv::CPtr<const CWordFragment>>& letters) override;
    // The words must all share one orientation, though their polarity may differ. An empty array
    // is valid and gives an empty collection. There is no filtering here, so no page is needed,
    // only a resolution.
    Korv::CPtr<CLineFragments> BuildOneDirectionLineFragments(CBorrowed<CWordFragment> words,
        CBorrowed<CRectangularObject> barriers, int resolution, const ILineFragmentsBuilderingParams* params) override;
    Korv::CPtr<CWhiteSeparators> ExtractWhiteSeparators(CBorrowed<CWordFragment> words,
        CBorrowed<CRectangularObject> obstacles, int resolution,
        const IWhiteSeparatorsExtractionParams* params) override;
    Korv::CPtr<CWhiteSeparators> ExtractWhiteSeparators(CBorrowed<CLineFragment> lines,
        CBorrowed<CRectangularObject> obstacles, int resolution,
        const IWhiteSeparatorsExtractionParams* params) override;
    void ExtractRasterComponents(
        const Image::IImage* image, bool inverted, CRasterComponents* components, CExtendedRleImage* rleImage) override;
    Korv::CPtr<CRasterComponents> ExtractRasterComponents(const Image::IImage* image, bool inverted) override;
    Korv::CPtr<CWordFragments> BuildHieroglyphs(const CRasterComponents* components, int resolution) override;
    Korv::CPtr<CSkewedWordFragments> BuildSkewedWordFragments(const CRasterComponents* components, int resolution,
        const CExtendedRleImage* image, const CExtendedRleImage* invertedImage,
        const ISkewedWordsBuilderingParams* params) override;
    Korv::CPtr<const CWordFragment> CreateWordFragment(
        const Image::IImage* image, TOrientation orientation, bool inverted) override;
    Korv::CPtr<CWordFragments> CreateWordFragments(const Image::IImage* image,
        std::span<const Image::IRegion* const> regions, TOrientation orientation, bool inverted) override;
    Korv::CPtr<CWordFragments> CreateWordFragmentsInRects(const Image::IImage* image,
        std::span<const Korv::CRect> rects, TOrientation orientation, bool inverted) override;
    bool CanJoinIntoWord(const CWordFragment* first, const CWordFragment* second, int resolution) override;
    Korv::CPtr<const CWordFragment> CreateWordFromComponents(
        CBorrowed<CRasterComponent> components, int resolution) override;
    Korv::CPtr<Image::IImage> RemoveBlackSeparators(const Image::IImage* image) override;
    Korv::CPtr<CBlackSeparators> BuildBlackSeparators(
        const CWordFragments* pieces, int resolution, const IBlackSeparatorsBuilderingParams* params) override;
    // Both overloads need a resolution of at least 1. They differ only in whether the height is
    // estimated from lines or from single words.
    int EstimateLineHeight(CBorrowed<CLineFragment> lines, bool useKernelRects, int resolution) override;
    int EstimateLineHeight(CBorrowed<CWordFragment> words, bool useKernelRects, int resolution) override;
    // The line height is an input here and must be at least 1, so an estimate has to be available
    // before this call.
    int EstimateInterlineDistance(
        CBorrowed<CLineFragment> lines, bool useKernelRects, int resolution, int lineHeight) override;
    int EstimateInterlineDistance(
        CBorrowed<CWordFragment> words, bool useKernelRects, int resolution, int lineHeight) override;
    // Takes no choice of kernel rectangles, unlike the other estimates; the calculator is told not
    // to use them.
    int EstimateWordSpacing(
        CBorrowed<CWordFragment> words, std::span<const CSRect> obstacles, int resolution, int lineHeight) override;
    Korv::CPtr<IGradientImages> ExtractGradientImages(const Image::IImage* image) override;
    bool AreGradientImagesValid(const IGradientImages* gradients) override;
    Korv::CPtr<ILowResGrayImage> ExtractLowResGrayImage(const Image::IImage* image) override;
    bool IsLowResGrayImageValid(const ILowResGrayImage* lowRes) override;
    Korv::CPtr<IExtractedObjects> CreateConvertedObjects(
        IExtractedObjects* source, TOrientationConversion conversion) override;
    Korv::CPtr<IExtractedObjects> CreateConvertedAuxObjects(IExtractedObjects* source, bool shiftToOrigin,
        const Image::IRegion* clip, TOrientationConversion conversion) override;
    Korv::CPtr<CBlackSeparators> ExtractLowLevelBlackSeparators(
        const Image::IImage* image, TOrientation orientation) override;

private:
    // Supplies the interface name, so that a method gives only its own name and a bad argument is
    // reported under both. As a local variable it also keeps the call frame open until the method
    // returns.
    class CCall : public CApiCall {
    public:
        explicit CCall(std::string_view methodName) : CApiCall("IObjectsExtractionSession", methodName) {}
    };

    // A const pointer to const parameters: the session can neither change them nor exchange them
    // for others, which matters when several callers share it.
    const Korv::CPtr<const IObjectsExtractionParams> sessionParams;
    // The initializer runs during construction, so this is the heap that was current when the
    // session was made. The entry object switches to the caller's memory before that, which makes
    // it the caller's heap. CanServe depends on this order.
    const Korv::IMemoryManager& memoryManager = Korv::CurrentMemoryManager();

    // False for null, so that one check covers both a missing image and one of the wrong kind.
    static bool isBlackWhite(const Image::IImage* image) { return image != nullptr && Image::IsBWImage(*image); }
    // Null is accepted, but a region that is given must cover something. The null test comes first
    // and guards the call.
    static bool isNullOrNotEmpty(const Image::IRegion* region) { return region == nullptr || !region->IsEmpty(); }
};

} // namespace Pagora
