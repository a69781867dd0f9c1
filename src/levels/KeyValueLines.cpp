/*
 * Reads small "key = value" texts line by line and hands each pair to the caller's function. The
 * first fault ends the reading, whether the reader or the caller found it, and pairs taken before
 * it stay taken. trimmed() cleans lines, keys, values and list parts alike.
 */
#include "levels/KeyValueLines.h"

// Carriage returns count as space, so files with either kind of line end read the same.
std::string trimmed(const std::string& text)
{
    const char* const SPACE = " \t\r";
    const std::string::size_type first = text.find_first_not_of(SPACE);
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(SPACE) - first + 1);
}

// Empty parts are kept: "a,,b" gives three parts, and an empty text gives one empty part.
std::vector<std::string> splitCommas(const std::string& text)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type comma = text.find(',', start);
        parts.push_back(trimmed(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos)
            return parts;
        start = comma + 1;
    }
}

std::string readKeyValueLines(const std::string& text, const std::string& path,
                              const std::function<std::string(int, const std::string&, const std::string&)>& take)
{
    int number = 0;
    std::string::size_type start = 0;
    while (start < text.size()) {
        std::string::size_type end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = trimmed(text.substr(start, end - start));
        start = end + 1;
        // Counted before blank lines and comments are skipped, so a fault names the line an editor
        // shows.
        number++;
        const auto fault = [&](const std::string& what) { return path + ":" + std::to_string(number) + ": " + what; };
        if (line.empty() || line[0] == '#')
            continue;
        if (line.find('\0') != std::string::npos)
            return fault("not a line of text");
        // Only the first '=' splits: "a = b = c" gives the key "a" and the value "b = c".
        const std::string::size_type equals = line.find('=');
        if (equals == std::string::npos)
            return fault("expected 'key = value', not '" + line + "'");
        const std::string key = trimmed(line.substr(0, equals));
        const std::string value = trimmed(line.substr(equals + 1));
        if (key.empty())
            return fault("a line without a key before '='");
        if (value.empty())
            return fault(key + " wants a value after '='");
        const std::string problem = take(number, key, value);
        if (!problem.empty())
            return fault(problem);
    }
    return "";
}
