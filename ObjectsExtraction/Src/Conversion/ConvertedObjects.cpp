/*
 * Turns or mirrors the objects of a whole page, reading each kind from the source when it is first
 * asked for and keeping the converted copy. Words and run-length images refer to raster
 * components, so converting the components also fills a map from the source's to ours, by which
 * the copies are linked. Whatever needs these links must therefore convert the components first,
 * which pageComponents sees to. Kinds whose form depends on an option are kept once for each form.
 */
#include "ObjectsExtraction/Src/Conversion/ConvertedObjects.h"

#include "ObjectsExtraction/Src/Conversion/ConvertedResult.h"
#include "ObjectsExtraction/Src/Conversion/ImageConversion.h"
#include "ObjectsExtraction/Src/Conversion/ObjectsConverter.h"
#include "ObjectsExtraction/Src/Model/MixinOption.h"

namespace Pagora {

namespace {

// Has options of its own, apart from the source's. They choose between the kept forms, and
// getWords and GetCheckmarks also lend them to the source while they read from it.
class CConvertedObjects final : public CConvertedResult<CObjectsConverter>, public CExtractedObjectsMixinOption {
public:
    CConvertedObjects(
        IExtractedObjects& source, const IObjectsExtractionParams& sessionParams, TOrientationConversion conversion) :
        CConvertedResult(source, conversion),
        sessionParams(&sessionParams)
    {}

    CSRect GetPageRect() override
    {
        const CSRect page = change().ConvertedPage();
        Korv::Assert(!page.IsEmpty());
        return page;
    }

    const CExtendedRleImage* GetRleImage() override
    {
        convertPageRleImages();
        return rleImage;
    }
    const CExtendedRleImage* GetInvertedZonesRleImage() override
    {
        convertPageRleImages();
        return invertedZonesRleImage;
    }
    const CExtendedRleImage* GetComponentsRleImage() override
    {
        convertGradientRemains();
        return gradientRleImage;
    }

    const Image::IImage* GetPreparedImage() override
    {
        return image(preparedImage, &IExtractedObjects::GetPreparedImage, change());
    }
    const Image::IImage* GetTransposedImage() override
    {
        // This image has the page's columns for its rows, so it needs the change that fits the
        // transposed page; the plain one would turn it as if its rows were the page's.
        return image(transposedImage, &IExtractedObjects::GetTransposedImage, change().ForTransposedPage());
    }
    const Image::IImage* GetWorkingImage() override
    {
        return image(workingImage, &IExtractedObjects::GetWorkingImage, change());
    }
    const Image::IImage* GetTransposedWorkingImage() override
    {
        return image(
            transposedWorkingImage, &IExtractedObjects::GetTransposedWorkingImage, change().ForTransposedPage());
    }
    const CProbabilityImage* GetProbabilityImage(TProbabilityImageType kind) override
    {
        return once(keptProbabilityImage(kind),
            [&] { return ConvertProbabilityImage(change(), Korv::NotNull(source->GetProbabilityImage(kind))); });
    }

    // Fills the components map in the same run that makes the container. The two must stay
    // together: a second conversion would map to other copies than those already handed out.
    const CRasterComponents* GetRasterComponents() override
    {
        return once(rasterComponents,
            [&] { return converter.ConvertRasterComponents(source->GetRasterComponents(), components); });
    }
    // No map is kept for these, so words and page images are never linked to them.
    const CRasterComponents* GetWorkingImageRasterComponents() override
    {
        return converted(workingComponents, &IExtractedObjects::GetWorkingImageRasterComponents);
    }
    const CRasterComponents* GetComponentsRasterComponents() override
    {
        convertGradientRemains();
        return gradientComponents;
    }

    // The option only chooses where they are kept: the source answers by its own.
    const CBlackSeparators* GetHorzBlackSeparators() override
    {
        return converted(blackSeparators[HasOption(AccurateSeparators)], Horizontal, Black);
    }
    const CBlackSeparators* GetVertBlackSeparators() override
    {
        return converted(blackSeparators[HasOption(AccurateSeparators)], Vertical, Black);
    }

