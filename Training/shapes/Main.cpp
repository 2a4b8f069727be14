// Writes what the small classifiers are shown of a page: every candidate that the module's own builders make of its
// components, with its rectangle and the features that the classifiers compute for it. Training labels the candidates
// against the generator's labels, so that what a model learns from is exactly what it will be asked about.
//
//     pagora-shapes < pages.txt > shapes.tsv
//     pagora-shapes --lines MODELS < pages.txt > lines.tsv
//     pagora-shapes --symbols MODELS < pages.txt > symbols.tsv
//     pagora-shapes --xlines MODELS < pages.txt > lines.tsv
//
// Each line of the input names a binary page (PBM, P4), its resolution and its script (a `TTextGraphicsType` number),
// and may end with a rework that the page goes through first, as image preprocessing would do it to the whole page:
// `closed` joins the dots of dot-matrix print, `dilated` widens the ink and leaves out the dots, as the texture search
// does before it asks whether a group of dots reads as text, and `repaired` closes and fills the pores of porous print.
// Each line of the output is one candidate: the page's number in the input, its orientation (0 along rows, 1 along
// columns), its polarity, the stage that made it, its rectangle (left, top, right, bottom), the features of its shape
// as the classifiers of separate-letter scripts see it, then as the classifiers of CJK runs see it. With `--lines` the
// candidates are the lines that the lines builder makes of the words, classified by the models in the folder, and the
// features are those of the classifiers of lines. With `--symbols` they are the components and the letters of the page,
// which the models in the folder help to build,
// that are no longer than 3/2 of their thickness, and the features are the pixels of the image that the classifier of
// CJK symbols is shown, row by row, 1 for ink. With `--xlines` each page is born-digital, read from its content alone
// as a host hands it in (its input line ends with `content=FILE`, see `readContent`): the candidates are the lines
// that the lines builder makes of the words that the module finds in that content, less those that carry text written
// in their own direction, which the module rates best without asking a classifier. The first line names the columns.
#include "ObjectsExtraction/Inc/PlainPageImage.h"
#include "ObjectsExtraction/Src/Cjk/CjkSymbolsImagePreprocessor.h"
#include "ObjectsExtraction/Src/Classifiers/ObjectClassifier.h"
#include "ObjectsExtraction/Src/Model/CallFrame.h"
#include "ObjectsExtraction/Src/Model/Lists.h"
#include "ObjectsExtraction/Src/Model/ModuleMemory.h"
#include "ObjectsExtraction/Src/Model/Params/ObjectsExtractionParams.h"
#include "ObjectsExtraction/Src/Pipeline/ExtractedObjects.h"
#include "ObjectsExtraction/Src/Preprocessing/MatrixPrinter/MatrixPrinterExpert.h"
#include "ObjectsExtraction/Src/Preprocessing/Porous/PorousTextExpert.h"
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureCell.h"
#include "ObjectsExtraction/Src/Preprocessing/Texture/TextureRegionDecision.h"
#include "ObjectsExtraction/Src/Raster/RasterComponentsExtractor.h"
#include "ObjectsExtraction/Src/Text/LineFeatures.h"
#include "ObjectsExtraction/Src/Text/LinesBuilder.h"
#include "ObjectsExtraction/Src/Text/WordsBuilder.h"
#include "Platform/Classification/ClassifiersManager.h"
#include "Platform/Classification/FeaturesCalculator.h"
#include "Platform/Image/ImageLines.h"
#include "Platform/Objects/InMemoryXContent.h"
#include "Toolset/Images/Converters.h"
#include "Toolset/Images/Regions.h"
#include "Toolset/Images/RleImagesCutter.h"
#include "Toolset/Images/RleMorphology.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace Pagora {

