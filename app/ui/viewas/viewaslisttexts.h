#pragma once
// The fixed words of the directory's list rows (the search field, the
// retry row, the placeholder rows), for QML.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class ViewAsListTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString searchPlaceholder READ searchPlaceholder CONSTANT)
    Q_PROPERTY(QString clearSearch READ clearSearch CONSTANT)
    Q_PROPERTY(QString tryAgain READ tryAgain CONSTANT)
    Q_PROPERTY(QString loading READ loading CONSTANT)
    // Below this width the retry button stands under its row.
    Q_PROPERTY(double retrySideBySideWidth READ retrySideBySideWidth CONSTANT)
public:
    explicit ViewAsListTexts(QObject *parent = nullptr) : QObject(parent) {}
    [[nodiscard]] static QString searchPlaceholder() { return QStringLiteral("Search by name or email"); }
    [[nodiscard]] static QString clearSearch() { return QStringLiteral("Clear search"); }
    [[nodiscard]] static QString tryAgain() { return QStringLiteral("Try again"); }
    [[nodiscard]] static QString loading() { return QStringLiteral("Loading"); }
    [[nodiscard]] static double retrySideBySideWidth() { return 420; }
};

} // namespace korvo
