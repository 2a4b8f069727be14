#pragma once

#include "ObjectsExtraction/Inc/AuxiliaryImages.h"
#include "ObjectsExtraction/Src/Raster/AccessoryItem.h"
#include "Platform/Objects/GradientRleImage.h"

namespace Pagora {

// The two gradient images of a page, which travel with the page image. Only loading changes the object.
// Registered as "Pagora.GradientImages".
class CGradientImages final : public CAccessoryItem<IGradientImages> {
public:
    // Of the calculation that this module makes.
    static constexpr int CurrentVersion = 1;
    static constexpr int EmptyVersion = -1;
    // Both strengths have it in an empty object, and in one loaded from the first stored form.
    static constexpr int UnknownStrength = -1;

    // Empty, to be loaded. Every copy of it is null.
    CGradientImages() = default;
    // The images have one size and resolution, and the low strength is not above the typical one.
    CGradientImages(int version, Korv::CPtr<const CGradientRleImage> horizontal,
        Korv::CPtr<const CGradientRleImage> vertical, int lowStrength, int typicalStrength);

    bool IsValid() const override { return true; }
    bool IsCompatibleWithImageSize(Korv::CSize size) const override;
    CDataPtr CreateStretchedCopy(Korv::CSize size, int resolution) const override;
    // A quarter turn exchanges the two images, so that each still marks the edges that it is named for.
    CDataPtr CreateRotatedCopy(const Korv::rational& degrees) const override;
    CDataPtr CreateMirroredCopy(Image::TMirrorDirection direction) const override;
    CDataPtr CreateInvertedCopy() const override;
    CDataPtr CreateCutCopy(const Image::IRegion& region) const override;

    int GetVersion() const override { return content.Version; }
    const CGradientRleImage* GetHorizontalGradientImage() const override { return content.Horizontal; }
    const CGradientRleImage* GetVerticalGradientImage() const override { return content.Vertical; }
    Korv::CPtr<const IGradientImages> CreateRestrictedCopy(const Image::IRegion& region) const override;
    int GetLowStrength() const override { return content.LowStrength; }
    int GetTypicalStrength() const override { return content.TypicalStrength; }

    // Storing an empty object is an internal error. Damaged data raises ERR_BAD_ARCHIVE and changes nothing.
    void Serialize(Korv::CArchive& archive) override;

private:
    struct CContent {
        int Version = EmptyVersion;
        Korv::CPtr<const CGradientRleImage> Horizontal;
        Korv::CPtr<const CGradientRleImage> Vertical;
        int LowStrength = UnknownStrength;
        int TypicalStrength = UnknownStrength;

        bool IsBuilt() const;
    };

    CContent content;

    bool isEmpty() const { return content.Version == EmptyVersion; }
    const Image::IImage& horizontalImage() const { return Korv::NotNull(content.Horizontal->GetImage()); }
    template<class Transform>
    Korv::CPtr<CGradientImages> transformed(Transform transform) const;
};

// The gradient images of a page, in the memory of the module's caller. Null unless the page is gray and at least 7
// pixels on each side.
Korv::CPtr<CGradientImages> BuildGradientRleImages(const Image::IImage& page);

} // namespace Pagora
