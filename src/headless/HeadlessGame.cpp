#include "headless/HeadlessGame.h"

#include "files/ResPath.h"

#include <allegro.h>

#include <cerrno>
#include <cstring>
#include <cstdlib>
#include <stdexcept>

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

// Without a keyboard driver nobody else writes the key array; with one (the
// game's editor) it holds the player's keys.
bool HeadlessGame::keysAreOurs()
{
    return keyboard_driver == nullptr;
}

void HeadlessGame::releaseAllKeys()
{
    if (!keysAreOurs())
        return;
    // No keyboard driver writes the array while the library runs headless,
    // so it is cleared in one sweep rather than a volatile byte at a time.
    std::memset(const_cast<char*>(key), 0, KEY_MAX);
}

bool HeadlessGame::startLibrary()
{
    if (system_driver)
        return true;
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return false;
    set_color_depth(32);
    return true;
}

HeadlessGame::HeadlessGame(const std::string& gameDir, const std::vector<unsigned char>& ownMap, unsigned seed,
                           bool catPictures)
    : buffer(nullptr), game(nullptr)
{
    if (!startLibrary())
        throw std::runtime_error(std::string("the game library did not start: ") + allegro_error);
    if (!gameDir.empty()) {
        previousDataFolder = dataFolder();
        setDataFolder(gameDir);
        dataFolderSet = true;
    }
    releaseAllKeys();
    buffer = create_bitmap(480, 320);
    if (!catPictures)
        img.setImg(IMG_CAT, create_bitmap(1, 1));
    try {
        game = new World(&img, &fx, buffer);
        game->setControls(&keys);
    } catch (...) {
        destroy_bitmap(buffer);
        if (dataFolderSet)
            setDataFolder(previousDataFolder);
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
    if (dataFolderSet)
        setDataFolder(previousDataFolder);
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
