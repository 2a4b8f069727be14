#include "Host/Json.h"

#include <nlohmann/json.hpp>

#include <ostream>

namespace Host {

namespace {

using CJson = nlohmann::ordered_json;

CJson jsonOf(const CFoundObject& object)
{
    CJson json{{"rect", {object.Rect.Left, object.Rect.Top, object.Rect.Right, object.Rect.Bottom}}};
    for (const CProperty& property : object.Properties)
        std::visit([&](const auto& value) { json[std::string(property.Name)] = value; }, property.Value);
    return json;
}

CJson jsonOf(const CTextMetrics& metrics)
{
    return {{"lineHeight", metrics.LineHeight}, {"interlineDistance", metrics.InterlineDistance},
        {"wordSpacing", metrics.WordSpacing}};
}

CJson jsonOf(const std::vector<CTiming>& timings)
{
    CJson json = CJson::object();
    for (const CTiming& timing : timings)
        json[std::string(timing.Name)] = std::round(timing.Milliseconds * 10) / 10;
    return json;
}

// The library's own layouts are one endless line or one number to a line; neither can be read or compared.
void writeKind(std::ostream& out, const CFoundKind& kind)
{
    out << "\n  " << CJson(InfoOf(kind.Kind).Name) << ": [";
    for (const CFoundObject& object : kind.Objects)
        out << (&object == kind.Objects.data() ? "\n   " : ",\n   ") << jsonOf(object);
    out << ']';
}

} // namespace

void WriteJson(std::ostream& out, const Image::IImage& page, const CFindings& findings)
{
    out << R"({"width": )" << page.GetWidth() << R"(, "height": )" << page.GetHeight() << R"(, "resolution": )"
        << Image::GetImageResolution(page) << ",\n \"objects\": {";
    for (const CFoundKind& kind : findings.Kinds) {
        out << (&kind == findings.Kinds.data() ? "" : ",");
        writeKind(out, kind);
    }
    out << '}';
    if (findings.Metrics)
        out << ",\n \"metrics\": " << jsonOf(*findings.Metrics);
    out << ",\n \"milliseconds\": " << jsonOf(findings.Timings) << "}\n";
}

} // namespace Host
