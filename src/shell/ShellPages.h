// The whole-window screens the title and the pause band open, pushed over
// them with what their leaving changes: the options (the play view and the
// assists taken again), the level select (a pick starts its game), the
// editor (the settings remember its level for the title's Editor, its proof
// runs behind it).
#ifndef POUNCE_SHELL_PAGES_H
#define POUNCE_SHELL_PAGES_H

#include <string>

class LevelDraft;
class PlayScreen;

void openOptions(PlayScreen& play);
void openLevelSelect(PlayScreen& play);
// The level last edited, else a new one in the player's data folder; a
// note on the title when there is none to open.
void openEditor(PlayScreen& play);
// The editor on a source; quitting: the game ends with it (pounce --edit).
void editLevel(PlayScreen& play, const std::string& path, const LevelDraft& draft, bool quitting);

#endif
