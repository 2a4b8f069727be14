#pragma once

#include "ObjectsExtraction/Inc/AuxiliaryImages.h"
#include "ObjectsExtraction/Inc/Errors.h"
#include "ObjectsExtraction/Inc/ExtractedObjects.h"
#include "ObjectsExtraction/Inc/ImagePreprocessingObjects.h"
#include "ObjectsExtraction/Inc/ImagePreprocessingObjectsExtractionParams.h"
#include "ObjectsExtraction/Inc/LineFragmentsParams.h"
#include "ObjectsExtraction/Inc/SeparatorsParams.h"
#include "ObjectsExtraction/Inc/SkewedWordsBuilderingParams.h"
#include "Platform/Objects/PageFrame.h"
#include "Platform/Objects/XPageContent.h"

#include <span>
#include <vector>

namespace Pagora {

// Objects that the caller lends to one call. None is null.
template<class T>
using CBorrowed = std::span<const T* const>;

// Work on pages with one set of parameters. Any method may be called at any time, and results outlive the session.
//
// "Bad n" below is ERR_PG__OBJECTS_EXTRACTION__BAD_PARAM_CALL with the number n. Where nothing is said of it, a null
// argument is an internal error. Containers and page objects live in the entry object's memory, in the frame of the
// objects or the image that they were made from. Resolutions are in dpi and lengths in pixels. `inverted` says that the
// text is white on black.
class IObjectsExtractionSession : public virtual Korv::IObject {
public:
    // The regions of a page that cleaning treats apart, and the page with them reworked; nothing is extracted yet.
    // The content may be null, and a null region is the whole page.
    // Bad 0: no black-and-white image with a resolution; 3: an empty region; 4: null or invalid parameters.
    virtual Korv::CPtr<IImagePreprocessingObjects> ExtractImagePreprocessingObjects(const Image::IImage* image,
        bool isPhoto, const IXPageContent* content, const Image::IRegion* region,
        const IImagePreprocessingObjectsExtractionParams* params) = 0;
    // Bad 0: no image, or the first has no resolution; 2: an empty region; 3: null or invalid parameters.
    virtual Korv::CPtr<IImagePreprocessingObjects> ExtractImagePreprocessingObjects(const IPreprocessingImage* images,
        const IXPageContent* content, const Image::IRegion* region,
        const IImagePreprocessingObjectsExtractionParams* params) = 0;

    // The objects of a page; nothing is extracted yet. The content may be null, and must otherwise outlive the page
    // objects. The region is in page pixels, null for the whole page. The skew is in degrees and guides only the search
    // for gradient separators. Bad 0: no page; 2: an empty region.
    virtual Korv::CPtr<IExtractedObjects> ExtractObjects(
        IPageImage* page, const IXPageContent* content, const Image::IRegion* region, Korv::rational skew) = 0;

    // Joins words of both orientations into lines that cross no barrier, such as a separator, and filters them against
    // the page of `extracted` unless filterParams is null. Bad 2: that page has no resolution; 3: no buildParams.
    virtual Korv::CPtr<CLineFragments> BuildLineFragments(CBorrowed<CWordFragment> words,
        CBorrowed<CRectangularObject> barriers, IExtractedObjects* extracted,
        const ILineFragmentsBuilderingParams* buildParams, const ILineFragmentsFilteringParams* filterParams) = 0;
    // Copies of the lines that look like text. Bad 1: no lines; 2: the page has no resolution; 3: no parameters.
    virtual Korv::CPtr<CLineFragments> FilterLineFragments(
        const CLineFragments* lines, IExtractedObjects* extracted, const ILineFragmentsFilteringParams* params) = 0;
    // Appends the classified hieroglyphs of a word, as words of the other orientation. The image that the word's
    // components come from helps the classifier, and may be null.
    virtual void BuildCjkLetters(const CWordFragment* word, const CExtendedRleImage* image, int resolution,
        std::vector<Korv::CPtr<const CWordFragment>>& letters) = 0;
    // Lines, unfiltered, from words of one orientation. Bad 2: no resolution; 3: no parameters; 0: mixed orientations.
    virtual Korv::CPtr<CLineFragments> BuildOneDirectionLineFragments(CBorrowed<CWordFragment> words,
        CBorrowed<CRectangularObject> barriers, int resolution, const ILineFragmentsBuilderingParams* params) = 0;

    // The gaps that part columns of the given text without crossing an obstacle; those of vertical text come first.
    // Bad 0: no text; 2: no resolution; 3: no parameters.
    virtual Korv::CPtr<CWhiteSeparators> ExtractWhiteSeparators(CBorrowed<CWordFragment> words,
        CBorrowed<CRectangularObject> obstacles, int resolution, const IWhiteSeparatorsExtractionParams* params) = 0;
    virtual Korv::CPtr<CWhiteSeparators> ExtractWhiteSeparators(CBorrowed<CLineFragment> lines,
        CBorrowed<CRectangularObject> obstacles, int resolution, const IWhiteSeparatorsExtractionParams* params) = 0;

    // The connected areas of ink whose larger side is at least half a point. Bad 0: no black-and-white image.
    // The first form appends them to the container, and makes rleImage the image whose strokes point to them.
    virtual void ExtractRasterComponents(
        const Image::IImage* image, bool inverted, CRasterComponents* components, CExtendedRleImage* rleImage) = 0;
    virtual Korv::CPtr<CRasterComponents> ExtractRasterComponents(const Image::IImage* image, bool inverted) = 0;

