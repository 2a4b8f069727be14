/*
 * Registers the object that tells reading errors from other failed checks: a dynamic cast recovers
 * the kind, and an error of another type gives 0.
 */
#include "Platform/Image/PdfReader.h"

#include "Platform/Korv/Factory.h"

namespace Image {

namespace {

class CPdfReader final : public IPDFReader {
public:
    int GetErrorKind(const Korv::CCheckException& error) const override
    {
        const auto* readingError = dynamic_cast<const CPdfReadingException*>(&error);
        return readingError != nullptr ? readingError->Kind() : 0;
    }
};

const Korv::CClassRegistrar<CPdfReader> registrar("Image.PdfReader");

} // namespace

} // namespace Image
