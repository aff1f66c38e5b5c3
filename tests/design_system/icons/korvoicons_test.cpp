/*
 * Checks that the icon table, the built font file, the enum seen by QML and the glyphs named in
 * the sources agree. The font is read straight from its file for the table checks, while one test
 * registers it and looks for drawn pixels. A small scanner collects private-use code points from
 * source text; it is first tried on sample lines and then run over the source folders. Each use it
 * finds must be in the table and in the font.
 */
#include "design_system/fonts/korvofonts.h"
#include "design_system/icons/korvoicons.h"
#include "render/offscreenrender.h"

#include <QDirIterator>
#include <QFile>
#include <QMetaEnum>
#include <QPainterPath>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>


using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

// Loads the file directly instead of asking for a family by name, so no substitute font can answer
// for a missing glyph. If the file cannot be opened the font is invalid, which callers must check
// before using it.
QRawFont builtIconFont()
{
    QFile file(iconFontFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QRawFont(file.readAll(), 24);
}

// Covers the private-use area of the basic plane only, so every match fits one UTF-16 unit.
bool isPrivateUse(uint codePoint) { return codePoint >= 0xE000 && codePoint <= 0xF8FF; }

struct GlyphUse {
    // Counted from 1, as editors do, so a report can be followed to its place.
    int line = 0;
    uint codePoint = 0;
    // Lets whole lists of uses be compared at once, order included.
    bool operator==(const GlyphUse &) const = default;
};

// The private-use code points a source names, where it names them: hex
// literals of four digits (char32_t constants, icon: 0xE06F, QChar(0xE06F)),
// escapes in strings ("\uE06F", "\U0000E06F") and the characters themselves.
// Longer literals (colours such as 0xE0E0E0) are no code points.
QList<GlyphUse> glyphUsesIn(const QString &text)
{
    // The checks on both sides of a hex literal reject neighbouring letters, digits and
    // underscores. So 0xE0E0E0 is not read as 0xE0E0, and t0xE06F is skipped as part of a name. A
    // literal with a suffix, such as 0xE06Fu, is skipped too.
    static const QRegularExpression named(
        uR"((?<![0-9A-Za-z_])0[xX]([0-9A-Fa-f]{4})(?![0-9A-Za-z_])|\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8}))"_s);
    QList<GlyphUse> uses;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        for (auto it = named.globalMatch(line); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            // Only one of the three alternatives matches at a time and the other groups are empty,
            // so joining them gives the digits of the one that did.
            const QString digits = match.captured(1) + match.captured(2) + match.captured(3);
            const uint codePoint = digits.toUInt(nullptr, 16);
            if (isPrivateUse(codePoint))
                uses.append({int(i + 1), codePoint});
        }
        // Characters outside the basic plane appear as surrogates, D800 to DFFF, which lie below
        // E000 and so never count. Raw characters are listed after the named ones of the same
        // line.
        for (const QChar ch : line) {
            if (isPrivateUse(ch.unicode()))
                uses.append({int(i + 1), ch.unicode()});
        }
    }
    return uses;
}

} // namespace

TEST(KorvoIconsTest, EveryCodePointOfTheTableHasAGlyphInTheBuiltFont)
{
    const QRawFont font = builtIconFont();
    ASSERT_TRUE(font.isValid());
    EXPECT_EQ(font.familyName(), QString::fromUtf16(kIconFontFamily));
    QSet<char16_t> seen;
    for (const IconEntry &entry : iconTable()) {
        SCOPED_TRACE(std::string(entry.lucideName));
        // Two entries on one code point would make one icon draw as the other.
        EXPECT_FALSE(seen.contains(entry.codePoint));
        seen.insert(entry.codePoint);
        // The enum value is the code point itself, so a number and an Icon can stand for each
        // other.
        EXPECT_EQ(static_cast<int>(entry.icon), entry.codePoint);
        ASSERT_TRUE(font.supportsCharacter(QChar(entry.codePoint)));
        const QList<quint32> glyphs = font.glyphIndexesForString(iconText(entry.icon));
        ASSERT_EQ(glyphs.size(), 1);
        EXPECT_NE(glyphs.first(), 0u);
        EXPECT_FALSE(font.pathForGlyph(glyphs.first()).isEmpty());
    }
    // Nothing beyond the table is placed in the font.
    EXPECT_FALSE(font.supportsCharacter(QChar(0xE049)));
}

// The glyphs that the views describe by name sit where the views look.
TEST(KorvoIconsTest, DescribedGlyphsSitAtTheirCodePoints)
{
    // Decimal and hex values are mixed; 57778 is 0xE1B2 and 57775 is 0xE1AF, the same two that the
    // QML test below reads as X and WifiOff.
    const struct { int codePoint; std::string_view name; } described[] = {
        {57778, "x"},         {57681, "search"},        {57775, "wifi-off"},     {0xE06C, "check"},
        {0xE06D, "chevron-down"}, {0xE06F, "chevron-right"}, {0xE145, "refresh-cw"}, {0xE13D, "plus"},
        {0xE048, "arrow-left"}, {0xE18E, "trash-2"},     {0xE16F, "arrow-right"}, {0xE170, "arrow-down"},
    };
    for (const auto &d : described) {
        const auto it = std::find_if(iconTable().begin(), iconTable().end(),
                                     [&](const IconEntry &e) { return e.codePoint == d.codePoint; });
        // Must stop on a miss, because the next check dereferences the iterator.
        ASSERT_NE(it, iconTable().end()) << d.codePoint;
        EXPECT_EQ(it->lucideName, d.name);
    }
}

