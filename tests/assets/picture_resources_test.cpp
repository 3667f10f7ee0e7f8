// Built with nothing of ours but pilvikit_pictures: if the pictures load
// here, linking that one library is all a program needs.
#include "kuvat.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

TEST(PictureResources, EveryPictureLoadsFromTheLinkedLibrary)
{
    struct Case {
        const char* path;
        const char* constant;
        QSize size;
    };
    using namespace pilvikit::kuvat;
    for (const Case& c : {
             Case{":/kuvat/tausta.bmp", kTausta, {507, 429}},
             Case{":/kuvat/kuvake.ico", kKuvake, {32, 32}},
             Case{":/kuvat/tyhja.bmp", kTyhja, {48, 48}},
             Case{":/kuvat/ptuhju.bmp", kTuhju, {48, 48}},
             Case{":/kuvat/pvemmu.bmp", kVemmu, {48, 48}},
             Case{":/kuvat/laatta.bmp", kLaatta, {336, 336}},
             Case{":/kuvat/rompeli.gif", kRompeli, {95, 150}},
             Case{":/kuvat/logo.jpg", kLogo, {200, 200}},
         }) {
        SCOPED_TRACE(c.path);
        EXPECT_STREQ(c.constant, c.path);
        const QImage image(QString::fromLatin1(c.path));
        EXPECT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.size);
    }
    EXPECT_TRUE(missingPictures().isEmpty()) << missingPictures().join(QStringLiteral(", ")).toStdString();
}
