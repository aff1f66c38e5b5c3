#pragma once
// The fixed texts of the settings screens.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

[[nodiscard]] QString settingsScreenTitle();                       // "Settings"
[[nodiscard]] QString settingsBackLinkLabel(const QString &title); // "Back to " + title
[[nodiscard]] QString settingsCouldntOpen(const QString &label);   // "Couldn't open " + label

class SettingsTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString screenTitle READ screenTitle CONSTANT)
public:
    explicit SettingsTexts(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    [[nodiscard]] static QString screenTitle() { return settingsScreenTitle(); }
    Q_INVOKABLE [[nodiscard]] QString backLinkLabel(const QString &title) const { return settingsBackLinkLabel(title); }
};

} // namespace korvo
