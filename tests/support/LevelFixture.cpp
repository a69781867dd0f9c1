#include "LevelFixture.h"

#include "Cat.h"
#include "FXLib.h"
#include "ImgLib.h"
#include "Level.h"
#include "Map.h"
#include "Tileset.h"
#include "World.h"

#include <allegro.h>

#include <stdexcept>

namespace {

const int CAT_SHEET_W = 96;
const int CAT_SHEET_H = 192;
const int ITEM_SHEET_W = 128;
const int ITEM_SHEET_H = 32;
const int TILE_SHEET_SIDE = 512;
const int CELL = 32;
const int TILE_COUNT = 256;

struct CellCode
{
    char symbol;
    unsigned char solid;
    unsigned char foreground;
    unsigned char flag;
};

const CellCode LEGEND[] = {
    {'.', EMPTY_TILE, EMPTY_TILE, 0},
    {'#', FIXTURE_TILE_PLAIN, EMPTY_TILE, 0},
    {'D', FIXTURE_TILE_DIGGABLE, EMPTY_TILE, 0},
    {'X', FIXTURE_TILE_EXPLODABLE, EMPTY_TILE, 0},
    {'H', EMPTY_TILE, FIXTURE_TILE_HOOKABLE, 0},
    {'S', EMPTY_TILE, EMPTY_TILE, MAPFLAG_SPAWN},
    {'E', EMPTY_TILE, EMPTY_TILE, MAPFLAG_EXIT},
    {'A', EMPTY_TILE, EMPTY_TILE, MAPFLAG_TELEPORT_A},
    {'B', EMPTY_TILE, EMPTY_TILE, MAPFLAG_TELEPORT_B},
    {'C', EMPTY_TILE, EMPTY_TILE, MAPFLAG_TELEPORT_C},
    {'!', EMPTY_TILE, EMPTY_TILE, MAPFLAG_DEADLY},
};

const CellCode& codeOf(char symbol)
{
    for (const CellCode& code : LEGEND)
        if (code.symbol == symbol)
            return code;
    throw std::invalid_argument(std::string("unknown cell '") + symbol + "' in a level picture");
}

// A sheet of equal cells, each filled with a colour of its own and marked
// in its top-left corner, so that a wrong cell or a missing mirror shows.
void writeSheet(const std::string& path, int w, int h)
{
    BITMAP* sheet = create_bitmap(w, h);
    if (!sheet)
        throw std::runtime_error("cannot make a sheet bitmap");
    int across = w / CELL;
    for (int row = 0; row < h / CELL; row++)
        for (int col = 0; col < across; col++) {
            int n = row * across + col;
            int x = col * CELL;
            int y = row * CELL;
            rectfill(sheet, x, y, x + CELL - 1, y + CELL - 1,
                     makecol(20 + (n * 37) % 200, 30 + (n * 71) % 200, 40 + (n * 13) % 200));
            rectfill(sheet, x, y, x + 3, y + 1, makecol(255, 255, 255));
        }
    int failed = save_bmp(path.c_str(), sheet, nullptr);
    destroy_bitmap(sheet);
    if (failed)
        throw std::runtime_error("cannot write " + path);
}

}

std::vector<unsigned char> mapFileBytes(const std::vector<std::string>& rows)
{
    if (rows.empty() || rows.size() > 255 || rows[0].empty() || rows[0].size() > 255)
        throw std::invalid_argument("a level picture needs 1 to 255 rows and columns");
    size_t cols = rows[0].size();
    size_t cells = cols * rows.size();
    std::vector<unsigned char> bytes(2 + 4 * cells, EMPTY_TILE);
    bytes[0] = static_cast<unsigned char>(cols);
    bytes[1] = static_cast<unsigned char>(rows.size());
    for (size_t r = 0; r < rows.size(); r++) {
        if (rows[r].size() != cols)
            throw std::invalid_argument("every row of a level picture must be as long as the first");
        for (size_t c = 0; c < cols; c++) {
            const CellCode& code = codeOf(rows[r][c]);
            size_t at = r * cols + c;
            bytes[2 + 1 * cells + at] = code.solid;
            bytes[2 + 2 * cells + at] = code.foreground;
            bytes[2 + 3 * cells + at] = code.flag;
        }
    }
    return bytes;
}

void writeLevelRes(const std::string& dir, const std::vector<std::string>& rows)
{
    startAllegro();
    std::string res = dir + "/res";
    writeFile(res + "/l1.map", mapFileBytes(rows));

    std::vector<unsigned char> flags(TILE_COUNT, 0);
    flags[FIXTURE_TILE_DIGGABLE] = TILEFLAG_DIGGABLE;
    flags[FIXTURE_TILE_EXPLODABLE] = TILEFLAG_EXPLODABLE;
    flags[FIXTURE_TILE_HOOKABLE] = TILEFLAG_HOOKABLE;
    writeFile(res + "/tileflag.tsf", flags);

    writeSheet(res + "/cat.bmp", CAT_SHEET_W, CAT_SHEET_H);
    writeSheet(res + "/itemset.bmp", ITEM_SHEET_W, ITEM_SHEET_H);
    writeSheet(res + "/tileset.bmp", TILE_SHEET_SIDE, TILE_SHEET_SIDE);
}

void catTick(Cat& cat)
{
    const int gravity = 2;
    cat.animate();
    cat.setSpeed(cat.getSpeedX(), cat.getSpeedY() + gravity);
}

LevelWorld::Folder::Folder(const std::vector<std::string>& rows) : path(makeTempDir())
{
    try {
        writeLevelRes(path, rows);
    } catch (...) {
        removeTree(path);
        throw;
    }
}

LevelWorld::Folder::~Folder()
{
    removeTree(path);
}

LevelWorld::LevelWorld(const std::vector<std::string>& rows)
    : folder(rows), cwd(folder.path), imgLib(new ImgLib()), fxLib(new FXLib()), target(create_bitmap(480, 320)),
      gameWorld(nullptr)
{
    try {
        if (!target)
            throw std::runtime_error("cannot make the 480 x 320 target");
        gameWorld = new World(imgLib, fxLib, target);
        gameWorld->setControls(&controls);
        gameWorld->switchToLevel(LEVEL_1);
        if (!gameWorld->getLevel())
            throw std::runtime_error("LEVEL_1 was not built from the picture");
    } catch (...) {
        delete gameWorld;
        if (target)
            destroy_bitmap(target);
        delete fxLib;
        delete imgLib;
        throw;
    }
}

LevelWorld::~LevelWorld()
{
    delete gameWorld;
    destroy_bitmap(target);
    delete fxLib;
    delete imgLib;
}

World& LevelWorld::world()
{
    return *gameWorld;
}

Cat& LevelWorld::cat()
{
    return *gameWorld->getCat();
}

Map& LevelWorld::map()
{
    Level* level = gameWorld->getLevel();
    if (!level)
        throw std::runtime_error("the World has no current level");
    return *level->getMap();
}

FXLib& LevelWorld::fx()
{
    return *fxLib;
}

ImgLib& LevelWorld::images()
{
    return *imgLib;
}

BITMAP* LevelWorld::display()
{
    return target;
}

const std::string& LevelWorld::dir() const
{
    return folder.path;
}
