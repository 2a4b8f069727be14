/*
 * Turns a found object into the named values of the report, with the overload chosen by the class
 * of the object. The names are string literals, and qualities are unwrapped to their plain values.
 */
#include "Host/Properties.h"

namespace Host {

using namespace Pagora;

CProperties PropertiesOf(const CRasterComponent& component)
{
    return {{"blackPixels", component.Properties().BlackPixelCount}, {"loops", component.Properties().LoopCount}};
}

CProperties PropertiesOf(const CWordFragment& word)
{
    return {{"vertical", word.IsVertical()}, {"inverted", word.IsInverted()},
        {"textQuality", word.TextQuality().Value()}, {"punctuationQuality", word.PunctuationQuality().Value()}};
}

CProperties PropertiesOf(const CLineFragment& line)
{
    return {{"vertical", line.IsVertical()}, {"inverted", line.IsInverted()},
        {"textQuality", line.TextQuality().Value()}, {"words", line.WordCount()}};
}

CProperties PropertiesOf(const CSkewedWordFragment& word)
{
    return {{"slope", word.Skew()}};
}

CProperties PropertiesOf(const CInvertedZone& zone)
{
    return {{"quality", zone.Quality().Value()}};
}

CProperties PropertiesOf(const CCheckmark& checkmark)
{
    // Every type other than Round is reported as square.
    const std::string_view type = checkmark.Type() == TCheckmarkType::Round ? "round" : "square";
    return {{"type", type}, {"quality", checkmark.Quality().Value()}};
}

CProperties PropertiesOf(const CAnchor& anchor)
{
    // The enumerator's number is the index, so the names must stay in the order of the
    // enumerators. A number above 4 makes at() throw std::out_of_range instead of reading past the
    // array.
    constexpr std::array<std::string_view, 5> Types{"corner", "cross", "filled", "timingMark", "none"};
    constexpr std::array<std::string_view, 5> Corners{"topLeft", "topRight", "bottomLeft", "bottomRight", "none"};
    return {{"type", Types.at(static_cast<size_t>(anchor.Type()))},
        {"orientation", Corners.at(static_cast<size_t>(anchor.Orientation()))}, {"quality", anchor.Quality().Value()}};
}

CProperties PropertiesOf(const CBarcode& barcode)
{
    // Each type goes out as its integer, in the order in which the barcode lists them.
    return {{"angle", barcode.Angle()}, {"types", std::vector<int>(barcode.Types().begin(), barcode.Types().end())}};
}

// A face adds no values of its own, but the overload lets callers treat it like the other kinds.
CProperties PropertiesOf(const CFace&)
{
    return {};
}

} // namespace Host
