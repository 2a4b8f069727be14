// What the base library knows of the modules that are loaded, and where their data files lie.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Korv {

// Any address inside a module identifies it.
using TModuleHandle = const void*;
using TModuleCallback = void (*)();

int GetKorvBaseVersion();

// Bracket the building and the destruction of a module's static objects. An internal error raised by this thread in
// between is remembered until its next BeginStaticPart.
void BeginStaticPart();
void EndStaticPart();
bool HasStaticPartError();

// The first callback runs now and the second on unregistering; either may be null.
void RegisterModule(TModuleHandle module, TModuleCallback onRegister, TModuleCallback onUnregister);
void UnregisterModule(TModuleHandle module) noexcept;
bool IsModuleRegistered(TModuleHandle module);

// Lists a module whose messages are in use, without keeping it loaded.
void AddNotUnloadingResourceModule(TModuleHandle module);
void RemoveResourceModule(TModuleHandle module) noexcept;

// The path of a data file in a folder beside the libraries.
std::string GetSharedFilePath(std::string_view folder, std::string_view fileName);

// The bytes of a file; one that cannot be read raises ERR_CANNOT_OPEN_FILE.
std::vector<uint8_t> ReadFile(const std::string& path);

} // namespace Korv
