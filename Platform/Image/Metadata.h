// Facts about an image that travel with it: every copy and every transform of the image gets them too.
#pragma once

#include "Platform/Korv/Object.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace Image {

// Registered as "Image.RootMetadata".
class IMetadata : public virtual Korv::IObject {
public:
    virtual std::optional<int64_t> Find(std::string_view key) const = 0;
    virtual void Set(std::string_view key, int64_t value) = 0;
    virtual Korv::CPtr<IMetadata> Clone() const = 0;
};

Korv::CPtr<IMetadata> CreateMetadata();

// Not 0 for a page that was photographed rather than scanned.
inline constexpr std::string_view IsPhotoKey = "isPhoto";

} // namespace Image
