/*
 * Reads text sources line by line and turns XPM pictures into Pixmaps. readXpm takes the lines
 * from readLines, lets quotedTexts pull out the string literals, then reads those by position:
 * values line, colour entries, pixel rows. splitTokens does the splitting into words, and
 * splitWords is a thin layer over it that drops the quoted marks. Faults found by the checks here
 * are thrown as SourceError.
 */
#include "Pixmap.h"

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

std::vector<std::string> readLines(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw SourceError(path, 0, "cannot open");
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        // On platforms that do not translate line ends, getline leaves the carriage return of a
        // CRLF file on the line; it is dropped here so that no parser sees it.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> splitWords(const std::string& line)
{
    std::vector<std::string> words;
    for (const Token& token : splitTokens(line))
        words.push_back(token.text);
    return words;
}

std::vector<Token> splitTokens(const std::string& line)
{
    std::vector<Token> words;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            i++;
        } else if (c == '#' &&
                   (words.empty() || i + 1 == line.size() || std::isspace(static_cast<unsigned char>(line[i + 1])))) {
            // A '#' further along survives when text follows it directly: 'ink #56C6E2 # sky'
            // yields ink and #56C6E2.
            break;
        } else if (c == '"') {
            // A missing closing quote takes the rest of the line; end + 1 then passes the size and
            // ends the loop. An empty pair of quotes still yields a token.
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos)
                end = line.size();
            words.push_back({line.substr(i + 1, end - i - 1), true});
            i = end + 1;
        } else {
            size_t end = i;
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])))
                end++;
            words.push_back({line.substr(i, end - i), false});
            i = end;
        }
    }
    return words;
}

uint32_t parseColour(const std::string& text, const std::string& file, int line)
{
    if (text.size() != 7 || text[0] != '#')
        throw SourceError(file, line, "colour '" + text + "' is not #RRGGBB");
    // Checked digit by digit because stoul alone would accept a sign or stop early at a bad
    // character.
    for (size_t i = 1; i < text.size(); i++)
        if (!std::isxdigit(static_cast<unsigned char>(text[i])))
            throw SourceError(file, line, "colour '" + text + "' is not #RRGGBB");
    return static_cast<uint32_t>(std::stoul(text.substr(1), nullptr, 16));
}

namespace {

struct QuotedText
{
    std::string text;
    int line;
};

// An XPM file is C source: the picture is the sequence of its string literals.
std::vector<QuotedText> quotedTexts(const std::vector<std::string>& lines)
{
    std::vector<QuotedText> texts;
    // Kept across lines, so a block comment may span several and quotes inside it are ignored.
    bool inComment = false;
    for (size_t n = 0; n < lines.size(); n++) {
        const std::string& line = lines[n];
        size_t i = 0;
        while (i < line.size()) {
            if (inComment) {
                size_t end = line.find("*/", i);
                if (end == std::string::npos)
                    break;
                inComment = false;
                i = end + 2;
            } else if (line.compare(i, 2, "/*") == 0) {
                inComment = true;
                i += 2;
            } else if (line[i] == '"') {
                size_t end = line.find('"', i + 1);
                // The path is not known here; readXpm catches this and puts it in front.
                if (end == std::string::npos)
                    throw SourceError("", static_cast<int>(n + 1), "unterminated string");
                texts.push_back({line.substr(i + 1, end - i - 1), static_cast<int>(n + 1)});
                i = end + 1;
            } else {
                i++;
            }
        }
    }
    return texts;
}

}

Pixmap readXpm(const std::string& path)
{
    std::vector<std::string> lines = readLines(path);
    std::vector<QuotedText> texts;
    try {
        texts = quotedTexts(lines);
    } catch (const SourceError& e) {
        throw SourceError(path, 0, e.what());
    }
    if (texts.empty())
        throw SourceError(path, 1, "no XPM values line");

    int colours = 0;
    int charsPerPixel = 0;
    Pixmap pixmap;
    {
        std::vector<std::string> values = splitWords(texts[0].text);
        // Values after the fourth are ignored.
        if (values.size() < 4)
            throw SourceError(path, texts[0].line, "values line needs width, height, colours and chars per pixel");
        pixmap.w = std::stoi(values[0]);
        pixmap.h = std::stoi(values[1]);
        colours = std::stoi(values[2]);
        charsPerPixel = std::stoi(values[3]);
        if (pixmap.w <= 0 || pixmap.h <= 0 || colours <= 0 || charsPerPixel <= 0)
            throw SourceError(path, texts[0].line, "bad values line");
    }
    // Guards the indexing below: 5 colours and 16 rows need exactly 1 + 5 + 16 = 22 strings, with
    // colours from texts[1] and rows from texts[6].
    if (static_cast<int>(texts.size()) != 1 + colours + pixmap.h)
        throw SourceError(path, texts.back().line,
                          "expected " + std::to_string(colours) + " colours and " + std::to_string(pixmap.h) +
                              " rows, found " + std::to_string(texts.size() - 1) + " strings");

    std::map<std::string, uint32_t> table;
    for (int c = 0; c < colours; c++) {
        const QuotedText& entry = texts[1 + c];
        if (static_cast<int>(entry.text.size()) < charsPerPixel)
            throw SourceError(path, entry.line, "colour entry too short");
        // Cut by position, not split at blanks, since a blank can itself be a pixel key.
        std::string key = entry.text.substr(0, charsPerPixel);
        std::vector<std::string> words;
        std::istringstream colourWords(entry.text.substr(charsPerPixel));
        for (std::string word; colourWords >> word;)
            words.push_back(word);
        uint32_t rgb = 0;
        bool found = false;
        // The words are read as pairs of kind and value; kinds other than 'c' are skipped, and a
        // later 'c' replaces an earlier one.
        for (size_t i = 0; i + 1 < words.size(); i += 2) {
            if (words[i] != "c")
                continue;
            if (words[i + 1] == "None" || words[i + 1] == "none")
                rgb = MASK_RGB;
            else
                rgb = parseColour(words[i + 1], path, entry.line);
            found = true;
        }
        if (!found)
            throw SourceError(path, entry.line, "colour entry has no 'c' colour");
        // A key listed twice keeps its last colour.
        table[key] = rgb;
    }

    pixmap.pixels.resize(static_cast<size_t>(pixmap.w) * pixmap.h);
    for (int y = 0; y < pixmap.h; y++) {
        const QuotedText& row = texts[1 + colours + y];
        // The exact length keeps each substr below in range: 3 pixels of 2 characters need 6, and
        // x = 2 reads characters 4 and 5.
        if (static_cast<int>(row.text.size()) != pixmap.w * charsPerPixel)
            throw SourceError(path, row.line,
                              "row is " + std::to_string(row.text.size()) + " characters, expected " +
                                  std::to_string(pixmap.w * charsPerPixel));
        for (int x = 0; x < pixmap.w; x++) {
            std::string key = row.text.substr(static_cast<size_t>(x) * charsPerPixel, charsPerPixel);
            auto it = table.find(key);
            if (it == table.end())
                throw SourceError(path, row.line, "unknown colour '" + key + "' at column " + std::to_string(x + 1));
            // Row-major, the order in which Pixmap::at reads.
            pixmap.pixels[static_cast<size_t>(y) * pixmap.w + x] = it->second;
        }
    }
    return pixmap;
}
