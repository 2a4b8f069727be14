// count-objects PAGE: loads the module, finds the words of a one-bit page, and counts them. Leptonica reads the file.
#include "ObjectsExtraction/Inc/ObjectsExtraction.h"
#include "Platform/Image/ImageLines.h"
#include <iostream>
#include <leptonica/allheaders.h>
#include <memory>
#include <optional>
#include <stdexcept>

int main(int argc, char** argv)
{
    std::optional<Korv::CLoadedModule> module; // outlives the error text, which may be of the module's own class
    try {
        if (argc != 2)
            throw std::invalid_argument("usage: count-objects PAGE");
        module.emplace(Pagora::ModuleName); // first, for everything is made by name
        const std::unique_ptr<PIX, void (*)(PIX*)> pix(pixRead(argv[1]), [](PIX* file) { pixDestroy(&file); });
        if (pix == nullptr || pixGetDepth(pix.get()) != 1)
            Korv::GenerateCheck(Korv::ERR_CANNOT_OPEN_FILE, argv[1], "it is missing, or no one-bit image");
        const int dpi = pixGetXRes(pix.get()) > 0 ? pixGetXRes(pix.get()) : 300; // none stated: taken as 300 dpi
        const auto image = Image::CreateImage(
            Image::TColorType::BlackWhite, {pixGetWidth(pix.get()), pixGetHeight(pix.get()), dpi, dpi});
        Image::CRleImageWriter writer(*image);
        for (int y = 0; y < writer.Height(); ++y) {
            CRleLineBuffer line; // the row's black pixels as runs; a white one adds an empty interval, ignored
            for (int x = 0; x < writer.Width(); ++x)
                line.Add(x, x + GET_DATA_BIT(pixGetData(pix.get()) + y * pixGetWpl(pix.get()), x));
            writer.SetLine(y, line);
        }
        const auto entry = Korv::CreateObject<Pagora::IObjectsExtraction>(Pagora::ObjectsExtractionName);
        const auto session = entry->CreateObjectsExtractionSession(
            entry->NormaliseParams(entry->CreateObjectsExtractionParams(Pagora::TTextGraphicsType::Latin)));
        const auto page = Korv::MakeObject<Pagora::CPlainPageImage>(Korv::MakeObject<Pagora::CImageSet>(image));
        std::cout << session->ExtractObjects(page, nullptr, nullptr, 0)->GetHorzWordFragments()->Size() << " words\n";
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
