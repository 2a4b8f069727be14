#pragma once

#include "Platform/Image/CoordinatesConverter.h"
#include "Platform/Image/Image.h"
#include "Platform/Korv/EnumNames.h"

namespace Pagora {

// The kinds from 7 on are outputs of the detection networks.
enum class TProbabilityImageType {
    Kind0,
    Kind1,
    Kind2,
    Kind3,
    Kind4,
    Kind5,
    Kind6,
    Kind7,
    Kind8,
    Kind9,
    Kind10,
    Kind11
};

inline constexpr int ProbabilityImageTypeCount = static_cast<int>(TProbabilityImageType::Kind11) + 1;

inline Korv::CNamedValues NamesOf(TProbabilityImageType)
{
    using enum TProbabilityImageType;
    static constexpr Korv::CNamedValue names[] = {{Kind0, "Kind0"}, {Kind1, "Kind1"}, {Kind2, "Kind2"},
        {Kind3, "Kind3"}, {Kind4, "Kind4"}, {Kind5, "Kind5"}, {Kind6, "Kind6"}, {Kind7, "Kind7"}, {Kind8, "Kind8"},
        {Kind9, "Kind9"}, {Kind10, "Kind10"}, {Kind11, "Kind11"}};
    return names;
}

// How likely each place of the page is to hold something, as a gray image of any size.
class CProbabilityImage : public Korv::CFastObject {
public:
    CProbabilityImage(Korv::CPtr<const Image::IImage> image, Korv::CPtr<const Image::ICoordinatesConverter> converter) :
        image(std::move(image)), converter(std::move(converter))
    {}

    const Image::IImage* GetImage() const { return image; }
    // From the working frame to the image.
    const Image::ICoordinatesConverter* GetCoordinatesConverter() const { return converter; }

private:
    Korv::CPtr<const Image::IImage> image;
    Korv::CPtr<const Image::ICoordinatesConverter> converter;
};

} // namespace Pagora
