// The lazy engine behind an image-preprocessing result. It finds the four kinds of region that image cleaning treats
// apart, works them into the black-and-white page one after another, fixes the skew angle, and brings the colour and
// gray images up to date. Each kind is searched for on the page in which the kinds before it are already worked in:
// porous text first, then texture, garbage and dot-matrix text. Every step works in page pixels, at the page's
// resolution.
//
// A step holds its own flag while it runs, computes with the memory manager current at the call (the heap of the
// call), and stores what it made with the result heap current.
#pragma once

#include "ObjectsExtraction/Inc/PageRegions.h"
#include "Platform/Image/Image.h"
#include "Platform/Korv/BitSet.h"
#include "Platform/Korv/Rational.h"

namespace Pagora {

class CImagePreprocessingObjects;

// What the steps store, one item a step; they name both the flag of the step and the change that an image has to take
// in once the item is stored.
enum class TPreprocessingItem {
    TextureRegions = 0,
    GarbageRegions = 1,
    PorousTextRegions = 2,
    MatrixPrinterRegions = 3,
    // With the regions-finished flag, by the finishing step.
    SkewAngle = 4,
    Count = 32
};

class CImagePreprocessingObjectsExtractor {
public:
    explicit CImagePreprocessingObjectsExtractor(CImagePreprocessingObjects& owner) : owner(owner) {}
    CImagePreprocessingObjectsExtractor(const CImagePreprocessingObjectsExtractor&) = delete;
    CImagePreprocessingObjectsExtractor& operator=(const CImagePreprocessingObjectsExtractor&) = delete;

    // One for each getter of the result: each opens the frame of a call, and runs its operation, which must not be done
    // yet.
    void ExtractFirstImageOnDemand();
    void ExtractSecondImageOnDemand();
    void ExtractThirdImageOnDemand();
    void ExtractGradientImagesOnDemand();
    void ExtractTextureRegionsOnDemand();
    void ExtractGarbageRegionsOnDemand();
    void ExtractPorousTextRegionsOnDemand();
    void ExtractMatrixPrinterRegionsOnDemand();
    void FinishRegionsOnDemand();

    // The steps.
    void ExtractTextureRegions();
    void ExtractGarbageRegions();
    void ExtractPorousTextRegions();
    void ExtractMatrixPrinterRegions();
    // Makes sure of the four kinds, and fixes the skew angle.
    void FinishRegions();

    // Each makes sure of the regions and their angle, and returns the slot's image with them worked in.
    const Image::IImage* ExtractColorImage();
    const Image::IImage* ExtractGrayImage();
    const Image::IImage* ExtractBlackWhiteImage();
    void ExtractGradientImages();

    // Each works the stale changes into one slot's image.
    void PrepareColorImage();
    void PrepareGrayImage();
    void PrepareBlackWhiteImage();

    // Each gives a new collection of the kind, found on the image within the region, or the whole image when it is
    // null; the inverted pass looks for light on dark.
    Korv::CPtr<ITextureRegions> FindTextureRegions(
        const Image::IImage* image, const Image::IRegion* region, bool isInverted) const;
    Korv::CPtr<IGarbageRegions> FindGarbageRegions(
        const Image::IImage* image, const Image::IRegion* region, bool isInverted) const;
    Korv::CPtr<IPorousTextRegions> FindPorousTextRegions(
        const Image::IImage* image, const Image::IRegion* region, bool isInverted) const;
    Korv::CPtr<IMatrixPrinterRegions> FindMatrixPrinterRegions(
        const Image::IImage* image, const Image::IRegion* region, bool isInverted) const;

    // The image with only the region keeping its pixels: the rest is white, or black for the inverted pass, so that
    // nothing is found there.
    static Korv::CPtr<const Image::IImage> MakeExtractionImage(
        const Image::IImage& image, const Image::IRegion* region, bool isInverted);
    // Drops or cuts back the textures of the normal pass that mostly lie on dark grounds carrying light text: there
    // the texture is the ground's, and the inverted pass has found it.
    void ReconcileTextureRegions(ITextureRegions& normal, const ITextureRegions& inverted) const;
    static Korv::CPtr<const Image::IImage> RotateBySkewAngle(const Image::IImage& image, Korv::rational angle);
    // In the born-digital-only mode the page is blank and has no colour, gray or gradient images; in the fast and the
    // colour-prohibited mode only the black-and-white page is used. Otherwise every image is the source's.
    void SetImagesFromSource();
    // A white black-and-white page.
    static Korv::CPtr<Image::IImage> MakeBlankPageImage(const Korv::CRect& rect, int resolution);

private:
    using CStepFlags = Korv::CBitSet<static_cast<int>(TPreprocessingItem::Count), TPreprocessingItem>;

    CImagePreprocessingObjects& owner;
    CStepFlags runningSteps;

    // The region steps differ only in their kind.
    template<class Kind>
    void extractRegions();
    template<class Kind>
    void ensureRegions();
    template<class Kind>
    Korv::CPtr<IPageRegions<Kind>>& collectionOf();
    template<class Kind>
    Korv::CPtr<IPageRegions<Kind>> findRegions(const Image::IImage* image, bool isInverted) const;
    template<class Kind>
    IPageRegions<Kind>& knownRegionsOf() const;
    // Whether the kind is looked for at all: never in the born-digital-only mode, and never on a source that has no
    // black-and-white page, where the known regions are all there is.
    bool isSearched(bool isSwitchedOn, const Image::IImage* image) const;
    void ensureAllRegionsAndFinish();
    template<class Operation>
    void onDemand(bool isDone, Operation&& operation);
};

} // namespace Pagora
