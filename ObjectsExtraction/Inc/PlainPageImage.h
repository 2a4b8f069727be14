// Ready-made implementations of the page interfaces, which only hold what they are given.
//
//     const auto images = Korv::MakeObject<CImageSet>(blackAndWhite);
//     images->GrayImage = gray;
//     const auto page = Korv::MakeObject<CPlainPageImage>(images);
#pragma once

#include "ObjectsExtraction/Inc/AuxiliaryImages.h"
#include "ObjectsExtraction/Inc/PageImage.h"

namespace Pagora {

// A scanned page unless told otherwise. The fields must not change once the set has been handed to the module.
class CImageSet : public IPreprocessingImage {
public:
    Korv::CPtr<const Image::IImage> ColorImage;
    Korv::CPtr<const Image::IImage> GrayImage;
    Korv::CPtr<const Image::IImage> BWImage;
    Korv::CPtr<const IGradientImages> GradientImages;
    Korv::CPtr<const ILowResGrayImage> LowResGrayImage;
    bool PhotoFlag = false;
    bool AuxiliaryFlag = false;
    int CodeB = PageCodeB::Scan;
    int CodeA = PageCodeA::Default;
    Korv::CPtr<const Image::ICoordinatesConverter> ContentConverter;

    explicit CImageSet(Korv::CPtr<const Image::IImage> bwImage = nullptr) : BWImage(std::move(bwImage)) {}

    const Image::IImage* GetColorImage() const override { return ColorImage; }
    const Image::IImage* GetGrayImage() const override { return GrayImage; }
    const Image::IImage* GetBWImage() const override { return BWImage; }
    const IGradientImages* GetGradientImages() const override { return GradientImages; }
    const ILowResGrayImage* GetLowResGrayImage() const override { return LowResGrayImage; }
    bool IsPhoto() const override { return PhotoFlag; }
    bool GetAuxiliaryFlag() const override { return AuxiliaryFlag; }
    int GetPageCodeB() const override { return CodeB; }
    int GetPageCodeA() const override { return CodeA; }
    const Image::ICoordinatesConverter* GetContentConverter() const override { return ContentConverter; }
};

// The images of a set as they are: not cleaned, and with no texture regions.
class CPlainPageImage : public IPageImage {
public:
    explicit CPlainPageImage(Korv::CPtr<const IPreprocessingImage> images) : images(std::move(images)) {}

    const Image::IImage* GetColorImage() override { return images->GetColorImage(); }
    const Image::IImage* GetGrayImage() override { return images->GetGrayImage(); }
    const Image::IImage* GetBWImage() override { return images->GetBWImage(); }
    const Image::IImage* GetPageImage() override { return images->GetBWImage(); }
    const IGradientImages* GetGradientImages() override { return images->GetGradientImages(); }
    const ITextureRegions* GetTextureRegions() override { return textureRegions; }
    int GetPageCodeA() override { return images->GetPageCodeA(); }
    int GetPageCodeB() override { return images->GetPageCodeB(); }
    const IPreprocessingImage* GetImageSet() override { return images; }
    Image::CImageInfo GetImageInfo() override { return Korv::NotNull(GetPageImage()).GetInfo(); }

private:
    // Not the module's collection, so that a page can be made before the module is loaded and outlive it.
    class CNoRegions : public ITextureRegions {
    public:
        int GetCount() const override { return 0; }
        ITextureRegion* GetAt(int) const override { Korv::GenerateInternalError(); }
        void InsertAt(ITextureRegion*, int) override { Korv::GenerateInternalError(); }
        void DeleteAt(int) override { Korv::GenerateInternalError(); }
        void DeleteAll() override {}
    };

    Korv::CPtr<const IPreprocessingImage> images;
    Korv::CPtr<const ITextureRegions> textureRegions = Korv::MakeObject<CNoRegions>();
};

} // namespace Pagora
