#pragma once
// The developer readings page's state: for the active site, every dashboard
// of its list and, for each stat, gauge and bar gauge panel, the reading its
// data resolves to, kept live. It watches the site's dashboard list, each
// dashboard and each such panel's data; the watches end with the page.

#include "data/sitedata/repository/repositoryproviders.h"
#include "data/timewindow/panelkey.h"
#include "features/dashboards/ui/devreadingrows.h"
#include "grafana_compat/theme/korvografanatheme.h"
#include "ui/viewmodel/viewmodel.h"

#include <map>
#include <utility>
#include <QtQml/qqmlregistration.h>

namespace korvo {

class DevReadingsModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Status status READ status NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString siteSlug READ siteSlug NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(korvo::DevReadingRows *rows READ rows CONSTANT)

public:
    // Of the site's dashboard list.
    enum Status { Loading, Failed, Ready };
    Q_ENUM(Status)

    explicit DevReadingsModel(QObject *parent = nullptr);
    ~DevReadingsModel() override;

    [[nodiscard]] Status status() const { return m_status; }
    // Why the list is not shown (loading, failed, no site, no dashboards); empty otherwise.
    [[nodiscard]] QString statusText() const { return m_statusText; }
    [[nodiscard]] QString siteSlug() const { return m_slug; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] DevReadingRows *rows() const { return m_rows; }

Q_SIGNALS:
    void changed();

protected:
    void attached() override;

private:
    // Brings the watches and rows up to date on the next turn; changes in
    // one turn make one pass.
    void scheduleSync();
    void sync();
    void setState(Status status, const QString &text, const QString &slug);

    DevReadingRows *m_rows;
    KorvoGrafanaTheme m_theme;
    Status m_status = Loading;
    QString m_statusText;
    QString m_slug;
    bool m_syncQueued = false;
    std::map<std::pair<QString, QString>, Subscription> m_dashboardWatches; // (slug, uid)
    std::map<PanelKey, Subscription> m_panelWatches;
};

} // namespace korvo
