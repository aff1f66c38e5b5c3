// render_brand <in.svg> <out.png> <height>: draws a brand picture at a pixel
// height (width from the picture's proportions) for the module's resources.
// Beside the PNG it writes <out>.argb: the pixels the PNG decodes to
// (QImage::Format_ARGB32), after an 8-byte header of width and height
// (little-endian 32-bit), for a reader that needs no image plug-in.
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

#include <cmath>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    // The wordmark's text needs fonts, hence a GUI application without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    QTextStream err(stderr);
    bool ok = false;
    const int height = args.size() == 4 ? args.at(3).toInt(&ok) : 0;
    if (!ok || height <= 0) {
        err << "usage: render_brand <in.svg> <out.png> <height>\n";
        return 2;
    }
    QSvgRenderer svg(args.at(1));
    if (!svg.isValid()) {
        err << "render_brand: cannot read " << args.at(1) << '\n';
        return 1;
    }
    const QSizeF box = svg.viewBoxF().size();
    const int width = static_cast<int>(std::lround(box.width() * height / box.height()));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
    }
    if (!image.save(args.at(2), "PNG")) {
        err << "render_brand: cannot write " << args.at(2) << '\n';
        return 1;
    }
    const QImage decoded = QImage(args.at(2)).convertToFormat(QImage::Format_ARGB32);
    QString rawPath = args.at(2);
    rawPath.replace(rawPath.size() - 4, 4, u".argb"_s);
    QFile raw(rawPath);
    QByteArray header(8, '\0');
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<char>((decoded.width() >> (8 * i)) & 0xff);
        header[4 + i] = static_cast<char>((decoded.height() >> (8 * i)) & 0xff);
    }
    bool written = !decoded.isNull() && raw.open(QIODevice::WriteOnly) && raw.write(header) == header.size();
    for (int y = 0; written && y < decoded.height(); ++y) {
        const qint64 row = qint64(decoded.width()) * 4;
        written = raw.write(reinterpret_cast<const char *>(decoded.constScanLine(y)), row) == row;
    }
    if (!written) {
        err << "render_brand: cannot write " << rawPath << '\n';
        return 1;
    }
    return 0;
}
