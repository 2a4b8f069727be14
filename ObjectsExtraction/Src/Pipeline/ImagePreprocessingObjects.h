// The result of ExtractImagePreprocessingObjects: the regions that image cleaning treats apart, and the page images
// with them worked in. It finds nothing when it is made: each getter runs the steps of its item the first time it is
// asked, and keeps what they stored. It lives on the result heap, and so does everything that its steps store. Its
// stored form holds the regions and the skew angle; after loading, the images are reworked from them without a search.
#pragma once

#include "ObjectsExtraction/Inc/AuxiliaryImages.h"
#include "ObjectsExtraction/Inc/ImagePreprocessingObjects.h"
#include "ObjectsExtraction/Inc/ImagePreprocessingObjectsExtractionParams.h"
#include "ObjectsExtraction/Inc/ObjectsExtractionParams.h"
#include "ObjectsExtraction/Src/Pipeline/ImagePreprocessingObjectsExtractor.h"
#include "Platform/Korv/BitSet.h"
#include "Platform/Objects/XPageContent.h"

namespace Pagora {

// The stored items that an image may not have taken in yet.
using CPreprocessingChanges = Korv::CBitSet<static_cast<int>(TPreprocessingItem::Count), TPreprocessingItem>;

class CImagePreprocessingObjects final : public IImagePreprocessingObjects {
public:
    // One form of the page, or its gradient images: the source's until a step sets one of its own. Only the forms of
    // the page are marked stale.
    template<class Value>
    class CSlot {
    public:
        using CSourceGetter = const Value* (IPreprocessingImage::*)() const;

        CSlot(const IPreprocessingImage* source, CSourceGetter fromSource) :
            source(&Korv::NotNull(source)), fromSource(fromSource)
        {}

        const Value* Get() const { return isExplicitlySet ? value.Get() : (source->*fromSource)(); }
        // Null stands for none at all, not for the source's.
        void Set(Korv::CPtr<const Value> newValue)
        {
            value = std::move(newValue);
            isExplicitlySet = true;
        }
        // Back to the source's, with nothing stale.
        void Reset()
        {
            value = nullptr;
            isExplicitlySet = false;
            staleChanges.Clear();
        }

        CPreprocessingChanges& StaleChanges() requires std::is_same_v<Value, Image::IImage> { return staleChanges; }
        const CPreprocessingChanges& StaleChanges() const { return staleChanges; }

    private:
        Korv::CPtr<const IPreprocessingImage> source;
        CSourceGetter fromSource;
        Korv::CPtr<const Value> value;
        bool isExplicitlySet = false;
        CPreprocessingChanges staleChanges;
    };
    using CImageSlot = CSlot<Image::IImage>;
    using CGradientImagesSlot = CSlot<IGradientImages>;

    // To be made with the result heap current. The content and the region may be null.
    CImagePreprocessingObjects(const IPreprocessingImage& source, const IXPageContent* content,
        const Image::IRegion* region, const IObjectsExtractionParams& params,
        const IImagePreprocessingObjectsExtractionParams& preprocessingParams);

    const Image::IImage* GetColorImage() override;
    const Image::IImage* GetGrayImage() override;
    const Image::IImage* GetBlackWhiteImage() override;
    const Image::IImage* GetFirstImage() override;
    const IGradientImages* GetGradientImages() override;

    const ITextureRegions* GetTextureRegions() override;
    const IGarbageRegions* GetGarbageRegions() override;
    const IPorousTextRegions* GetPorousTextRegions() override;
    const IMatrixPrinterRegions* GetMatrixPrinterRegions() override;

    const IPreprocessingImage* GetSourceImage() override { return source; }
    Image::CImageInfo GetImageInfo() override;
    Korv::IObject* GetSharedObject() override { return sharedObject; }
    void SetSharedObject(Korv::IObject* object) override { sharedObject = object; }
    Korv::rational GetSkewAngle() override;

    void Serialize(Korv::CArchive& archive) override;

    // The engine, whose stages can also be run by themselves.
    CImagePreprocessingObjectsExtractor& Extractor() { return extractor; }

    // Whether the slot's image has taken in every change, once the regions are final.
    bool IsCurrent(const CImageSlot& slot) const;
    bool IsCurrent(const CGradientImagesSlot& slot) const;
    bool HasAllRegions() const;

private:
    friend class CImagePreprocessingObjectsExtractor;

    Korv::CPtr<const IPreprocessingImage> source;
    Korv::CPtr<const IXPageContent> content;
    Korv::CPtr<const Image::IRegion> region;
    Korv::CPtr<const IObjectsExtractionParams> params;
    Korv::CPtr<const IImagePreprocessingObjectsExtractionParams> preprocessingParams;
    CImagePreprocessingObjectsExtractor extractor{*this};
    CImageSlot colorSlot;
    CImageSlot graySlot;
    CImageSlot blackWhiteSlot;
    CGradientImagesSlot gradientImagesSlot;
    Korv::CPtr<ITextureRegions> textureRegions;
    Korv::CPtr<IGarbageRegions> garbageRegions;
    Korv::CPtr<IPorousTextRegions> porousTextRegions;
    Korv::CPtr<IMatrixPrinterRegions> matrixPrinterRegions;
    Korv::rational skewAngle = 0;
    bool areRegionsFinished = false;
    Korv::CPtr<Korv::IObject> sharedObject;

    // The three image slots, which every stored change makes stale.
    std::array<CImageSlot*, 3> imageSlots() { return {&colorSlot, &graySlot, &blackWhiteSlot}; }
    void markStale(TPreprocessingItem change);

    using COnDemand = void (CImagePreprocessingObjectsExtractor::*)();
    const Image::IImage* preparedImage(CImageSlot& slot, COnDemand onDemand);
    template<class Kind>
    const IPageRegions<Kind>* storedRegions(const Korv::CPtr<IPageRegions<Kind>>& regions, COnDemand onDemand);
    void loadStoredForm(Korv::CArchive& archive);
};

// Made on the result heap, with references to all that it is given.
Korv::CPtr<IImagePreprocessingObjects> MakeImagePreprocessingObjects(const IPreprocessingImage& source,
    const IXPageContent* content, const Image::IRegion* region, const IObjectsExtractionParams& params,
    const IImagePreprocessingObjectsExtractionParams& preprocessingParams);

} // namespace Pagora
