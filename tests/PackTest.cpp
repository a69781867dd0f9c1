// Level packs as files: pack.cfg's good and broken forms (a broken one names
// its file and line and nothing of it is played), a pack's levels compiled
// with faults named by pack and file, the certificate's good, broken and
// stale forms, and the packs found in a folder.
#include "GameDir.h"
#include "LevelSources.h"
#include "TempFolderTest.h"
#include "TestAllegro.h"

#include "Cat.h"
#include "levels/Certificate.h"
#include "levels/LevelHash.h"
#include "levels/LevelSource.h"
#include "levels/Pack.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The smallest room the pack tests need, 6 columns by 3 rows with a spawn and an exit. makePack
// writes it as room.txt and mapHashOf hashes the same text, so a change here moves both sides of
// the hash comparisons together.
const char* const ROOM =
    "grid\n"
    "SSSSSS\n"
    "S@..ES\n"
    "SSSSSS\n";

// Hashes the compiled map bytes, not the source text. The expected values are worked out here at
// run time, so the folder tests hold no hash literals that would need updating when ROOM or
// CORRIDOR_LEVEL is edited.
std::string mapHashOf(const std::string& source)
{
    return levelHash(compiledMap(source));
}

struct ManifestCase
{
    const char* text;
    const char* error;   // "" for a good manifest
};

// clang-format off
const ManifestCase MANIFESTS[] = {
    {"name = Night\nlevel = a.txt\n", ""},
    {"# a pack\n\nname = Night\nauthor = Ann\nversion = 1.0\nlicence = CC0\nlevel = a.txt, caves\nlevel = b.txt\n", ""},
    {"  name=Night  \r\nlevel= a.txt ,deep\r\n", ""},
    {"level = a.txt\n", "p/pack.cfg: no 'name = ...' line"},
    {"name = Night\n", "p/pack.cfg: no 'level = ...' line"},
    {"name = Night\nname = Day\nlevel = a.txt\n", "p/pack.cfg:2: name is given twice"},
    {"name = Night\nlevel a.txt\n", "p/pack.cfg:2: expected 'key = value', not 'level a.txt'"},
    {"name = Night\n= a.txt\n", "p/pack.cfg:2: a line without a key before '='"},
    {"name =\nlevel = a.txt\n", "p/pack.cfg:1: name wants a value after '='"},
    {"name = N\ncolour = red\n", "p/pack.cfg:2: unknown key 'colour' (name, author, version, licence or level)"},
    {"name = N\nlevel = ../a.txt\n", "p/pack.cfg:2: level file '../a.txt' must be a plain name in the pack's folder"},
    {"name = N\nlevel = .a.txt\n", "p/pack.cfg:2: level file '.a.txt' must not start with '.'"},
    {"name = N\nlevel = .txt\n", "p/pack.cfg:2: level file '.txt' must not start with '.'"},
    {"name = N\nlevel = a.map\n", "p/pack.cfg:2: level file 'a.map' must be a .txt level source"},
    {"name = N\nlevel = a.txt, disco\n", "p/pack.cfg:2: unknown tune 'disco' (meadow, caves, deep, prowl, mine, embers, lake)"},
    {"name = N\nlevel = a.txt, caves, x\n", "p/pack.cfg:2: a level is 'level = FILE.txt' or 'level = FILE.txt, TUNE'"},
    {"name = N\nlevel = a.txt,\n", "p/pack.cfg:2: a level is 'level = FILE.txt' or 'level = FILE.txt, TUNE'"},
    {"name = N\nlevel = a.txt\n\nlevel = a.txt\n", "p/pack.cfg:4: a.txt is listed already, at line 2"},
};
// clang-format on

TEST(PackManifestTest, GoodManifestsAreReadAndBrokenOnesNameFileAndLine)
{
    for (const ManifestCase& row : MANIFESTS) {
        // Declared inside the loop so that levels or an error from one row cannot carry over into
        // the checks of the next.
        PackManifest manifest;
        std::string error;
        const bool read = parsePackManifest(row.text, "p/pack.cfg", manifest, error);
        // An empty expected message doubles as the sign that the row must parse. The comparison
        // after it then also demands that a good manifest leaves error empty.
        EXPECT_EQ(read, row.error[0] == '\0') << row.text;
        EXPECT_EQ(error, row.error) << row.text;
        if (!read) {
            EXPECT_TRUE(manifest.levels.empty()) << row.text;
        }
    }
}

