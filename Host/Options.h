#pragma once

#include "Host/Kinds.h"
#include "Platform/Objects/TextGraphicsType.h"

#include <optional>
#include <string>
#include <variant>

namespace Host {

enum class TExitCode { Done, Failed, BadOptions };

struct COptions {
    std::string ImagePath;
    Pagora::TTextGraphicsType Script = Pagora::TTextGraphicsType::Latin;
    std::optional<int> Resolution;
    CKinds Kinds = CKinds::Full();
    bool IsFast = false;
    bool IsAggressive = false;
    bool IsNeural = false;
    bool IsPhoto = false;
    std::optional<int> ThreadCount;
    std::optional<std::string> OverlayPath;
    std::optional<std::string> PreparedPath;
};

// The options, or the exit code when the help or a complaint has been printed instead.
std::variant<COptions, TExitCode> ParseOptions(int argc, const char* const* argv);

// One line on standard error, under the program's name.
void PrintMessage(std::string_view text);

} // namespace Host
