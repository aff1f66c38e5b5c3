#pragma once
// The scope around a section's block on the hub and in the index: it tells
// the block where it is drawn, whether its section is the open one, and
// carries the block's request to open its section. A block learns this
// either by declaring `hostPlacement`, `hostSelected` and
// `signal openRequested()` (adopt() sets and connects them) or through the
// attached SettingsIdentityHost.placement / .selected / .open().

#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class SettingsIdentityHost;

class SettingsIdentityHostAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString placement READ placement NOTIFY changed)
    Q_PROPERTY(bool selected READ selected NOTIFY changed)
    Q_PROPERTY(bool hosted READ hosted NOTIFY changed)
public:
    explicit SettingsIdentityHostAttached(QObject *attachee);

    // "onPage" outside a host: a section page has none.
    [[nodiscard]] QString placement() const;
    [[nodiscard]] bool selected() const;
    [[nodiscard]] bool hosted() const { return m_host != nullptr; }
    // Asks the host to open the block's section; nothing outside a host.
    Q_INVOKABLE void open() const;

Q_SIGNALS:
    void changed();

private:
    void resolve();

    QPointer<QQuickItem> m_attachee;
    QPointer<SettingsIdentityHost> m_host;
    QMetaObject::Connection m_hostConnection;
};

class SettingsIdentityHost : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(korvo::SettingsIdentityHostAttached)
    Q_PROPERTY(QString placement READ placement WRITE setPlacement NOTIFY hostChanged)
    Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY hostChanged)

public:
    explicit SettingsIdentityHost(QQuickItem *parent = nullptr);

    [[nodiscard]] QString placement() const { return m_placement; }
    void setPlacement(const QString &placement);
    [[nodiscard]] bool selected() const { return m_selected; }
    void setSelected(bool selected);

    // Sets the block's hostPlacement / hostSelected where it declares them,
    // keeps them current, and connects its openRequested() to this host.
    Q_INVOKABLE void adopt(QObject *block);

    // Appends an instance of `rows` to a KorvoSettingCard's rows (its `rows`
    // list), telling it through `divided` whether rows come before it;
    // false, making nothing, when `card` has no such list.
    Q_INVOKABLE bool appendToCard(QObject *card, QQmlComponent *rows);

    // The nearest host around `item`, or null.
    [[nodiscard]] static SettingsIdentityHost *maybeOf(const QQuickItem *item);
    static SettingsIdentityHostAttached *qmlAttachedProperties(QObject *object);

Q_SIGNALS:
    void hostChanged();
    void openRequested();

private:
    void writeTo(QObject *block) const;

    QString m_placement = QStringLiteral("onPage");
    bool m_selected = false;
    QPointer<QObject> m_block;
};

} // namespace korvo
