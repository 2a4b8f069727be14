/*
 * Presents a part of a page in a new frame. Separators and words are read from the source, cut and
 * moved by the converter, and kept in a member for later calls. Kinds that rest on the raster are
 * answered with white images or empty containers, so callers get an object of the usual type. Most
 * blank images still need the source's own image, from which the converter takes the resolution.
 */
#include "ObjectsExtraction/Src/Conversion/AuxObjectsConverter.h"
#include "ObjectsExtraction/Src/Conversion/ConvertedObjects.h"
#include "ObjectsExtraction/Src/Conversion/ConvertedResult.h"

namespace Pagora {

namespace {

class CConvertedAuxObjects final : public CConvertedResult<CAuxObjectsConverter> {
public:
    CConvertedAuxObjects(
        IExtractedObjects& source, TOrientationConversion conversion, const Image::IRegion& clip, bool shiftToOrigin) :
        CConvertedResult(source, conversion, clip, shiftToOrigin)
    {}

    // With shiftToOrigin the page has the size of the converted clip's bounds, so a clip of 100 by
    // 200 under a quarter turn gives a page of 200 by 100, and an empty clip fails the assertion.
    // Without it the page is the whole converted page, whatever the clip.
    CSRect GetPageRect() override
    {
        Korv::Assert(!converter.Page().IsEmpty());
        return converter.Page();
    }

    const CBlackSeparators* GetHorzBlackSeparators() override { return converted(blackSeparators, Horizontal, Black); }
    const CBlackSeparators* GetVertBlackSeparators() override { return converted(blackSeparators, Vertical, Black); }
    const CWordFragments* GetHorzWordFragments() override { return getClassicWords(Horizontal); }
    const CWordFragments* GetVertWordFragments() override { return getClassicWords(Vertical); }
    const CWordFragments* GetHorzXWordFragments() override { return converted(xWords, Horizontal, XWords); }
    const CWordFragments* GetVertXWordFragments() override { return converted(xWords, Vertical, XWords); }
    const CWordFragments* GetAdditionalHorzWordFragments() override
    {
        return converted(additionalWords, &IExtractedObjects::GetAdditionalHorzWordFragments);
    }

    const CExtendedRleImage* GetRleImage() override
    {
        makePageRleImages();
        return rleImage;
    }
    const CExtendedRleImage* GetInvertedZonesRleImage() override
    {
        makePageRleImages();
        return invertedZonesRleImage;
    }
    const CExtendedRleImage* GetComponentsRleImage() override
    {
        return blank(gradientRleImage, &IExtractedObjects::GetComponentsRleImage);
    }
    const Image::IImage* GetPreparedImage() override
    {
        return blank(preparedImage, &IExtractedObjects::GetPreparedImage);
    }
    const Image::IImage* GetWorkingImage() override { return blank(workingImage, &IExtractedObjects::GetWorkingImage); }
    const Image::IImage* GetTransposedImage() override
    {
        return blankTransposed(transposedImage, &IExtractedObjects::GetTransposedImage);
    }
    const Image::IImage* GetTransposedWorkingImage() override
    {
        return blankTransposed(transposedWorkingImage, &IExtractedObjects::GetTransposedWorkingImage);
    }
    // The kind only picks the member that keeps the image. The source is not asked for its
    // probability image: the resolution comes from this result.
    const CProbabilityImage* GetProbabilityImage(TProbabilityImageType kind) override
    {
        return once(keptProbabilityImage(kind),
            [&] { return checkedConverter().CreateBlankProbabilityImage(GetResolution()); });
    }

    const CRasterComponents* GetRasterComponents() override { return rasterComponents; }
    const CRasterComponents* GetWorkingImageRasterComponents() override { return empty(workingComponents); }
    // Unlike the other empty containers, this one depends on the page and the source, because the
    // image is made first: an empty page fails the assertion here as it does for the image.
    const CRasterComponents* GetComponentsRasterComponents() override
    {
        // They exist only together with their image.
        GetComponentsRleImage();
        return empty(gradientComponents);
    }
    const CWordFragments* GetHorzTextLineWordFragments() override
    {
        makeTextLineWords();
        return textLineWords[Horizontal];
    }
    const CWordFragments* GetVertTextLineWordFragments() override
    {
        makeTextLineWords();
        return textLineWords[Vertical];
    }
    const CWordFragments* GetTextDetectionWordFragments() override { return empty(textDetectionWords); }
    const CInvertedZones* GetInvertedZones() override { return empty(invertedZones); }
    const CTextureAreas* GetTextureAreas() override { return empty(textureAreas); }
    const CCheckmarks* GetCheckmarks() override { return empty(checkmarks); }
    const CAnchors* GetAnchors() override { return empty(anchors); }
    const CFaces* GetFaces() override { return empty(faces); }
    const CBarcodes* GetBarcodes(const CBarcodeTypeSet& types) override { return empty(keptBarcodes(types)); }

