/*
 * Passes all three kinds of message through one function, which hands them to the installed sink
 * under a lock or falls back to standard error.
 */
#include "Platform/Korv/MessageSink.h"

#include "Platform/System/CriticalSection.h"

#include <cstdio>
#include <utility>

namespace Korv {

namespace {

System::CCriticalSection sinkLock;
CMessageSink currentSink;

void send(TMessageKind kind, std::string_view text)
{
    // Held through the call, so once SetMessageSink returns, the old sink is no longer running and
    // may be destroyed.
    const std::lock_guard guard(sinkLock);
    if (currentSink)
        currentSink(kind, text);
    else if (kind != TMessageKind::Trace)
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

} // namespace

CMessageSink SetMessageSink(CMessageSink sink)
{
    const std::lock_guard guard(sinkLock);
    return std::exchange(currentSink, std::move(sink));
}

void Trace(std::string_view text)
{
    send(TMessageKind::Trace, text);
}

void Warning(std::string_view text)
{
    send(TMessageKind::Warning, text);
}

void MessageBox(std::string_view text)
{
    send(TMessageKind::MessageBox, text);
}

} // namespace Korv
