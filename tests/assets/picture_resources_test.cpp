// Built with nothing of ours but pilvikit_pictures: if the pictures load
// here, linking that one library is all a program needs.
#include "kuvat.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

TEST(PictureResources, EveryPictureLoadsFromTheLinkedLibrary)
{
    struct Case {
        const char* name;
        QSize size;
    };
    for (const Case& c : {
             Case{"tausta.bmp", {507, 429}},
             Case{"kuvake.ico", {32, 32}},
             Case{"tyhja.bmp", {48, 48}},
             Case{"ptuhju.bmp", {48, 48}},
             Case{"pvemmu.bmp", {48, 48}},
             Case{"laatta.bmp", {336, 336}},
             Case{"rompeli.gif", {95, 150}},
             Case{"logo.jpg", {200, 200}},
         }) {
        SCOPED_TRACE(c.name);
        const QImage image(pilvikit::kuvat::path(c.name));
        EXPECT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.size);
    }
}
