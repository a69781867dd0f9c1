// levelc: compiles a level source (assets/levels/lN.txt) into the game's map
// file. Usage: levelc SOURCE OUTPUT. A refused source leaves no output file.
#include "levels/LevelSource.h"

#include <cstdio>
#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: levelc SOURCE.txt OUTPUT.map\n";
        return 2;
    }
    const std::string source = argv[1];
    const std::string output = argv[2];

    LevelGrid grid;
    std::vector<std::string> messages;
    if (!compileLevelFile(source, grid, messages)) {
        for (const std::string& message : messages)
            std::cerr << message << "\n";
        std::remove(output.c_str());
        return 1;
    }

    std::vector<unsigned char> bytes = encodeMap(grid);
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::cerr << output << ": cannot write the map file\n";
        std::remove(output.c_str());
        return 1;
    }
    return 0;
}
