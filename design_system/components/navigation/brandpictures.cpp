#include "design_system/components/navigation/brandpictures.h"

#include <QFile>
#include <QImageReader>
#include <QQmlEngine>
#include <QQuickImageProvider>

using namespace Qt::StringLiterals;

namespace korvo::ds {

namespace {

const QString kBrandProviderId = u"fernlo-brand"_s;

bool isBrandPicture(const QString &name)
{
    return name == u"fernlo_mark.png"_s || name == u"fernlo_lockup_dark.png"_s
           || name == u"fernlo_lockup_light.png"_s;
}

QUrl brandUrl(const QString &name) { return QUrl(u"image://"_s + kBrandProviderId + u'/' + name); }

// Synchronous, like an Image on a qrc URL: the picture is there in the frame
// that first shows it.
class BrandPictureProvider : public QQuickImageProvider {
public:
    BrandPictureProvider()
        : QQuickImageProvider(QQuickImageProvider::Image)
    {
    }

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override
    {
        Q_UNUSED(requestedSize) // the items show the pictures at their own size, scaled when drawn
        QImage image = readBrandPicture(id);
        if (size != nullptr) {
            *size = image.size();
        }
        return image;
    }
};

} // namespace

QImage readBrandPicture(const QString &name)
{
    if (!isBrandPicture(name)) {
        return {};
    }
    QFile file(u":/qt/qml/Korvo/DesignSystem/assets/brand/"_s + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // With its format given and detection off, the reader takes the
    // built-in PNG handler without asking any plug-in.
    QImageReader reader(&file, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

BrandPictures::BrandPictures(QQmlEngine *engine)
{
    if (engine != nullptr && engine->imageProvider(kBrandProviderId) == nullptr) {
        engine->addImageProvider(kBrandProviderId, new BrandPictureProvider); // the engine owns it
    }
}

BrandPictures *BrandPictures::create(QQmlEngine *qmlEngine, QJSEngine *jsEngine)
{
    Q_UNUSED(jsEngine)
    return new BrandPictures(qmlEngine);
}

QUrl BrandPictures::mark() { return brandUrl(u"fernlo_mark.png"_s); }

QUrl BrandPictures::lockupDark() { return brandUrl(u"fernlo_lockup_dark.png"_s); }

QUrl BrandPictures::lockupLight() { return brandUrl(u"fernlo_lockup_light.png"_s); }

} // namespace korvo::ds
