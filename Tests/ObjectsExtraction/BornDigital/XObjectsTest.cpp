#include "ObjectsExtraction/Src/BornDigital/XObjects.h"

#include "ObjectsExtraction/Src/Model/Params/ObjectsExtractionParams.h"
#include "Tests/ObjectsExtraction/BornDigital/XContentTest.h"

namespace Pagora::Testing {
namespace {

// Each kind is extracted on its first request and then kept: content that comes later reaches only the kinds not yet
// asked for.
TEST_F(CXContentTest, EachKindIsExtractedOnItsFirstRequestAndKept)
{
    const auto params = Korv::MakeObject<CObjectsExtractionParams>(TTextGraphicsType::Latin);
    content->AddTextRun(u"..........", {300, 800, 500, 806});
    content->AddTextRun(u"Contents", {600, 780, 760, 806});
    const auto objects =
        Korv::MakeObject<CXObjects>(*content, *converter, region, Resolution, *params, TXFiltering::Strict);

    // The final words leave out the leader, so the separators have been extracted with them.
    const CXTextWords& words = objects->GetTextWords();
    EXPECT_EQ(RectsOf(words), (std::vector<CSRect>{{600, 780, 760, 806}}));

    content->AddTextRun(u"Index", {600, 980, 700, 1006});
    content->AddLine({300, 1200}, {2100, 1200}, 4);
    content->AddAnnotation({1000, 1400, 1200, 1500});
    EXPECT_EQ(&objects->GetTextWords(), &words);
    EXPECT_EQ(RectsOf(objects->GetDottedSeparators()), (std::vector<CSRect>{{300, 800, 500, 806}}));
    EXPECT_TRUE(objects->GetBlackSeparators().IsEmpty());
    EXPECT_EQ(objects->GetAnnotations().Size(), 1);
}

} // namespace
} // namespace Pagora::Testing
