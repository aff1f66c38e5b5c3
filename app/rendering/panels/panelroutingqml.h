#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// QML access to the router: the unsupported notice's text and the component
// that draws a panel type (a Loader's source; UnsupportedPanel until the
// type's renderer registers its own).
class PanelRouting : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit PanelRouting(QObject *parent = nullptr);
    Q_INVOKABLE [[nodiscard]] QString unsupportedText(const QString &type) const;
    Q_INVOKABLE [[nodiscard]] QUrl componentFor(const QString &type) const;
};

} // namespace korvo
