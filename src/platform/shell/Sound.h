#pragma once

#include <functional>
#include <string>

#include "platform/win/Windows.h"

namespace tidewatch {

constexpr win::DWORD SND_ASYNC = 0x0001;
constexpr win::DWORD SND_NODEFAULT = 0x0002;

// Plays one of the desktop's event sounds by its system alias ("Minimize",
// "RestoreUp"). It never waits for the sound and is silent where the desktop
// has no sound server or no such sound.
void PlaySound(const std::string& alias, win::DWORD flags);

// Tests put a recorder in place of the desktop; an empty function restores it.
using TPlaySoundFunc = std::function<void(const std::string& alias, win::DWORD flags)>;
void SetPlaySoundHandler(TPlaySoundFunc handler);

}  // namespace tidewatch
