/*
 * Reads, writes and judges the certificate that says which levels were proven with which items.
 * parseCertificate hands each key's line to a reader that answers an empty string or the fault,
 * and fills the caller's certificate only when the whole text is good. certificateText writes the
 * same format back, with a seal hashed from the paces and the level's verdicts. certificateProves
 * then holds a certificate against the level files at hand: paces first, then for each file its
 * hash, its seal and its verdicts.
 */
#include "levels/Certificate.h"

#include "levels/KeyValueLines.h"
#include "levels/LevelHash.h"
#include "records/ItemNames.h"

#include <algorithm>
#include <cstdlib>

namespace {

const char* const PROVEN_WORD = "proven";
const char* const TRAPPED_WORD = "trapped";
const char* const UNFINISHABLE_WORD = "unfinishable";
const char* const SEAL_WORD = "seal ";
// Longer than any level's route could be in ticks, so a number past it is a
// garbled line, not a route.
const long LONGEST_ROUTE = 1000000;

// Capital digits are refused: hashes and seals are compared as text later, so each value must have
// one spelling.
bool isHash(const std::string& text)
{
    return text.size() == 16 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// "12" into number when it is a whole number from min to max.
bool wholeNumber(const std::string& text, long min, long max, int& number)
{
    // Signs and blanks fail the digit test. Ten digits or more are refused before the conversion,
    // so the value fits a 32-bit int; leading zeros count towards the nine.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 9)
        return false;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value < min || value > max)
        return false;
    number = static_cast<int>(value);
    return true;
}

// "shovel proven 212", "rocket trapped", "hook unfinishable".
std::string readItem(const std::string& text, CertifiedItem& out)
{
    std::vector<std::string> words;
    for (std::string::size_type at = 0; at < text.size();) {
        const std::string::size_type start = text.find_first_not_of(" \t", at);
        if (start == std::string::npos)
            break;
        // The last word has no blank after it, so the search gives npos; min turns that into the
        // text's length, which also ends the loop.
        const std::string::size_type end = std::min(text.find_first_of(" \t", start), text.size());
        words.push_back(text.substr(start, end - start));
        at = end;
    }
    if (words.size() < 2 || itemNamed(words[0]) < 0)
        return "expected an item's verdict such as 'hook proven 212', not '" + text + "'";
    out.item = itemNamed(words[0]);
    if (words[1] == PROVEN_WORD) {
        out.verdict = CertifiedItem::PROVEN;
        // Three words exactly: "hook proven" and "hook proven 212 x" are both refused, and so is a
        // route of 0 ticks.
        if (words.size() != 3 || !wholeNumber(words[2], 1, LONGEST_ROUTE, out.routeTicks))
            return "a proven item is followed by its route's ticks: '" + words[0] + " proven TICKS'";
        return "";
    }
    if (words.size() == 2 && (words[1] == TRAPPED_WORD || words[1] == UNFINISHABLE_WORD)) {
        out.verdict = words[1] == TRAPPED_WORD ? CertifiedItem::TRAPPED : CertifiedItem::UNFINISHABLE;
        return "";
    }
    return "the verdict of " + words[0] + " is proven TICKS, trapped or unfinishable, not '" + text + "'";
}

std::string readLevel(int line, const std::string& value, Certificate& into)
{
    // With three items a line has five parts, file, hash and three verdicts, or six with a seal.
    // The seal is taken off first, so that one count serves both forms.
    std::vector<std::string> parts = splitCommas(value);
    CertifiedLevel level;
    // The seal ends the line; a line of an older checker has none.
    if (parts.size() == 3 + static_cast<size_t>(PLAYER_ITEM_COUNT) && parts.back().rfind(SEAL_WORD, 0) == 0) {
        level.seal = parts.back().substr(std::string(SEAL_WORD).size());
        parts.pop_back();
        if (!isHash(level.seal))
            return "a seal is 16 hex digits, not '" + level.seal + "'";
    }
    if (parts.size() != 2 + static_cast<size_t>(PLAYER_ITEM_COUNT))
        return "a level line is 'level = FILE.txt, HASH, ' and a verdict for each of the " +
               std::to_string(PLAYER_ITEM_COUNT) + " items";
    level.file = parts[0];
    level.hash = parts[1];
    level.line = line;
    if (!isHash(level.hash))
        return "the hash of " + level.file + " is 16 hex digits, not '" + level.hash + "'";
    // certificateProves takes the first line it finds for a file, so a second one would be passed
    // over unseen; it is refused here instead.
    for (const CertifiedLevel& earlier : into.levels)
        if (earlier.file == level.file)
            return level.file + " is certified already, at line " + std::to_string(earlier.line);
    for (int item = 0; item < PLAYER_ITEM_COUNT; item++) {
        CertifiedItem verdict;
        const std::string fault = readItem(parts[2 + item], verdict);
        if (!fault.empty())
            return fault;
        // Holding the file to this order means that level.items[n] is the verdict of item n.
        if (verdict.item != item)
            return std::string("the items are in the order shovel, rocket, hook; found ") + itemName(verdict.item) +
                   " in the place of the " + itemName(item);
        level.items.push_back(verdict);
    }
    into.levels.push_back(level);
    return "";
}

std::string readPaces(const std::string& value, Certificate& into)
{
    // Paces from two lines would otherwise run together into one list.
    if (!into.paces.empty())
        return "paces is given twice";
    for (std::string::size_type at = 0; at < value.size();) {
        const std::string::size_type start = value.find_first_not_of(" \t", at);
        if (start == std::string::npos)
            break;
        const std::string::size_type end = std::min(value.find_first_of(" \t", start), value.size());
        int pace = 0;
        if (!wholeNumber(value.substr(start, end - start), 1, 99, pace))
            return "paces are whole numbers of input frames per tick, not '" + value + "'";
        into.paces.push_back(pace);
        at = end;
    }
    return "";
}

const char* verdictWord(CertifiedItem::Verdict verdict)
{
    switch (verdict) {
    case CertifiedItem::PROVEN: return PROVEN_WORD;
    case CertifiedItem::TRAPPED: return TRAPPED_WORD;
    default: return UNFINISHABLE_WORD;
    }
}

// "a.txt, 0123456789abcdef, shovel proven 21, ...": a level's line but for
// its seal.
std::string verdictsText(const CertifiedLevel& level)
{
    // Both the written line and the seal are made from this text, so the two cannot drift apart.
    std::string text = level.file + ", " + level.hash;
    for (const CertifiedItem& item : level.items) {
        text += std::string(", ") + itemName(item.item) + " " + verdictWord(item.verdict);
        if (item.verdict == CertifiedItem::PROVEN)
            text += " " + std::to_string(item.routeTicks);
    }
    return text;
}

}

