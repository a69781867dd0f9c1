/*
 * Wraps the options, the level select and the editor in pages that own what these screens borrow,
 * and pushes each page on the play screen's stack. The stack talks to the page, which passes the
 * calls on to its one inner screen. What the player chose is taken up in the ending given with the
 * push: it runs when the page has left the stack but still exists, and calls screenLeft() before
 * anything else. openEditor settles which level to open and leaves the rest to editLevel.
 */
#include "shell/ShellPages.h"

#include "FXLib.h"
#include "ImgLib.h"
#include "World.h"
#include "desktop/Controls.h"
#include "desktop/Display.h"
#include "desktop/PlayOptions.h"
#include "desktop/Settings.h"
#include "desktop/WindowKeys.h"
#include "files/DataFolders.h"
#include "files/Printable.h"
#include "headless/LiveCheck.h"
#include "levels/EditorScreen.h"
#include "levels/GameChoice.h"
#include "levels/LevelDraft.h"
#include "menus/LevelSelect.h"
#include "menus/LevelSelectScreen.h"
#include "menus/OptionsScreen.h"
#include "shell/PlayScreen.h"
#include "shell/ScreenStack.h"

#include <allegro.h>

#include <cstdio>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// A screen made of parts it owns, shown as one of them shows.
class Page : public Screen
{
public:
    void tick() override { shown->tick(); }
    void input() override { shown->input(); }
    bool hasNewPicture() const override { return shown->hasNewPicture(); }
    void draw(BITMAP* buffer) override { shown->draw(buffer); }
    bool done() const override { return shown->done(); }
    void close() override { shown->close(); }
    std::string closingNote() const override { return shown->closingNote(); }
    void focusLost() override { shown->focusLost(); }

protected:
    // Borrowed from the derived page, whose constructor must set it before the page is pushed: the
    // calls above do not test for null.
    Screen* shown = nullptr;
};

// The real window as the options screen changes it.
class ShellWindow : public WindowChoice
{
public:
    ShellWindow(Display& display, WindowKeys& keys) : display(display), keys(keys) {}
    int scale() const override { return display.getScale(); }
    int maxScale() const override { return display.getMaxScale(); }
    bool fullscreen() const override { return display.isFullscreen(); }
    void stepScale(int step) override { keys.stepScale(step); }
    void setFullscreen(bool on) override { keys.setFullscreen(on); }

private:
    Display& display;
    WindowKeys& keys;
};

// The window is declared before the options that hold on to it, so it is built first and destroyed
// last.
class OptionsPage : public Page
{
public:
    explicit OptionsPage(const ShellParts& parts)
        : window(*parts.display, *parts.windowKeys), options(window, *parts.sounds, *parts.controls, *parts.settings,
                                                             parts.world->getFont(), parts.images->getImg(IMG_START))
    {
        shown = &options;
    }

private:
    ShellWindow window;
    OptionsScreen options;
};

// The order of the members matters: select is built on levels. Both are public because the ending
// in openLevelSelect reads the pick from one and its set from the other.
class LevelSelectPage : public Page
{
public:
    LevelSelectPage(const ShellParts& parts, const std::vector<LevelSet>& sets)
        : levels(sets, Settings::dataFolder()),
          select(levels, *parts.controls, parts.world->getFont(), parts.images->getImg(IMG_START))
    {
        shown = &select;
    }

    LevelSelect levels;
    LevelSelectScreen select;
};

// The live check's tables were freed on its thread's own heap, which keeps
// free pages until asked: the title and play do not carry them once the
// editor is gone.
struct TrimWhenGone
{
    ~TrimWhenGone() { malloc_trim(0); }
};

class EditorPage : public Page
{
public:
    EditorPage(const ShellParts& parts, const std::string& path, const LevelDraft& draft,
               const LevelProof::Budget& budget)
        : check(std::string(), budget),
          editor(path, draft, *parts.images, parts.world->getFont(), parts.buffer, parts.controls)
    {
        editor.setLevelCheck(&check);
        shown = &editor;
    }

    // Members go in reverse order: the editor, then the check it was given, then this one, whose
    // destructor trims the heap when both have freed their memory.
    TrimWhenGone trim;   // first: gone last
    LiveCheck check;
    EditorScreen editor;
};

}

