#include "ImgLib.h"
#include "Projectile.h"

#include "TestAllegro.h"
#include "TestPictures.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(ProjectileTest, RocketRisesSlowsAndFallsAtMostSeven)
{
    // Launched 8 pixels per tick upwards: 36 pixels up, then down ever faster
    // until 7 pixels per tick; each tick moves by the speed it began with.
    Projectile rocket(nullptr, MISSILE_ROCKET, 100, 200, 12, -8);
    const std::vector<int> speedAfter = {-7, -6, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 7, 7, 7};
    const std::vector<int> yAfter = {192, 185, 179, 174, 170, 167, 165, 164, 164,
                                     165, 167, 170, 174, 179, 185, 192, 199, 206};
    for (size_t tick = 0; tick < speedAfter.size(); tick++) {
        SCOPED_TRACE("tick " + std::to_string(tick + 1));
        rocket.animate();
        EXPECT_EQ(speedAfter[tick], rocket.getSpeedY());
        EXPECT_EQ(yAfter[tick], rocket.getY());
        EXPECT_EQ(100 + 12 * static_cast<int>(tick + 1), rocket.getX());
        EXPECT_EQ(12, rocket.getSpeedX());
    }
    EXPECT_EQ(100, rocket.getOrigX());
    EXPECT_EQ(200, rocket.getOrigY());
    EXPECT_EQ(MISSILE_ROCKET, rocket.getType());

    // A speed set beyond the limit is kept for one move, then held at 7.
    rocket.setSpeed(-3, 20);
    rocket.animate();
    EXPECT_EQ(206 + 20, rocket.getY());
    EXPECT_EQ(-3, rocket.getSpeedX());
    EXPECT_EQ(7, rocket.getSpeedY());
}

TEST(ProjectileTest, HookFliesStraightAtItsSpeed)
{
    Projectile hook(nullptr, MISSILE_HOOK, 50, 300, 5, -9);
    for (int tick = 1; tick <= 10; tick++) {
        hook.animate();
        ASSERT_EQ(50 + 5 * tick, hook.getX());
        ASSERT_EQ(300 - 9 * tick, hook.getY());
        ASSERT_EQ(5, hook.getSpeedX());
        ASSERT_EQ(-9, hook.getSpeedY());
    }
    EXPECT_EQ(50, hook.getOrigX());
    EXPECT_EQ(300, hook.getOrigY());
    EXPECT_EQ(MISSILE_HOOK, hook.getType());

    hook.setSpeed(-40, 25);
    hook.animate();
    EXPECT_EQ(100 - 40, hook.getX());
    EXPECT_EQ(25, hook.getSpeedY());
}

// The pictures point right. Both are drawn from a res folder of the test's own
// and have even sizes, so a half turn about their centre keeps them in place.
class ProjectileDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startAllegro();
        folder = makeTempDir();
        hookPicture = makeSheet(1, 1, 8, 6);
        bulletPicture = makeSheet(2, 1, 10, 4);
        // The bullet's own picture is the sheet's second frame, in another colour.
        BITMAP* bullet = create_bitmap(10, 4);
        blit(bulletPicture, bullet, 10, 0, 0, 0, 10, 4);
        destroy_bitmap(bulletPicture);
        bulletPicture = bullet;
        target = makeTarget(30, 24);
    }
    void TearDown() override
    {
        destroy_bitmap(target);
        destroy_bitmap(bulletPicture);
        destroy_bitmap(hookPicture);
        removeTree(folder);
    }

    void saveRes(const char* name, BITMAP* picture)
    {
        writeFile(folder + "/res/.keep", {});
        ASSERT_EQ(0, save_bmp((folder + "/res/" + name).c_str(), picture, nullptr));
    }
    void saveBothPictures()
    {
        saveRes("hook.bmp", hookPicture);
        saveRes("bullet.bmp", bulletPicture);
    }

    bool targetUntouched()
    {
        for (int y = 0; y < target->h; y++)
            for (int x = 0; x < target->w; x++)
                if (getpixel(target, x, y) != backgroundColour())
                    return false;
        return true;
    }

    std::string folder;
    BITMAP* hookPicture = nullptr;
    BITMAP* bulletPicture = nullptr;
    BITMAP* target = nullptr;
};

