// The library never talks to the user: whatever it has to say goes to one function, which the host may replace.
#pragma once

#include <functional>
#include <string_view>

namespace Korv {

enum class TMessageKind { Trace, Warning, MessageBox };

using CMessageSink = std::function<void(TMessageKind kind, std::string_view text)>;

// Returns the previous sink. With an empty one, traces are dropped and the rest goes to standard error.
// The sink is called from any thread, one call at a time, and must not throw.
CMessageSink SetMessageSink(CMessageSink sink);

void Trace(std::string_view text);
void Warning(std::string_view text);
void MessageBox(std::string_view text);

} // namespace Korv
