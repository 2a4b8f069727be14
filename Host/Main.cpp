// pagora-extract: the smallest host that runs the module on a file. Extraction.cpp shows how the module is used.
#include "Host/Extraction.h"
#include "Host/ImageFiles.h"
#include "Host/Json.h"
#include "Host/Overlay.h"
#include "Host/Stopwatch.h"
#include "ObjectsExtraction/Inc/ObjectsExtraction.h"
#include "Platform/Korv/MessageSink.h"

#include <iostream>

namespace Host {

namespace {

void run(const COptions& options)
{
    const CStopwatch loading;
    const CPage page = CreatePage(*ReadImageFile(options.ImagePath, options.Resolution), options.IsPhoto);
    const CFindings findings = Extract(page, options, loading.Milliseconds());

    if (options.OverlayPath)
        WritePngFile(*DrawOverlay(page.Original(), findings), *options.OverlayPath);
    if (options.PreparedPath)
        WritePngFile(*findings.PreparedImage, *options.PreparedPath);
    WriteJson(std::cout, page.Original(), findings);
    if (!(std::cout << std::flush))
        throw Korv::CException("The report cannot be written to standard output.");
}

TExitCode runAndReport(const COptions& options)
{
    Korv::SetMessageSink([](Korv::TMessageKind kind, std::string_view text) {
        if (kind != Korv::TMessageKind::Trace)
            PrintMessage(text);
    });
    // Outside the try block, since an exception may be of one of the module's own classes.
    std::optional<Korv::CLoadedModule> module;
    try {
        module.emplace(Pagora::ModuleName);
        run(options);
        return TExitCode::Done;
    } catch (const std::bad_alloc&) {
        PrintMessage("There is not enough memory for this page.");
    } catch (const std::exception& error) {
        PrintMessage(error.what());
    }
    return TExitCode::Failed;
}

} // namespace

} // namespace Host

int main(int argc, char** argv)
{
    const auto parsed = Host::ParseOptions(argc, argv);
    const auto* options = std::get_if<Host::COptions>(&parsed);
    return static_cast<int>(options != nullptr ? Host::runAndReport(*options) : std::get<Host::TExitCode>(parsed));
}