// Uses the second row of MANIFESTS by its index, so a row put in above it would change what is
// tested here.
TEST(PackManifestTest, FieldsLevelsAndTunesInOrder)
{
    PackManifest manifest;
    std::string error;
    ASSERT_TRUE(parsePackManifest(MANIFESTS[1].text, "pack.cfg", manifest, error)) << error;
    EXPECT_EQ(manifest.name, "Night");
    EXPECT_EQ(manifest.author, "Ann");
    EXPECT_EQ(manifest.version, "1.0");
    EXPECT_EQ(manifest.licence, "CC0");
    ASSERT_EQ(manifest.levels.size(), 2u);
    EXPECT_EQ(manifest.levels[0].file, "a.txt");
    EXPECT_EQ(manifest.levels[0].tune, MUSIC_CAVES);
    EXPECT_EQ(manifest.levels[0].line, 7);
    EXPECT_EQ(manifest.levels[1].file, "b.txt");
    // A level line without a tune is good and gives MUSIC_NONE, whereas a comma with nothing after
    // it is refused in the table above.
    EXPECT_EQ(manifest.levels[1].tune, MUSIC_NONE);
}

TEST(PackManifestTest, TooManyLevelsAreRefused)
{
    std::string text = "name = Long\n";
    for (int n = 0; n <= MAX_PACK_LEVELS; n++)
        text += "level = l" + std::to_string(n) + ".txt\n";
    PackManifest manifest;
    std::string error;
    EXPECT_FALSE(parsePackManifest(text, "pack.cfg", manifest, error));
    // The line number follows the constant but the 99 in the message is written out, so a new
    // limit needs this text changed too.
    EXPECT_EQ(error, "pack.cfg:" + std::to_string(MAX_PACK_LEVELS + 2) + ": more than 99 levels");
}

// Has a comment line, the four paces and a proven verdict for each item, but no seal. It parses as
// it stands; to prove anything it must first go through sealed().
const char* const GOOD_CERTIFICATE =
    "# written by the checker\n"
    "tool = pounce-levelcheck 1.2.0\n"
    "paces = 1 2 3 7\n"
    "level = a.txt, 0123456789abcdef, shovel proven 21, rocket proven 22, hook proven 23\n";

// One certificate text and the exact message for it when parsed as c.txt, empty for a good one.
// Trapped and unfinishable are well-formed verdicts, so the second row parses; whether a
// certificate proves a level is a separate question, put to certificateProves.
struct CertificateCase
{
    const char* text;
    const char* error;
};

// clang-format off
const CertificateCase CERTIFICATES[] = {
    {GOOD_CERTIFICATE, ""},
    {"tool = t\npaces = 1\nlevel = a.txt, 0123456789abcdef, shovel trapped, rocket unfinishable, hook proven 5\n", ""},
    {"paces = 1\n", "c.txt: no 'tool = ...' line"},
    {"tool = t\n", "c.txt: no 'paces = ...' line"},
    {"tool = t\ntool = u\n", "c.txt:2: tool is given twice"},
    {"tool = t\npaces = 1 x\n", "c.txt:2: paces are whole numbers of input frames per tick, not '1 x'"},
    {"tool = t\npaces = 1\nlevel = a.txt, 0123456789abcdef, shovel proven 21\n",
     "c.txt:3: a level line is 'level = FILE.txt, HASH, ' and a verdict for each of the 3 items"},
    {"tool = t\npaces = 1\nlevel = a.txt, 0123456789abcdef, shovel proven 1, rocket proven 1, hook proven 1, "
     "hook proven 1\n",
     "c.txt:3: a level line is 'level = FILE.txt, HASH, ' and a verdict for each of the 3 items"},
    {"tool = t\npaces = 1\nlevel = a.txt, 0123, shovel proven 1, rocket proven 1, hook proven 1\n",
     "c.txt:3: the hash of a.txt is 16 hex digits, not '0123'"},
    {"tool = t\npaces = 1\nlevel = a.txt, 0123456789abcdef, shovel proven, rocket proven 1, hook proven 1\n",
     "c.txt:3: a proven item is followed by its route's ticks: 'shovel proven TICKS'"},
    {"tool = t\npaces = 1\nlevel = a.txt, 0123456789abcdef, shovel fine, rocket proven 1, hook proven 1\n",
     "c.txt:3: the verdict of shovel is proven TICKS, trapped or unfinishable, not 'shovel fine'"},
    {"tool = t\npaces = 1\nlevel = a.txt, 0123456789abcdef, hook proven 1, rocket proven 1, shovel proven 1\n",
     "c.txt:3: the items are in the order shovel, rocket, hook; found hook in the place of the shovel"},
    {"tool = t\npaces = 1\nlevel = a.txt, 0123456789abcdef, spoon proven 1, rocket proven 1, hook proven 1\n",
     "c.txt:3: expected an item's verdict such as 'hook proven 212', not 'spoon proven 1'"},
    {"tool = t\npaces = 1\nstamp = x\n", "c.txt:3: unknown key 'stamp' (tool, paces or level)"},
    {"tool = t\npaces = 1\nlevel = a.txt, 0123456789abcdef, shovel proven 1, rocket proven 1, hook proven 1\n"
     "level = a.txt, 0123456789abcdef, shovel proven 1, rocket proven 1, hook proven 1\n",
     "c.txt:4: a.txt is certified already, at line 3"},
};
// clang-format on

