#pragma once

#include "design_system/motion/ambientmotionledger.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace korvo::ds {

// Carries one ambient-motion ledger to the items below it, so every looping
// animation of a subtree shares one budget. Items without a scope above them
// loop freely.
class AmbientMotionScope : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::ds::AmbientMotionLedger *ledger READ ledger WRITE setLedger NOTIFY ledgerChanged)
public:
    explicit AmbientMotionScope(QQuickItem *parent = nullptr);

    [[nodiscard]] AmbientMotionLedger *ledger() const;
    // Emits ledgerChanged only for a different ledger object.
    void setLedger(AmbientMotionLedger *ledger);

    // The nearest scope strictly above `item`, or null.
    [[nodiscard]] static AmbientMotionScope *nearest(const QQuickItem *item);
    // The ledger of the nearest scope above `item`, or null.
    [[nodiscard]] static AmbientMotionLedger *maybeOf(const QQuickItem *item);

Q_SIGNALS:
    void ledgerChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    QPointer<AmbientMotionLedger> m_ledger;
};

} // namespace korvo::ds
