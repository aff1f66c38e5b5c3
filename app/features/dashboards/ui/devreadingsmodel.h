#pragma once
// The developer readings page for QML ("/dev/readings"): the page's state
// (devReadingsStateProvider) as the shared status, one typed view with the
// title and the status line, and the rows, which change in place as the
// readings do.

#include "features/dashboards/state/devreadingsstate.h"
#include "features/dashboards/ui/devreadingrows.h"
#include "ui/viewmodel/screenviewmodel.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class DevReadingsView {
    Q_GADGET
    QML_VALUE_TYPE(devReadingsView)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString siteSlug MEMBER siteSlug)
    // Why the rows are not shown (loading, failed, no site, no dashboards);
    // empty otherwise.
    Q_PROPERTY(QString statusText MEMBER statusText)

public:
    QString title;
    QString siteSlug;
    QString statusText;

    [[nodiscard]] static DevReadingsView of(const DevReadingsState &state, const ScreenStatus &status);
    friend bool operator==(const DevReadingsView &, const DevReadingsView &) = default;
};

class DevReadingsModel : public korvo::ScreenViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(korvo::DevReadingsView state READ state NOTIFY changed)
    Q_PROPERTY(korvo::DevReadingRows *rows READ rows CONSTANT)

public:
    explicit DevReadingsModel(QObject *parent = nullptr);
    ~DevReadingsModel() override;

    [[nodiscard]] DevReadingsView state() const { return m_view; }
    [[nodiscard]] DevReadingRows *rows() const { return m_rows; }

private:
    DevReadingRows *m_rows;
    DevReadingsView m_view;
};

} // namespace korvo
