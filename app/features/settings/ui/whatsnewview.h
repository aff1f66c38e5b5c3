#pragma once
// What the what's-new screen shows, as one value for QML: the title, the
// version line, the notes as bullet rows (a divider above the first row of
// each release after the first) and the button, laid out in a centred
// column of bounded width inside the window's gutters.

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

struct WhatsNewScreenState;

class WhatsNewLine {
    Q_GADGET
    QML_VALUE_TYPE(whatsNewLine)
    Q_PROPERTY(QString bullet MEMBER bullet)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(bool dividerAbove MEMBER dividerAbove)
    Q_PROPERTY(int sequence MEMBER sequence)

public:
    QString bullet;
    QString text;
    // The first line of a release below the newest one.
    bool dividerAbove = false;
    int sequence = 0;
    friend bool operator==(const WhatsNewLine &, const WhatsNewLine &) = default;
};

class WhatsNewView {
    Q_GADGET
    QML_VALUE_TYPE(whatsNewView)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString versionLine MEMBER versionLine)
    Q_PROPERTY(QString continueLabel MEMBER continueLabel)
    Q_PROPERTY(QList<korvo::WhatsNewLine> lines MEMBER lines)
    Q_PROPERTY(double gutter MEMBER gutter)
    Q_PROPERTY(double columnWidth MEMBER columnWidth)

public:
    QString title;
    // Empty while the version is not known.
    QString versionLine;
    QString continueLabel;
    QList<WhatsNewLine> lines;
    // The side margin of the window's form factor.
    double gutter = 16;
    // The reading column: the width inside the gutters, at most 720.
    double columnWidth = 0;

    [[nodiscard]] static WhatsNewView of(const WhatsNewScreenState &state, double width);
    friend bool operator==(const WhatsNewView &, const WhatsNewView &) = default;
};

} // namespace korvo
