// The line reader pack.cfg and certificate.txt share: "# comment" and blank
// lines skipped, every other line "key = value", both trimmed. Owns nothing.
#ifndef POUNCE_KEY_VALUE_LINES_H
#define POUNCE_KEY_VALUE_LINES_H

#include <functional>
#include <string>
#include <vector>

// Calls take(line number, key, value) for each line in order until it
// answers a fault; answers that fault as "path:line: what", or "" when every
// line was taken. A line without '=' or with an empty key or value is a fault
// of its own.
std::string readKeyValueLines(const std::string& text, const std::string& path,
                              const std::function<std::string(int, const std::string&, const std::string&)>& take);

// Splits "a, b ,c" at the commas, each part trimmed.
std::vector<std::string> splitCommas(const std::string& text);

std::string trimmed(const std::string& text);

#endif
