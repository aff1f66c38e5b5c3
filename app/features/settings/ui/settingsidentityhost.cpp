/*
 * Links a section's block to the host item drawn around it, by two routes. adopt() remembers one
 * block, and the setters write each new value into its properties before they emit hostChanged. An
 * attached object instead walks up the parent items to the nearest host, passes that host's
 * hostChanged on as changed and searches again when its own item is reparented. Requests to open
 * go the other way and end in the host's openRequested().
 */
#include "settingsidentityhost.h"

#include <QMetaMethod>
#include <QQmlContext>
#include <QQmlListReference>
#include <QQmlProperty>

using namespace Qt::StringLiterals;

namespace korvo {

SettingsIdentityHostAttached::SettingsIdentityHostAttached(QObject *attachee)
    : QObject(attachee)
    , m_attachee(qobject_cast<QQuickItem *>(attachee))
{
    // Blocks made by a Loader get their parent item after their bindings start.
    if (m_attachee)
        connect(m_attachee, &QQuickItem::parentChanged, this, &SettingsIdentityHostAttached::resolve);
    // Covers an attachee that already has its parent item and so may never emit parentChanged;
    // with no host found, resolve() returns early because m_host is still null.
    resolve();
}

QString SettingsIdentityHostAttached::placement() const { return m_host ? m_host->placement() : u"onPage"_s; }
bool SettingsIdentityHostAttached::selected() const { return m_host && m_host->selected(); }

void SettingsIdentityHostAttached::open() const
{
    if (m_host)
        Q_EMIT m_host->openRequested();
}

void SettingsIdentityHostAttached::resolve()
{
    SettingsIdentityHost *host = SettingsIdentityHost::maybeOf(m_attachee);
    if (host == m_host)
        return;
    // The old link has to go first, or a former host would still trigger changed() after the block
    // has moved.
    disconnect(m_hostConnection);
    m_host = host;
    if (host)
        m_hostConnection = connect(host, &SettingsIdentityHost::hostChanged, this, &SettingsIdentityHostAttached::changed);
    Q_EMIT changed();
}

SettingsIdentityHost::SettingsIdentityHost(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void SettingsIdentityHost::setPlacement(const QString &placement)
{
    if (placement == m_placement)
        return;
    m_placement = placement;
    writeTo(m_block);
    Q_EMIT hostChanged();
}

void SettingsIdentityHost::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    writeTo(m_block);
    Q_EMIT hostChanged();
}

void SettingsIdentityHost::adopt(QObject *block)
{
    if (m_block == block)
        return;
    // Cuts all connections from the previous block to this host, so its requests no longer open
    // this section. m_block reads null once that block is destroyed.
    if (m_block)
        disconnect(m_block, nullptr, this, nullptr);
    m_block = block;
    if (!block)
        return;
    writeTo(block);
    const QMetaObject *meta = block->metaObject();
    // Looked up by name at run time because a block can be of any type; the index is -1 when it
    // has no such signal, and the block then stays unconnected.
    const int index = meta->indexOfSignal("openRequested()");
    if (index >= 0) {
        const QMetaMethod signal = meta->method(index);
        const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSignal("openRequested()"));
        connect(block, signal, this, slot);
    }
}

void SettingsIdentityHost::writeTo(QObject *block) const
{
    if (!block)
        return;
    // A block may declare either property alone: a missing or read-only one is skipped.
    QQmlProperty placement(block, u"hostPlacement"_s);
    if (placement.isValid() && placement.isWritable())
        placement.write(m_placement);
    QQmlProperty selected(block, u"hostSelected"_s);
    if (selected.isValid() && selected.isWritable())
        selected.write(m_selected);
}

bool SettingsIdentityHost::appendToCard(QObject *card, QQmlComponent *rows)
{
    if (!card || !rows)
        return false;
    QQmlListReference list(card, "rows");
    if (!list.isValid() || !list.canAppend())
        return false;
    QQmlContext *context = rows->creationContext() ? rows->creationContext() : qmlContext(this);
    // The divider only follows rows that are there.
    QObject *made = rows->createWithInitialProperties({{u"divided"_s, list.count() > 0}}, context);
    if (!made)
        return false;
    // The caller owns what the component creates, so the card is made its parent and deletes it
    // along with itself.
    made->setParent(card);
    return list.append(made);
}

SettingsIdentityHost *SettingsIdentityHost::maybeOf(const QQuickItem *item)
{
    // The search starts at the parent, so an item that is itself a host finds only an outer one.
    for (const QQuickItem *ancestor = item ? item->parentItem() : nullptr; ancestor; ancestor = ancestor->parentItem()) {
        if (auto *host = qobject_cast<SettingsIdentityHost *>(const_cast<QQuickItem *>(ancestor)))
            return host;
    }
    return nullptr;
}

SettingsIdentityHostAttached *SettingsIdentityHost::qmlAttachedProperties(QObject *object)
{
    return new SettingsIdentityHostAttached(object);
}

} // namespace korvo

#include "moc_settingsidentityhost.cpp"
