// The host as its users meet it: a program with arguments, output and an exit code.
#include "Host/ImageFiles.h"
#include "Tests/Support/TestPage.h"

#include <gmock/gmock.h>
#include <leptonica/allheaders.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

struct CRun {
    // Is -1 when the program did not exit by itself, for instance when a signal ended it.
    int ExitCode;
    std::string Output;
    std::string Errors;
};

// Each test works in a folder named after its process, made before the test and removed after it,
// so that test processes may run side by side. The helpers take names relative to that folder, and
// the program is started inside it.
class CommandLine : public testing::Test {
protected:
    const fs::path folder = fs::temp_directory_path() / ("pagora-host-test-" + std::to_string(getpid()));

    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override { fs::remove_all(folder); }

    std::string read(const std::string& name) const
    {
        std::ifstream file(folder / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the program is run on it.
    void write(const std::string& name, const std::string& bytes) const { std::ofstream(folder / name) << bytes; }

    CRun run(const std::string& arguments) const
    {
        // The arguments stay unquoted, so that the shell splits them into words. Both outputs land
        // in the test's folder as the files out and err, which each run overwrites.
        const std::string command = "cd '" + folder.string() + "' && '" PAGORA_HOST "' " + arguments + " >out 2>err";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read("out"), read("err")};
    }

    // A page of 200 dpi with one black box.
    void writePage(const std::string& name, int format, int depth) const
    {
        PIX* page = pixCreate(203, 120, depth);
        pixSetBlackOrWhite(page, L_SET_WHITE);
        // With one bit per pixel a set bit is black; at the greater depths black is zero, so there
        // the box is cleared instead. It covers columns 24 to 103 and rows 16 to 55.
        pixRasterop(page, 24, 16, 80, 40, depth == 1 ? PIX_SET : PIX_CLR, nullptr, 0, 0);
        pixSetResolution(page, 200, 200);
        ASSERT_EQ(pixWrite((folder / name).c_str(), page, format), 0);
        pixDestroy(&page);
    }

    // A refusal is an exit code, nothing on the standard output and exactly one line of complaint.
    // The tests expect code 1 for an image or overlay file that cannot be used and 2 for wrong
    // arguments.
    void expectRefused(const std::string& arguments, int exitCode, const std::string& complaint) const
    {
        const CRun result = run(arguments);
        EXPECT_EQ(result.ExitCode, exitCode) << arguments;
        EXPECT_EQ(result.Output, "") << arguments;
        EXPECT_THAT(result.Errors, HasSubstr(complaint));
        EXPECT_EQ(std::ranges::count(result.Errors, '\n'), 1) << result.Errors;
    }
};

TEST_F(CommandLine, ReadsEachFormatWholeAndRefusesItCutShort)
{
    const std::pair<int, int> formatsAndDepths[] = {{IFF_PNG, 1}, {IFF_PNG, 4}, {IFF_PNG, 16}, {IFF_PNG, 32},
        {IFF_TIFF_G4, 1}, {IFF_TIFF_ZIP, 8}, {IFF_JFIF_JPEG, 8}, {IFF_JFIF_JPEG, 32}, {IFF_PNM, 1}, {IFF_PNM, 8},
        {IFF_PNM, 32}};
    for (const auto& [format, depth] : formatsAndDepths) {
        SCOPED_TRACE(testing::Message() << "format " << format << ", depth " << depth);
        // The file's name has no extension, so the format can only be told from the bytes.
        writePage("page", format, depth);
        const CRun result = run("page --kinds components");
        ASSERT_EQ(result.ExitCode, 0) << result.Errors;
        const auto report = nlohmann::json::parse(result.Output);
        EXPECT_EQ(report["width"], 203);
        // A PNM file stores no resolution: the program then reports 300 and says something on the
        // error output, which stays empty for the other formats.
        EXPECT_EQ(report["resolution"], format == IFF_PNM ? 300 : 200);
        EXPECT_EQ(result.Errors.empty(), format != IFF_PNM);
        // The right and bottom edges are exclusive: 24 + 80 = 104, 16 + 40 = 56, and 80 * 40 =
        // 3200 black pixels. The JPEG pages must give these exact numbers too.
        EXPECT_EQ(report["objects"].dump(), R"({"components":[{"blackPixels":3200,"loops":0,"rect":[24,16,104,56]}]})");

        const std::string whole = read("page");
        // One cut loses half of the file, the other just its last 24 bytes. In a PNG that is more
        // than the 12 bytes of the closing chunk, so the chunk before it is hurt as well.
        for (const size_t size : {whole.size() / 2, whole.size() - 24}) {
            write("short", whole.substr(0, size));
            // The resolution is given so that a PNM file draws no remark about its lack of one,
            // which would break the rule of a single line.
            expectRefused("short --dpi 300 --kinds components", 1, "damaged");
        }
    }
}

TEST_F(CommandLine, SaysInOneLineWhatIsWrong)
{
    write("empty", "");
    write("text", "This is not an image at all.");
    // The data is complete, 40000 / 8 = 5000 bytes for each of 8 rows, so that the size alone is
    // at fault.
    write("huge", "P4\n40000 8\n" + std::string(40000, '\0'));
    expectRefused("missing", 1, "No such file");
    expectRefused("empty", 1, "empty");
    expectRefused("text", 1, "no PNG");
    expectRefused("huge", 1, "40000 x 8 pixels is too large");

    expectRefused("", 2, "IMAGE");
    expectRefused("text --quick", 2, "--quick");
    expectRefused("text --script Unknown", 2, "Unknown");
    expectRefused("text --kinds words,tables", 2, "tables");
    expectRefused("text --dpi 0", 2, "--dpi");
    EXPECT_THAT(run("--help").Output, testing::AllOf(HasSubstr("Bangla"), HasSubstr("matrixPrinterRegions")));
}

TEST_F(CommandLine, OverlayIsWrittenWholeOrNotAtAll)
{
    writePage("page", IFF_PNG, 1);
    ASSERT_EQ(run("--kinds components page --overlay overlay.png").ExitCode, 0);
    PIX* overlay = pixRead((folder / "overlay.png").c_str());
    int red = 0, green = 0, blue = 0;
    // This pixel lies one column left of the box, where the page is white. White has equal red and
    // blue, so more red than blue means that the overlay has drawn there.
    pixGetRGBPixel(overlay, 23, 30, &red, &green, &blue);
    pixDestroy(&overlay);
    EXPECT_GT(red, blue);

    // A folder already holds the name, so the overlay cannot be put there.
    fs::create_directory(folder / "taken");
    const auto countFiles = [&] { return std::distance(fs::directory_iterator(folder), {}); };
    // Counted after the first run, when out and err already exist; a larger count later would thus
    // mean that a partly written file was left behind.
    const auto before = countFiles();
    expectRefused("page --kinds components --overlay taken", 1, "cannot be written");
    EXPECT_EQ(countFiles(), before);
}

// Set solid, the descenders of one line reach the row above the capitals of the next, so that no line has a white
// margin of its own; each is text all the same.
TEST_F(CommandLine, FindsTheLinesOfSolidSetText)
{
    constexpr int LineCount = 6;
    constexpr int Pitch = 44;
    Pagora::Testing::CTestPage page(1400, 120 + LineCount * Pitch);
    for (int line = 0; line < LineCount; ++line)
        page.Text({60, 100 + line * Pitch}, "Typography yields plainly legible pages of jumpy glyphs");
    Host::WritePngFile(*page.BWImage(), (folder / "solid.png").string());

    const CRun result = run("solid.png --kinds lines");
    ASSERT_EQ(result.ExitCode, 0) << result.Errors;
    const auto report = nlohmann::json::parse(result.Output);
    EXPECT_EQ(report["objects"]["lines"].size(), LineCount) << report["objects"].dump();
    EXPECT_GT(report["metrics"]["interlineDistance"], 0);
}

// Burmese letters stand in one band, a consonant under a tall medial reaches far above and below it, and vowel marks
// sit over the letters; each row is one line all the same, with all of them as its words. Here round letters, tall
// rings and small rings above play those parts.
TEST_F(CommandLine, TakesTheTallLettersAndMarksOfBurmeseRowsIntoTheirLines)
{
    constexpr int RowCount = 3;
    constexpr int Pitch = 110;
    constexpr int LetterWidth = 24, LetterHeight = 23, LetterGap = 3, WordGap = 18;
    // A mark begins MarkGap + MarkSize = 19 rows above the letters, level with the tall rings. A
    // row of ink is thus 19 + 23 + 19 = 61 high, and the pitch of 110 leaves 49 white rows between
    // two rows.
    constexpr int TallWidth = 33, TallReach = 19, MarkSize = 14, MarkGap = 5, Stroke = 3;
    Pagora::Testing::CTestPage page(1300, 100 + RowCount * Pitch);
    std::vector<Pagora::CSRect> rows;
    for (int row = 0; row < RowCount; ++row) {
        const int top = 100 + row * Pitch;
        Pagora::CSRect ink;
        const auto draw = [&](const Pagora::CSRect& rect) {
            page.Ring(rect, Stroke);
            // Grows to the bounding box of all that is drawn in the row, which is the rectangle
            // expected of its line. For the first row that is 60, 81, 1149, 142.
            ink = ink.IsEmpty() ? rect : (ink | rect);
        };
        int x = 60;
        for (int word = 0; word < 6; ++word) {
            for (const char letter : std::string_view("aataam")) {
                if (letter == 't') {
                    // Shifted left by 2 into the gap of 3, the ring leaves one white column after
                    // the letter before it. Advancing by one more than its remaining width leaves
                    // one after it too, so neighbours come close but never touch.
                    draw({x - 2, top - TallReach, x - 2 + TallWidth, top + LetterHeight + TallReach});
                    x += TallWidth - 1;
                    continue;
                }
                draw({x, top, x + LetterWidth, top + LetterHeight});
                if (letter == 'm')
                    draw({x + 5, top - MarkGap - MarkSize, x + 5 + MarkSize, top - MarkGap});
                x += LetterWidth + LetterGap;
            }
            x += WordGap;
        }
        rows.push_back(ink);
    }
    Host::WritePngFile(*page.BWImage(), (folder / "burmese.png").string());

    const CRun result = run("burmese.png --script Burmese --kinds lines");
    ASSERT_EQ(result.ExitCode, 0) << result.Errors;
    const auto lines = nlohmann::json::parse(result.Output)["objects"]["lines"];
    // Stops the test on a wrong count, as the loop below indexes both lists by row and expects the
    // lines from top to bottom.
    ASSERT_EQ(lines.size(), RowCount) << lines.dump();
    for (int row = 0; row < RowCount; ++row) {
        const Pagora::CSRect& known = rows[row];
        EXPECT_EQ(lines[row]["rect"], std::vector<int>({known.Left, known.Top, known.Right, known.Bottom}))
            << lines.dump();
    }
}

} // namespace
