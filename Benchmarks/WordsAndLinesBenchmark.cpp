// From a black-and-white page to its filtered lines, with scripted classifiers in place of the trained ones.
// Four times the text should take at most five times as long.
#include "ObjectsExtraction/Src/Classifiers/ObjectClassifier.h"
#include "ObjectsExtraction/Src/Model/ModuleMemory.h"
#include "ObjectsExtraction/Src/Raster/RasterComponentsExtractor.h"
#include "ObjectsExtraction/Src/Text/LinesBuilder.h"
#include "ObjectsExtraction/Src/Text/LinesFilter.h"
#include "ObjectsExtraction/Src/Text/WordsBuilder.h"
#include "Tests/Support/ScriptedClassifiers.h"
#include "Tests/Support/TestPage.h"
#include "Toolset/Images/ImageTransforms.h"

#include <benchmark/benchmark.h>

namespace Pagora {
namespace {

constexpr int Resolution = 300;
constexpr TTextGraphicsType Script = TTextGraphicsType::Latin;

// Columns of 10 point text.
Korv::CPtr<Image::IImage> printPage(int columnCount, int rowCount)
{
    // Ten points at 300 dpi are about 42 pixels, so a pitch of 50 leaves a narrow gap between
    // rows. Two columns of 60 rows make a page of 2600 by 3200 pixels.
    constexpr int Margin = 100, ColumnPitch = 1200, RowPitch = 50;
    const std::string_view rows[] = {"The quick brown fox jumps over the lazy dog, and",
        "every line of this page is printed in plain type", "of ten points. Its punctuation, such as commas,"};
    Testing::CTestPage page(2 * Margin + columnCount * ColumnPitch, 2 * Margin + rowCount * RowPitch, Resolution);
    for (int column = 0; column < columnCount; ++column) {
        for (int row = 0; row < rowCount; ++row)
            page.Text(
                {Margin + column * ColumnPitch, Margin + row * RowPitch}, rows[(row + column) % 3], {.Points = 10});
    }
    return page.BWImage();
}

// Called once for each orientation wanted, with the same components. Words are classified after
// they are built and before they are joined into lines.
CLineFragmentsList buildLines(const CRasterComponentsList& components, TOrientation orientation)
{
    CWordFragmentsList words;
    const CWordsBuilder builder({.Resolution = Resolution, .Orientation = orientation, .TextGraphicsType = Script});
    BuildWordFragmentsFromNodes(builder, components, words);
    CObjectClassifier(Resolution, {}, Script).Classify(words);

    CLineFragmentsList lines;
    CLinesBuilder({.Resolution = Resolution, .Script = Script, .Orientation = orientation})
        .BuildFromWordFragmentsList(words, nullptr, lines);
    return lines;
}

// The page and its transposed copy are made before the loop and so are not timed. Extraction,
// building and filtering all are.
void WordsAndLines(benchmark::State& state)
{
    const CModuleMemory memory;
    const Testing::CScriptedClassifiers classifiers;
    const auto page = printPage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const auto transposed = TransposeBWImage(*page);
    for (auto _ : state) {
        // Declared first in the iteration, so it is destroyed last, after the components and lines
        // made under it.
        const CApiCallFrame frame;
        const CRasterComponentsList components = CRasterComponentsExtractor(*page).Extract();
        CLineFragmentsList horizontal = buildLines(components, TOrientation::Horizontal);
        CLineFragmentsList vertical;
        // When vertical lines are not asked for, the filter still runs, with an empty vertical
        // list.
        if (state.range(2) != 0)
            vertical = buildLines(components, TOrientation::Vertical);
        CLinesFilter(*page, *transposed, {.Resolution = Resolution}).Filter(nullptr, horizontal, vertical);
        // Assigned, not added up, so the counters show the last iteration's lines left by the
        // filter.
        state.counters["horizontal"] = horizontal.Count();
        state.counters["vertical"] = vertical.Count();
    }
}
// The first size has 30 rows of text in all; the other two have 120, once as 2 columns of 60 and
// once as a single column. Either one against the first gives the fourfold growth, and the last
// argument repeats the three sizes with vertical lines as well.
BENCHMARK(WordsAndLines)
    ->ArgNames({"columns", "rows", "bothWays"})
    ->Args({1, 30, 0})
    ->Args({2, 60, 0})
    ->Args({1, 120, 0})
    ->Args({1, 30, 1})
    ->Args({2, 60, 1})
    ->Args({1, 120, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Pagora

// The pages are printed by the program itself, so the library's stock `main` is enough and no page
// files are read.
BENCHMARK_MAIN();