TEST_F(ProjectileDrawTest, PictureIsCentredAndTurnedAlongTheFlight)
{
    // Flights whose angle is 0 or above take the top-bottom mirror before the
    // turn; for the straight-left flight that is a plain left-right mirror.
    struct Case
    {
        const char* flight;
        MISSILE_TYPE type;
        int speedX, speedY;
        Placement shown;
    };
    const std::vector<Case> cases = {
        {"hook right", MISSILE_HOOK, 12, 0, {false, false, 0}},
        {"hook left", MISSILE_HOOK, -12, 0, {true, false, 0}},
        {"hook up", MISSILE_HOOK, 0, -12, {false, false, 3}},
        {"hook down", MISSILE_HOOK, 0, 12, {false, true, 1}},
        {"rocket right", MISSILE_ROCKET, 12, 0, {false, false, 0}},
        {"rocket left", MISSILE_ROCKET, -12, 0, {true, false, 0}},
        {"rocket rising", MISSILE_ROCKET, 0, -8, {false, false, 3}},
        {"rocket falling", MISSILE_ROCKET, 0, 7, {false, true, 1}},
    };
    saveBothPictures();
    ScopedCwd inFolder(folder);
    ImgLib images;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flight);
        BITMAP* picture = c.type == MISSILE_HOOK ? hookPicture : bulletPicture;
        Projectile projectile(&images, c.type, 400, 90, c.speedX, c.speedY);
        clear_to_color(target, backgroundColour());
        projectile.draw(target, 15, 12);
        EXPECT_TRUE(showsPicture(target, picture, 0, 0, picture->w, picture->h, 15 - picture->w / 2,
                                 12 - picture->h / 2, c.shown));
    }
}

TEST_F(ProjectileDrawTest, RocketIsMirroredOnceItsAngleIsAboveZero)
{
    // Fired right it is drawn plain while rising or level and mirrored while
    // falling; fired left it is drawn plain only while rising.
    saveBothPictures();
    ScopedCwd inFolder(folder);
    ImgLib images;
    BITMAP* plain = makeTarget(30, 24);
    BITMAP* mirrored = makeTarget(30, 24);
    for (int speedX : {12, -12}) {
        for (int speedY = -8; speedY <= 7; speedY++) {
            SCOPED_TRACE("speed " + std::to_string(speedX) + ", " + std::to_string(speedY));
            bool expectMirrored = speedX > 0 ? speedY > 0 : speedY >= 0;
            fixed angle = fixatan2(speedY * 65536, speedX * 65536);   // itofix is undefined below 0
            clear_to_color(plain, backgroundColour());
            clear_to_color(mirrored, backgroundColour());
            pivot_sprite(plain, bulletPicture, 15, 12, 5, 2, angle);
            pivot_sprite_v_flip(mirrored, bulletPicture, 15, 12, 5, 2, angle);

            Projectile rocket(&images, MISSILE_ROCKET, 0, 0, speedX, speedY);
            clear_to_color(target, backgroundColour());
            rocket.draw(target, 15, 12);
            EXPECT_TRUE(samePixels(target, expectMirrored ? mirrored : plain));
            EXPECT_FALSE(samePixels(target, expectMirrored ? plain : mirrored));
        }
    }
    destroy_bitmap(mirrored);
    destroy_bitmap(plain);
}

TEST_F(ProjectileDrawTest, NothingIsDrawnWithoutImagesOrTheirLibrary)
{
    Projectile orphan(nullptr, MISSILE_HOOK, 0, 0, 12, 0);
    orphan.draw(target, 15, 12);
    EXPECT_TRUE(targetUntouched());

    // Only the hook's picture is there: the rocket draws nothing, and asks
    // again at every draw, so a picture that appears later is shown.
    saveRes("hook.bmp", hookPicture);
    ScopedCwd inFolder(folder);
    ImgLib images;
    Projectile rocket(&images, MISSILE_ROCKET, 0, 0, 12, 0);
    rocket.draw(target, 15, 12);
    EXPECT_TRUE(targetUntouched());
    rocket.animate();
    EXPECT_EQ(12, rocket.getX());

    Projectile hook(&images, MISSILE_HOOK, 0, 0, 12, 0);
    hook.draw(target, 15, 12);
    EXPECT_FALSE(targetUntouched());

    clear_to_color(target, backgroundColour());
    saveRes("bullet.bmp", bulletPicture);
    rocket.setSpeed(12, 0);   // level again after the tick's fall
    rocket.draw(target, 15, 12);
    EXPECT_TRUE(showsPicture(target, bulletPicture, 0, 0, 10, 4, 10, 10));
}

}
