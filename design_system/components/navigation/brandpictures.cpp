#include "design_system/components/navigation/brandpictures.h"

#include <QFile>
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
    // The pixels the PNG decodes to, stored at build time beside it: no
    // image reader (which lists the plug-ins even when told the format).
    QFile file(u":/qt/qml/Korvo/DesignSystem/assets/brand/"_s + name.chopped(4) + u".argb"_s);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray data = file.readAll();
    if (data.size() < 8) {
        return {};
    }
    const auto header = [&data](int at) {
        quint32 value = 0;
        for (int i = 3; i >= 0; --i) {
            value = (value << 8) | static_cast<quint8>(data.at(at + i));
        }
        return value;
    };
    const quint32 width = header(0);
    const quint32 height = header(4);
    if (width == 0 || height == 0 || width > 4096 || height > 4096
        || data.size() != 8 + qsizetype(width) * qsizetype(height) * 4) {
        return {};
    }
    // A copy: the image outlives the bytes read.
    return QImage(reinterpret_cast<const uchar *>(data.constData()) + 8, int(width), int(height), int(width) * 4,
                  QImage::Format_ARGB32)
        .copy();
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
