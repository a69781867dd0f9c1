#include "headless/HeadlessGame.h"

#include <allegro.h>

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

int HeadlessGame::keyOf(char letter)
{
    // The key of each button under the game's own bindings.
    static const std::vector<int> KEYS = [] {
        const Controls own;
        std::vector<int> keys(BUTTON_COUNT);
        for (int b = 0; b < BINDABLE_BUTTONS; b++)
            keys[b] = own.getBinding(static_cast<BUTTON>(b));
        keys[BUTTON_QUIT] = KEY_ESC;
        keys[BUTTON_HELP] = KEY_F1;
        keys[BUTTON_GO_ON] = KEY_ENTER;
        return keys;
    }();
    const int button = letterButton(letter);
    return button < 0 ? -1 : KEYS[button];
}

void HeadlessGame::releaseAllKeys()
{
    // No keyboard driver writes the array while the library runs headless,
    // so it is cleared in one sweep rather than a volatile byte at a time.
    std::memset(const_cast<char*>(key), 0, KEY_MAX);
}

bool HeadlessGame::startLibrary()
{
    static bool started = false;
    if (started)
        return true;
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return false;
    set_color_depth(32);
    started = true;
    return true;
}

HeadlessGame::HeadlessGame(const std::string& gameDir, const std::vector<unsigned char>& ownMap, unsigned seed,
                           bool catPictures)
    : buffer(nullptr), game(nullptr)
{
    if (!startLibrary())
        throw std::runtime_error(std::string("the game library did not start: ") + allegro_error);
    char here[4096];
    if (!getcwd(here, sizeof here) || chdir(gameDir.c_str()) != 0)
        throw std::runtime_error("cannot enter the game folder " + gameDir);
    previousDir = here;
    releaseAllKeys();
    buffer = create_bitmap(480, 320);
    if (!catPictures)
        img.setImg(IMG_CAT, create_bitmap(1, 1));
    try {
        game = new World(&img, &fx, buffer);
        game->setControls(&keys);
    } catch (...) {
        destroy_bitmap(buffer);
        if (chdir(previousDir.c_str()) != 0) {
            // The caller gets the World's reason; the folder no longer matters.
        }
        throw;
    }
    if (!ownMap.empty())
        game->setOwnLevels({ownMap});
    srand(seed);
}

HeadlessGame::~HeadlessGame()
{
    delete game;
    img.unloadAll();
    fx.unloadAll();
    destroy_bitmap(buffer);
    releaseAllKeys();
    if (chdir(previousDir.c_str()) != 0) {
        // Nothing after the game depends on the folder.
    }
}

void HeadlessGame::startLevel(LEVEL_ENUM level, PLAYER_ITEM item)
{
    game->setGameState(WS_START);
    for (int i = 0; i <= level; i++)
        game->setGameState(WS_NEXT_LEVEL);
    game->getCat()->setCurItem(item);
    game->setGameState(WS_PLAYING);
}

void HeadlessGame::frame(const std::string& keys)
{
    releaseAllKeys();
    for (char c : keys)
        if (keyOf(c) >= 0)
            key[keyOf(c)] = 1;
    game->userInput();
}
