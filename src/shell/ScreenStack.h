// The screens the shell shows, the play screen at the bottom: the one on top
// takes the input; the top one that is no overlay runs the ticks and draws.
// A screen pushed with an ending is owned by the stack, and its ending runs
// when it leaves; one pushed without is borrowed.
#ifndef POUNCE_SCREEN_STACK_H
#define POUNCE_SCREEN_STACK_H

#include "menus/Screen.h"

#include <functional>
#include <memory>
#include <vector>

class ScreenStack
{
public:
    ScreenStack() = default;
    ScreenStack(const ScreenStack&) = delete;
    ScreenStack& operator=(const ScreenStack&) = delete;
    ~ScreenStack();

    void push(Screen& borrowed);
    void push(std::unique_ptr<Screen> owned, std::function<void()> ending = nullptr);
    // Takes off every screen above this one (their endings run).
    void popAbove(const Screen& screen);
    // Takes off the top screens that are done, in turn.
    void popDone();
    // Takes off every screen.
    void clear();

    bool empty() const { return entries.empty(); }
    Screen& top() const { return *entries.back().screen; }
    // The top screen that is no overlay: the one that ticks and draws.
    Screen& shown() const;
    // Closes every whole-window screen (the game is ending) and answers
    // their notes about what was kept, one to a line.
    std::vector<std::string> closeAll();

private:
    struct Entry
    {
        Screen* screen;
        std::unique_ptr<Screen> owned;
        std::function<void()> ending;
    };
    void pop();

    std::vector<Entry> entries;
};

#endif
