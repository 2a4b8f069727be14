// Internal to the library: how an internal error is noted while a module builds its static objects.
#pragma once

namespace Korv {

void NoteInternalError() noexcept;

} // namespace Korv
