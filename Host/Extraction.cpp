#include "Host/Extraction.h"

#include "Host/Json.h"
#include "Host/Properties.h"
#include "Host/Stopwatch.h"
#include "ObjectsExtraction/Inc/ObjectsExtraction.h"

namespace Host {

using namespace Pagora;

namespace {

// The kinds that the session and the preprocessing result give, which need no extracted objects.
bool isOfExtractedObjects(TKind kind)
{
    switch (kind) {
    case TKind::Components:
    case TKind::TextureRegions:
    case TKind::PorousTextRegions:
    case TKind::MatrixPrinterRegions:
        return false;
    default:
        return true;
    }
}

template<class Object, class... Containers>
std::vector<const Object*> gather(const Containers*... containers)
{
    std::vector<const Object*> objects;
    (objects.insert(objects.end(), containers->begin(), containers->end()), ...);
    return objects;
}

// One page's dealings with the module.
class CExtraction {
public:
    CExtraction(const CPage& page, const COptions& options, double loadMilliseconds);

    CFindings Run();

private:
    const CPage& page;
    const COptions& options;
    CFindings findings;

    // In this order, so that the entry object is released last.
    Korv::CPtr<IObjectsExtraction> entry = Korv::CreateObject<IObjectsExtraction>(ObjectsExtractionName);
    Korv::CPtr<IObjectsExtractionSession> session = createSession();
    Korv::CPtr<CImageSet> imageSet;
    Korv::CPtr<IImagePreprocessingObjects> preprocessingResult;
    Korv::CPtr<IExtractedObjects> objectsResult;

    Korv::CPtr<IObjectsExtractionSession> createSession() const;
    void createImageSet();
    IImagePreprocessingObjects& preprocessing();
    IExtractedObjects& objects();

    void extractAll();
    void fetch(TKind kind);
    std::vector<const CWordFragment*> words();
    std::vector<const CRectangularObject*> separators();
    Korv::CPtr<CLineFragments> buildLines();
    CTextMetrics measure(const CLineFragments& lines);
    Korv::CPtr<CSkewedWordFragments> buildSkewedWords();

