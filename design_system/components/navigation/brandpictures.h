#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace korvo::ds {

// The brand pictures of the module's resources (assets/brand/<name>.png),
// as the pixels each PNG decodes to, stored beside it at build time; null
// for any other name or a picture that does not read.
[[nodiscard]] QImage readBrandPicture(const QString &name);

// Where the mark and the lockups show from: an image provider of the engine
// ("image://fernlo-brand/<name>.png"), added when QML first reaches this
// singleton. An Image on the pictures' qrc URLs would do the same drawing,
// but Qt 6.4's QImageReader, given no format, loads every image-format
// plug-in (gif, ico, jpeg with libjpeg, svg with Qt Svg) to ask each whether
// it reads the file: on the sign-in screen's splash, before its first frame.
// Given the format it still opens each plug-in's file for its keys.
class BrandPictures : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QUrl mark READ mark CONSTANT)
    Q_PROPERTY(QUrl lockupDark READ lockupDark CONSTANT)
    Q_PROPERTY(QUrl lockupLight READ lockupLight CONSTANT)
public:
    // Qt 6.4 makes a default-constructible singleton with its constructor,
    // never through create(): hence no default constructor.
    static BrandPictures *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    [[nodiscard]] static QUrl mark();
    [[nodiscard]] static QUrl lockupDark();
    [[nodiscard]] static QUrl lockupLight();

private:
    explicit BrandPictures(QQmlEngine *engine);
};

} // namespace korvo::ds
