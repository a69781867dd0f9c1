// A pack's certificate, certificate.txt in its folder, written by
// pounce-levelcheck --pack once it has searched every level with every item
// at the usual input frames per tick:
//
//   # comment lines and blank lines
//   tool = pounce-levelcheck 1.2.0
//   paces = 1 2 3 7
//   level = first.txt, 0123456789abcdef, shovel proven 212, rocket proven 180, hook trapped, seal 89abcdef01234567
//
// One level line per level: its file, the hash of its compiled map
// (levels/LevelHash), then each item's verdict: "proven TICKS" (it can
// finish, by a shortest route of TICKS ticks, and cannot be trapped at any
// pace), "trapped" or "unfinishable", and the seal: a hash over the file,
// the map's hash, the paces and the verdicts, so that a verdict edited by
// hand no longer matches and proves nothing. (It binds the verdicts to the
// checker's writing against an edit, not against a forger, who could work
// a seal out too.) A line without a seal, as older checkers wrote, is read
// and proves nothing. Beside it the checker leaves each
// proven route as an input script, routeFileName(level, item). A pack is
// proven when its certificate covers every level as it is now with every
// item proven; a level changed since makes the certificate stale. Owns its
// strings.
#ifndef POUNCE_CERTIFICATE_H
#define POUNCE_CERTIFICATE_H

#include <string>
#include <vector>

struct CertifiedItem
{
    enum Verdict
    {
        PROVEN,
        TRAPPED,
        UNFINISHABLE
    };
    int item = 0;   // a PLAYER_ITEM
    Verdict verdict = UNFINISHABLE;
    int routeTicks = 0;   // for PROVEN
};

struct CertifiedLevel
{
    std::string file;
    std::string hash;
    std::vector<CertifiedItem> items;   // every item once, in item order
    std::string seal;                   // "" when the line has none
    int line = 0;
};

struct Certificate
{
    std::string tool;
    std::vector<int> paces;
    std::vector<CertifiedLevel> levels;
};

// The input frames per tick the checker proves at: a display at 20, 40, 60
// and 140 Hz.
const std::vector<int>& usualPaces();

const char* const CERTIFICATE_FILE = "certificate.txt";

// Reads a certificate's text; path names the file in the message. On a fault
// answers false with one "path:line: what" line in error.
bool parseCertificate(const std::string& text, const std::string& path, Certificate& out, std::string& error);
// The text parseCertificate reads back.
std::string certificateText(const Certificate& certificate);

// Whether the certificate proves the levels (files and map hashes, in play
// order) as they are now; when not, why holds one line ("first.txt has
// changed since it was proven").
bool certificateProves(const Certificate& certificate, const std::vector<std::string>& files,
                       const std::vector<std::string>& hashes, std::string& why);

// The seal the checker writes on a level's line, over the paces it proved at.
std::string levelSeal(const std::vector<int>& paces, const CertifiedLevel& level);

// "first-hook.keys": the proven route of a level with an item.
std::string routeFileName(const std::string& levelFile, int item);

#endif
