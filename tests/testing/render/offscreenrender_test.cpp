/*
 * Renders small QML scenes without a visible window and checks the resulting pictures by size and
 * by single pixels. Sources come as inline text or as a file URL, with an Item or a Window at the
 * root. Scenes that cannot be shown must fail and leave no file behind.
 */
#include "render/offscreenrender.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QQmlEngine>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using korvo::testing::renderItemToImage;
using korvo::testing::renderQmlToPng;

namespace {

// Left half in the required colour, right half blue: checks the picture's size,
// the initial properties and where things land.
const QString splitRectangle = uR"(
import QtQuick
Rectangle {
    required property color leftColor
    color: "#0000ff"
    Rectangle { width: parent.width / 2; height: parent.height; color: parent.leftColor }
}
)"_s;

TEST(OffscreenRender, WritesAPngWithTheExpectedPixels)
{
    QTemporaryDir dir;
    QQmlEngine engine;
    const QString png = dir.filePath(u"shots/split.png"_s);
    // The "shots" directory does not exist yet, so the renderer has to create it.
    ASSERT_TRUE(renderQmlToPng(engine, splitRectangle, QSize(80, 40), png, {{u"leftColor"_s, u"#ff3366"_s}}));
    ASSERT_TRUE(QFileInfo::exists(png));

    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // The picture is in device pixels: at a ratio of 2 it would be 160x80, which divides back to
    // 80x40.
    EXPECT_EQ(image.size() / image.devicePixelRatio(), QSize(80, 40));
    // Samples the middle of each half, x = 20 and x = 60 at ratio 1, well away from the colour
    // edge at 40.
    EXPECT_EQ(image.pixelColor(image.width() / 4, image.height() / 2), QColor(u"#ff3366"_s));
    EXPECT_EQ(image.pixelColor(image.width() * 3 / 4, image.height() / 2), QColor(u"#0000ff"_s));
    EXPECT_TRUE(engine.importPathList().contains(u"qrc:/qt/qml"_s));
}

TEST(OffscreenRender, RendersFromAFileUrlAndAWindowRoot)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Shot.qml"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("import QtQuick\nWindow { color: \"#22aa44\" }\n");
    file.close();

    QQmlEngine engine;
    const QImage image = renderItemToImage(engine, QUrl::fromLocalFile(path), QSize(30, 20));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size() / image.devicePixelRatio(), QSize(30, 20));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(u"#22aa44"_s));
}

TEST(OffscreenRender, FailsOnBrokenQmlWithoutWritingAFile)
{
    QTemporaryDir dir;
    QQmlEngine engine;
    const QString png = dir.filePath(u"broken.png"_s);
    const QList<QString> broken = {
        u"import QtQuick\nRectangle { nonsense: 1 }"_s,
        splitRectangle, // a required property left unset
        u"import QtQml\nQtObject {}"_s, // nothing to show
    };
    // The cases share one path, so a file written by any of them would also fail those after it.
    for (const QString &qml : broken) {
        SCOPED_TRACE(qml.toStdString());
        EXPECT_FALSE(renderQmlToPng(engine, qml, QSize(10, 10), png));
        EXPECT_FALSE(QFileInfo::exists(png));
    }
}

} // namespace
