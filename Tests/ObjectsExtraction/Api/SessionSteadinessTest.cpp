/*
 * Checks that a session carries nothing over from one page to the next. A text page is extracted
 * first as the reference, then pages of very different kinds go through the same session, and the
 * text page must again give equal words, lines and separators. The comparison covers rectangles
 * and their order.
 */
#include "ObjectsExtraction/Inc/PlainPageImage.h"
#include "Tests/Support/ModuleTest.h"
#include "Tests/Support/TestPage.h"

namespace Pagora::Testing {
namespace {

// What a host reads back from a page: its words, lines and black separators, in the order given.
struct CPageObjects {
    std::vector<CSRect> Words;
    std::vector<CSRect> Lines;
    std::vector<CSRect> Separators;

    // The vectors are compared element by element, so the same rectangles in another order count
    // as a difference.
    bool operator==(const CPageObjects&) const = default;
};

class SessionSteadiness : public CModuleTest {
protected:
    // Runs the whole path of a host: extraction first, then line building from the extracted words
    // and separators. Only rectangles are copied into the result, so nothing of the extraction
    // lives on between calls except what the session itself keeps.
    CPageObjects extract(const Image::IImage& image)
    {
        const auto images = Korv::MakeObject<CImageSet>(Korv::CPtr<const Image::IImage>(&image));
        const Korv::CPtr<IExtractedObjects> objects =
            session->ExtractObjects(Korv::MakeObject<CPlainPageImage>(images), nullptr, nullptr, 0);
        CPageObjects found;
        // These are plain pointers into the containers of the extracted objects, which must
        // therefore stay alive until the lines are built.
        std::vector<const CWordFragment*> words;
        // Horizontal words go before vertical ones in every run, which keeps the order comparable.
        // The separators below follow the same rule.
        for (const auto* container : {objects->GetHorzWordFragments(), objects->GetVertWordFragments()}) {
            for (const CWordFragment* word : *container) {
                words.push_back(word);
                found.Words.push_back(word->Rect());
            }
        }
        std::vector<const CRectangularObject*> separators;
        for (const auto* container : {objects->GetHorzBlackSeparators(), objects->GetVertBlackSeparators()}) {
            for (const CRectangularObject* separator : *container) {
                separators.push_back(separator);
                found.Separators.push_back(separator->Rect());
            }
        }
        const Korv::CPtr<CLineFragments> lines = session->BuildLineFragments(words, separators, objects.Get(),
            extraction->CreateLineFragmentsBuilderingParams(TTextGraphicsType::Latin),
            extraction->CreateLineFragmentsFilteringParams());
        for (const CLineFragment* line : *lines)
            found.Lines.push_back(line->Rect());
        return found;
    }

    static Korv::CPtr<Image::IImage> textPage()
    {
        CTestPage page(1400, 700);
        page.Text({60, 100},
            "Traders came by sea, bringing cloth and copper\n"
            "for wool, and left with more than they brought.",
            {.Points = 10});
        // A rule of 1240 x 4 pixels between the two paragraphs gives the page its black separator.
        page.Fill({60, 250, 1300, 254});
        page.Text({60, 330}, "A second paragraph under the rule.", {.Points = 14});
        return page.BWImage();
    }

    // Pages unlike the first one, each of which leaves something different behind if anything is kept.
    static std::vector<Korv::CPtr<Image::IImage>> otherPages()
    {
        std::vector<Korv::CPtr<Image::IImage>> pages;
        CTestPage noisy(900, 600, 200);
        noisy.Noise(noisy.Rect(), 0.3, 7);
        pages.push_back(noisy.BWImage());
        CTestPage inverted(1600, 900);
        inverted.Text({100, 200}, "White letters on a black band", {.Points = 16});
        // The band is inverted after the text is drawn, which turns the letters white on black.
        // The rule and the text added afterwards stay black on white.
        inverted.Invert({60, 120, 1500, 300}).Fill({800, 400, 804, 880});
        inverted.Text({100, 600}, "beside a column rule", {.Points = 9});
        pages.push_back(inverted.BWImage());
        CTestPage vertical(700, 1400, 600);
        vertical.Text({200, 100}, "upright column", {.Points = 8, .Orientation = TOrientation::Vertical});
        pages.push_back(vertical.BWImage());
        // A tiny page without ink covers the case in which there is nothing to find.
        pages.push_back(CTestPage(50, 50).BWImage());
        return pages;
    }
};

TEST_F(SessionSteadiness, GivesAPageTheSameObjectsWhateverCameBefore)
{
    const auto page = textPage();
    const CPageObjects first = extract(*page);
    // Without these checks two empty results would compare equal and the test would pass without
    // proving anything.
    ASSERT_FALSE(first.Words.empty());
    ASSERT_FALSE(first.Lines.empty());
    ASSERT_FALSE(first.Separators.empty());

    const auto others = otherPages();
    // The results of the other pages are dropped, as only their effect on the session matters.
    // Three rounds of four pages also show state that builds up slowly, because the text page is
    // checked after each round.
    for (int round = 0; round < 3; ++round) {
        for (const auto& other : others)
            extract(*other);
        EXPECT_EQ(extract(*page), first) << "after round " << round;
    }
}

} // namespace
} // namespace Pagora::Testing
