// Shared helpers of the unit suites: the headless library, scratch folders and
// small files made by the tests themselves.
#ifndef POUNCE_TEST_ALLEGRO_H
#define POUNCE_TEST_ALLEGRO_H

#include <string>
#include <vector>

// Starts the real library without a display (SYSTEM_NONE, 32-bit colour) once
// per test program; later calls do nothing.
void startAllegro();

// A fresh, empty folder under the system's temporary folder.
std::string makeTempDir();
void writeFile(const std::string& path, const std::vector<unsigned char>& bytes);
void writeText(const std::string& path, const std::string& text);
// The whole file as it is on disk ("" when it cannot be read).
std::string readText(const std::string& path);
void removeTree(const std::string& path);

// Makes dir the current folder for the lifetime of the object, so that the
// game's relative "res\..." paths resolve inside a test's own folder.
class ScopedCwd
{
public:
    explicit ScopedCwd(const std::string& dir);
    ~ScopedCwd();
    ScopedCwd(const ScopedCwd&) = delete;
    ScopedCwd& operator=(const ScopedCwd&) = delete;

private:
    std::string previous;
};

#endif
