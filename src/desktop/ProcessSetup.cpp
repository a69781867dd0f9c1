#include "desktop/ProcessSetup.h"

#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The C library's own default for blocks it maps straight from the system.
const int LARGE_BLOCK_BYTES = 128 * 1024;

}

void keepLargeBlocksApart()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK_BYTES);
#endif
}

void skipComposeTable()
{
    setenv("XCOMPOSEFILE", "/dev/null", 1);
}
