#include "Host/Json.h"
#include "Tests/Support/TestPage.h"

#include <gtest/gtest.h>

#include <sstream>

namespace Pagora::Testing {
namespace {

TEST(Json, WritesEachKindOfValueAsTheLibraryLaysItOut)
{
    using Host::CProperty;
    const CTestPage page{40, 30};
    Host::CFindings findings;
    findings.Kinds.push_back({Host::TKind::Words,
        {{{-3, 0, 12, 30},
             {{"vertical", true}, {"inverted", false}, {"textQuality", -1024}, {"slope", 0.1},
                 {"type", std::string_view("timingMark")}, {"types", std::vector<int>{3, -7}}}},
            {{1, 2, 3, 4}, {{"none", std::vector<int>{}}, {"angle", 1e-20}, {"whole", 2.0}}}}});
    findings.Kinds.push_back({Host::TKind::Lines, {}});
    findings.Kinds.push_back(
        {Host::TKind::Anchors, {{{0, 0, 1, 1}, {{"note", std::string_view("say \"\xC3\xA9\"\n\\")}}}}});
    findings.Metrics = Host::CTextMetrics{.LineHeight = 31};

    std::ostringstream out;
    Host::WriteJson(out, *page.BWImage(), findings);
    EXPECT_EQ(out.str(),
        R"({"width": 40, "height": 30, "resolution": 300,
 "objects": {
  "words": [
   {"rect":[-3,0,12,30],"vertical":true,"inverted":false,"textQuality":-1024,"slope":0.1,"type":"timingMark","types":[3,-7]},
   {"rect":[1,2,3,4],"none":[],"angle":1e-20,"whole":2.0}],
  "lines": [],
  "anchors": [
   {"rect":[0,0,1,1],"note":"say \")"
        "\xC3\xA9"
        R"(\"\n\\"}]},
 "metrics": {"lineHeight":31,"interlineDistance":-1,"wordSpacing":-1},
 "milliseconds": {}}
)");
}

} // namespace
} // namespace Pagora::Testing