namespace {

// What made a candidate.
enum class TStage {
    // One component by itself, as letters, dots and rules are first seen.
    Component,
    // A word of the words builder.
    Word,
    // A word of the words builder after the pieces of broken letters were put together.
    WordOfLetters,
    // A line of the lines builder.
    Line,
};

// One page of the input.
struct CPageEntry {
    std::string Path;
    int Resolution = 0;
    TTextGraphicsType Script = TTextGraphicsType::Latin;
    // Empty for the page as it is, else the name of a rework.
    std::string Rework;
    // The file of a born-digital page's content, given as `content=FILE`.
    std::string Content;
};

// A binary page in the plain P4 form: a header of magic, width and height, then rows of bits, 1 for black.
Korv::CPtr<Image::IImage> readPage(const std::string& path, int resolution)
{
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int width = 0;
    int height = 0;
    file >> magic >> width >> height;
    file.get();
    if (!file || magic != "P4" || width <= 0 || height <= 0)
        throw std::runtime_error("The file '" + path + "' is no binary PBM page.");
    const int rowBytes = (width + 7) / 8;
    std::vector<unsigned char> row(rowBytes);
    Korv::CPtr<Image::IImage> image =
        Image::CreateImage(Image::TColorType::BlackWhite, {width, height, resolution, resolution});
    Image::CRleImageWriter writer(*image);
    CRleLineBuffer line;
    const auto isBlack = [&row](int x) { return ((row[x / 8] >> (7 - x % 8)) & 1) != 0; };
    for (int y = 0; y < height; ++y) {
        if (!file.read(reinterpret_cast<char*>(row.data()), rowBytes))
            throw std::runtime_error("The page '" + path + "' ends early.");
        line.Clear();
        for (int x = 0; x < width;) {
            while (x < width && !isBlack(x))
                ++x;
            const int start = x;
            while (x < width && isBlack(x))
                ++x;
            if (x > start)
                line.Add(start, x);
        }
        writer.SetLine(y, line);
    }
    return image;
}

// The page as image preprocessing would leave it, with the same lengths as the module's own steps.
Korv::CPtr<const Image::IImage> reworkPage(const Image::IImage& image, const CPageEntry& page)
{
    if (page.Rework.empty())
        return &image;
    if (page.Rework == "closed") {
        const int length = std::max(1, page.Resolution / 72);
        return CloseImageInsideRegion(image, *CreateRegionFromRect(Image::GetImageRect(image)), length);
    }
    if (page.Rework == "dilated")
        return DilateHorizontally(image, CTextureSizes::ForResolution(page.Resolution).Dilation);
    if (page.Rework == "repaired") {
        const CPorousTextExpert expert(false, image, page.Script);
        return UniteRleImages(image, *expert.ProcessPorousStrokes(image, false));
    }
    throw std::runtime_error("There is no rework named '" + page.Rework + "'.");
}

std::vector<std::string> shapeKeys()
{
    std::vector<std::string> keys = CFeatureInfo::GetGroupKeys(GeometricFeaturesGroup);
    const std::vector<std::string> raster = CFeatureInfo::GetGroupKeys(RasterFeaturesGroup);
    keys.insert(keys.end(), raster.begin(), raster.end());
    return keys;
}

// The letters of CJK pages are put together with the help of the very models that are trained from these candidates, so
// their candidates are built as those of a separate-letter script.
TTextGraphicsType builderScript(TTextGraphicsType script)
{
    return IsCjkTextGraphicsType(script) ? TTextGraphicsType::Latin : script;
}

class CShapesWriter {
public:
    explicit CShapesWriter(std::ostream& output) : keys(shapeKeys()), set(keys), output(output) {}

    void WriteHeader() const
    {
        output << "page\tvertical\tinverted\tstage\tleft\ttop\tright\tbottom";
        for (const std::string& key : keys)
            output << '\t' << key;
        for (const std::string& key : keys)
            output << "\tCjk." << key;
        output << '\n';
    }

    void WritePage(int pageNumber, const Image::IImage& image, const CPageEntry& page) const
    {
        const int resolution = page.Resolution;
        for (const bool inverted : {false, true}) {
            CRasterComponentsList components = CRasterComponentsExtractor(image, inverted).Extract();
            if (page.Rework == "dilated") {
                const int dotLimit = GetSmallComponentLimit(resolution);
                components.DeleteIf(
                    [dotLimit](const CRasterComponentListNode& node) { return node.Rect().LongerSide() <= dotLimit; });
            }
            for (const TOrientation orientation : BothOrientations) {
                for (const CRasterComponentListNode& component : components) {
                    const CWordFragmentListNode::CPtr fragment =
                        CreateWordFragmentNodeFromComponent(component.Object(), orientation);
                    writeFragment(pageNumber, TStage::Component, fragment->Object(), resolution);
                }
                for (const bool buildLetters : {false, true}) {
                    const CWordsBuilderingParams params{.BuildLetters = buildLetters,
                        .Resolution = resolution,
                        .IsInverted = inverted,
                        .Orientation = orientation,
                        .TextGraphicsType = builderScript(page.Script)};
                    CWordFragmentsList words;
                    BuildWordFragmentsFromNodes(CWordsBuilder(params), components, words);
                    for (const CWordFragmentListNode& word : words) {
                        if (word->Components().size() > 1 || !buildLetters)
                            writeFragment(pageNumber, buildLetters ? TStage::WordOfLetters : TStage::Word,
                                word.Object(), resolution);
                    }
                }
            }
        }
    }

private:
    std::vector<std::string> keys;
    CFeaturesSet set;
    std::ostream& output;

