/*
 * Turns lines of ticks and letters into runs, and key states back into such lines. Text from a
 * file or a string ends in read, which cuts it into lines and has readLine judge each one; parse
 * and load only turn its false into an exception. One table of letters serves both directions, so
 * what is written can be read again.
 */
#include "records/InputScript.h"

#include "Buttons.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// A letter's place here is its bit in a mask: R is at 1 and S at 3, so "RS" gives 2 + 8 = 10.
// Moving a letter changes what existing scripts press.
const char BUTTON_LETTERS[] = "LRUSCPXEHG";   // in the order of the buttons
static_assert(sizeof BUTTON_LETTERS - 1 == BUTTON_COUNT, "one letter per button");

const char* skipSpace(const char* at)
{
    // The cast matters because isspace is undefined for a negative char, which a byte above 127
    // can be.
    while (*at && std::isspace(static_cast<unsigned char>(*at)))
        at++;
    return at;
}

// One line without its comment: false for a fault, true with ticks -1 for a
// line that starts with no count (blank, or words), which is passed over.
bool readLine(std::string line, int& ticks, std::string& letters)
{
    if (line.find('#') != std::string::npos)
        line.erase(line.find('#'));
    const char* at = skipSpace(line.c_str());
    ticks = -1;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an old ERANGE would refuse a good
    // line.
    errno = 0;
    const long count = std::strtol(at, &end, 10);
    if (end == at)
        return true;
    if (count < 0 || errno == ERANGE || count > INT_MAX)
        return false;
    at = skipSpace(end);
    const char* word = at;
    while (*at && !std::isspace(static_cast<unsigned char>(*at)))
        at++;
    // A count alone, "12", means the same as "12 -".
    letters = at > word ? std::string(word, at) : "-";
    unsigned buttons = 0;
    // A third word is a fault, and so is "R-", since the dash counts only when it stands alone.
    if (*skipSpace(at) || !lettersButtons(letters == "-" ? "" : letters, buttons))
        return false;
    if (letters == "-")
        letters.clear();
    ticks = static_cast<int>(count);
    return true;
}

}

// Passed-over lines still count in the number of the error, and the last line needs no newline. A
// fault empties the runs already read, so a caller is not left with half a script.
bool InputScript::read(const std::string& text, InputScript& out, std::string& error)
{
    out.runs.clear();
    std::size_t start = 0;
    for (int number = 1; start < text.size(); number++) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        int ticks;
        std::string letters;
        if (!readLine(text.substr(start, end - start), ticks, letters)) {
            error = "script line " + std::to_string(number) + ": expected '<ticks> <keys>' with keys from " +
                    BUTTON_LETTERS + " or '-'";
            out.runs.clear();
            return false;
        }
        if (ticks >= 0)
            out.runs.emplace_back(ticks, letters);
        start = end + 1;
    }
    return true;
}

bool InputScript::readFile(const std::string& path, InputScript& out, std::string& error)
{
    // Opened as bytes, so a carriage return may stay at a line's end; readLine skips it as space.
    // The pointer closes the file on each way out.
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        error = "cannot read script " + path;
        return false;
    }
    std::string text;
    char block[4096];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, file.get())) > 0)
        text.append(block, got);
    return read(text, out, error);
}

InputScript InputScript::parse(const std::string& text)
{
    InputScript script;
    std::string error;
    if (!read(text, script, error))
        throw std::runtime_error(error);
    return script;
}

InputScript InputScript::load(const std::string& path)
{
    InputScript script;
    std::string error;
    if (!readFile(path, script, error))
        throw std::runtime_error(error);
    return script;
}

int InputScript::totalTicks() const
{
    int total = 0;
    for (const auto& run : runs)
        total += run.first;
    return total;
}

// Letters come out in table order, whatever order they were read in: "SR" comes back as "RS".
std::string buttonsLetters(unsigned buttons)
{
    std::string letters;
    for (int b = 0; b < BUTTON_COUNT; b++)
        if (buttons & (1u << b))
            letters += BUTTON_LETTERS[b];
    return letters;
}

int letterButton(char letter)
{
    // strchr also finds the closing zero, which would pass for a button one beyond the last.
    const char* at = letter ? std::strchr(BUTTON_LETTERS, letter) : nullptr;
    return at ? static_cast<int>(at - BUTTON_LETTERS) : -1;
}

// A repeated letter sets the same bit again. On false the mask holds only the letters before the
// bad one.
bool lettersButtons(const std::string& letters, unsigned& buttons)
{
    buttons = 0;
    for (char c : letters) {
        const int button = letterButton(c);
        if (button < 0)
            return false;
        buttons |= 1u << button;
    }
    return true;
}

std::string keyRuns(const std::vector<std::string>& keys)
{
    std::string out;
    std::size_t i = 0;
    while (i < keys.size()) {
        // Starting j at i makes each run at least one long, so the outer loop moves on. Keys are
        // compared as text: "RS" and "SR" make two runs.
        std::size_t j = i;
        while (j < keys.size() && keys[j] == keys[i])
            ++j;
        out += std::to_string(j - i) + " " + (keys[i].empty() ? "-" : keys[i]) + "\n";
        i = j;
    }
    return out;
}
