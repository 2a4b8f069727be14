// count-objects PAGE: loads the module, finds the words and the black separators of a one-bit page, and counts them.
#include "ObjectsExtraction/Inc/ObjectsExtraction.h"
#include "Platform/Image/ImageLines.h"

#include <iostream>
#include <leptonica/allheaders.h>
#include <optional>

int main(int argc, char** argv)
{
    // Loaded first, so that everything is made by name, and released last: after all that the module made, and after
    // the error text too, which may come from one of the module's own classes.
    std::optional<Korv::CLoadedModule> module;
    try {
        module.emplace(Pagora::ModuleName);
        // Reading files is the host's business: here Leptonica reads the page, whose black pixels become runs.
        const char* path = argc == 2 ? argv[1] : "";
        PIX* pix = pixRead(path);
        if (pix == nullptr || pixGetDepth(pix) != 1)
            Korv::GenerateCheck(Korv::ERR_CANNOT_OPEN_FILE, path, "it is no one-bit image");
        const int dpi = pixGetXRes(pix) > 0 ? pixGetXRes(pix) : 300;
        const auto image =
            Image::CreateImage(Image::TColorType::BlackWhite, {pixGetWidth(pix), pixGetHeight(pix), dpi, dpi});
        Image::CRleImageWriter writer(*image);
        for (int y = 0; y < writer.Height(); ++y) {
            CRleLineBuffer line;
            for (int x = 0; x < writer.Width(); ++x)
                if (GET_DATA_BIT(pixGetData(pix) + y * pixGetWpl(pix), x))
                    line.Add(x, x + 1);
            writer.SetLine(y, line);
        }
        pixDestroy(&pix);
        const auto entry = Korv::CreateObject<Pagora::IObjectsExtraction>(Pagora::ObjectsExtractionName);
        const auto session = entry->CreateObjectsExtractionSession(
            entry->NormaliseParams(entry->CreateObjectsExtractionParams(Pagora::TTextGraphicsType::Latin)));
        const auto page = Korv::MakeObject<Pagora::CPlainPageImage>(Korv::MakeObject<Pagora::CImageSet>(image));
        const auto objects = session->ExtractObjects(page, nullptr, nullptr, 0);
        std::cout << objects->GetHorzWordFragments()->Size() << " words, "
                  << objects->GetHorzBlackSeparators()->Size() + objects->GetVertBlackSeparators()->Size()
                  << " black separators\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
