#pragma once

namespace velkora
{

// Thrown after a routine has already told the user what went wrong: the event
// guard ends the user's action without another word.
struct SilentAbort {
};

} // namespace velkora
