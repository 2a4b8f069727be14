/*
 * Gathers benchmark bodies while static objects are constructed, then pairs them with page files
 * and hands the pairs to Google Benchmark. The bodies wait in one list that the constructors fill
 * and `RegisterAll` reads, so registration has to follow static initialisation. A page is read and
 * binarised when a benchmark first asks for it, and stays in memory until another path is asked
 * for.
 */
#include "Benchmarks/Support/PageBenchmark.h"

#include "Toolset/Images/ImageFunctions.h"
#include "Toolset/Images/ImageTransforms.h"

#include <leptonica/allheaders.h>

#include <filesystem>

namespace Pagora {

namespace {

// A static inside a function is constructed on first use, so benchmark objects in other source
// files can add themselves whatever the order of static initialisation.
std::vector<std::pair<std::string, CPageBenchmark::TBody>>& addedBenchmarks()
{
    static std::vector<std::pair<std::string, CPageBenchmark::TBody>> benchmarks;
    return benchmarks;
}

Korv::CPtr<Image::IImage> readGrayImage(const std::string& path)
{
    constexpr int UsualResolution = 300;

    PIX* original = pixRead(path.c_str());
    if (original == nullptr)
        Korv::GenerateCheck(Korv::ERR_CANNOT_OPEN_FILE, path, "it is missing or no image");
    PIX* light = pixConvertTo8(original, false);
    // A file that states no resolution reads as 0; anything up to 1 counts as unknown and becomes
    // 300.
    const int resolution = pixGetXRes(original) > 1 ? pixGetXRes(original) : UsualResolution;
    const auto gray = CreateGrayImage(pixGetWidth(light), pixGetHeight(light), resolution);
    Image::CGrayImageWriter writer(*gray);
    for (int y = 0; y < writer.Height(); ++y) {
        // Leptonica keeps its rows in 32-bit words, and `l_getDataByte` picks the pixel out
        // whatever the machine's byte order. Ink is the complement of brightness: white 255
        // becomes 0, and black 0 becomes 255.
        const l_uint32* words = pixGetData(light) + ptrdiff_t{y} * pixGetWpl(light);
        int x = 0;
        for (uint8_t& ink : writer.Line(y))
            ink = static_cast<uint8_t>(~l_getDataByte(words, x++));
    }
    pixDestroy(&light);
    pixDestroy(&original);
    return gray;
}

std::string pageName(const std::string& path)
{
    return std::filesystem::path(path).stem();
}

// The reference is to a shared page that the next different path overwrites. The path is noted
// after loading, so if `LoadPage` throws, the old page and its path still match.
const CPage& currentPage(const std::string& path)
{
    static std::string loadedPath;
    static CPage page;
    if (path != loadedPath) {
        page = LoadPage(path);
        loadedPath = path;
    }
    return page;
}

} // namespace

CPage LoadPage(const std::string& path)
{
    const auto gray = readGrayImage(path);
    const auto blackWhite = BinarizeImage(*gray);
    return {pageName(path), gray, blackWhite};
}

std::chrono::duration<double> TimeYardstick(const Image::IImage& page)
{
    // The median of a few runs is not misled by one disturbed run.
    constexpr int RunCount = 7;
    constexpr int Connectivity = 8;

    const Image::CRleImageReader reader(page);
    PIX* pix = pixCreate(reader.Width(), reader.Height(), 1);
    for (int y = 0; y < reader.Height(); ++y) {
        for (const CRleStroke stroke : reader.Line(y))
            pixRasterop(pix, stroke.Start, y, stroke.Length(), 1, PIX_SET, nullptr, 0, 0);
    }
    std::array<std::chrono::duration<double>, RunCount> times;
    for (auto& time : times) {
        // Freeing the boxes stays outside the timed span, as does drawing the page above.
        const auto start = std::chrono::steady_clock::now();
        BOXA* boxes = pixConnCompBB(pix, Connectivity);
        time = std::chrono::steady_clock::now() - start;
        boxaDestroy(&boxes);
    }
    pixDestroy(&pix);
    std::sort(times.begin(), times.end());
    return times[RunCount / 2];
}

CPageBenchmark::CPageBenchmark(std::string name, TBody body)
{
    addedBenchmarks().emplace_back(std::move(name), std::move(body));
}

void CPageBenchmark::RegisterAll(const std::vector<std::string>& paths)
{
    // With the pages in the outer loop, the benchmarks of one page are registered side by side,
    // and the single page held by `currentPage` is not reloaded between them.
    for (const std::string& path : paths) {
        for (const auto& [name, body] : addedBenchmarks()) {
            // The path and body are captured by copy because the function runs after this loop has
            // ended. Loading happens before the body starts its timed loop.
            const auto run = [path, body = body](benchmark::State& state) { body(state, currentPage(path)); };
            benchmark::RegisterBenchmark((name + "/" + pageName(path)).c_str(), run)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
}

} // namespace Pagora
