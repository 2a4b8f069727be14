#include "Host/Json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <ostream>
#include <span>
#include <string>

namespace Host {

namespace {

using CJson = nlohmann::ordered_json;

// An object as the JSON library lays one out on a single line, written straight into the text: on a page of noise,
// building a document for each of its hundreds of thousands of objects took a tenth of the whole run.
class CObjectText {
public:
    explicit CObjectText(std::string& text) : text(text) {}

    void Append(const CFoundObject& object)
    {
        text += R"({"rect":[)";
        appendInts(std::array{object.Rect.Left, object.Rect.Top, object.Rect.Right, object.Rect.Bottom});
        text += ']';
        for (const CProperty& property : object.Properties) {
            text += ',';
            appendString(property.Name);
            text += ':';
            std::visit([this](const auto& value) { appendValue(value); }, property.Value);
        }
        text += '}';
    }

private:
    std::string& text;

    void appendValue(bool value) { text += value ? "true" : "false"; }
    void appendValue(int value)
    {
        std::array<char, 16> digits{};
        const auto end = std::to_chars(digits.begin(), digits.end(), value).ptr;
        text.append(digits.begin(), end);
    }
    // Numbers with a fraction, and text that needs escaping, are few: the library writes those.
    void appendValue(double value) { text += CJson(value).dump(); }
    void appendValue(std::string_view value) { appendString(value); }
    void appendValue(const std::vector<int>& values)
    {
        text += '[';
        appendInts(values);
        text += ']';
    }

    void appendInts(std::span<const int> values)
    {
        for (const int& value : values) {
            if (&value != values.data())
                text += ',';
            appendValue(value);
        }
    }

    void appendString(std::string_view value)
    {
        if (!std::ranges::all_of(value, [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; })) {
            text += CJson(value).dump();
            return;
        }
        text += '"';
        text += value;
        text += '"';
    }
};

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

} // namespace

// The library's own layouts are one endless line or one number to a line; neither can be read or compared.
void AddToReport(CFoundKind& kind, const CFoundObject& object)
{
    const bool isFirst = kind.Report.IsEmpty();
    kind.Report.Append([&](std::string& text) {
        text += isFirst ? "\n   " : ",\n   ";
        CObjectText(text).Append(object);
    });
}

void WriteJson(std::ostream& out, const Image::IImage& page, const CFindings& findings)
{
    out << R"({"width": )" << page.GetWidth() << R"(, "height": )" << page.GetHeight() << R"(, "resolution": )"
        << Image::GetImageResolution(page) << ",\n \"objects\": {";
    for (const CFoundKind& kind : findings.Kinds) {
        out << (&kind == findings.Kinds.data() ? "" : ",") << "\n  " << CJson(InfoOf(kind.Kind).Name) << ": [";
        kind.Report.WriteTo(out);
        out << ']';
    }
    out << '}';
    if (findings.Metrics)
        out << ",\n \"metrics\": " << jsonOf(*findings.Metrics);
    out << ",\n \"milliseconds\": " << jsonOf(findings.Timings) << "}\n";
}

} // namespace Host
