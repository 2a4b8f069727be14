#include "ObjectsExtraction/Inc/PlainPageImage.h"
#include "Tests/Support/ModuleTest.h"
#include "Tests/Support/TestPage.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Pagora::Testing {
namespace {

using enum TTextGraphicsType;

// A word counts as text from this quality in every script's rules.
constexpr int MinTextQuality = 512;

// Two rows of words for one script. The drawing kit has Latin and some CJK letters only, so the pages of the other
// scripts print Latin letters (look-alikes of the script's own where it has them): they still go through that script's
// classifiers and line rules, which must take clean print for text.
struct CScriptPage {
    TTextGraphicsType Script;
    std::string Rows;
};

const CScriptPage Samples[] = {
    {Latin, "Deliver by post\nPlease sign here"},
    {Cyrillic, "MOCKBA CAXAP\nKOMETA TOPT"},
    {Greek, "KINHMA TOMATA\nAIMA OMHPOS"},
    {Hebrew, "Shalom olam\nSefer ktav"},
    {Arabic, "Kitab salam\nMadina qalam"},
    {Thai, "Sawasdee krap\nMuang thai"},
    {Bangla, "Bangla bhasa\nNodi amar"},
    {Burmese, "Mingalaba lay\nYangon myo"},
    {Chinese, "中国人 大学生\n明日 読書"},
    {Japanese, "東京の大学 日本語\nこの本 話"},
    // Rows of two two-letter words would read as columns just as well, and the filter keeps the columns then.
    {Korean, "한글 국어 한글 국어\n국어 한글 국어 한글"},
};

// Whether the two rectangles share half their union.
bool Matches(const CSRect& found, const CSRect& known)
{
    const int64_t common = (found & known).Area();
    return 2 * common >= found.Area() + known.Area() - common;
}

// Whether the horizontal words that rate as text hold nearly all the ink of the known word. A fragment may join close
// words, or hold a single hieroglyph; an i-dot left on its own is not text.
bool IsText(const Image::IImage& page, const CWordFragments& words, const CSRect& known)
{
    constexpr int TextShare = 95; // percent of the ink
    int textInk = 0;
    for (const CWordFragment* word : words)
        if (word->TextQuality().Value() >= MinTextQuality && !(word->Rect() & known).IsEmpty())
            textInk += CountBlackPixels(page, word->Rect() & known);
    return 100 * textInk >= TextShare * CountBlackPixels(page, known);
}

class ScriptPages : public CModuleTest {
protected:
    // The words and lines of a page, extracted and joined as a host does for the script.
    void Extract(TTextGraphicsType script, const Image::IImage& image)
    {
        scriptSession = extraction->CreateObjectsExtractionSession(
            extraction->NormaliseParams(extraction->CreateObjectsExtractionParams(script)));
        objects = scriptSession->ExtractObjects(
            Korv::MakeObject<CPlainPageImage>(Korv::MakeObject<CImageSet>(&image)), nullptr, nullptr, 0);
        words.clear();
        for (const auto* container : {objects->GetHorzWordFragments(), objects->GetVertWordFragments()})
            words.insert(words.end(), container->begin(), container->end());
        const auto filtering = extraction->CreateLineFragmentsFilteringParams();
        filtering->SetOption3(IsCjkTextGraphicsType(script));
        lines = scriptSession->BuildLineFragments(
            words, {}, objects, extraction->CreateLineFragmentsBuilderingParams(script), filtering);
    }

    bool HasLineOver(const CSRect& row) const
    {
        return std::ranges::any_of(*lines, [&](const CLineFragment* line) { return Matches(line->Rect(), row); });
    }

    Korv::CPtr<IObjectsExtractionSession> scriptSession;
    Korv::CPtr<IExtractedObjects> objects;
    std::vector<const CWordFragment*> words;
    Korv::CPtr<CLineFragments> lines;
};

// A small clean page of each script family, with the shipped models: every word is text, and each row is one line.
TEST_F(ScriptPages, GiveTheirWordsAsTextAndALinePerRow)
{
    constexpr Korv::CPoint Origin{60, 100};
    // The kit starts a new row 1.2 em further down; at 12 points and 300 dpi an em is 50 pixels.
    constexpr int RowPitch = 60;

    for (const CScriptPage& sample : Samples) {
        SCOPED_TRACE(sample.Rows);
        CTestPage page(1000, 260);
        const std::vector<CSRect> known = page.Text(Origin, sample.Rows);
        const Korv::CPtr<Image::IImage> image = page.BWImage();
        Extract(sample.Script, *image);
        ASSERT_EQ(objects->GetReductionLevel(), 0);

        std::vector<CSRect> rows;
        for (const CSRect& word : known) {
            EXPECT_TRUE(IsText(*image, *objects->GetHorzWordFragments(), word)) << ::testing::PrintToString(word);
            const size_t row = (word.Center().Y - Origin.Y + RowPitch) / RowPitch;
            rows.resize(std::max(rows.size(), row + 1));
            rows[row] = rows[row].IsEmpty() ? word : (rows[row] | word);
        }
        ASSERT_EQ(rows.size(), 2u);
        for (const CSRect& row : rows)
            EXPECT_TRUE(HasLineOver(row)) << ::testing::PrintToString(row);
    }
}

} // namespace
} // namespace Pagora::Testing
