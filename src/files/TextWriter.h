// A string written piece by piece as a string stream writes it (numbers in
// decimal, characters as themselves), without the C++ streams: the game
// links its own C++ library, and a stream brings the whole locale machinery
// into the executable and into memory with it. Floating-point numbers are
// not taken, so that none is ever written in a form a stream would not use.
#ifndef POUNCE_TEXT_WRITER_H
#define POUNCE_TEXT_WRITER_H

#include <string>

class TextWriter
{
public:
    TextWriter& operator<<(const std::string& s) { return add(s); }
    TextWriter& operator<<(const char* s) { return add(s); }
    TextWriter& operator<<(char c) { return add(std::string(1, c)); }
    TextWriter& operator<<(signed char c) { return add(std::string(1, static_cast<char>(c))); }
    TextWriter& operator<<(unsigned char c) { return add(std::string(1, static_cast<char>(c))); }
    TextWriter& operator<<(bool b) { return add(b ? "1" : "0"); }
    TextWriter& operator<<(short n) { return add(std::to_string(n)); }
    TextWriter& operator<<(unsigned short n) { return add(std::to_string(n)); }
    TextWriter& operator<<(int n) { return add(std::to_string(n)); }
    TextWriter& operator<<(unsigned n) { return add(std::to_string(n)); }
    TextWriter& operator<<(long n) { return add(std::to_string(n)); }
    TextWriter& operator<<(unsigned long n) { return add(std::to_string(n)); }
    TextWriter& operator<<(long long n) { return add(std::to_string(n)); }
    TextWriter& operator<<(unsigned long long n) { return add(std::to_string(n)); }
    TextWriter& operator<<(float) = delete;
    TextWriter& operator<<(double) = delete;
    TextWriter& operator<<(long double) = delete;

    const std::string& str() const { return text; }

private:
    TextWriter& add(const std::string& s)
    {
        text += s;
        return *this;
    }

    std::string text;
};

#endif
