#include "LevelSources.h"

#include "levels/LevelSource.h"

#include <gtest/gtest.h>

std::vector<unsigned char> compiledMap(const std::string& source)
{
    LevelGrid grid;
    std::vector<LevelError> errors;
    EXPECT_TRUE(compileLevelSource(source, grid, errors)) << (errors.empty() ? "" : errors.front().message);
    return encodeMap(grid);
}
