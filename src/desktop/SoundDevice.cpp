#include "desktop/SoundDevice.h"

#include <allegro.h>

#include <cstdio>
#include <dlfcn.h>
#include <malloc.h>

namespace {

const char* const ALSA_LIBRARY = "libasound.so.2";

// The handler type and setter of ALSA's error printer, as its header declares them.
typedef void (*AlsaErrorHandler)(const char* file, int line, const char* function, int err, const char* fmt, ...);
typedef int (*AlsaSetErrorHandler)(AlsaErrorHandler handler);
typedef int (*AlsaFreeGlobalConfiguration)();

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The library's ALSA driver, looking for a card that is not there, makes
// ALSA print a dozen lines of its own on stderr, which read like a failure
// of the game. ALSA is opened here, if the system has it, only to give it a
// printer that prints nothing; the driver then finds the same library
// already loaded. It is not closed again, since the handler must stay set.
// Answers ALSA's handle, null without it.
void* quietenAlsa()
{
    void* alsa = dlopen(ALSA_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!alsa)
        return nullptr;
    auto setHandler = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler)
        setHandler(ignoreAlsaError);
    return alsa;
}

// Looking for a card, ALSA reads its whole configuration into a tree that it
// keeps for the next device to be opened. When none was found nothing of ALSA
// is open or will be, so the tree goes back, and with it the
// heap's free pages.
void releaseAlsaConfiguration(void* alsa)
{
    if (alsa) {
        auto freeGlobal = reinterpret_cast<AlsaFreeGlobalConfiguration>(dlsym(alsa, "snd_config_update_free_global"));
        if (freeGlobal)
            freeGlobal();
    }
    malloc_trim(0);
}

}

bool SoundDevice::install()
{
    void* alsa = quietenAlsa();
    if (install_sound(DIGI_AUTODETECT, MIDI_NONE, nullptr) == 0 && digi_driver && digi_driver->id != DIGI_NONE)
        return true;
    remove_sound();
    install_sound(DIGI_NONE, MIDI_NONE, nullptr);
    releaseAlsaConfiguration(alsa);
    std::fprintf(stderr, "pounce: no sound device; playing silently\n");
    return false;
}
