#pragma once
// The pages of one shell branch for its navigator, bottom first. A change
// keeps the pages that stay (same id) and replaces the rest; stackChanged
// tells the navigator how many stayed, so it pushes or pops only the others.

#include "routing/approuter.h"
#include "routing/screenregistry.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

namespace korvo::routing {

// What a view needs to show one page: the properties of KorvoDetailPage,
// with its screen from `screens`.
[[nodiscard]] QVariantMap pageProperties(const RoutePage &page, const ScreenRegistry &screens);

class BranchPagesModel : public QAbstractListModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(BranchPages)
    QML_UNCREATABLE("Made by RouterView")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { PageIdRole = Qt::UserRole + 1, LocationRole, RouteNameRole, DetailRole, SelfAnimatedRole };

    explicit BranchPagesModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
    [[nodiscard]] int count() const { return static_cast<int>(m_pages.size()); }

    // The page properties of every page from `first` up.
    Q_INVOKABLE [[nodiscard]] QVariantList pagesFrom(int first) const;

    void setPages(const QList<RoutePage> &pages);
    // Where the pages' screens come from (none registered until set).
    void setScreens(std::shared_ptr<const ScreenRegistry> screens);

Q_SIGNALS:
    void countChanged();
    // The first `kept` pages stayed. `animated`: the page that now enters
    // (or, when pages only left, the one that left) is a detail page.
    void stackChanged(int kept, bool animated);
    // The kept page at `index` took a new location and arguments (a query
    // change of a route that keeps its page).
    void pageUpdated(int index);

private:
    QList<RoutePage> m_pages;
    std::shared_ptr<const ScreenRegistry> m_screens = std::make_shared<const ScreenRegistry>();
};

} // namespace korvo::routing