TEST(CertificateTest, GoodCertificatesAreReadAndBrokenOnesNameFileAndLine)
{
    for (const CertificateCase& row : CERTIFICATES) {
        Certificate certificate;
        std::string error;
        EXPECT_EQ(parseCertificate(row.text, "c.txt", certificate, error), row.error[0] == '\0') << row.text;
        EXPECT_EQ(error, row.error) << row.text;
    }
}

// Parses, writes, parses again and writes again; the two written texts must agree. The row chosen
// has all three kinds of verdict in one line, so each form goes through the writer and back.
TEST(CertificateTest, WrittenTextReadsBackTheSame)
{
    Certificate certificate;
    std::string error;
    ASSERT_TRUE(parseCertificate(CERTIFICATES[1].text, "c.txt", certificate, error)) << error;
    Certificate again;
    ASSERT_TRUE(parseCertificate(certificateText(certificate), "c.txt", again, error)) << error;
    EXPECT_EQ(certificateText(again), certificateText(certificate));
    ASSERT_EQ(again.levels.size(), 1u);
    // Equal texts would not show a verdict misread the same way both times, so the values are
    // checked as well. The items stand in the fixed order shovel, rocket, hook.
    EXPECT_EQ(again.levels[0].items[0].verdict, CertifiedItem::TRAPPED);
    EXPECT_EQ(again.levels[0].items[1].verdict, CertifiedItem::UNFINISHABLE);
    EXPECT_EQ(again.levels[0].items[2].routeTicks, 5);
}

// A certificate, the present hash of a.txt, and the answer certificateProves must give with its
// reason. The texts are written without seals and the test seals them, so a refusal comes from the
// hash, the paces, the missing level or a verdict. The last row lists the paces as 7 3 2 1 and is
// still refused for its hook verdict, so their order does not matter.
struct ProofCase
{
    const char* certificate;
    const char* hash;   // of a.txt as it is now
    bool proves;
    const char* why;
};

// clang-format off
const ProofCase PROOFS[] = {
    {GOOD_CERTIFICATE, "0123456789abcdef", true, ""},
    {GOOD_CERTIFICATE, "fedcba9876543210", false, "a.txt has changed since it was proven"},
    {"tool = t\npaces = 1 2 3\nlevel = a.txt, 0123456789abcdef, shovel proven 1, rocket proven 1, hook proven 1\n",
     "0123456789abcdef", false, "the certificate leaves out 7 input frames per tick"},
    {"tool = t\npaces = 1 2 3 7\nlevel = b.txt, 0123456789abcdef, shovel proven 1, rocket proven 1, hook proven 1\n",
     "0123456789abcdef", false, "a.txt is not in the certificate"},
    {"tool = t\npaces = 1 2 3 7\nlevel = a.txt, 0123456789abcdef, shovel proven 1, rocket trapped, hook proven 1\n",
     "0123456789abcdef", false, "a.txt: the cat can be trapped with the rocket"},
    {"tool = t\npaces = 7 3 2 1\nlevel = a.txt, 0123456789abcdef, shovel proven 1, rocket proven 1, hook unfinishable\n",
     "0123456789abcdef", false, "a.txt: the level cannot be finished with the hook"},
};
// clang-format on