    void writeFragment(int pageNumber, TStage stage, const CWordFragment& fragment, int resolution) const
    {
        const CSRect rect = fragment.Rect();
        output << pageNumber << '\t' << (fragment.IsVertical() ? 1 : 0) << '\t' << (fragment.IsInverted() ? 1 : 0)
               << '\t' << static_cast<int>(stage) << '\t' << rect.Left << '\t' << rect.Top << '\t' << rect.Right << '\t'
               << rect.Bottom;
        writeValues(CFeaturesCalculator::Calculate(set, CExtendedRasterProperties(fragment), resolution));
        writeValues(CFeaturesCalculator::CalculateCjkWordForWordFragmentsClassifierFeatures(
            set, rect, fragment.Properties(), resolution));
        output << '\n';
    }

    void writeValues(const CObjectFeatures& features) const
    {
        for (const double value : features.Values())
            output << '\t' << static_cast<float>(value);
    }
};

// Writes lines with the features of the lines' classifiers.
class CLineRowsWriter {
public:
    explicit CLineRowsWriter(std::ostream& output) :
        keys(CFeatureInfo::GetGroupKeys(LineFeaturesGroup)), set(keys), output(output)
    {}

    void WriteHeader() const
    {
        output << "page\tvertical\tinverted\tstage\tleft\ttop\tright\tbottom";
        for (const std::string& key : keys)
            output << '\t' << key;
        output << '\n';
    }

    // The lines are the candidates of one orientation and polarity. Those that the predicate turns down are measured
    // among the others but not written.
    template<class Predicate>
    void WriteLines(int pageNumber, const CLineFragmentsList& lines, Predicate&& isWanted) const
    {
        if (lines.IsEmpty())
            return;
        const CLinesMap candidates(lines);
        for (const CLineFragmentListNode& node : lines) {
            const CLineFragment& line = node.Object();
            if (!isWanted(line))
                continue;
            const CSRect rect = line.Rect();
            output << pageNumber << '\t' << (line.IsVertical() ? 1 : 0) << '\t' << (line.IsInverted() ? 1 : 0) << '\t'
                   << static_cast<int>(TStage::Line) << '\t' << rect.Left << '\t' << rect.Top << '\t' << rect.Right
                   << '\t' << rect.Bottom;
            const CObjectFeatures features = CLineFeaturesCalculator(candidates, line).FillFeaturesValues(set);
            for (const double value : features.Values())
                output << '\t' << static_cast<float>(value);
            output << '\n';
        }
    }

private:
    std::vector<std::string> keys;
    CFeaturesSet set;
    std::ostream& output;
};

// The lines of the classified words of each orientation and polarity, with the features of the lines' classifiers.
class CLinesWriter {
public:
    explicit CLinesWriter(std::ostream& output) : rows(output) {}

    void WriteHeader() const { rows.WriteHeader(); }