void openOptions(PlayScreen& play)
{
    const ShellParts parts = play.shellParts();
    // The parts are captured by value, as the local table is gone when the ending runs; the play
    // screen is captured by reference and must outlive the page.
    play.screens().push(std::unique_ptr<Screen>(new OptionsPage(parts)), [&play, parts] {
        play.screenLeft();
        play.takeViewSettings();
        // The assists as the options left them: a new speed paces the ticks
        // at once.
        PlayOptions& now = *parts.playOptions;
        const PlayOptions chosen = PlayOptions::read(*parts.settings, parts.lineSpeed);
        // Compared before the new speed is stored below, or the two would always be equal and the
        // ticks never paced anew.
        if (chosen.speed != now.speed)
            parts.paceTicks(chosen.speed);
        now.speed = chosen.speed;
        now.infiniteLives = chosen.infiniteLives;
        parts.world->setAssists(now.speed, now.infiniteLives);
    });
}

void openLevelSelect(PlayScreen& play)
{
    std::vector<std::string> messages;
    const std::vector<LevelSet> sets = offeredSets(play.levelChoice().linePack(), Settings::dataFolder(), messages);
    for (const std::string& message : messages)
        std::fprintf(stderr, "pounce: %s\n", printable(message).c_str());
    LevelSelectPage* page = new LevelSelectPage(play.shellParts(), sets);
    // The stack owns the page from here; the plain pointer is for the ending, which runs before
    // the page is destroyed.
    play.screens().push(std::unique_ptr<Screen>(page), [&play, page] {
        play.screenLeft();
        // A reference into the page, good only while the ending runs. Leaving without a pick
        // starts nothing.
        const LevelPick& pick = page->select.chosen();
        if (pick.plays())
            play.startPick(page->levels.set(pick.set), pick);
    });
}

void editLevel(PlayScreen& play, const std::string& path, const LevelDraft& draft, bool quitting)
{
    const ShellParts parts = play.shellParts();
    // Without a mouse the keyboard does everything.
    const bool mouse = install_mouse() >= 0;
    // The game is in its own folder: the proof's games read the data there.
    // Each proof's budget may be set in the settings.
    Settings& settings = *parts.settings;
    LevelProof::Budget budget = LiveCheck::defaultBudget();
    // The setting is in megabytes, the budget in bytes: a setting of 512 gives 512 << 20 =
    // 536870912. The cast comes before the shift because the upper bound, 1 << 20 megabytes, makes
    // 2^40 bytes, too many for an int.
    budget.bytes =
        std::size_t(settings.getInt("editor", "proof_memory_mb", static_cast<int>(budget.bytes >> 20), 16, 1 << 20))
        << 20;
    // From one second to a day.
    budget.seconds = settings.getInt("editor", "proof_seconds", static_cast<int>(budget.seconds), 1, 24 * 3600);
    EditorPage* page = new EditorPage(parts, path, draft, budget);
    if (mouse) {
        Display* display = parts.display;
        // A point of the window outside the picture becomes -1, -1, which is no place in it. The
        // display is captured by its own pointer, since the local parts end with this function.
        page->editor.setPointer([display](int wx, int wy, int& x, int& y) {
            if (!display->pictureAt(wx, wy, x, y))
                x = y = -1;
        });
    }
    // "Save as" offers the player's levels folder.
    const std::string folder = Settings::dataFolder();
    // When there is no data folder or it cannot be made, the editor opens all the same, just
    // without a folder set for saving.
    if (!folder.empty() && makeFolders(folder + "/levels"))
        page->editor.setSaveFolder(folder + "/levels");
    // Saved before the editor is shown, so the level is remembered even if the page goes without
    // its ending, as in the stack's destructor.
    settings.setString("editor", "last_file", path);
    settings.save();
    play.screens().push(std::unique_ptr<Screen>(page), [&play, parts, page, path, quitting] {
        play.screenLeft();
        // The path differs when the level was given another file in the editor; then that one is
        // remembered instead.
        if (page->editor.filePath() != path) {
            parts.settings->setString("editor", "last_file", page->editor.filePath());
            parts.settings->save();
        }
        if (quitting)
            parts.world->setGameState(WS_QUIT);
    });
}

void openEditor(PlayScreen& play)
{
    Settings& settings = *play.shellParts().settings;
    std::string path = settings.getString("editor", "last_file", "");
    // No level remembered: the path falls back to my-level.txt, once its folder is there. Both
    // failures below leave a note on the title and push no page.
    if (path.empty()) {
        const std::string folder = Settings::dataFolder();
        if (folder.empty() || !makeFolders(folder + "/levels")) {
            play.titleScreen().menu().showNote("no folder for a level");
            return;
        }
        path = folder + "/levels/my-level.txt";
    }
    LevelDraft draft;
    std::string error;
    if (!draft.open(path, error)) {
        std::fprintf(stderr, "pounce: %s\n", printable(error).c_str());
        play.titleScreen().menu().showNote("cannot open the level");
        return;
    }
    editLevel(play, path, draft, false);
}