    int workingScale() { return 1 << objects().GetReductionLevel(); }
    template<class Objects>
    void report(TKind kind, const CStopwatch& fetching, int scale, const Objects& found);
};

CExtraction::CExtraction(const CPage& page, const COptions& options, double loadMilliseconds) :
    page(page), options(options)
{
    const CStopwatch stopwatch;
    createImageSet();
    findings.Timings.push_back({"load", loadMilliseconds + stopwatch.Milliseconds()});
}

CFindings CExtraction::Run()
{
    std::optional<TKind> lastOfObjects;
    for (const TKind kind : options.Kinds) {
        if (isOfExtractedObjects(kind))
            lastOfObjects = kind;
    }
    if (options.ThreadCount) {
        extractAll();
        // Asked for, but read by none of the kinds.
        if (!lastOfObjects)
            objectsResult = nullptr;
    }
    for (const TKind kind : options.Kinds) {
        fetch(kind);
        // No later kind reads the objects, and the preprocessing of the page is the better for their memory.
        if (kind == lastOfObjects)
            objectsResult = nullptr;
    }
    // A copy, because the original goes with the entry object.
    if (options.PreparedPath)
        findings.PreparedImage = preprocessing().GetBlackWhiteImage()->Clone();
    return std::move(findings);
}

Korv::CPtr<IObjectsExtractionSession> CExtraction::createSession() const
{
    const Korv::CPtr<IObjectsExtractionParams> params = entry->CreateObjectsExtractionParams(options.Script);
    params->SetFastMode(options.IsFast);
    params->SetAggressiveTextExtraction(options.IsAggressive);
    return entry->CreateObjectsExtractionSession(entry->NormaliseParams(params));
}

void CExtraction::createImageSet()
{
    imageSet = Korv::MakeObject<CImageSet>(page.BlackWhite);
    imageSet->ColorImage = page.Color;
    imageSet->GrayImage = page.Gray;
    imageSet->PhotoFlag = options.IsPhoto;
    imageSet->CodeB = options.IsPhoto ? PageCodeB::Photo : PageCodeB::Scan;
    // The host asks for no probability image, and so needs no low-resolution one.
    if (page.Gray != nullptr)
        imageSet->GradientImages = session->ExtractGradientImages(page.Gray);
}

IImagePreprocessingObjects& CExtraction::preprocessing()
{
    if (preprocessingResult == nullptr) {
        const auto params =
            entry->NormaliseImagePreprocessingParams(entry->CreateImagePreprocessingObjectsExtractionParams());
        preprocessingResult = session->ExtractImagePreprocessingObjects(imageSet, nullptr, nullptr, params);
    }
    return *preprocessingResult;
}

// The preprocessing result could serve as the page too; but then the objects would depend on whether it was asked for.
IExtractedObjects& CExtraction::objects()
{
    if (objectsResult == nullptr) {
        objectsResult = session->ExtractObjects(Korv::MakeObject<CPlainPageImage>(imageSet), nullptr, nullptr, 0);
        if (options.IsNeural) {
            using IOptions = IExtractedObjectsMixinOption;
            Korv::CheckCast<IOptions>(objectsResult)
                ->SetOptions(IOptions::NeuralVariants | IOptions::AccurateSeparators);
        }
    }
    return *objectsResult;
}

void CExtraction::extractAll()
{
    using enum TExtractAllOption;
    CExtractAllOptions skipped{SkipLayoutProbabilities, SkipArtifactProbabilities};
    skipped.Set(SkipFaces, !options.Kinds.Has(TKind::Faces));

    const CStopwatch stopwatch;
    objects().ExtractAll(skipped, *options.ThreadCount);
    findings.Timings.push_back({"extractAll", stopwatch.Milliseconds()});
}

void CExtraction::fetch(TKind kind)
{
    const CStopwatch stopwatch;
    const auto inPagePixels = [&](const auto& found) { report(kind, stopwatch, 1, found); };
    const auto inWorkingFrame = [&](const auto& found) { report(kind, stopwatch, workingScale(), found); };
    const auto bothOrientations = [&]<class Container>(const Container* horizontal, const Container* vertical) {
        inWorkingFrame(gather<typename Container::CObject>(horizontal, vertical));
    };

    switch (kind) {
    case TKind::Components:
        return inPagePixels(*session->ExtractRasterComponents(page.BlackWhite, false));
    case TKind::Words:
        return inWorkingFrame(words());
    case TKind::Lines:
        return inWorkingFrame(*buildLines());
    case TKind::SkewedWords:
        return inWorkingFrame(*buildSkewedWords());
    case TKind::BlackSeparators:
        return bothOrientations(objects().GetHorzBlackSeparators(), objects().GetVertBlackSeparators());
    case TKind::DottedSeparators:
        return bothOrientations(objects().GetHorzDottedSeparators(), objects().GetVertDottedSeparators());
    case TKind::GradientSeparators:
        return bothOrientations(objects().GetHorzGradientSeparators(), objects().GetVertGradientSeparators());
    case TKind::WhiteSeparators:
        return bothOrientations(objects().GetHorzWhiteSeparators(), objects().GetVertWhiteSeparators());
    case TKind::InvertedZones:
        return inWorkingFrame(*objects().GetInvertedZones());
    case TKind::Checkmarks:
        return inWorkingFrame(*objects().GetCheckmarks());
    case TKind::Anchors:
        return inWorkingFrame(*objects().GetAnchors());
    case TKind::Barcodes:
        return inPagePixels(*objects().GetBarcodes(AllBarcodeTypes | AdditionalBarcodeTypes));
    case TKind::Faces:
        return inWorkingFrame(*objects().GetFaces());
    case TKind::TextureRegions:
        return inPagePixels(preprocessing().GetTextureRegions()->GetAll());
    case TKind::PorousTextRegions:
        return inPagePixels(preprocessing().GetPorousTextRegions()->GetAll());
    case TKind::MatrixPrinterRegions:
        return inPagePixels(preprocessing().GetMatrixPrinterRegions()->GetAll());
    case TKind::Count:
        break;
    }
    Korv::GenerateInternalError();
}

std::vector<const CWordFragment*> CExtraction::words()
{
    return gather<CWordFragment>(objects().GetHorzWordFragments(), objects().GetVertWordFragments());
}

// Those that are drawn on the page.
std::vector<const CRectangularObject*> CExtraction::separators()
{
    IExtractedObjects& found = objects();
    return gather<CRectangularObject>(found.GetHorzBlackSeparators(), found.GetVertBlackSeparators(),
        found.GetHorzDottedSeparators(), found.GetVertDottedSeparators(), found.GetHorzGradientSeparators(),
        found.GetVertGradientSeparators());
}

Korv::CPtr<CLineFragments> CExtraction::buildLines()
{
    const Korv::CPtr<ILineFragmentsFilteringParams> filtering = entry->CreateLineFragmentsFilteringParams();
    // The filter's rules for hieroglyphs.
    filtering->SetOption3(IsCjkTextGraphicsType(options.Script));
    // Lines set solid touch their neighbours, so the white margin that tells a line from a picture is wanting in
    // body text; the module's own line steps waive it too.
    filtering->SetOption4(true);
    // The merging of the module's own line steps, which forgives the uneven tops and bottoms of words close together:
    // the tall letters and stacked marks of connected scripts would be left out of their lines otherwise. Burmese marks
    // are as large as small letters and crowd each other, and no size or crowd keeps them out.
    const Korv::CPtr<ILineFragmentsBuilderingParams> building =
        entry->CreateLineFragmentsBuilderingParams(options.Script);
    building->SetOption6(true);
    building->SetOption9(options.Script == TTextGraphicsType::Burmese);
    Korv::CPtr<CLineFragments> lines =
        session->BuildLineFragments(words(), separators(), &objects(), building, filtering);
    findings.Metrics = measure(*lines);
    return lines;
}

CTextMetrics CExtraction::measure(const CLineFragments& lines)
{
    constexpr bool UseKernelRects = false;
    const int resolution = objects().GetResolution();
    const int lineHeight = session->EstimateLineHeight(lines.GetObjects(), UseKernelRects, resolution);
    if (lineHeight < 1)
        return {};

    std::vector<const CWordFragment*> wordsInLines;
    for (const CLineFragment* line : lines)
        wordsInLines.insert(wordsInLines.end(), line->Words().begin(), line->Words().end());
    std::vector<CSRect> obstacles;
    for (const CRectangularObject* separator : separators())
        obstacles.push_back(separator->Rect());

    const auto onPage = [scale = workingScale()](int length) { return length < 0 ? length : length * scale; };
    return {onPage(lineHeight),
        onPage(session->EstimateInterlineDistance(lines.GetObjects(), UseKernelRects, resolution, lineHeight)),
        onPage(session->EstimateWordSpacing(wordsInLines, obstacles, resolution, lineHeight))};
}

Korv::CPtr<CSkewedWordFragments> CExtraction::buildSkewedWords()
{
    IExtractedObjects& found = objects();
    return session->BuildSkewedWordFragments(found.GetRasterComponents(), found.GetResolution(), found.GetRleImage(),
        found.GetInvertedZonesRleImage(),
        entry->NormaliseSkewedWordsParams(entry->CreateSkewedWordsBuilderingParams()));
}

template<class Objects>
void CExtraction::report(TKind kind, const CStopwatch& fetching, int scale, const Objects& found)
{
    findings.Timings.push_back({InfoOf(kind).Name, fetching.Milliseconds()});

    // Halving rounds the size of the page up, so a rectangle that is scaled back may overhang it.
    const Korv::CRect bounds = Image::GetImageRect(*page.BlackWhite);
    CFoundKind& reported = findings.Kinds.emplace_back(CFoundKind{kind});
    if (options.OverlayPath)
        reported.Rects.reserve(std::ranges::distance(found));
    for (const auto& object : found) {
        const CFoundObject foundObject{
            ScaleRectByRational(RectOf(*object), scale).ToRect() & bounds, PropertiesOf(*object)};
        AddToReport(reported, foundObject);
        if (options.OverlayPath)
            reported.Rects.push_back(foundObject.Rect);
    }
    reported.Report.ShrinkToFit();
}

} // namespace

CFindings Extract(const CPage& page, const COptions& options, double loadMilliseconds)
{
    return CExtraction(page, options, loadMilliseconds).Run();
}

} // namespace Host