const std::vector<int>& usualPaces()
{
    static const std::vector<int> paces = {1, 2, 3, 7};
    return paces;
}

bool parseCertificate(const std::string& text, const std::string& path, Certificate& out, std::string& error)
{
    Certificate read;
    // The lambda's return type is deduced, so each return has to be a std::string; a bare literal
    // beside the others would not compile.
    error = readKeyValueLines(text, path, [&](int line, const std::string& key, const std::string& value) {
        if (key == "tool") {
            if (!read.tool.empty())
                return std::string("tool is given twice");
            read.tool = value;
            return std::string();
        }
        if (key == "paces")
            return readPaces(value, read);
        if (key == "level")
            return readLevel(line, value, read);
        return "unknown key '" + key + "' (tool, paces or level)";
    });
    // An empty value counts as a missing line, for the tool and for the paces. A certificate
    // without level lines is accepted.
    if (error.empty() && read.tool.empty())
        error = path + ": no 'tool = ...' line";
    else if (error.empty() && read.paces.empty())
        error = path + ": no 'paces = ...' line";
    if (!error.empty())
        return false;
    out = read;
    return true;
}

std::string certificateText(const Certificate& certificate)
{
    std::string text =
        "# Written by pounce-levelcheck --pack: every level of the pack searched with\n"
        "# every item at each pace (input frames per tick). A level changed since\n"
        "# makes this certificate stale; check the pack again.\n";
    text += "tool = " + certificate.tool + "\n";
    text += "paces =";
    for (int pace : certificate.paces)
        text += " " + std::to_string(pace);
    text += "\n";
    // The seal is worked out from what is being written; level.seal is not read, so it need not be
    // filled in beforehand.
    for (const CertifiedLevel& level : certificate.levels)
        text += "level = " + verdictsText(level) + ", " + SEAL_WORD + levelSeal(certificate.paces, level) + "\n";
    return text;
}

