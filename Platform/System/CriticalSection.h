#pragma once

#include <mutex>

namespace System {

// A lock that the thread holding it may take again.
using CCriticalSection = std::recursive_mutex;

} // namespace System