    const CWordFragments* GetHorzWordFragments() override { return getWords(Horizontal); }
    const CWordFragments* GetVertWordFragments() override { return getWords(Vertical); }
    const CWordFragments* GetHorzXWordFragments() override { return getXWords(Horizontal); }
    const CWordFragments* GetVertXWordFragments() override { return getXWords(Vertical); }
    const CWordFragments* GetHorzTextLineWordFragments() override { return getTextLineWords(Horizontal); }
    const CWordFragments* GetVertTextLineWordFragments() override { return getTextLineWords(Vertical); }
    const CWordFragments* GetAdditionalHorzWordFragments() override
    {
        return once(additionalWords, [&] {
            return converter.ConvertWordFragments(source->GetAdditionalHorzWordFragments(), &pageComponents());
        });
    }
    // Takes no map, so the page's components are not converted for the sake of these words.
    const CWordFragments* GetTextDetectionWordFragments() override
    {
        return once(textDetectionWords,
            [&] { return converter.ConvertWordFragments(source->GetTextDetectionWordFragments(), nullptr); });
    }

    const CCheckmarks* GetCheckmarks() override
    {
        // HasOption serves as the index: false picks the first member, true the second. The source
        // gets the same options on loan, so that the checkmarks it returns match the member they
        // are kept in.
        return once(checkmarks[HasOption(NeuralVariants)], [&] {
            const COptionsLoan loan(*source, GetOptions());
            return converter.Convert(source->GetCheckmarks());
        });
    }
    const CAnchors* GetAnchors() override { return converted(anchors, &IExtractedObjects::GetAnchors); }
    const CInvertedZones* GetInvertedZones() override
    {
        return converted(invertedZones, &IExtractedObjects::GetInvertedZones);
    }
    const CTextureAreas* GetTextureAreas() override
    {
        return converted(textureAreas, &IExtractedObjects::GetTextureAreas);
    }
    const CFaces* GetFaces() override { return converted(faces, &IExtractedObjects::GetFaces); }
    const CBarcodes* GetBarcodes(const CBarcodeTypeSet& types) override
    {
        return once(keptBarcodes(types),
            [&] { return converter.ConvertBarcodes(source->GetBarcodes(types), GetReductionLevel()); });
    }

    // Prepares the source only. Nothing is converted yet; that is still left to the first call of
    // each getter.
    void ExtractAll(const CExtractAllOptions& options, int threadCount) override
    {
        source->ExtractAll(options, threadCount);
    }

private:
    // A kind that is kept twice: without and with the option that chooses its form.
    template<class T>
    using CByOption = std::array<T, 2>;

    // Horizontal first, then vertical, as read picks the getter by orientation.
    static constexpr CGetters<CWordFragments> TextLineWords{
        &IExtractedObjects::GetHorzTextLineWordFragments, &IExtractedObjects::GetVertTextLineWordFragments};

    // Lives as long as the result, as the parameters of the extracted objects do; no getter reads it.
    const Korv::CPtr<const IObjectsExtractionParams> sessionParams;
    // From the source's GetRasterComponents to ours; empty until those are converted.
    CConvertedComponentsMap components;
    CKept<CRasterComponents> rasterComponents, workingComponents, gradientComponents;
    CKept<CExtendedRleImage> rleImage, invertedZonesRleImage, gradientRleImage;
    CKept<Image::IImage> preparedImage, transposedImage, workingImage, transposedWorkingImage;
    // Indexed by option and then by orientation: blackSeparators[1][Vertical] holds the vertical
    // separators asked for with AccurateSeparators. X words and text line words have no second
    // form here and are indexed by orientation alone.
    CByOption<CByOrientation<CKept<CBlackSeparators>>> blackSeparators;
    CByOption<CByOrientation<CKept<CWordFragments>>> words;
    CByOrientation<CKept<CWordFragments>> xWords, textLineWords;
    CKept<CWordFragments> additionalWords, textDetectionWords;
    CByOption<CKept<CCheckmarks>> checkmarks;
    CKept<CAnchors> anchors;
    CKept<CInvertedZones> invertedZones;
    CKept<CTextureAreas> textureAreas;
    CKept<CFaces> faces;