    // Joins components into hieroglyphs, which are not classified. Bad 0: no components; 2: no resolution.
    virtual Korv::CPtr<CWordFragments> BuildHieroglyphs(const CRasterComponents* components, int resolution) = 0;
    // Joins components into words that may slant, each with its own image. The strokes of the two images point to the
    // ordinary and to the inverted components, as those of IExtractedObjects do. Bad 1: no resolution.
    virtual Korv::CPtr<CSkewedWordFragments> BuildSkewedWordFragments(const CRasterComponents* components,
        int resolution, const CExtendedRleImage* image, const CExtendedRleImage* invertedImage,
        const ISkewedWordsBuilderingParams* params) = 0;

    // All the ink of an image as one classified word, or null without ink. Bad 0: no black-and-white image.
    virtual Korv::CPtr<const CWordFragment> CreateWordFragment(
        const Image::IImage* image, TOrientation orientation, bool inverted) = 0;
    // One classified word for each region that contains components; here a null region is the whole image.
    // Bad 0: no black-and-white image; 1: an empty region.
    virtual Korv::CPtr<CWordFragments> CreateWordFragments(const Image::IImage* image,
        std::span<const Image::IRegion* const> regions, TOrientation orientation, bool inverted) = 0;
    // The words, not classified, that the components wholly inside each rectangle form.
    virtual Korv::CPtr<CWordFragments> CreateWordFragmentsInRects(
        const Image::IImage* image, std::span<const Korv::CRect> rects, TOrientation orientation, bool inverted) = 0;
    // Whether the two could be pieces of one word.
    virtual bool CanJoinIntoWord(const CWordFragment* first, const CWordFragment* second, int resolution) = 0;
    // The largest of the words that the components join into, or null without components.
    virtual Korv::CPtr<const CWordFragment> CreateWordFromComponents(
        CBorrowed<CRasterComponent> components, int resolution) = 0;

    // A copy of a black-and-white image without its solid rules, on the caller's memory manager.
    virtual Korv::CPtr<Image::IImage> RemoveBlackSeparators(const Image::IImage* image) = 0;
    // Takes the words for pieces of rules and merges them.
    virtual Korv::CPtr<CBlackSeparators> BuildBlackSeparators(
        const CWordFragments* pieces, int resolution, const IBlackSeparatorsBuilderingParams* params) = 0;

    // The typical sizes of a text, or -1 when it does not tell. With useKernelRects, ascenders and descenders do not
    // count. Bad 1: no resolution; 2: a line height below 1.
    virtual int EstimateLineHeight(CBorrowed<CLineFragment> lines, bool useKernelRects, int resolution) = 0;
    virtual int EstimateLineHeight(CBorrowed<CWordFragment> words, bool useKernelRects, int resolution) = 0;
    virtual int EstimateInterlineDistance(
        CBorrowed<CLineFragment> lines, bool useKernelRects, int resolution, int lineHeight) = 0;
    virtual int EstimateInterlineDistance(
        CBorrowed<CWordFragment> words, bool useKernelRects, int resolution, int lineHeight) = 0;
    // Gaps that hold an obstacle do not count. Bad 2: no resolution; 3: a line height below 1.
    virtual int EstimateWordSpacing(
        CBorrowed<CWordFragment> words, std::span<const CSRect> obstacles, int resolution, int lineHeight) = 0;

    // The edges of a gray page, for its image set, on the caller's memory manager. Null for a colour image or one with
    // a side below 7. Bad 0: null or black-and-white.
    virtual Korv::CPtr<IGradientImages> ExtractGradientImages(const Image::IImage* image) = 0;
    // Whether this module can use gradient images that the host has kept. Bad 0: null, or strengths out of order.
    virtual bool AreGradientImagesValid(const IGradientImages* gradients) = 0;
    // The page in gray at 50 dpi, for its image set, on the caller's memory manager. Bad 0: null.
    virtual Korv::CPtr<ILowResGrayImage> ExtractLowResGrayImage(const Image::IImage* image) = 0;
    // Never false. Bad 0: null, without an image, or not of 50 dpi.
    virtual bool IsLowResGrayImageValid(const ILowResGrayImage* lowRes) = 0;

    // The same objects on the turned or mirrored page, converted as they are asked for. Where the axes change places,
    // so do the horizontal and the vertical kinds. The source is kept alive.
    virtual Korv::CPtr<IExtractedObjects> CreateConvertedObjects(
        IExtractedObjects* source, TOrientationConversion conversion) = 0;
    // The same for a part of the page, given in the source's working frame, but only with the white separators and the
    // objects that rest on born-digital content; images are blank and the other kinds empty. With shiftToOrigin the
    // part becomes the page.
    virtual Korv::CPtr<IExtractedObjects> CreateConvertedAuxObjects(IExtractedObjects* source, bool shiftToOrigin,
        const Image::IRegion* clip, TOrientationConversion conversion) = 0;
};

// What a session also offers to the engine's own diagnostics.
class IObjectsExtractionSessionPrivate : public virtual Korv::IObject {
public:
    // The rules of one orientation in a black-and-white image as the first scan finds them, without a quality. The
    // container is on the caller's memory manager.
    virtual Korv::CPtr<CBlackSeparators> ExtractLowLevelBlackSeparators(
        const Image::IImage* image, TOrientation orientation) = 0;
};

} // namespace Pagora
