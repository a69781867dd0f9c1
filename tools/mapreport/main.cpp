// mapreport: prints a map file as text. Usage: mapreport FILE.map.
// Exits with 1 when the file is missing or the game would refuse it.
#include "MapReport.h"

#include <fstream>
#include <iostream>
#include <iterator>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: mapreport FILE.map\n";
        return 2;
    }
    const std::string path = argv[1];
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << path << ": cannot open the map file\n";
        return 1;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    MapReport report = inspectMap(path, bytes);
    if (!report.loadable) {
        std::cerr << report.text;
        return 1;
    }
    std::cout << report.text;
    return 0;
}
