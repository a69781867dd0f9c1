// Words and lines read from a string the way a string stream reads them
// (words end at white space, a line at its newline; a read that finds
// nothing fails, and every read after it fails until clear), without the
// C++ streams: the game links its own C++ library, and a stream brings the
// whole locale machinery into the executable and into memory with it.
#ifndef POUNCE_WORD_READER_H
#define POUNCE_WORD_READER_H

#include <string>
#include <utility>

class WordReader
{
public:
    WordReader() = default;
    explicit WordReader(std::string text) : text(std::move(text)) {}

    // Reads from the start of `newText`; a failed read stays failed.
    void str(std::string newText)
    {
        text = std::move(newText);
        at = 0;
    }
    void clear() { failed = false; }
    explicit operator bool() const { return !failed; }

    // The next word, past any white space before it.
    WordReader& operator>>(std::string& word)
    {
        word.clear();
        if (failed)
            return *this;
        while (at < text.size() && isSpace(text[at]))
            ++at;
        const std::string::size_type from = at;
        while (at < text.size() && !isSpace(text[at]))
            ++at;
        if (at == from)
            failed = true;
        else
            word.assign(text, from, at - from);
        return *this;
    }

    // The rest of the line, up to its newline, which is passed over.
    friend WordReader& getline(WordReader& in, std::string& line)
    {
        line.clear();
        if (in.failed)
            return in;
        if (in.at >= in.text.size()) {
            in.failed = true;
            return in;
        }
        const std::string::size_type end = in.text.find('\n', in.at);
        if (end == std::string::npos) {
            line.assign(in.text, in.at, std::string::npos);
            in.at = in.text.size();
        } else {
            line.assign(in.text, in.at, end - in.at);
            in.at = end + 1;
        }
        return in;
    }

private:
    // White space as the streams' own "C" locale has it, whatever locale
    // the process runs in.
    static bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

    std::string text;
    std::string::size_type at = 0;
    bool failed = false;
};

#endif
