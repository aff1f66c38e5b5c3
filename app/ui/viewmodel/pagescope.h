#pragma once
// Marks the item it is declared in as a routed page. A page is kept alive
// while hidden (a shell branch that is not shown, a page under a detail page);
// view models inside it hold what arrives meanwhile and take the latest once
// the page shows again (PageShownWatch).

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQuickItem;

namespace korvo {

class PageScope : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit PageScope(QObject *parent = nullptr);

    // The page item of the nearest scope at or above `object` (its parent
    // object first, then the visual parents); null outside any page.
    [[nodiscard]] static QQuickItem *pageOf(const QObject *object);
};

// Whether the page around an object is shown: the page item and everything
// above it are visible. Outside a page it is always shown. The page is looked
// up on first use (a delegate is placed after it is made); `changed` runs when
// shown() turns, inside Qt's visibility update, so it should only schedule.
class PageShownWatch final : public QObject {
public:
    PageShownWatch(QObject *watched, std::function<void()> changed);
    [[nodiscard]] bool shown();

private:
    void resolve();

    QPointer<QObject> m_watched;
    std::function<void()> m_changed;
    QPointer<QQuickItem> m_page;
    bool m_resolved = false;
    bool m_shown = true;
};

} // namespace korvo