TEST(KorvoIconsTest, EnumCarriesEveryGlyphToQml)
{
    const QMetaEnum meta = QMetaEnum::fromType<Icon>();
    // Equal counts catch an enum key without a table entry or an entry without a key.
    EXPECT_EQ(meta.keyCount(), int(iconTable().size()));
    EXPECT_STREQ(meta.valueToKey(0xE1B2), "X");

    QQmlEngine engine;
    engine.addImportPath(u"qrc:/qt/qml"_s);
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQml
import Korvo.DesignSystem
QtObject {
    property int close: Icon.X
    property string text: IconFont.text(Icon.WifiOff)
    property string family: IconFont.family
}
)", QUrl(u"inline.qml"_s));
    // create() hands the object to the caller. Declared after the engine, it is destroyed before
    // it.
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    EXPECT_EQ(object->property("close").toInt(), 0xE1B2);
    EXPECT_EQ(object->property("text").toString(), QString(QChar(0xE1AF)));
    EXPECT_EQ(object->property("family").toString(), u"Korvo Lucide"_s);
}

// Once registered, a glyph draws ink (not an empty box or nothing).
TEST(KorvoIconsTest, IconGlyphDrawsFromTheRegisteredFont)
{
    ASSERT_TRUE(registerDesignSystemFonts());
    QQmlEngine engine;
    const QImage image = korvo::testing::renderItemToImage(engine, uR"(
import QtQuick
import Korvo.DesignSystem
Rectangle {
    color: "white"
    IconGlyph { anchors.centerIn: parent; icon: Icon.Check; size: 48; color: "black" }
}
)"_s, QSize(64, 64));
    ASSERT_FALSE(image.isNull());
    // Counts pixels darker than middle grey. With black on white this measures the ink and leaves
    // out the lightest edge smoothing.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(dark, 40);
    // The upper limit is 64 * 64 / 3 = 1365 of 4096 pixels.
    EXPECT_LT(dark, 64 * 64 / 3); // a check mark, not a filled box
}

// A glyph named in the sources that the icon font lacks draws an empty box
// (or nothing): every private-use code point that the app and the design
// system name must be one of the table's, and the built font must carry it.
TEST(KorvoIconsTest, FindsTheCodePointsThatSourcesName)
{
    const struct {
        const char16_t *text;
        QList<GlyphUse> uses;
    } table[] = {
        {u"constexpr char32_t factory = 0xE29F;", {{1, 0xE29F}}},
        {u"Glyph {\n    icon: 0xe06f\n}", {{2, 0xE06F}}},
        {u"text: \"\\uE1B2\"", {{1, 0xE1B2}}},
        {u"QString(QChar(0xE049)) + u\"\\U0000E999\"", {{1, 0xE049}, {1, 0xE999}}},
        {u"a raw \uE145 character", {{1, 0xE145}}},
        // Not code points of the private-use area, or not code points at all.
        {u"color: 0xE0E0E0; mask = 0xE0u; bom = 0xFEFF; x = 0xE0; id = t0xE06F; \"\\u00e9\"", {}},
    };
    for (const auto &row : table) {
        const QString text = QString::fromUtf16(row.text);
        EXPECT_EQ(glyphUsesIn(text), row.uses) << text.toStdString();
    }
}

TEST(KorvoIconsTest, EveryGlyphTheSourcesNameIsInTheIconFont)
{
    const QRawFont font = builtIconFont();
    ASSERT_TRUE(font.isValid());
    QSet<uint> known;
    for (const IconEntry &entry : iconTable())
        known.insert(entry.codePoint);

    const QString root = QStringLiteral(KORVO_SOURCE_DIR);
    QStringList unknown;
    int files = 0;
    int uses = 0;
    // The tests folder is left out, so made-up code points such as the 0xE999 above are not
    // reported.
    for (const QString &folder : {u"app"_s, u"design_system"_s}) {
        QDirIterator it(root + u'/' + folder, {u"*.cpp"_s, u"*.h"_s, u"*.qml"_s, u"*.js"_s}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            ++files;
            for (const GlyphUse &use : glyphUsesIn(QString::fromUtf8(file.readAll()))) {
                ++uses;
                // Both are needed: the font could carry a glyph the table does not list, and the
                // table could list one the font lost.
                if (!known.contains(use.codePoint) || !font.supportsCharacter(use.codePoint))
                    unknown.append(u"%1:%2: U+%3"_s.arg(QDir(root).relativeFilePath(path))
                                       .arg(use.line)
                                       .arg(QString::number(use.codePoint, 16).toUpper()));
            }
        }
    }
    // With no files or no uses the list of unknown glyphs would be empty and the test would pass
    // without checking a thing; these two floors prevent that.
    EXPECT_GT(files, 100) << "the sources were not found under " << root.toStdString();
    EXPECT_GT(uses, 10) << "no glyphs found: the scan misses the forms the sources use";
    EXPECT_TRUE(unknown.isEmpty()) << "glyphs that the icon font lacks (add them to design_system/icons/icontable.inc):\n"
                                   << unknown.join(u'\n').toStdString();
}
