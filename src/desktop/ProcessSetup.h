// How the process is made ready for a small game before the library starts:
// settings of the C library and of X that the game's own code never touches
// again. Owns nothing.
#ifndef POUNCE_PROCESSSETUP_H
#define POUNCE_PROCESSSETUP_H

// A game started with its standard streams closed would hand their numbers
// to the first files it opens (the X connection, the background thread's
// wake-up) and a line on stderr would then go into one of those. Each closed
// one is opened on /dev/null; first thing in main.
void openClosedStandardStreams();

// Every picture is loaded through a temporary copy in its file's depth. When
// the first such copy is freed, the C library would raise its threshold for
// mapping large blocks past its size and keep every later one in its heap,
// which never shrinks, held for nothing. Fixing the threshold gives every
// picture-sized block back to the system when it is freed.
void keepLargeBlocksApart();

// The C library gives each thread that allocates a heap of its own, and a
// heap of a thread keeps free pages at its top that nothing gives back once
// the thread has ended: the live check's, after the editor closes. One heap
// for every thread is one that trimming empties; the game's threads allocate
// little besides their start, the check's large tables are mapped apart.
void shareOneHeap();

// The game reads keys, never text. Under X the library's keyboard opens an
// input method, which reads and keeps the locale's whole table of compose
// sequences only to compose text; an empty table leaves every key as it is.
// Before the keyboard is installed.
void skipComposeTable();

#endif
