#include "PlayHarness.h"

#include "TestAllegro.h"

#include <allegro.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

int keyOf(char letter)
{
    switch (letter) {
    case 'L': return KEY_LEFT;
    case 'R': return KEY_RIGHT;
    case 'U': return KEY_UP;
    case 'S': return KEY_SPACE;
    case 'C': return KEY_C;
    case 'E': return KEY_ESC;
    case 'P': return KEY_P;
    case 'X': return KEY_R;
    default: return -1;
    }
}

}

int PlayHarness::pollAnswer = 0;

namespace {

int harnessPoll()
{
    return PlayHarness::pollAnswer;
}

}

InputScript InputScript::parse(const std::string& text)
{
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        number++;
        const std::string::size_type hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream fields(line);
        int ticks;
        std::string keys = "-";
        if (!(fields >> ticks))
            continue;   // blank or comment line
        fields >> keys;
        bool valid = ticks >= 0;
        if (keys != "-")
            for (char c : keys)
                valid = valid && keyOf(c) >= 0;
        std::string extra;
        if (!valid || (fields >> extra))
            throw std::runtime_error("script line " + std::to_string(number) + ": expected '<ticks> <keys>' with keys from LRUSCE or '-'");
        script.runs.emplace_back(ticks, keys == "-" ? "" : keys);
    }
    return script;
}

InputScript InputScript::load(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read script " + path);
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

int InputScript::totalTicks() const
{
    int total = 0;
    for (const auto& run : runs)
        total += run.first;
    return total;
}

PlayHarness::PlayHarness(const std::string& gameDir, unsigned seed)
    : buffer(nullptr), game(nullptr), drawing(false), framesPerTick(1), tickCount(0)
{
    startAllegro();
    cwd.reset(new ScopedCwd(gameDir));
    releaseAllKeys();
    unplugPads();
    buffer = create_bitmap(480, 320);
    game = new World(&img, &fx, buffer);
    game->getControls().setPadPoll(harnessPoll);
    srand(seed);
}

PlayHarness::~PlayHarness()
{
    delete game;
    img.unloadAll();
    fx.unloadAll();
    destroy_bitmap(buffer);
    releaseAllKeys();
    unplugPads();
}

JOYSTICK_INFO& PlayHarness::plugPad(int sticks, int buttons)
{
    JOYSTICK_INFO& added = joy[num_joysticks];
    added = JOYSTICK_INFO();
    added.flags = JOYFLAG_ANALOGUE;
    added.num_sticks = sticks;
    for (int s = 0; s < sticks; s++) {
        added.stick[s].flags = JOYFLAG_ANALOGUE | JOYFLAG_SIGNED;
        added.stick[s].num_axis = 2;
    }
    added.num_buttons = buttons;
    num_joysticks++;
    return added;
}

void PlayHarness::unplugPads()
{
    for (int n = 0; n < MAX_JOYSTICKS; n++)
        joy[n] = JOYSTICK_INFO();
    num_joysticks = 0;
    pollAnswer = 0;
}

void PlayHarness::releaseAllKeys()
{
    for (int k = 0; k < KEY_MAX; k++)
        key[k] = 0;
}

void PlayHarness::startLevel(LEVEL_ENUM level, PLAYER_ITEM item)
{
    game->setGameState(WS_START);
    for (int i = 0; i <= level; i++)
        game->setGameState(WS_NEXT_LEVEL);
    game->getCat()->setCurItem(item);
    game->setGameState(WS_PLAYING);
}

void PlayHarness::frame(const std::string& keys)
{
    releaseAllKeys();
    for (char c : keys)
        if (keyOf(c) >= 0)
            key[keyOf(c)] = 1;
    game->userInput();
}

void PlayHarness::step(const std::string& keys)
{
    for (int f = 0; f < framesPerTick; f++)
        frame(keys);
    game->animate();
    tickCount++;
    if (drawing)
        game->render();
}

int PlayHarness::play(const InputScript& script, const std::function<bool(PlayHarness&)>& stop)
{
    int played = 0;
    for (const auto& run : script.runs)
        for (int i = 0; i < run.first; i++) {
            step(run.second);
            played++;
            if (stop && stop(*this))
                return played;
        }
    return played;
}

std::string PlayHarness::catState()
{
    Cat& c = cat();
    std::ostringstream out;
    out << "tick " << tickCount << " x " << c.getX() << " y " << c.getY() << " speed "
        << c.getSpeedX() << "," << c.getSpeedY() << " action " << c.getAction()
        << " state " << game->getGameState();
    return out.str();
}
