// Errors are thrown by value. A check error is a failure that input or surroundings can cause; an internal error is a
// broken promise inside the program. They are unrelated types, so recovering from the first never hides the second.
#pragma once

#include <exception>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace Korv {

// An identifier with a text in which %0, %1 and so on stand for parameters. Both are UTF-8 literals.
class CMessage {
public:
    constexpr CMessage(std::string_view id, std::string_view text) : id(id), text(text) {}

    constexpr std::string_view Id() const { return id; }
    constexpr std::string_view Text() const { return text; }
    // The text with the parameters in place; one that is not given is left out.
    std::string SubstParam(const std::vector<std::string>& params) const;

private:
    std::string_view id;
    std::string_view text;
};

// The message of a check error.
class CError : public CMessage {
public:
    using CMessage::CMessage;
};

inline constexpr CError ERR_BAD_ARCHIVE{"ERR_BAD_ARCHIVE", "The data of '%0' is damaged or of a newer version."};
inline constexpr CError ERR_CANNOT_OPEN_FILE{"ERR_CANNOT_OPEN_FILE", "The file '%0' cannot be read: %1."};

class CException : public std::exception {
public:
    explicit CException(std::string text);

    const std::string& MessageText() const { return text; }
    const char* what() const noexcept override;
    // Reports the error to the message sink, for places that must not throw.
    void Warning() const noexcept;

private:
    std::string text;
};

class CCheckException : public CException {
public:
    explicit CCheckException(const CError& error, std::vector<std::string> params = {});

    const std::string& Id() const { return id; }
    bool Is(const CError& error) const { return id == error.Id(); }
    const std::vector<std::string>& Params() const { return params; }

private:
    std::string id;
    std::vector<std::string> params;
};

class CInternalError : public CException {
public:
    explicit CInternalError(const std::source_location& where);
};

[[noreturn]] void GenerateCheck(const CError& error);
[[noreturn]] void GenerateCheck(const CError& error, std::string_view param0);
[[noreturn]] void GenerateCheck(const CError& error, std::string_view param0, std::string_view param1);
[[noreturn]] void GenerateCheck(
    const CError& error, std::string_view param0, std::string_view param1, std::string_view param2);

[[noreturn, gnu::cold]] void GenerateInternalError(std::source_location where = std::source_location::current());

// Raises an internal error that names the caller's file and line. It stays on in release builds.
constexpr void Assert(bool condition, std::source_location where = std::source_location::current())
{
    if (!condition) [[unlikely]]
        GenerateInternalError(where);
}

// What the pointer (plain or smart) points to; null is an internal error.
template<class Pointer>
constexpr auto& NotNull(const Pointer& pointer, std::source_location where = std::source_location::current())
{
    Assert(pointer != nullptr, where);
    return *pointer;
}

} // namespace Korv