    void WritePage(int pageNumber, const Image::IImage& image, const CPageEntry& page) const
    {
        const bool isCjk = IsCjkTextGraphicsType(page.Script);
        for (const bool inverted : {false, true}) {
            const CRasterComponentsList components = CRasterComponentsExtractor(image, inverted).Extract();
            for (const TOrientation orientation : BothOrientations) {
                const CWordsBuilderingParams params{.BuildLetters = isCjk,
                    .UseLowResClassifiers = isCjk,
                    .Resolution = page.Resolution,
                    .IsInverted = inverted,
                    .Orientation = orientation,
                    .TextGraphicsType = page.Script};
                CWordFragmentsList words;
                BuildWordFragmentsFromNodes(CWordsBuilder(params), components, words);
                CObjectClassifier(page.Resolution, {.UseLowResClassifiers = isCjk}, page.Script).Classify(words);
                CLineFragmentsList lines;
                CLinesBuilder({.Resolution = page.Resolution,
                                  .Script = page.Script,
                                  .Orientation = orientation,
                                  .IsInverted = inverted})
                    .BuildFromWordFragmentsList(words, nullptr, lines);
                rows.WriteLines(pageNumber, lines, [](const CLineFragment&) { return true; });
            }
        }
    }

private:
    CLineRowsWriter rows;
};

// Born-digital content in a plain text file, one object a line, its fields apart by blanks, in page pixels:
//
//     run VERTICAL                        a text run; 1 when it is written top to bottom
//     char CODE CELL INK                  a character of the last run: its UTF-16 code, its advance box and the
//                                         box of its ink (0 0 0 0 for a blank), each as LEFT TOP RIGHT BOTTOM
//     image LEFT TOP RIGHT BOTTOM         a picture
//     rect LEFT TOP RIGHT BOTTOM          a filled rectangle, such as a rule
//
// A run's text size is its thickness across its direction, the base line of upright text a ninth of it above the
// run's bottom, and the line offset three quarters of it, as in most CJK fonts.
Korv::CPtr<CInMemoryXPageContent> readContent(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("There is no content file '" + path + "'.");
    const auto content = Korv::MakeObject<CInMemoryXPageContent>();
    std::vector<CInMemoryXTextRun*> runs;
    std::string kind;
    while (file >> kind) {
        const auto readRect = [&file] {
            Korv::CRect rect;
            file >> rect.Left >> rect.Top >> rect.Right >> rect.Bottom;
            return rect;
        };
        if (kind == "run") {
            int vertical = 0;
            file >> vertical;
            CInMemoryXTextRun& run = content->AddTextRun(u"", {});
            run.Attributes->WritingDirection =
                vertical != 0 ? TXWritingDirection::Vertical : TXWritingDirection::Horizontal;
            runs.push_back(&run);
        } else if (kind == "char") {
            int code = 0;
            file >> code;
            const Korv::CRect cell = readRect();
            const Korv::CRect ink = readRect();
            if (runs.empty())
                throw std::runtime_error("A character of '" + path + "' comes before any run.");
            runs.back()->Chars.push_back(
                {.Code = static_cast<char16_t>(code), .BoundingRect = cell, .VisibleRect = ink});
        } else if (kind == "image") {
            content->AddImage(readRect());
        } else if (kind == "rect") {
            content->AddRectangle(readRect(), {.FilledNonZero = true});
        } else {
            throw std::runtime_error("The content file '" + path + "' has an object of no known kind.");
        }
        if (!file)
            throw std::runtime_error("The content file '" + path + "' ends early.");
    }
    for (CInMemoryXTextRun* run : runs) {
        for (const CXCharInfo& character : run->Chars)
            run->Rect = run->Rect.IsEmpty() ? character.BoundingRect : run->Rect | character.BoundingRect;
        const bool isVertical = run->Attributes->WritingDirection == TXWritingDirection::Vertical;
        const int size = std::max(1, isVertical ? run->Rect.Width() : run->Rect.Height());
        run->TextState.TextSize = size;
        run->TextState.LineOffset = Korv::rational(3 * size, 4);
        for (CXCharInfo& character : run->Chars) {
            character.Origin = isVertical
                ? Korv::CPoint{(run->Rect.Left + run->Rect.Right) / 2, character.BoundingRect.Top}
                : Korv::CPoint{character.BoundingRect.Left, run->Rect.Bottom - size / 9};
        }
    }
    return content;
}

// The lines of a born-digital page read from its content alone, as the module builds them in that mode.
class CXLinesWriter {
public:
    explicit CXLinesWriter(std::ostream& output) : rows(output) {}

    void WriteHeader() const { rows.WriteHeader(); }

    void WritePage(int pageNumber, const Image::IImage& image, const CPageEntry& page) const
    {
        const Korv::CPtr<CInMemoryXPageContent> content = readContent(page.Content);
        const auto params = Korv::MakeObject<CObjectsExtractionParams>(page.Script);
        params->SetInfoProcessingMode(TInfoProcessingMode::OnlyXInfo);
        // The page's raster only gives its size: in this mode the module looks at the content alone.
        const auto images = Korv::MakeObject<CImageSet>(&image);
        images->ContentConverter = CreateCoordinatesConverter(Image::GetImageRect(image).Size());
        images->CodeB = PageCodeB::BornDigital;
        const Korv::CPtr<IExtractedObjects> extracted =
            MakeExtractedObjects(*Korv::MakeObject<CPlainPageImage>(images), content, nullptr, 0, *params);
        for (const TOrientation orientation : BothOrientations) {
            const CWordFragments& words =
                Korv::NotNull(orientation == TOrientation::Horizontal ? extracted->GetHorzWordFragments()
                                                                      : extracted->GetVertWordFragments());
            for (const bool inverted : {false, true}) {
                std::vector<const CWordFragment*> chosen;
                for (const CWordFragment* word : words) {
                    if (word->IsInverted() == inverted)
                        chosen.push_back(word);
                }
                CLineFragmentsList lines;
                CLinesBuilder({.Resolution = page.Resolution,
                                  .Script = page.Script,
                                  .Orientation = orientation,
                                  .IsInverted = inverted,
                                  .IsOnlyXInfo = true})
                    .BuildLineFragmentsFromSingleWords(chosen, nullptr, lines);
                // The lines that the lines filter drops before it rates any stay: most are single pictures, the only
                // lines here without born-digital text, and without them the model rates a long row of such words
                // as text, which the module may ask about.
                rows.WriteLines(
                    pageNumber, lines, [](const CLineFragment& line) { return !HasDirectionalXText(line); });
            }
        }
    }

private:
    CLineRowsWriter rows;
};

// The images of what could be single CJK symbols, as their classifier sees them.
class CSymbolsWriter {
public:
    void WriteHeader() const { std::cout << "page\tvertical\tinverted\tstage\tleft\ttop\tright\tbottom\tpixels\n"; }