// A certificate as the checker writes it: with its seals.
std::string sealed(const std::string& text)
{
    // Parsing and writing back is what adds the seals, so the input may be unsealed. The check
    // below is an EXPECT because gtest's ASSERT macros return without a value and cannot be used
    // in a function that returns a string.
    Certificate certificate;
    std::string error;
    EXPECT_TRUE(parseCertificate(text, "c.txt", certificate, error)) << error;
    return certificateText(certificate);
}

TEST(CertificateTest, ProvesOnlyTheLevelsAsTheyAreWithEveryItemAtEveryPace)
{
    for (const ProofCase& row : PROOFS) {
        Certificate certificate;
        std::string why;
        ASSERT_TRUE(parseCertificate(sealed(row.certificate), "c.txt", certificate, why)) << why;
        // The files and the hashes are parallel lists: the hash at a position belongs to the file
        // at that position.
        EXPECT_EQ(certificateProves(certificate, {"a.txt"}, {row.hash}, why), row.proves) << row.certificate;
        EXPECT_EQ(why, row.why) << row.certificate;
    }
}

// Only the verdicts the checker wrote are believed: one edited by hand, or
// moved to the line of another level, or a pace added to the paces, breaks
// the seal; a certificate of an older checker, with no seals, is still read
// but proves nothing. Each row is the written certificate with one text
// replaced.
TEST(CertificateTest, AVerdictTheCheckerDidNotWriteProvesNothing)
{
    // The two levels differ on purpose: a.txt has a verdict that fails and b.txt is proven
    // throughout. An edit can thus turn a bad verdict good in one, or touch a level that would
    // otherwise pass in the other.
    const std::string written = sealed(
        "tool = t\npaces = 1 2 3 7\n"
        "level = a.txt, 0123456789abcdef, shovel proven 21, rocket proven 22, hook unfinishable\n"
        "level = b.txt, 1111111111111111, shovel proven 30, rocket proven 31, hook proven 32\n");
    // A level line in the form without a seal, with all three items proven and the right hash, so
    // the missing seal is the one thing left to refuse it. Its row replaces everything from the
    // a.txt line to the end, so the b.txt line goes too.
    const std::string oldA = "level = a.txt, 0123456789abcdef, shovel proven 21, rocket proven 22, hook proven 23\n";
    const struct
    {
        // Names the row in a failure through SCOPED_TRACE; it is not part of the certificate.
        const char* edit;
        std::string from, to;
        const char* file;   // the level the pack holds
        const char* why;
    } rows[] = {
        {"unfinishable made proven", "hook unfinishable", "hook proven 23", "a.txt",
         "a.txt: the certificate was changed by hand (its seal does not match)"},
        {"a shorter route", "rocket proven 31", "rocket proven 3", "b.txt",
         "b.txt: the certificate was changed by hand (its seal does not match)"},
        {"a pace added", "paces = 1 2 3 7", "paces = 1 2 3 7 9", "b.txt",
         "b.txt: the certificate was changed by hand (its seal does not match)"},
        {"an older checker's line", written.substr(written.find("level = a.txt")), oldA, "a.txt",
         "a.txt: the certificate has no seal (an older checker wrote it); check the pack again"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.edit);
        std::string text = written;
        // If the writer's wording changes, from may no longer occur, and replace would then throw
        // on npos. This stops with a plain failure instead.
        ASSERT_NE(text.find(row.from), std::string::npos);
        text.replace(text.find(row.from), row.from.size(), row.to);
        Certificate certificate;
        std::string why;
        // An edited certificate still parses. A seal that does not match, or is not there, is
        // found by certificateProves and not by the parser.
        ASSERT_TRUE(parseCertificate(text, "c.txt", certificate, why)) << why;
        // The hash is the one written for that level, so the refusal cannot come from a changed
        // level and has to come from the seal.
        const std::string hash = row.file[0] == 'a' ? "0123456789abcdef" : "1111111111111111";
        EXPECT_FALSE(certificateProves(certificate, {row.file}, {hash}, why)) << text;
        EXPECT_EQ(why, row.why) << text;
    }
    // As the checker wrote it: b.txt is proven, a.txt is not, for the
    // verdict written.
    Certificate certificate;
    std::string why;
    ASSERT_TRUE(parseCertificate(written, "c.txt", certificate, why));
    // The answer covers the levels asked about: b.txt is proven although a.txt in the same
    // certificate is not.
    EXPECT_TRUE(certificateProves(certificate, {"b.txt"}, {"1111111111111111"}, why)) << why;
    EXPECT_FALSE(certificateProves(certificate, {"a.txt"}, {"0123456789abcdef"}, why));
    EXPECT_EQ(why, "a.txt: the level cannot be finished with the hook");
    // A seal that is no hash is a fault of the file.
    std::string garbled = written;
    // The text ", seal " is 7 characters long, so the replacement starts at the first digit and
    // takes out all 16 of them. The line number 6 expected below counts the lines as
    // certificateText lays them out, not those of the text given to sealed(), so a change to its
    // layout moves it.
    garbled.replace(garbled.find(", seal ") + 7, 16, "xyz");
    EXPECT_FALSE(parseCertificate(garbled, "c.txt", certificate, why));
    EXPECT_EQ(why, "c.txt:6: a seal is 16 hex digits, not 'xyz'");
}

