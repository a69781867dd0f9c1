// Fuzz target: any bytes as a recording's text. The reader accepts or refuses
// them without a crash; what it accepts writes back to the same text and, when
// short, plays back into the real World from its title.
#include "FuzzGame.h"

#include "ImgLib.h"
#include "desktop/Controls.h"
#include "records/Playback.h"
#include "records/Recording.h"
#include "TestAllegro.h"
#include "World.h"

#include <allegro.h>

namespace {

const char* const PRINT = "0123456789abcdef";
const long LONGEST_PLAY = 2000;   // ticks

BITMAP* target = nullptr;

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzStart();
    target = create_bitmap(480, 320);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Recording read(PRINT);
    std::string error;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!Recording::fromText(text, PRINT, read, error)) {
        fuzzCheck(!error.empty() && error.find('\n') == std::string::npos, "a refusal without its one line");
        fuzzCheck(read.empty(), "a refused recording left half read");
        return 0;
    }
    Recording again(PRINT);
    fuzzCheck(Recording::fromText(read.toText(), PRINT, again, error), "a read recording does not read back");
    fuzzCheck(again.getRuns() == read.getRuns() && again.getDraws() == read.getDraws() &&
                  again.getStart() == read.getStart(),
              "a read recording reads back otherwise");
    if (read.totalTicks() > LONGEST_PLAY)
        return 0;

    // The game's folder is the scratch folder the recording is written to.
    const std::string written = fuzzWrite("recording.rec", data, size);
    ScopedCwd inGame(written.substr(0, written.rfind('/')));
    ImgLib images;
    FXLib sounds;
    {
        World world(&images, &sounds, target, false);
        Controls controls;
        world.setControls(&controls);
        Playback playback(world, read);
        while (!playback.finished())
            playback.playFrame();
    }
    images.unloadAll();
    sounds.unloadAll();
    return 0;
}
