// What was found on a page, as plain values that outlive the module. Everything is in pixels of the page.
#pragma once

#include "Host/Kinds.h"
#include "Host/SpooledText.h"
#include "Platform/Image/Image.h"

#include <optional>
#include <string>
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

// The objects of one kind are kept as the report's text, made as each is found: on a page of noise their properties
// would take twice the room as values.
struct CFoundKind {
    TKind Kind;
    // The objects, one to a line, each after its line break and the comma of the one before.
    CSpooledText Report;
    // Kept only for an overlay.
    std::vector<Korv::CRect> Rects;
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