TEST(CertificateTest, RouteFilesAreNamedByLevelAndItem)
{
    EXPECT_EQ(routeFileName("first.txt", ITEM_HOOK), "first-hook.keys");
    // Only the last .txt is taken off. Cutting at the first dot would give a-shovel.keys, the same
    // name that a.txt gets.
    EXPECT_EQ(routeFileName("a.b.txt", ITEM_SHOVEL), "a.b-shovel.keys");
}

// Builds packs as subfolders of dir, which comes from TempFolderTest, so that loadPack and
// packFoldersIn run on real files.
class PackFolderTest : public TempFolderTest
{
protected:
    // Writes both corridor.txt and room.txt whatever the manifest lists. A test that wants a
    // broken level adds that file afterwards, and one that wants a missing level names a file not
    // written here. The path returned has no slash at its end, as the expected messages need.
    std::string makePack(const std::string& name, const std::string& manifest)
    {
        const std::string folder = dir + "/" + name;
        mkdir(folder.c_str(), 0700);
        writeText(folder + "/pack.cfg", manifest);
        writeText(folder + "/corridor.txt", CORRIDOR_LEVEL);
        writeText(folder + "/room.txt", ROOM);
        return folder;
    }
};

TEST_F(PackFolderTest, APackIsCompiledInOrderAndUnprovenWithoutACertificate)
{
    // The room comes first in the manifest, against both the alphabet and the order in which
    // makePack writes the files, so the hash checks below would catch a pack ordered by either.
    const std::string folder = makePack("night", "name = Night\nlevel = room.txt, deep\nlevel = corridor.txt\n");
    Pack pack;
    std::vector<std::string> messages;
    ASSERT_TRUE(loadPack(folder, pack, messages));
    // Having no certificate is not a fault: the pack loads without a message, and the reason is
    // kept in unprovenWhy.
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(pack.manifest.name, "Night");
    ASSERT_EQ(pack.maps.size(), 2u);
    EXPECT_EQ(pack.hashes[0], mapHashOf(ROOM));
    EXPECT_EQ(pack.hashes[1], mapHashOf(CORRIDOR_LEVEL));
    EXPECT_FALSE(pack.proven);
    EXPECT_EQ(pack.unprovenWhy, "no certificate (pounce-levelcheck --pack writes one)");
}

TEST_F(PackFolderTest, TheCertificateInTheFolderIsJudgedGoodBrokenOrStale)
{
    const std::string folder = makePack("night", "name = Night\nlevel = room.txt\n");
    const std::string good = sealed("tool = x\npaces = 1 2 3 7\nlevel = room.txt, " + mapHashOf(ROOM) +
                                    ", shovel proven 4, rocket proven 4, hook proven 4\n");
    // Well formed, but with the corridor's hash on the room's line. It has no seal either, and the
    // reason expected is still the changed level, so the hash is judged before the seal.
    const std::string stale = "tool = x\npaces = 1 2 3 7\nlevel = room.txt, " + mapHashOf(CORRIDOR_LEVEL) +
                              ", shovel proven 4, rocket proven 4, hook proven 4\n";
    const struct
    {
        std::string text;
        bool proven;
        std::string why;
    } rows[] = {
        {good, true, ""},
        {stale, false, "room.txt has changed since it was proven"},
        {"tool = x\npaces\n", false, folder + "/certificate.txt:2: expected 'key = value', not 'paces'"},
    };
    for (const auto& row : rows) {
        // The rows share one folder, and each puts its certificate in place of the one before.
        writeText(folder + "/certificate.txt", row.text);
        Pack pack;
        std::vector<std::string> messages;
        // loadPack succeeds for all three rows. A stale or even unreadable certificate leaves the
        // pack playable and merely unproven, with the parser's message as the reason.
        ASSERT_TRUE(loadPack(folder, pack, messages));
        EXPECT_EQ(pack.proven, row.proven) << row.text;
        EXPECT_EQ(pack.unprovenWhy, row.why) << row.text;
    }
}