    // Nothing to prepare: each kind is made when its getter is called, and the request is not
    // passed on to the source.
    void ExtractAll(const CExtractAllOptions&, int) override {}

private:
    CByOrientation<CKept<CBlackSeparators>> blackSeparators;
    CByOrientation<CKept<CWordFragments>> words, xWords, textLineWords;
    CKept<CWordFragments> additionalWords, textDetectionWords;
    CKept<CExtendedRleImage> rleImage, invertedZonesRleImage, gradientRleImage;
    CKept<Image::IImage> preparedImage, workingImage, transposedImage, transposedWorkingImage;
    // Made with the result, on the result heap, as the raster has nothing to give.
    const CKept<CRasterComponents> rasterComponents = Korv::MakeObject<CRasterComponents>();
    // The gradient members answer the getters with Components in their names:
    // GetComponentsRleImage and GetComponentsRasterComponents.
    CKept<CRasterComponents> workingComponents, gradientComponents;
    CKept<CInvertedZones> invertedZones;
    CKept<CTextureAreas> textureAreas;
    CKept<CCheckmarks> checkmarks;
    CKept<CAnchors> anchors;
    CKept<CFaces> faces;

    // For the images, which an empty page cannot have.
    const CAuxObjectsConverter& checkedConverter()
    {
        GetPageRect();
        return converter;
    }

    // Kept once for each orientation, with no regard to options, so the source is read with its
    // options set to 0; otherwise the kept words would depend on what the source had set at the
    // first call. The loan has to outlive the read. Words without X info are then dropped by the
    // converter.
    const CWordFragments* getClassicWords(TOrientation orientation)
    {
        return once(words[orientation], [&] {
            const COptionsLoan loan(*source, 0);
            return converter.Convert(read(orientation, Words));
        });
    }

    // Filled as a pair, so a call for either image asks the source for both. Each is judged by its
    // own source image: one may come out without an image while the other has one.
    void makePageRleImages()
    {
        onceBoth(rleImage, invertedZonesRleImage, [&] {
            auto image = checkedConverter().CreateBlankExtendedRleImage(source->GetRleImage());
            // The line above has already checked the page, so the converter is used directly.
            auto invertedZonesImage = converter.CreateBlankExtendedRleImage(source->GetInvertedZonesRleImage());
            return std::pair(std::move(image), std::move(invertedZonesImage));
        });
    }

    // Both orientations are made at once and without asking the source, as there is nothing to
    // convert.
    void makeTextLineWords()
    {
        onceBoth(textLineWords[Horizontal], textLineWords[Vertical],
            [] { return std::pair(Korv::MakeObject<CWordFragments>(), Korv::MakeObject<CWordFragments>()); });
    }

    // Gives an empty container instead of null, so that a caller can go through it as through any
    // other. It is static because neither the source nor the converter is needed.
    template<class T>
    static const T* empty(CKept<T>& member)
    {
        return once(member, Korv::MakeObject<T>);
    }

    const CExtendedRleImage* blank(CKept<CExtendedRleImage>& member, CGetter<CExtendedRleImage> getter)
    {
        return once(member, [&] { return checkedConverter().CreateBlankExtendedRleImage((source.Get()->*getter)()); });
    }

    // Only the resolution is taken from the source's image. The size comes from the converted page
    // and every pixel is white.
    const Image::IImage* blank(CKept<Image::IImage>& member, CGetter<Image::IImage> getter)
    {
        return once(member, [&] { return checkedConverter().CreateBlankBWImage((source.Get()->*getter)()); });
    }

    // Differs from blank in the shape alone: for a page of 300 by 200 the image is 200 by 300.
    const Image::IImage* blankTransposed(CKept<Image::IImage>& member, CGetter<Image::IImage> getter)
    {
        return once(member, [&] { return checkedConverter().CreateBlankTransposedBWImage((source.Get()->*getter)()); });
    }
};

} // namespace

Korv::CPtr<IExtractedObjects> MakeConvertedAuxObjects(
    IExtractedObjects& source, TOrientationConversion conversion, const Image::IRegion& clip, bool shiftToOrigin)
{
    // Has to stand before the result is made, so that what the constructor allocates, such as the
    // converter's copy of the clip, goes to the result heap as well.
    const CResultHeapSwitcher resultHeap;
    return Korv::MakeObject<CConvertedAuxObjects>(source, conversion, clip, shiftToOrigin);
}

} // namespace Pagora
