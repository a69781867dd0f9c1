// The game: its state machine and screens, the level being played, the play
// input, the play view and the play tick. Owns the Cat, the item Tileset, the
// LevelFactory, the current Level and a loaded font; borrows the image and
// sound tables, the back buffer, the player's controls and the best times.
// The rules live in World.cpp, the drawing in WorldView.cpp.
#ifndef POUNCE_WORLD_H
#define POUNCE_WORLD_H

#include "Buttons.h"
#include "FXLib.h"
#include "GameKeys.h"
#include "Level.h"

#include <vector>
#include <functional>

struct BITMAP;
struct FONT;
class ImgLib;
class Cat;
class Tileset;
class LevelFactory;
class Projectile;
class SequencedSprite;
class BestTimes;
class PlayOverlay;

// A menu the shell shows on the title beside the prompt, or in the pause
// band: the World draws it with its own font over its picture, and draws
// again whenever its look changes.
class MenuOverlay
{
public:
    virtual ~MenuOverlay() = default;
    virtual void draw(BITMAP* target, FONT* font) const = 0;
    // Changes whenever the drawing would.
    virtual unsigned look() const = 0;
};

enum WORLD_STATE
{
    WS_START = 0,
    WS_PRELEVEL = 1,
    WS_PLAYING = 2,
    WS_NEXT_LEVEL = 3,   // request only: becomes WS_PRELEVEL or WS_YOU_WIN
    WS_GAME_OVER = 4,
    WS_YOU_WIN = 5,
    WS_QUIT = 6,
    WS_SWITCHING = 7   // held while setGameState runs
};

// The tune of a state: the title's, a level's from its pre-level screen on
// (levelIndex counts from 0), a sting on game over and victory, silence
// in every other state (the game quitting).
MUSIC_ID tuneFor(WORLD_STATE state, int levelIndex);

class World
{
public:
    // seedRandom false leaves the random generator as it is (a second World,
    // such as the title's demo, must not change the game's item draws).
    World(ImgLib* imageLibrary, FXLib* fxLib, BITMAP* targetDisplay, bool seedRandom = true);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void animate();
    void userInput();
    void render();
    // Whether render() would now draw a picture other than the one it drew
    // last; true before the first drawing.
    bool hasNewPicture();

    void setGameState(WORLD_STATE state);
    WORLD_STATE getGameState() const { return gameState; }
    ImgLib* getImageLibrary() const { return imageLibrary; }
    FXLib* getFXLib() const { return fxLib; }
    Level* getLevel() const { return curLevel; }
    Cat* getCat() const { return cat; }
    int getLevelIndex() const { return levelIndex; }
    int getTickCounter() const { return tickCounter; }
    // The game's font (the library's own when ours could not be read), for
    // the screens the shell shows beside the World.
    FONT* getFont() const { return textFont; }

    // Where the play input's buttons come from, and the help board's and the
    // pause band's words for them: the player's controls, borrowed; they must
    // outlive the World or be taken away first. None: the game's own keys.
    void setControls(ButtonSource* source) { buttons = source ? source : &gameKeys; }
    ButtonSource* getControls() const { return buttons; }
    // Whether the help screen is up; F1 opens and closes it.
    bool isHelpShown() const { return helpShown; }
    // The title's hint that F1 shows the help; the shell turns it on.
    void setHelpHint(bool on) { helpHint = on; }

    // Play stands still while paused: no tick moves it and the play keys
    // wait; the play view says how to go on. Only play pauses; every change
    // of state ends a pause.
    void setPaused(bool paused);
    bool isPaused() const { return paused; }

    // The player's own levels (compiled map bytes, played in this order, then
    // the victory screen) in place of the built-in three; set before play.
    void setOwnLevels(const std::vector<std::vector<unsigned char>>& maps);
    // The tune of each of the player's own levels in order; MUSIC_NONE, or
    // none given, plays the built-in levels' tunes in turn.
    void setLevelTunes(const std::vector<MUSIC_ID>& tunes) { levelTunes = tunes; }
    // The levels a game from the title plays, from first to last (indexes
    // from 0; last -1 for the set's last): the level select's picks, its
    // continue and its practice. The whole set unless set.
    void setLevelRange(int first, int last);
    int getFirstLevel() const { return firstLevel; }
    int getLastLevel() const { return lastLevel; }
    int getLevelCount() const;
    // The item given before every level: a PLAYER_ITEM, or ITEM_RANDOM for the
    // usual random one.
    static constexpr int ITEM_RANDOM = -1;
    void setItemChoice(int item);
    int getItemChoice() const { return itemChoice; }
    // Where the item before each level comes from: rand() unless a recorder
    // or a replay puts its own source in (an empty function: rand() again).
    void setItemSource(std::function<int()> source) { itemSource = std::move(source); }
    // The prompt of the title over whatever the buffer shows, when it shows
    // at this tick (the demo plays under it).
    void renderTitlePrompt();
    // The best times the pre-level and victory screens show; none without.
    void setBests(const BestTimes* shown) { bests = shown; }
    // What the title shows beside its prompt, borrowed; none without.
    void setTitleOverlay(const MenuOverlay* overlay) { titleOverlay = overlay; }
    // What the pause band offers, borrowed; without, the band says which
    // key goes on.
    void setPauseOverlay(const MenuOverlay* overlay) { pauseOverlay = overlay; }

