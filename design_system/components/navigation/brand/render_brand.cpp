// render_brand <in.svg> <out.png> <height>: draws a brand picture at a pixel
// height (width from the picture's proportions) for the module's resources.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

#include <cmath>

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
    return 0;
}
