// Input scripts, the one text form of keys over ticks that the proven routes,
// the title's demo, the recordings' button letters, the tools and the tests
// share. A script is one line per run of ticks with the same keys down:
//
//     12 R        <ticks> <letters>: 12 ticks with Right down
//     1 RS        Right and jump
//     3 -         "-" for no key
//
// "#" starts a comment. The letters are one per logical button, in the order
// of BUTTON: L left, R right, U up, S jump, C item, P pause, X restart, E quit,
// H help, G go on (Space or Enter beside another jump key). Read with the C library: the C++ streams would bring their locale
// machinery into the game's memory for a few lines of text.
#ifndef POUNCE_INPUTSCRIPT_H
#define POUNCE_INPUTSCRIPT_H

#include <string>
#include <utility>
#include <vector>

struct InputScript
{
    std::vector<std::pair<int, std::string>> runs;   // ticks, letters ("" for none)

    // Reads a script's text; a line that is not "<ticks> <letters>" answers
    // false with "script line N: ..." in error.
    static bool read(const std::string& text, InputScript& out, std::string& error);
    static bool readFile(const std::string& path, InputScript& out, std::string& error);
    // The same, throwing std::runtime_error with the error, for the tools and
    // the tests.
    static InputScript parse(const std::string& text);
    static InputScript load(const std::string& path);

    int totalTicks() const;
};

// The letters of the buttons in a mask (bit n for button n), "" for none, and
// back; lettersButtons answers false for a letter that is no button.
std::string buttonsLetters(unsigned buttons);
bool lettersButtons(const std::string& letters, unsigned& buttons);
// The BUTTON of a letter, or -1.
int letterButton(char letter);

// Keys of one frame or tick after another ("" for none) written as script
// lines, one per run of the same keys: "12 R", "1 RS", "3 -".
std::string keyRuns(const std::vector<std::string>& keys);

#endif
