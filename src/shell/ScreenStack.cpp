/*
 * Keeps the screens in a vector whose back is the top. Endings run in pop() alone; popAbove,
 * popDone and clear call it in a loop and look at the top afresh each time, since an ending may
 * have pushed another screen.
 */
#include "shell/ScreenStack.h"

#include <utility>

ScreenStack::~ScreenStack()
{
    // Top first, without the endings that clear() would run.
    while (!entries.empty())
        entries.pop_back();
}

void ScreenStack::push(Screen& borrowed)
{
    entries.push_back(Entry{&borrowed, nullptr, nullptr});
}

void ScreenStack::push(std::unique_ptr<Screen> owned, std::function<void()> ending)
{
    Screen* const screen = owned.get();
    entries.push_back(Entry{screen, std::move(owned), std::move(ending)});
}

// The entry leaves the stack before its ending runs, so that an ending may
// push the next screen.
void ScreenStack::pop()
{
    // The local entry keeps an owned screen alive until its ending has returned, so the ending may
    // still read it.
    Entry left = std::move(entries.back());
    entries.pop_back();
    if (left.ending)
        left.ending();
}

void ScreenStack::popAbove(const Screen& screen)
{
    // A screen that is not on the stack empties it.
    while (!entries.empty() && entries.back().screen != &screen)
        pop();
}

void ScreenStack::popDone()
{
    while (!entries.empty() && top().done())
        pop();
}

void ScreenStack::clear()
{
    while (!entries.empty())
        pop();
}

Screen& ScreenStack::shown() const
{
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        if (!entry->screen->isOverlay())
            return *entry->screen;
    // Overlays alone: the top one stands in. The stack must not be empty.
    return top();
}

std::vector<std::string> ScreenStack::closeAll()
{
    std::vector<std::string> notes;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        if (entry->screen->isOverlay())
            continue;
        entry->screen->close();
        const std::string note = entry->screen->closingNote();
        if (!note.empty())
            notes.push_back(note);
    }
    return notes;
}