    const CFrameChange& change() const { return converter.Change(); }

    // The way to the map for whoever needs it filled. Read directly, components would still be
    // empty if nobody had asked for the raster components before; once they are kept, the call
    // costs next to nothing.
    const CConvertedComponentsMap& pageComponents()
    {
        GetRasterComponents();
        return components;
    }

    // The change is a parameter because transposed images need another one than the page. The
    // source is expected to have the image: unlike the run-length images of a blank result, a
    // missing one is not passed on.
    const Image::IImage* image(
        CKept<Image::IImage>& member, CGetter<Image::IImage> getter, const CFrameChange& imageChange)
    {
        return once(member, [&] { return ConvertImage(imageChange, Korv::NotNull((source.Get()->*getter)())); });
    }

    // Works in two steps: the geometry is converted first, then the links to components are
    // replaced through the map. The map must belong to the components that this very image points
    // to, and must be full by now.
    CKept<CExtendedRleImage> convertRleImage(const CExtendedRleImage* image, const CConvertedComponentsMap& map) const
    {
        return RelinkRleImageComponents(*ConvertExtendedRleImage(change(), Korv::NotNull(image)), map);
    }

    // Both images point to the components of the page, which are therefore converted first.
    void convertPageRleImages()
    {
        onceBoth(rleImage, invertedZonesRleImage, [&] {
            const CConvertedComponentsMap& map = pageComponents();
            auto image = convertRleImage(source->GetRleImage(), map);
            auto invertedZonesImage = convertRleImage(source->GetInvertedZonesRleImage(), map);
            return std::pair(std::move(image), std::move(invertedZonesImage));
        });
    }

    // The image and its components are converted together, since the one points to the others.
    void convertGradientRemains()
    {
        onceBoth(gradientRleImage, gradientComponents, [&] {
            const CExtendedRleImage& image = Korv::NotNull(source->GetComponentsRleImage());
            // A map of its own, as these are not the page's components and must not get into the
            // member that words are linked by. It can go once the image is linked, since nothing
            // else here refers to these components.
            CConvertedComponentsMap map;
            // A statement of its own, because the map has to be full before convertRleImage reads
            // it, and C++ does not fix the order in which the arguments of one call are evaluated.
            auto imageComponents = converter.ConvertRasterComponents(source->GetComponentsRasterComponents(), map);
            return std::pair(convertRleImage(&image, map), std::move(imageComponents));
        });
    }

    // Setting NeuralVariants between two calls leads to a second set of words, while the first
    // stays in its own member.
    const CWordFragments* getWords(TOrientation orientation)
    {
        return once(words[HasOption(NeuralVariants)][orientation], [&] {
            // Taken before the source is read. Without it the source would choose the form by its
            // own options, and the wrong words could be kept under this index.
            const COptionsLoan loan(*source, GetOptions());
            const CConvertedComponentsMap& map = pageComponents();
            return converter.ConvertWordFragments(read(orientation, Words), &map);
        });
    }

    // Born-digital words list no components, so the raster need not be extracted for them.
    const CWordFragments* getXWords(TOrientation orientation)
    {
        return once(xWords[orientation],
            [&] { return converter.ConvertWordFragments(read(orientation, XWords), &components); });
    }

    // Kept by orientation only and converted without a map, so neither the options nor the page's
    // components play a part.
    const CWordFragments* getTextLineWords(TOrientation orientation)
    {
        return once(textLineWords[orientation],
            [&] { return converter.ConvertWordFragments(read(orientation, TextLineWords), nullptr); });
    }
};

} // namespace

Korv::CPtr<IExtractedObjects> MakeConvertedObjects(
    IExtractedObjects& source, const IObjectsExtractionParams& sessionParams, TOrientationConversion conversion)
{
    // Covers the making of the result only: it is gone when the function returns, before any
    // getter converts anything.
    const CResultHeapSwitcher resultHeap;
    return Korv::MakeObject<CConvertedObjects>(source, sessionParams, conversion);
}

} // namespace Pagora
