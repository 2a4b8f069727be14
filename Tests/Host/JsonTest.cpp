#include "Host/Json.h"
#include "Tests/Support/TestPage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <limits>
#include <sstream>
#include <string>
#include <utility>

#include <sys/resource.h>

namespace Pagora::Testing {
namespace {

// One kind whose objects the host has added to its report, as it adds those of a page.
Host::CFoundKind reported(Host::TKind kind, const std::vector<Host::CFoundObject>& objects)
{
    Host::CFoundKind found{kind};
    for (const Host::CFoundObject& object : objects)
        Host::AddToReport(found, object);
    return found;
}

std::string writtenJson(const Host::CFindings& findings)
{
    const CTestPage page{4, 4};
    std::ostringstream out;
    Host::WriteJson(out, *page.BWImage(), findings);
    return out.str();
}

TEST(Json, WritesEachKindOfValueAsTheLibraryLaysItOut)
{
    using Host::CProperty;
    const CTestPage page{40, 30};
    Host::CFindings findings;
    findings.Kinds.push_back(reported(Host::TKind::Words,
        {{{-3, 0, 12, 30},
             {{"vertical", true}, {"inverted", false}, {"textQuality", -1024}, {"slope", 0.1},
                 {"type", std::string_view("timingMark")}, {"types", std::vector<int>{3, -7}}}},
            {{1, 2, 3, 4}, {{"none", std::vector<int>{}}, {"angle", 1e-20}, {"whole", 2.0}}}}));
    findings.Kinds.push_back(reported(Host::TKind::Lines, {}));
    findings.Kinds.push_back(
        reported(Host::TKind::Anchors, {{{0, 0, 1, 1}, {{"note", std::string_view("say \"\xC3\xA9\"\n\\")}}}}));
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

// A kind with more objects than its report keeps in memory, and one after it; and the text of the first kind.
std::pair<std::string, std::string> writtenAndExpectedLongReport()
{
    constexpr int ObjectCount = 20000;
    std::vector<Host::CFoundObject> objects;
    std::string expected;
    for (int i = 0; i < ObjectCount; ++i) {
        objects.push_back({{i, 0, i + 1, 1}, {}});
        expected += (i == 0 ? "\n   " : ",\n   ") + std::string(R"({"rect":[)") + std::to_string(i) + ",0,"
            + std::to_string(i + 1) + ",1]}";
    }
    Host::CFindings findings;
    findings.Kinds.push_back(reported(Host::TKind::Components, objects));
    findings.Kinds.push_back(reported(Host::TKind::Words, {{{5, 6, 7, 8}, {}}}));
    return {writtenJson(findings),
        R"("components": [)" + expected + R"(],)" + "\n" + R"(  "words": [)" + "\n" + R"(   {"rect":[5,6,7,8]}])"};
}

// A page of noise has more objects than the report keeps in memory: the rest waits in a file, and comes back in order.
TEST(Json, KeepsTheOrderOfAReportLongerThanItsMemory)
{
    const auto [written, expected] = writtenAndExpectedLongReport();
    EXPECT_NE(written.find(expected), std::string::npos);
}

// Where the file stops taking text, here because the process may write no more than a part of the report, what it
// did take comes back from it and the rest from memory.
TEST(JsonDeathTest, KeepsAReportWholeWhereTheFileFails)
{
    const auto writeWithLittleRoom = [] {
        // Less than two writes' worth, so that the second is cut short.
        const rlimit littleRoom{100000, 100000};
        setrlimit(RLIMIT_FSIZE, &littleRoom);
        std::signal(SIGXFSZ, SIG_IGN);
        const auto [written, expected] = writtenAndExpectedLongReport();
        std::_Exit(written.find(expected) != std::string::npos ? 0 : 1);
    };
    EXPECT_EXIT(writeWithLittleRoom(), testing::ExitedWithCode(0), "");
}

// Every string, name or value, must come out as valid JSON that reads back as itself, escaped as the library escapes.
TEST(Json, EscapesEveryStringAndKeepsEveryNumber)
{
    using namespace std::string_view_literals;
    struct CCase {
        std::string_view Text;
        std::string_view Written;
    };
    const std::vector<CCase> cases{{"plain/text"sv, R"("plain/text")"sv}, {"\0"sv, R"("\u0000")"sv},
        {"\x01\x1F"sv, R"("\u0001\u001f")"sv}, {"\b\t\n\f\r"sv, R"("\b\t\n\f\r")"sv}, {"\x7F"sv, "\"\x7F\""sv},
        {"a\"b"sv, R"("a\"b")"sv}, {"a\\b"sv, R"("a\\b")"sv},
        {"\xE2\x80\x94 \xF0\x9F\x98\x80"sv, "\"\xE2\x80\x94 \xF0\x9F\x98\x80\""sv}};
    for (const CCase& test : cases) {
        Host::CFindings findings;
        findings.Kinds.push_back(reported(Host::TKind::Words, {{{0, 0, 1, 1}, {{test.Text, test.Text}}}}));
        const std::string written = writtenJson(findings);
        SCOPED_TRACE(std::string(test.Written));
        EXPECT_NE(
            written.find("{\"rect\":[0,0,1,1]," + std::string(test.Written) + ':' + std::string(test.Written) + '}'),
            std::string::npos)
            << written;
        const auto word = nlohmann::json::parse(written)["objects"]["words"].at(0);
        EXPECT_EQ(word.at(std::string(test.Text)), test.Text);
    }

    Host::CFindings findings;
    constexpr int Least = std::numeric_limits<int>::min(), Most = std::numeric_limits<int>::max();
    findings.Kinds.push_back(reported(Host::TKind::Barcodes,
        {{{Least, -1, Most, 0},
            {{"third", 1.0 / 3}, {"less", -0.0}, {"huge", -1e300}, {"least", Least},
                {"types", std::vector<int>{Least, Most}}}}}));
    const std::string written = writtenJson(findings);
    EXPECT_NE(written.find(R"({"rect":[-2147483648,-1,2147483647,0],"third":0.3333333333333333,"less":-0.0,)"
                           R"("huge":-1e+300,"least":-2147483648,"types":[-2147483648,2147483647]})"),
        std::string::npos)
        << written;
    EXPECT_TRUE(nlohmann::json::accept(written));
}

} // namespace
} // namespace Pagora::Testing
