// How the errors of a host's document reader are told apart. Nothing is parsed here.
#pragma once

#include "Platform/Korv/Object.h"

namespace Image {

inline constexpr Korv::CError ERR_PDF_READING{"ERR_PDF_READING", "The document cannot be read: %0."};

// The one kind of reading error after which extraction cannot go on without the content that failed.
inline constexpr int FatalPdfErrorKind = 4;

// What a host throws when it cannot deliver born-digital content.
class CPdfReadingException : public Korv::CCheckException {
public:
    CPdfReadingException(int kind, const std::string& reason) : CCheckException(ERR_PDF_READING, {reason}), kind(kind)
    {}

    int Kind() const { return kind; }

private:
    int kind;
};

// Registered as "Image.PdfReader".
class IPDFReader : public virtual Korv::IObject {
public:
    // 0 for an error that is not a reading error.
    virtual int GetErrorKind(const Korv::CCheckException& error) const = 0;
};

} // namespace Image