std::string levelSeal(const std::vector<int>& paces, const CertifiedLevel& level)
{
    // For paces 1 and 2 the hashed text is the heading line, "paces 1 2", then the level's
    // verdicts, each ended by a line break. The order of the paces counts. Changing a word or a
    // blank here or in verdictsText makes the seals already written stop matching.
    std::string text = "pounce-levelcheck seal\npaces";
    for (int pace : paces)
        text += " " + std::to_string(pace);
    text += "\n" + verdictsText(level) + "\n";
    return levelHash(std::vector<unsigned char>(text.begin(), text.end()));
}

bool certificateProves(const Certificate& certificate, const std::vector<std::string>& files,
                       const std::vector<std::string>& hashes, std::string& why)
{
    // The usual paces are the least that is asked; a certificate may hold more, in any order.
    for (int pace : usualPaces())
        if (std::find(certificate.paces.begin(), certificate.paces.end(), pace) == certificate.paces.end()) {
            why = "the certificate leaves out " + std::to_string(pace) + " input frames per tick";
            return false;
        }
    for (size_t n = 0; n < files.size(); n++) {
        const auto level = std::find_if(certificate.levels.begin(), certificate.levels.end(),
                                        [&](const CertifiedLevel& certified) { return certified.file == files[n]; });
        if (level == certificate.levels.end()) {
            why = files[n] + " is not in the certificate";
            return false;
        }
        // files and hashes run side by side. A file without a hash of its own is treated as
        // changed.
        if (n >= hashes.size() || level->hash != hashes[n]) {
            why = files[n] + " has changed since it was proven";
            return false;
        }
        // A verdict the checker did not write is no reason to believe it.
        if (level->seal.empty()) {
            why = files[n] + ": the certificate has no seal (an older checker wrote it); check the pack again";
            return false;
        }
        // Turning "hook trapped" into "hook proven 50" changes the text under the seal, and so
        // does editing the paces line, which enters every level's seal.
        if (level->seal != levelSeal(certificate.paces, *level)) {
            why = files[n] + ": the certificate was changed by hand (its seal does not match)";
            return false;
        }
        // One item that is not proven fails the whole pack, and why names the first one met.
        for (const CertifiedItem& item : level->items)
            if (item.verdict != CertifiedItem::PROVEN) {
                why = files[n] +
                      (item.verdict == CertifiedItem::TRAPPED ? ": the cat can be trapped with the "
                                                              : ": the level cannot be finished with the ") +
                      itemName(item.item);
                return false;
            }
    }
    why.clear();
    return true;
}

std::string routeFileName(const std::string& levelFile, int item)
{
    // The last four characters are cut without a look at them, as the length of ".txt": "cave.txt"
    // becomes "cave", then "-", the item's name and ".keys". A name of four characters or fewer is
    // kept whole.
    const std::string stem = levelFile.size() > 4 ? levelFile.substr(0, levelFile.size() - 4) : levelFile;
    return stem + "-" + itemName(item) + ".keys";
}
