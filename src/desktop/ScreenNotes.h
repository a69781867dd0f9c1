// The shell's words over the game's picture: a short note that stays a moment
// (a sound key's new setting, the end of a replay) and a mark in the corner
// that stays while it is set (DEMO, REPLAY). Counts its time in ticks. Owns
// its texts; draws into a borrowed bitmap with a borrowed font.
#ifndef POUNCE_SCREENNOTES_H
#define POUNCE_SCREENNOTES_H

#include <string>

struct BITMAP;
struct FONT;

class ScreenNotes
{
public:
    // A note stays a second and a half unless told otherwise.
    static constexpr int NOTE_TICKS = 30;

    // Shows the note in place of any other, for that many ticks.
    void showNote(const std::string& text, int ticks = NOTE_TICKS);
    // The corner mark; "" for none.
    void setMark(const std::string& text);
    void tick();

    const std::string& note() const { return noteText; }
    const std::string& mark() const { return markText; }
    // Whether the notes' part of the picture differs from the last drawing
    // (a note came or went, the mark changed).
    bool changed() const { return dirty; }
    // The note and the mark over whatever the bitmap shows.
    void draw(BITMAP* target, FONT* font);

private:
    std::string noteText;
    std::string markText;
    int noteTicksLeft = 0;
    bool dirty = false;
};

#endif
