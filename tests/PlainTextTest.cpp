// The game's words and lines read, and its text written, without the C++
// streams: each must give what a string stream gives for the same text,
// since the recordings and the level maker's messages were written and read
// with streams before.
#include "files/TextWriter.h"
#include "files/WordReader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// What each read gives, in order, with the stream's state after it: "w:"
// for a word, "l:" for a line, "!" once a read has failed.
std::vector<std::string> readAll(const std::string& text, const std::string& ops)
{
    std::vector<std::string> out;
    WordReader in(text);
    for (char op : ops) {
        std::string s;
        if (op == 'w')
            in >> s;
        else
            getline(in, s);
        out.push_back(std::string(1, op) + ":" + s + (in ? "" : "!"));
    }
    return out;
}

std::vector<std::string> streamAll(const std::string& text, const std::string& ops)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (char op : ops) {
        std::string s;
        if (op == 'w')
            in >> s;
        else
            std::getline(in, s);
        out.push_back(std::string(1, op) + ":" + s + (in ? "" : "!"));
    }
    return out;
}

TEST(PlainText, ReadsWordsAndLinesAsAStringStream)
{
    const struct
    {
        const char* text;
        const char* ops;
    } cases[] = {
        {"", "wl"},
        {"pounce-recording 1\nlevels abc\n", "lllll"},
        {"pounce-recording 1\nlevels abc\n", "wwwwww"},
        {"  pack  Night Prowl \t\r\nfirst 2", "wlwwl"},
        {"items shovel hook\n\nticks 12", "wwwwlwwl"},
        {"a\n\n\nb", "llllll"},
        {"\t\v\f\r word\r\n", "wwl"},
        {"end\n   \n\t\n", "wlllll"},
        {"12 R\n1 RS\n2 -\n", "wwlwwwww"},
        {"no newline at the end", "wlwl"},
        {"\xc3\xa9t\xc3\xa9 \xa0x", "www"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(streamAll(c.text, c.ops), readAll(c.text, c.ops)) << "text: " << c.text << ", reads: " << c.ops;
}

TEST(PlainText, AFailedReadStaysFailedUntilCleared)
{
    WordReader in("one");
    std::string s;
    in >> s >> s;
    EXPECT_FALSE(in);
    in.str("two three");
    in >> s;
    EXPECT_FALSE(in) << "a new text does not clear the failure, as with a stream";
    EXPECT_EQ("", s);
    in.clear();
    in >> s;
    EXPECT_TRUE(in);
    EXPECT_EQ("two", s);
}

TEST(PlainText, WritesAsAStringStream)
{
    TextWriter mine;
    std::ostringstream theirs;
    const auto both = [&](const auto& value) {
        mine << value;
        theirs << value;
    };
    both("row ");
    both(std::string("x"));
    both('\'');
    both(static_cast<unsigned char>('A'));
    both(static_cast<signed char>('b'));
    both(true);
    both(false);
    both(-7);
    both(0u);
    both(static_cast<short>(-32768));
    both(static_cast<unsigned short>(65535));
    both(-2147483647L - 1);
    both(18446744073709551615UL);
    both(-9223372036854775807LL - 1);
    both(std::size_t(42));
    both(" faults, the first: ");
    EXPECT_EQ(theirs.str(), mine.str());
}

}
