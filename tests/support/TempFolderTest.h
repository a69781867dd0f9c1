// A unit-suite fixture: the headless library and a fresh folder of the
// test's own, dir, removed after the test. Fixtures that need more call these
// first. (Apart from TestAllegro, which the fuzz targets share without
// GoogleTest.)
#ifndef POUNCE_TEMP_FOLDER_TEST_H
#define POUNCE_TEMP_FOLDER_TEST_H

#include <gtest/gtest.h>

#include <string>

class TempFolderTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::string dir;
};

#endif
