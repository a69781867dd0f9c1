// Input scripts: every line the routes, the demo and the tools write reads
// back as its runs, the button letters go both ways in the order of the
// buttons, and a line that is no run is refused with its number.
#include "Buttons.h"
#include "records/InputScript.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// The expected form of a script: each run is a count of ticks and the letters held through them,
// the same type as InputScript's runs, so the two compare directly.
typedef std::vector<std::pair<int, std::string>> Runs;

}

TEST(InputScript, LinesReadAsRuns)
{
    struct Row
    {
        const char* text;
        bool read;
        Runs runs;
    };
    // A lone dash and a missing letter part both read as a run with no keys, so "3 -" and "7" give
    // empty strings, and a count of 0 still makes a run. A refused row expects no runs.
    const std::vector<Row> rows = {
        {"12 R\n1 RS\n3 -\n", true, {{12, "R"}, {1, "RS"}, {3, ""}}},
        {"# a route\n\n  4 LU   # comment\n", true, {{4, "LU"}}},
        {"7", true, {{7, ""}}},
        {"levels 3\n2 C", true, {{2, "C"}}},   // a line with no count is passed over
        {"0 PXEH\n", true, {{0, "PXEH"}}},
        {"3 Q\n", false, {}},
        {"-2 R\n", false, {}},
        {"3 R S\n", false, {}},
        {"99999999999 R\n", false, {}},
    };
    for (const Row& row : rows) {
        InputScript script;
        std::string error;
        EXPECT_EQ(row.read, InputScript::read(row.text, script, error)) << row.text;
        EXPECT_EQ(row.runs, script.runs) << row.text;
        EXPECT_EQ(row.read, error.empty()) << row.text;
    }
}

TEST(InputScript, AFaultNamesItsLineAndParseThrowsIt)
{
    InputScript script;
    std::string error;
    EXPECT_FALSE(InputScript::read("1 R\n2 L\n3 Z\n", script, error));
    // The first two lines are good runs, yet the refused text leaves none of them in the script.
    EXPECT_EQ(0u, script.runs.size());
    EXPECT_NE(std::string::npos, error.find("script line 3")) << error;
    EXPECT_THROW(InputScript::parse("3 Z"), std::runtime_error);
    EXPECT_THROW(InputScript::load("/nonexistent/route.txt"), std::runtime_error);
    // Runs without keys take time too: 5 + 3 = 8.
    EXPECT_EQ(8, InputScript::parse("5 R\n3 -").totalTicks());
}

TEST(InputScript, LettersAreTheButtonsInOrder)
{
    const std::vector<std::pair<char, BUTTON>> letters = {
        {'L', BUTTON_LEFT},  {'R', BUTTON_RIGHT},   {'U', BUTTON_UP},   {'S', BUTTON_JUMP}, {'C', BUTTON_ITEM},
        {'P', BUTTON_PAUSE}, {'X', BUTTON_RESTART}, {'E', BUTTON_QUIT}, {'H', BUTTON_HELP}, {'G', BUTTON_GO_ON},
    };
    for (const auto& row : letters) {
        // A letter gives the button's number, while a set of buttons is a mask with the bit of
        // that number set, hence the shift below.
        EXPECT_EQ(row.second, letterButton(row.first)) << row.first;
        EXPECT_EQ(std::string(1, row.first), buttonsLetters(1u << row.second)) << row.first;
    }
    EXPECT_EQ(-1, letterButton('F'));
    EXPECT_EQ(-1, letterButton('\0'));
    unsigned buttons = 0;
    EXPECT_TRUE(lettersButtons("RS", buttons));
    EXPECT_EQ((1u << BUTTON_RIGHT) | (1u << BUTTON_JUMP), buttons);
    EXPECT_EQ("RS", buttonsLetters(buttons));
    // The dash stands for no keys only when it is alone, not among letters.
    EXPECT_FALSE(lettersButtons("R-", buttons));
}

TEST(InputScript, KeysOfTicksBecomeRunsThatReadBack)
{
    const std::vector<std::string> keys = {"R", "R", "RS", "", "", ""};
    const std::string text = keyRuns(keys);
    EXPECT_EQ("2 R\n1 RS\n3 -\n", text);
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ((Runs{{2, "R"}, {1, "RS"}, {3, ""}}), InputScript::parse(text).runs);
}
