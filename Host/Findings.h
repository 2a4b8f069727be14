// What was found on a page, as plain values that outlive the module. Everything is in pixels of the page.
#pragma once

#include "Host/Kinds.h"
#include "Platform/Image/Image.h"

#include <optional>
#include <variant>
#include <vector>

namespace Host {

struct CProperty {
    std::string_view Name;
    std::variant<bool, int, double, std::string_view, std::vector<int>> Value;
};

struct CFoundObject {
    Korv::CRect Rect;
    std::vector<CProperty> Properties;
};

struct CFoundKind {
    TKind Kind;
    std::vector<CFoundObject> Objects;
};

// Each is -1 when the page does not tell.
struct CTextMetrics {
    int LineHeight = -1;
    int InterlineDistance = -1;
    int WordSpacing = -1;
};

struct CTiming {
    std::string_view Name;
    double Milliseconds;
};

struct CFindings {
    std::vector<CFoundKind> Kinds;
    std::optional<CTextMetrics> Metrics;
    Korv::CPtr<const Image::IImage> PreparedImage;
    std::vector<CTiming> Timings;
};

} // namespace Host
