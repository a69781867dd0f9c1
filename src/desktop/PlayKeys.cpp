#include "desktop/PlayKeys.h"

#include "desktop/KeptKeys.h"
#include "desktop/PlayOptions.h"
#include "desktop/Settings.h"

// A key already down when the game starts acts only once it has been let go.
PlayKeys::PlayKeys(PlayOptions& options, Settings& settings)
    : options(options), settings(settings), timerLatch(true), ghostLatch(true)
{}

bool PlayKeys::poll()
{
    const PlayOptions before = options;
    bool changed = false;
    if (timerLatch.pressed(keptKeyDown(KEPT_TIMER))) {
        options.timer = !options.timer;
        changed = true;
    }
    if (ghostLatch.pressed(keptKeyDown(KEPT_GHOST))) {
        options.ghost = !options.ghost;
        changed = true;
    }
    if (changed) {
        options.writeAids(settings, before);
        settings.save();
    }
    return changed;
}
