/*
 * Passes a ledger down the visual item tree and ties it to the window the scope is in. Lookups
 * climb the parentItem() chain on each call and cache nothing, so an item moved under another
 * scope must ask again.
 */
#include "design_system/motion/ambientmotionscope.h"

#include "design_system/motion/ambientmotionledger.h"

namespace korvo::ds {

AmbientMotionScope::AmbientMotionScope(QQuickItem *parent)
    : QQuickItem(parent)
{
}

AmbientMotionLedger *AmbientMotionScope::ledger() const { return m_ledger; }

void AmbientMotionScope::setLedger(AmbientMotionLedger *ledger)
{
    if (m_ledger == ledger) {
        return;
    }
    m_ledger = ledger;
    // Covers a scope that is already in a window; itemChange() covers one that gets its ledger
    // first.
    if (ledger && window()) {
        ledger->followWindow(window());
    }
    Q_EMIT ledgerChanged();
}

AmbientMotionScope *AmbientMotionScope::nearest(const QQuickItem *item)
{
    for (QQuickItem *p = item ? item->parentItem() : nullptr; p; p = p->parentItem()) {
        if (auto *scope = qobject_cast<AmbientMotionScope *>(p)) {
            return scope;
        }
    }
    return nullptr;
}

AmbientMotionLedger *AmbientMotionScope::maybeOf(const QQuickItem *item)
{
    auto *scope = nearest(item);
    return scope ? scope->ledger() : nullptr;
}

void AmbientMotionScope::itemChange(ItemChange change, const ItemChangeData &value)
{
    // value.window is null when the scope leaves its window; the ledger is not told then.
    if (change == ItemSceneChange && m_ledger && value.window) {
        m_ledger->followWindow(value.window);
    }
    QQuickItem::itemChange(change, value);
}

} // namespace korvo::ds

#include "moc_ambientmotionscope.cpp"
