/*
 * Keeps the tables of registered modules and resource modules, a per-thread note of errors raised
 * while static objects are built, and the folder that data file paths start from. One mutex guards
 * both tables, but module callbacks run outside it. The error flags are thread-local and need no
 * lock.
 */
#include "Platform/Korv/Modules.h"

#include "Platform/Korv/Errors.h"
#include "Platform/Korv/StaticPart.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace Korv {

namespace {

constexpr int BaseVersion = 12014;

thread_local bool isInStaticPart = false;
thread_local bool hasStaticPartError = false;

std::mutex modulesLock;
std::map<TModuleHandle, TModuleCallback> unregisterCallbacks;
std::set<TModuleHandle> resourceModules;

// Made absolute at load, before the host can change the working directory.
const std::filesystem::path libraryFolder = [] {
    // The address of a variable in this library lets dladdr find the file the library was loaded
    // from.
    Dl_info library{};
    Assert(dladdr(&modulesLock, &library) != 0);
    return std::filesystem::absolute(library.dli_fname).parent_path().lexically_normal();
}();

} // namespace

int GetKorvBaseVersion()
{
    return BaseVersion;
}

void BeginStaticPart()
{
    isInStaticPart = true;
    hasStaticPartError = false;
}

void EndStaticPart()
{
    isInStaticPart = false;
}

bool HasStaticPartError()
{
    return hasStaticPartError;
}

void NoteInternalError() noexcept
{
    // The |= keeps an earlier error, and outside the bracket it changes nothing.
    hasStaticPartError |= isInStaticPart;
}

void RegisterModule(TModuleHandle module, TModuleCallback onRegister, TModuleCallback onUnregister)
{
    {
        const std::lock_guard guard(modulesLock);
        // A second registration of the same module fails here, before its callback runs. A null
        // callback is stored too, since IsModuleRegistered looks for the key.
        Assert(unregisterCallbacks.emplace(module, onUnregister).second);
    }
    // Called after the lock is gone, because the callback may use these functions and std::mutex
    // is not recursive.
    if (onRegister != nullptr)
        onRegister();
}

void UnregisterModule(TModuleHandle module) noexcept
{
    std::unique_lock guard(modulesLock);
    // Taking the entry out under the lock means that of two simultaneous calls only one gets the
    // callback. An unknown module gives an empty node, and nothing runs.
    const auto entry = unregisterCallbacks.extract(module);
    guard.unlock();
    if (entry && entry.mapped() != nullptr)
        entry.mapped()();
}

bool IsModuleRegistered(TModuleHandle module)
{
    const std::lock_guard guard(modulesLock);
    return unregisterCallbacks.contains(module);
}

void AddNotUnloadingResourceModule(TModuleHandle module)
{
    const std::lock_guard guard(modulesLock);
    Assert(resourceModules.insert(module).second);
}

void RemoveResourceModule(TModuleHandle module) noexcept
{
    const std::lock_guard guard(modulesLock);
    resourceModules.erase(module);
}

std::string GetSharedFilePath(std::string_view folder, std::string_view fileName)
{
    // An absolute folder or fileName would replace everything before it, so both should be
    // relative.
    return libraryFolder / folder / fileName;
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    std::vector<uint8_t> bytes;
    uint8_t chunk[1 << 16];
    while (const size_t size = file != nullptr ? std::fread(chunk, 1, sizeof(chunk), file.get()) : 0)
        bytes.insert(bytes.end(), chunk, chunk + size);
    // A read of 0 bytes ends the loop at the end of the file and on an error alike; ferror tells
    // them apart. An empty file gives an empty vector.
    if (file == nullptr || std::ferror(file.get()) != 0)
        GenerateCheck(ERR_CANNOT_OPEN_FILE, path, std::strerror(errno));
    return bytes;
}

} // namespace Korv
