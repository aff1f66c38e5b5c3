#include "ui/viewmodel/pagescope.h"

#include <QQuickItem>

namespace korvo {

namespace {

QQuickItem *nearestItem(const QObject *object)
{
    for (QObject *o = const_cast<QObject *>(object); o; o = o->parent()) {
        if (auto *item = qobject_cast<QQuickItem *>(o))
            return item;
    }
    return nullptr;
}

} // namespace

PageScope::PageScope(QObject *parent)
    : QObject(parent)
{
}

QQuickItem *PageScope::pageOf(const QObject *object)
{
    for (QQuickItem *item = nearestItem(object); item;) {
        if (item->findChild<PageScope *>(QString(), Qt::FindDirectChildrenOnly))
            return item;
        // An item out of any window has no visual parent (a hidden page's
        // screen waits in such an item); its owner is the next step then.
        item = item->parentItem() ? item->parentItem() : nearestItem(item->parent());
    }
    return nullptr;
}

PageShownWatch::PageShownWatch(QObject *watched, std::function<void()> changed)
    : QObject(watched)
    , m_watched(watched)
    , m_changed(std::move(changed))
{
}

void PageShownWatch::resolve()
{
    if (m_resolved || !m_watched)
        return;
    QQuickItem *page = PageScope::pageOf(m_watched);
    if (!page) {
        // Outside any page once placed in a window: always shown. Not placed
        // yet: looked up again at the next question.
        const QQuickItem *item = nearestItem(m_watched);
        m_resolved = item && item->window();
        return;
    }
    m_resolved = true;
    m_page = page;
    m_shown = page->isVisible();
    // An item's visibleChanged also tells of a parent's visibility.
    connect(page, &QQuickItem::visibleChanged, this, [this] {
        const bool shown = m_page && m_page->isVisible();
        if (shown == m_shown)
            return;
        m_shown = shown;
        if (m_changed)
            m_changed();
    });
}

bool PageShownWatch::shown()
{
    resolve();
    return m_shown;
}

} // namespace korvo

#include "moc_pagescope.cpp"