    // The play view's options (the shell sets them from the player's
    // settings): the item and the level number beside the lives (on unless
    // told), and a camera that looks ahead of the cat (off unless told):
    // its free zone shifts against the way the cat faces.
    void setPlayHud(bool on);
    bool getPlayHud() const { return playHud; }
    void setLookAhead(bool on);
    bool getLookAhead() const { return lookAhead; }
    // A level smaller than the window drawn in the window's middle, framed,
    // rather than from its corner over the sky (off unless told).
    void setCentreSmallLevels(bool on);
    bool getCentreSmallLevels() const { return centreSmallLevels; }
    // What the player's records draw over the pictures (borrowed); none
    // without.
    void setOverlay(const PlayOverlay* drawn) { overlay = drawn; }
    // The assists the player chose: the game's speed in percent (the shell
    // paces the ticks; the World only marks it) and lives that never run
    // out. The play view marks them while they are on.
    void setAssists(int speedPercent, bool livesNeverRunOut);
    bool isAssisted() const { return assistSpeed != FULL_SPEED || infiniteLives; }
    int getAssistSpeed() const { return assistSpeed; }
    bool livesNeverRunOut() const { return infiniteLives; }
    static constexpr int FULL_SPEED = 100;

    void switchToLevel(LEVEL_ENUM level);
    void destroyCurLevel();
    void camFollows(int x, int y);

private:
    // What the play view draws of the cat, its rope and its projectile.
    struct CatLook
    {
        int action;   // a CAT_ACTION
        const SequencedSprite* sequence;
        int step;
        int frame;
        int x;
        int y;
        const Projectile* projectile;
        int lives;
        int trackingMode;
        int ropeOffset;
        int ropeTarget;
        bool operator==(const CatLook& other) const;
    };
    static CatLook lookOf(const Cat& cat);

    // Everything the picture of the moment depends on, kept by the drawing
    // side: the loop draws only when it differs from the last one drawn.
    struct PictureKey
    {
        WORLD_STATE state;
        bool promptShown;
        int item;
        BITMAP* screenPicture;
        unsigned playChanges;   // ticks and state switches in play
        bool help;
        CatLook cat;
        unsigned overlayLook;   // the title's or the pause band's menu
        unsigned aidsLook;      // what the player's records draw over play
        bool operator==(const PictureKey& other) const;
    };
    PictureKey pictureKey();

    void renderScreen();
    void renderPlayView();
    void playInput(bool restartPress);
    void goOnSpent(bool byJump);
    void askRestart();
    void renderHelp();
    void renderBestTime();
    void renderItemCaption();
    std::string goOnWords() const;
    void renderVictoryLine();
    int lastLevelPlayed() const;
    bool isDown(BUTTON button) const;
    bool pauseKeyDown() const;
    void renderPauseOverlay();
    void renderPlayHud();
    void renderAssistMark();
    void playTick();
    void projectileHits(Projectile* p);

    ImgLib* imageLibrary;
    FXLib* fxLib;
    BITMAP* targetDisplay;
    LevelFactory* levelFactory;
    Level* curLevel;
    WORLD_STATE gameState;
    Cat* cat;
    int tickCounter;
    FONT* textFont;
    bool spaceReleased;
    bool goOnReleased = true;
    bool useKeyReleased;
    bool pauseKeyReleased;
    bool paused;
    int levelIndex;
    Tileset* itemTileset;
    unsigned playChanges;
    bool drawnOnce;
    PictureKey drawnKey;
    GameKeys gameKeys;
    ButtonSource* buttons;
    bool restartReleased;
    // A restart waits for the cat to be able to die (it cannot in the air,
    // on the rope or in the middle of an item use) and is asked every frame
    // and tick until it does, the way a deadly cell is.
    bool restartAsked;
    bool helpReleased;
    bool helpShown;
    bool helpHint;
    int itemChoice;
    std::function<int()> itemSource;
    const BestTimes* bests = nullptr;
    const MenuOverlay* titleOverlay = nullptr;
    const MenuOverlay* pauseOverlay = nullptr;
    bool playHud = true;
    bool lookAhead = false;
    bool centreSmallLevels = false;
    std::vector<MUSIC_ID> levelTunes;
    int firstLevel = 0;
    int lastLevel = -1;
    const PlayOverlay* overlay = nullptr;
    int assistSpeed = FULL_SPEED;
    bool infiniteLives = false;
};

#endif