// Faults come in two shapes. A folder or manifest that cannot be used gives a single message,
// since there are no levels to go on to; a fault in a level gives a heading with the pack's name
// and folder, then the faults by file.
TEST_F(PackFolderTest, FaultsNameThePackAndTheFileAndNothingIsPlayed)
{
    const std::string broken = makePack("broken", "name = Broken\nlevel = room.txt\nlevel = bad.txt\n");
    writeText(broken + "/bad.txt", "grid\nS@Q\n");
    const std::string noManifest = dir + "/empty";
    mkdir(noManifest.c_str(), 0700);
    const std::string missingLevel = makePack("missing", "name = Missing\nlevel = gone.txt\n");
    const std::string badManifest = makePack("badcfg", "name = Bad\nlevel = room.txt, disco\n");

    const struct
    {
        std::string folder;
        std::string first;    // the first message
        // Just the start is given, so the column and wording of a level's fault can change without
        // touching this table.
        std::string second;   // the start of the second, or ""
    } rows[] = {
        {broken, "pack 'Broken' (" + broken + ") cannot be played:", broken + "/bad.txt:2:"},
        {noManifest, noManifest + ": no pack.cfg in it, so it is no level pack", ""},
        {dir + "/nowhere", dir + "/nowhere: no such folder", ""},
        {missingLevel, "pack 'Missing' (" + missingLevel + ") cannot be played:", missingLevel + "/gone.txt"},
        {badManifest,
         badManifest + "/pack.cfg:2: unknown tune 'disco' (meadow, caves, deep, prowl, mine, embers, lake)", ""},
    };
    for (const auto& row : rows) {
        Pack pack;
        std::vector<std::string> messages;
        EXPECT_FALSE(loadPack(row.folder, pack, messages)) << row.folder;
        // Must stop the test, because messages[0] is read next.
        ASSERT_FALSE(messages.empty()) << row.folder;
        EXPECT_EQ(messages[0], row.first);
        if (!row.second.empty()) {
            ASSERT_GE(messages.size(), 2u);
            // Comparing the first row.second.size() characters makes this a test for a prefix; a
            // message shorter than that does not match.
            EXPECT_EQ(messages[1].compare(0, row.second.size(), row.second), 0) << messages[1];
        } else {
            EXPECT_EQ(messages.size(), 1u);
        }
    }
}

// The folders are made with zeta before alpha, so the expected order is not the order of creation.
// not-a-pack is left out for want of a pack.cfg, while .hidden has a good manifest and is left out
// for its leading dot.
TEST_F(PackFolderTest, PacksAreFoundByTheirManifestInNameOrder)
{
    makePack("zeta", "name = Z\nlevel = room.txt\n");
    makePack("alpha", "name = A\nlevel = room.txt\n");
    mkdir((dir + "/not-a-pack").c_str(), 0700);
    makePack(".hidden", "name = H\nlevel = room.txt\n");
    const std::vector<std::string> expected = {dir + "/alpha", dir + "/zeta"};
    EXPECT_EQ(packFoldersIn(dir), expected);
    // A folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(packFoldersIn(dir + "/nowhere").empty());
}

// The pack the game ships comes with the checker's certificate, and the
// certificate still holds for the levels as they are: a level changed without
// checking the pack again fails here.
TEST(ShippedPack, NightProwlIsProvenByItsCertificate)
{
    Pack pack;
    std::vector<std::string> messages;
    // Loads the pack from the game's own folder, where the certificate has to lie beside the
    // levels. The message is guarded because front() on an empty vector is undefined.
    ASSERT_TRUE(loadPack(gameDir() + "/res/packs/night-prowl", pack, messages))
        << (messages.empty() ? "" : messages.front());
    EXPECT_EQ("Night Prowl", pack.manifest.name);
    // A lower bound, so a level may be added without an edit here, but a pack that shrinks below 9
    // fails.
    EXPECT_GE(pack.maps.size(), 9u);
    EXPECT_TRUE(pack.proven) << pack.unprovenWhy;
}

}
