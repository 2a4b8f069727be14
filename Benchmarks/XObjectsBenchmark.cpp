// The born-digital objects of a page of 60,000 drawings and 20,000 characters should take at most a second, and four
// times as many at most six times as long. Beside the raster, more than 60,000 drawings are dropped at once, so the
// growth is measured with the content alone too.
#include "ObjectsExtraction/Src/BornDigital/XExtractor.h"
#include "ObjectsExtraction/Src/Model/CallFrame.h"
#include "ObjectsExtraction/Src/Model/ModuleMemory.h"
#include "Platform/Korv/Factory.h"
#include "Platform/Objects/InMemoryXContent.h"
#include "Toolset/Images/Regions.h"

#include <benchmark/benchmark.h>

namespace Pagora {
namespace {

constexpr Korv::CSize PageSize{2480, 3508};
constexpr int Resolution = 300;
// The drawings stand in a grid of cells, each small enough for a form's tick or rule piece.
constexpr int CellColumns = 480;
constexpr Korv::CSize CellSize{5, 7};
constexpr int CharsPerRun = 50;
constexpr int RunsPerRow = 8;
constexpr Korv::CSize CharSize{6, 12};
constexpr int RowPitch = 16;

using AuxInfo::TVectorOperationKind;

// Rules, ticks, dots and dashes of several colours, and lines of text with leaders and fields among them.
Korv::CPtr<CInMemoryXPageContent> makeContent(int drawingCount, int charCount)
{
    const auto content = Korv::MakeObject<CInMemoryXPageContent>();
    for (int i = 0; i < drawingCount; ++i) {
        const int left = i % CellColumns * CellSize.Width;
        const int top = i / CellColumns * CellSize.Height;
        CInMemoryXVectorObject* object = nullptr;
        switch (i % 4) {
        case 0:
            object = &content->AddLine({left, top + 3}, {left + 4, top + 3});
            break;
        case 1:
            object = &content->AddLine({left + 2, top}, {left + 2, top + 6});
            break;
        case 2:
            object = &content->AddRectangle({left, top, left + 3, top + 3}, {.FilledNonZero = true});
            break;
        default:
            object = &content->AddLine({left, top + 5}, {left + 4, top + 5});
            object->Paint->DashPattern = {1, 1};
        }
        object->Paint->StrokeColor.Value = object->Paint->FillColor.Value = static_cast<uint32_t>(i % 7) * 0x202020;
    }

    constexpr std::u16string_view Texts[] = {u"Lorem ipsum dolor sit amet, consectetur adipiscing ",
        u"Contents and summary of the chapter.............12", u"Name and surname: ______________________________ "};
    for (int run = 0; run < charCount / CharsPerRun; ++run) {
        const int left = run % RunsPerRow * CharsPerRun * CharSize.Width;
        const int top = run / RunsPerRow * RowPitch;
        content->AddTextRun(Texts[run % std::size(Texts)].substr(0, CharsPerRun),
            {left, top, left + CharsPerRun * CharSize.Width, top + CharSize.Height});
    }
    return content;
}

// Arguments: the number of drawings, and whether only the content is looked at.
void extractXObjects(benchmark::State& state)
{
    const int drawingCount = static_cast<int>(state.range(0));
    const bool isOnlyX = state.range(1) != 0;
    const auto content = makeContent(drawingCount, drawingCount / 3);
    const auto converter =
        Korv::CreateObject<Image::ICoordinatesConvertersCreator>("Image.CoordinatesConvertersCreator")
            ->CreateIdentity(PageSize);
    const auto region = CreateRegionFromRect(Korv::CRect(PageSize));
    const CModuleMemory memory;
    int drawingsLeft = 0;
    for ([[maybe_unused]] auto iteration : state) {
        const CApiCallFrame frame;
        const CXExtractor extractor({*content, *converter, *region, Resolution, !isOnlyX, isOnlyX}, nullptr);
        const auto firstPassWords = extractor.ExtractTextWords({}, CXBlackSeparators(), CXDottedSeparators());
        const CXGraphics graphics = extractor.ExtractAll(*firstPassWords);
        const auto words = extractor.ExtractTextWords({}, *graphics.BlackSeparators, *graphics.DottedSeparators);
        drawingsLeft = graphics.VectorImages->Size();
        benchmark::DoNotOptimize(words->Size());
    }
    state.counters["drawingsLeft"] = drawingsLeft;
}

BENCHMARK(extractXObjects)
    ->ArgNames({"drawings", "onlyX"})
    ->Args({60000, 0})
    ->Args({240000, 0})
    ->Args({60000, 1})
    ->Args({240000, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Pagora
