#include "Toolset/Merging/ConnectedComponentsBasedBuilder.h"

#include "Tests/Toolset/Merging/Boxes.h"

#include <gmock/gmock.h>

#include <set>

namespace Pagora {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

// Gives the listed pairs and groups exactly the minimum, and all others the best quality.
struct CScriptedCalculator : IConnectedComponentsBasedMergeQualityCalculator<CBox> {
    std::set<std::string> Borderline;
    std::vector<std::string> Pairs;
    std::vector<std::string> Groups;

    CQuality CalculateQuality(const CBox& first, const CBox& second, CQuality minQuality) override
    {
        return Borderline.contains(Pairs.emplace_back(first.Name + second.Name)) ? minQuality : BestQuality;
    }

    CQuality CalculateComponentQuality(std::span<const CBox* const> boxes, CQuality minQuality) override
    {
        std::string& names = Groups.emplace_back();
        for (const CBox* box : boxes)
            names += box->Name;
        return Borderline.contains(names) ? minQuality : BestQuality;
    }
};

TEST(ConnectedComponentsBasedBuilder, MergesWholeGroupsThatBeatTheMinimum)
{
    // One row, "a c b d e f g", in which only adjacent boxes are neighbours.
    std::vector<CSRect> rects;
    for (const int place : {0, 2, 1, 3, 4, 5, 6})
        rects.emplace_back(10 * place, 0, 10 * place + 10, 10);
    CBoxMap map(rects, {.Factor = 1, .Min = 1, .Max = 1});

    CScriptedCalculator calculator;
    calculator.Borderline = {"bd", "de", "efg"};
    CConnectedComponentsBasedBuilder<CBox>(calculator).Build(map.Container);

    EXPECT_THAT(calculator.Pairs, UnorderedElementsAre("ac", "bc", "bd", "de", "ef", "fg"));
    EXPECT_THAT(calculator.Groups, ElementsAre("acb", "efg"));
    EXPECT_THAT(map.Names(), ElementsAre("d", "e", "f", "g", "((ac)b)"));
}

} // namespace
} // namespace Pagora