    void WritePage(int pageNumber, const Image::IImage& image, const CPageEntry& page) const
    {
        const CRasterComponentsList components = CRasterComponentsExtractor(image).Extract();
        std::vector<std::pair<TStage, CSRect>> candidates;
        for (const CRasterComponentListNode& component : components)
            candidates.emplace_back(TStage::Component, component->Rect());
        for (const TOrientation orientation : BothOrientations) {
            const CWordsBuilderingParams params{.BuildLetters = true,
                .Resolution = page.Resolution,
                .Orientation = orientation,
                .TextGraphicsType = page.Script};
            CWordFragmentsList words;
            BuildWordFragmentsFromNodes(CWordsBuilder(params), components, words);
            for (const CWordFragmentListNode& word : words) {
                if (word->Components().size() > 1)
                    candidates.emplace_back(TStage::WordOfLetters, word->Rect());
            }
        }
        std::erase_if(candidates, [](const auto& candidate) {
            const CSRect& rect = candidate.second;
            return 2 * rect.LongerSide() > 3 * rect.ShorterSide();
        });
        std::vector<CSRect> rects;
        for (const auto& candidate : candidates)
            rects.push_back(candidate.second);
        const std::vector<Korv::CPtr<CRLEImageData>> images = CRleImagesCutter(image, rects).Cut();
        const CCjkSymbolsForWordFragmentsClassifierImagePreprocessor preprocessor;
        std::vector<float> pixels;
        for (size_t index = 0; index < rects.size(); ++index) {
            const CRleImageWithPadding padded = preprocessor.PreprocessRle(*images[index], nullptr);
            pixels.assign(padded.GetPaddedImageSize().Area(), 0);
            padded.Render(pixels);
            const CSRect& rect = rects[index];
            std::cout << pageNumber << "\t0\t0\t" << static_cast<int>(candidates[index].first) << '\t' << rect.Left
                      << '\t' << rect.Top << '\t' << rect.Right << '\t' << rect.Bottom << '\t';
            for (const float pixel : pixels)
                std::cout << (pixel > 0.5F ? '1' : '0');
            std::cout << '\n';
        }
    }
};

template<class Writer>
void writeAll(const Writer& writer)
{
    writer.WriteHeader();
    std::string line;
    for (int pageNumber = 0; std::getline(std::cin, line); ++pageNumber) {
        std::istringstream fields(line);
        CPageEntry page;
        int script = 0;
        fields >> page.Path >> page.Resolution >> script >> page.Rework;
        constexpr std::string_view ContentField = "content=";
        if (page.Rework.starts_with(ContentField))
            page.Content = std::exchange(page.Rework, {}).substr(ContentField.size());
        page.Script = static_cast<TTextGraphicsType>(script);
        const CApiCallFrame frame;
        const Korv::CPtr<Image::IImage> image = readPage(page.Path, page.Resolution);
        writer.WritePage(pageNumber, *reworkPage(*image, page), page);
    }
}

} // namespace

} // namespace Pagora

int main(int argumentCount, char** arguments)
{
    using namespace Pagora;
    try {
        const CModuleMemory memory;
        const std::string_view mode = argumentCount == 3 ? arguments[1] : "";
        if (argumentCount == 3)
            CClassifiersManager::GetObject().SetModelsFolder(arguments[2]);
        if (mode == "--lines") {
            writeAll(CLinesWriter(std::cout));
        } else if (mode == "--xlines") {
            writeAll(CXLinesWriter(std::cout));
        } else if (mode == "--symbols") {
            writeAll(CSymbolsWriter());
        } else {
            writeAll(CShapesWriter(std::cout));
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
