#pragma once
// One breach row tile for QML: the BreachRow's fields from a
// korvo::PanelBreach, and its tap, which opens the breach inspector.

#include "features/alerts/state/breachtileview.h"
#include "features/alerts/ui/alertvalues.h"
#include "ui/viewmodel/viewmodel.h"

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// The properties work without a provider container; only open() needs the model to be attached.
class BreachRowTileModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::BreachValue breach READ breach WRITE setBreach NOTIFY changed)
    Q_PROPERTY(bool valid READ valid NOTIFY changed)
    Q_PROPERTY(QString equipment READ equipment NOTIFY changed)
    Q_PROPERTY(QString valueText READ valueText NOTIFY changed)
    // Empty without a limit.
    Q_PROPERTY(QString limitText READ limitText NOTIFY changed)
    Q_PROPERTY(int direction READ direction NOTIFY changed)
    Q_PROPERTY(bool warning READ warning NOTIFY changed)
    Q_PROPERTY(QList<double> samples READ samples NOTIFY changed)
    Q_PROPERTY(double limitValue READ limitValue NOTIFY changed)
    Q_PROPERTY(int crossIndex READ crossIndex NOTIFY changed)

public:
    explicit BreachRowTileModel(QObject *parent = nullptr) : ViewModel(parent) {}

    [[nodiscard]] BreachValue breach() const { return m_breach; }
    void setBreach(const BreachValue &value);
    [[nodiscard]] bool valid() const { return m_valid; }
    [[nodiscard]] const BreachTileView &view() const { return m_view; }
    [[nodiscard]] QString equipment() const { return m_view.equipment; }
    [[nodiscard]] QString valueText() const { return m_view.valueText; }
    [[nodiscard]] QString limitText() const { return m_view.limitText; }
    // QML receives the enum's underlying number, so reordering its values would change what QML
    // sees.
    [[nodiscard]] int direction() const { return int(m_view.direction); }
    [[nodiscard]] bool warning() const { return m_view.warning; }
    [[nodiscard]] QList<double> samples() const { return m_view.samples; }
    [[nodiscard]] double limitValue() const;
    // A real index starts at 0, so -1 can only mean that there is none.
    [[nodiscard]] int crossIndex() const { return m_view.crossIndex.value_or(-1); }

    // Opens the breach inspector for the panel over `context`'s view.
    Q_INVOKABLE void open(QQuickItem *context);

Q_SIGNALS:
    void changed();

private:
    BreachValue m_breach;
    // Agrees with the empty m_breach and default m_view until the first setBreach().
    bool m_valid = false;
    BreachTileView m_view;
};

} // namespace korvo
