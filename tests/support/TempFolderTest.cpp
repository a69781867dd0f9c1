#include "TempFolderTest.h"

#include "TestAllegro.h"

void TempFolderTest::SetUp()
{
    startAllegro();
    dir = makeTempDir();
}

void TempFolderTest::TearDown()
{
    removeTree(dir);
}
