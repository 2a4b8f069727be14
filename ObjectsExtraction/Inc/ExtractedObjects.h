#pragma once

#include "ObjectsExtraction/Inc/EnumerationSets.h"
#include "Platform/Objects/Containers.h"
#include "Platform/Objects/ExtendedRleImage.h"

namespace Pagora {

// What ExtractAll leaves out.
enum class TExtractAllOption {
    // Probability images 0 to 2.
    SkipLayoutProbabilities,
    // Probability images 3 to 6; the image set needs a low-resolution gray image unless they are skipped.
    SkipArtifactProbabilities,
    SkipFaces,
    Count
};

using CExtractAllOptions = Korv::CBitSet<static_cast<int>(TExtractAllOption::Count), TExtractAllOption>;

// The objects of one page. Each kind is extracted when it is first asked for, together with whatever it depends on,
// and then kept. A getter that fails passes the error on and may be called again.
//
// The pointers are never null and belong to this object; take a reference to keep one longer, but never beyond the
// entry object. Coordinates are in the working frame, which is the page halved GetReductionLevel times, unless said
// otherwise. A result cannot be stored.
class IExtractedObjects : public virtual Korv::IObject {
public:
    // The working frame: its resolution in dpi, how often the page was halved, and the page in it.
    virtual int GetResolution() = 0;
    virtual int GetReductionLevel() = 0;
    virtual CSRect GetPageRect() = 0;

    // The page without its black separators and inverted zones, and the content of those zones turned black on white.
    // Their strokes point to the components of GetRasterComponents.
    virtual const CExtendedRleImage* GetRleImage() = 0;
    virtual const CExtendedRleImage* GetInvertedZonesRleImage() = 0;
    // The black-and-white page without its black separators, and the same transposed.
    virtual const Image::IImage* GetPreparedImage() = 0;
    virtual const Image::IImage* GetTransposedImage() = 0;

    // Solid rules, found by a network under IExtractedObjectsMixinOption::AccurateSeparators.
    virtual const CBlackSeparators* GetHorzBlackSeparators() = 0;
    virtual const CBlackSeparators* GetVertBlackSeparators() = 0;
    // Rules of dots or dashes.
    virtual const CDottedSeparators* GetHorzDottedSeparators() = 0;
    virtual const CDottedSeparators* GetVertDottedSeparators() = 0;
    // Straight edges between two shades. In the raster they are found only when the page has gradient images.
    virtual const CGradientSeparators* GetHorzGradientSeparators() = 0;
    virtual const CGradientSeparators* GetVertGradientSeparators() = 0;
    // The edges that remain of the gradient images once the separators are gone; it holds no image for a page without
    // them. Its strokes point to the components of GetComponentsRasterComponents.
    virtual const CExtendedRleImage* GetComponentsRleImage() = 0;
    // Gaps that part columns of text: horizontal ones in vertical text, and vertical ones in horizontal text.
    virtual const CWhiteSeparators* GetHorzWhiteSeparators() = 0;
    virtual const CWhiteSeparators* GetVertWhiteSeparators() = 0;

    // Areas of white text on black.
    virtual const CInvertedZones* GetInvertedZones() = 0;
    // Two points in working pixels, at least 1. Ask for GetResolution first.
    virtual int GetPixelsPerTwoPoints() = 0;
    // The texture regions of the page image object.
    virtual const CTextureAreas* GetTextureAreas() = 0;

    // Words, their pieces, and whatever else might be text: the qualities tell which. Under
    // IExtractedObjectsMixinOption::NeuralVariants, the network's words, completed by the classic ones that it missed.
    virtual const CWordFragments* GetHorzWordFragments() = 0;
    virtual const CWordFragments* GetVertWordFragments() = 0;
    // The vertical words of at least this region, for a host that does not need those of the whole page.
    virtual const CWordFragments* GetVertWordFragmentsInRegion(const Image::IRegion& region) = 0;

    // Boxes and circles to be ticked, found by a network under IExtractedObjectsMixinOption::NeuralVariants.
    virtual const CCheckmarks* GetCheckmarks() = 0;
    // The marks by which a form is aligned: corners, crosses, filled squares and timing marks.
    virtual const CAnchors* GetAnchors() = 0;

    // From born-digital content; empty without it. The additional words stand for raster images among the text.
    virtual const CWordFragments* GetAdditionalHorzWordFragments() = 0;
    virtual const CXVectorSimpleObjects* GetXVectorSimpleObjects() = 0;
    virtual const CXVectorComplexObjects* GetXVectorComplexObjects() = 0;
    virtual const CXAnnotations* GetXAnnotations() = 0;
    virtual const CWordFragments* GetHorzXWordFragments() = 0;
    virtual const CWordFragments* GetVertXWordFragments() = 0;

    // The components of GetRleImage, then those of GetInvertedZonesRleImage.
    virtual const CRasterComponents* GetRasterComponents() = 0;
    // The black components of the working image, then its white ones.
    virtual const CRasterComponents* GetWorkingImageRasterComponents() = 0;
    virtual const CRasterComponents* GetComponentsRasterComponents() = 0;
    // The black-and-white page, white outside the region to process, and the same transposed.
    virtual const Image::IImage* GetWorkingImage() = 0;
    virtual const Image::IImage* GetTransposedWorkingImage() = 0;

    // A network's confidence in one kind of content, in a frame of its own. A value outside the enumeration is an
    // internal error.
    virtual const CProbabilityImage* GetProbabilityImage(TProbabilityImageType kind) = 0;

    // Any object of the host, or null. If it is an IMessageSink, it hears of born-digital content that is unreadable.
    virtual Korv::IObject* GetSharedObject() = 0;
    virtual void SetSharedObject(Korv::IObject* object) = 0;

    // The words that the network finds, whatever the options say, without classic words added.
    virtual const CWordFragments* GetHorzTextLineWordFragments() = 0;
    virtual const CWordFragments* GetVertTextLineWordFragments() = 0;
    // Handwritten lines and signatures.
    virtual const CWordFragments* GetTextDetectionWordFragments() = 0;

    // Upright frontal faces on the colour image.
    virtual const CFaces* GetFaces() = 0;
    // Barcodes that may be of one of these types, in pixels of the page, not of the working frame. Each set of types is
    // searched for once. IExtractedObjectsMixinOption::NeuralVariants adds a second detector.
    virtual const CBarcodes* GetBarcodes(const CBarcodeTypeSet& types) = 0;

    // Extracts everything but the barcodes now, with the networks running beside the classic steps on up to five
    // threads. A thread count below 1 is an internal error; a failure on a worker raises ERR_ZX_COROUTINE_EXCEPTION.
    virtual void ExtractAll(const CExtractAllOptions& options, int threadCount) = 0;
};

// Chooses between the classic and the neural form of some kinds. The results of ExtractObjects and
// CreateConvertedObjects have this interface too. Both forms are kept, so the options may change at any time.
class IExtractedObjectsMixinOption : public virtual Korv::IObject {
public:
    // Words, checkmarks and barcodes.
    static constexpr uint32_t NeuralVariants = 1;
    // Black separators. The setting "Final.UseSeparatorsNN" overrides it.
    static constexpr uint32_t AccurateSeparators = 2;

    // The options in force, with the setting applied. At first none is set.
    virtual uint32_t GetOptions() const = 0;
    // Whether any of these is in force.
    virtual bool HasOption(uint32_t mask) const = 0;
    virtual void SetOptions(uint32_t options) = 0;
};

} // namespace Pagora
