/*
 * Builds the text of an error while its exception is constructed, so reading it later only returns
 * a stored string. A check error substitutes its parameters into the message and keeps them beside
 * the id; an internal error takes its text from a source location.
 */
#include "Platform/Korv/Errors.h"

#include "Platform/Korv/MessageSink.h"
#include "Platform/Korv/StaticPart.h"

namespace Korv {

namespace {

std::string describe(const std::source_location& where)
{
    const std::string_view path = where.file_name();
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is kept.
    const std::string_view file = path.substr(path.rfind('/') + 1);
    return "Internal error in " + std::string(file) + ", line " + std::to_string(where.line()) + ".";
}

} // namespace

std::string CMessage::SubstParam(const std::vector<std::string>& params) const
{
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only one digit is read: "%12" is parameter 1 followed by the character 2. A % that no
        // digit follows is copied as it is.
        const bool isParam = text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9';
        if (!isParam)
            result += text[i];
        else if (const size_t index = text[++i] - '0'; index < params.size())
            result += params[index];
    }
    return result;
}

CException::CException(std::string text) : text(std::move(text)) {}

const char* CException::what() const noexcept
{
    return text.c_str();
}

void CException::Warning() const noexcept
{
    // Qualified, because the plain name would find this method instead of the free function.
    Korv::Warning(text);
}

// The base is built first, while params is still whole; only the last initializer moves it away.
CCheckException::CCheckException(const CError& error, std::vector<std::string> params) :
    CException(error.SubstParam(params)), id(error.Id()), params(std::move(params))
{}

CInternalError::CInternalError(const std::source_location& where) : CException(describe(where)) {}

void GenerateCheck(const CError& error)
{
    throw CCheckException(error);
}

void GenerateCheck(const CError& error, std::string_view param0)
{
    throw CCheckException(error, {std::string(param0)});
}

void GenerateCheck(const CError& error, std::string_view param0, std::string_view param1)
{
    throw CCheckException(error, {std::string(param0), std::string(param1)});
}

void GenerateCheck(const CError& error, std::string_view param0, std::string_view param1, std::string_view param2)
{
    throw CCheckException(error, {std::string(param0), std::string(param1), std::string(param2)});
}

void GenerateInternalError(std::source_location where)
{
    NoteInternalError();
    throw CInternalError(where);
}

} // namespace Korv
