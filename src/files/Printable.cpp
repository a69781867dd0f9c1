/*
 * Walks the text byte by byte, looking one byte ahead to catch control characters that UTF-8
 * writes in two.
 */
#include "files/Printable.h"

#include <cstdio>

namespace {

void escape(std::string& out, unsigned char byte)
{
    // Four characters, such as \x1B, and the closing null.
    char code[5];
    std::snprintf(code, sizeof code, "\\x%02X", byte);
    out += code;
}

}

std::string printable(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size(); at++) {
        const unsigned char byte = static_cast<unsigned char>(text[at]);
        const unsigned char next = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0;
        if (byte < 0x20 || byte == 0x7F) {
            escape(out, byte);
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            // Both bytes are escaped and the second skipped: C2 85 becomes \xC2\x85.
            escape(out, byte);
            escape(out, next);
            at++;
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}
