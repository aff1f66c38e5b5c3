#pragma once
// The common height of one row of board cards: measured once after the row
// first shows and after each change of its cells (their count or identity
// texts); kept through other changes, such as new flex factors.

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class EqualHeightRowState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList identities READ identities WRITE setIdentities NOTIFY identitiesChanged)
    // The tallest cell's height, or -1 before the row is measured.
    Q_PROPERTY(double commonHeight READ commonHeight NOTIFY commonHeightChanged)
    // The row waits for a measurement.
    Q_PROPERTY(bool pending READ pending NOTIFY pendingChanged)
    Q_PROPERTY(int measurements READ measurements NOTIFY commonHeightChanged)

public:
    explicit EqualHeightRowState(QObject *parent = nullptr);

    [[nodiscard]] QStringList identities() const { return m_identities; }
    void setIdentities(const QStringList &identities);
    [[nodiscard]] double commonHeight() const { return m_height; }
    [[nodiscard]] bool pending() const { return m_pending; }
    [[nodiscard]] int measurements() const { return m_measurements; }

    // The laid-out heights of the cells: the largest above 0 becomes the
    // common height.
    Q_INVOKABLE void measure(const QList<double> &heights);

Q_SIGNALS:
    void identitiesChanged();
    void commonHeightChanged();
    void pendingChanged();

private:
    QStringList m_identities;
    double m_height = -1;
    bool m_pending = true;
    int m_measurements = 0;
};

} // namespace korvo
