#pragma once
// The state of one dashboard panel tile: which form it shows (row header,
// text, loading placeholder, error card or rendered data), the interpolated
// title, the error card's message and retry, and the renderer's component
// with the PanelInput it draws. New frames replace the input's build; the
// renderer is swapped only when its component changes.

#include "dashboard_state/paneltilecontent.h"
#include "dashboard_state/tilerecorderfeeds.h"
#include "dashboard_state/ui/dashboardpanellist.h"
#include "rendering/panels/panelinput.h"
#include "rendering/panels/sectioncounts.h"
#include "ui/viewmodel/viewmodel.h"

#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace korvo {

class SliceScheduler;

namespace ds {
class WindowTickerWatch;
}

class DashboardPanelTileModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString slug READ slug WRITE setSlug NOTIFY inputsChanged)
    Q_PROPERTY(QString dashboardUid READ dashboardUid WRITE setDashboardUid NOTIFY inputsChanged)
    Q_PROPERTY(korvo::DashboardPanelList panels READ panels WRITE setPanels NOTIFY inputsChanged)
    Q_PROPERTY(int panelIndex READ panelIndex WRITE setPanelIndex NOTIFY inputsChanged)
    // The id of the panel at `panelIndex`; -1 without one.
    Q_PROPERTY(int panelId READ panelId NOTIFY inputsChanged)
    // A long press on the tile reports its panel: every panel but a row
    // header and a text panel.
    Q_PROPERTY(bool reportsOnLongPress READ reportsOnLongPress NOTIFY inputsChanged)
    Q_PROPERTY(Form form READ form NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // Null for the chrome's default message.
    Q_PROPERTY(QVariant errorMessage READ errorMessage NOTIFY changed)
    // The error card's "Try again" loads again; a refused panel has none.
    Q_PROPERTY(bool canRetry READ canRetry NOTIFY changed)
    // Why the drawn panel lacks part of its settings (its value mappings did
    // not read); empty when it is drawn whole or not drawn.
    Q_PROPERTY(QString drawnWithout READ drawnWithout NOTIFY changed)
    Q_PROPERTY(bool hasRenderer READ hasRenderer NOTIFY changed)
    Q_PROPERTY(QUrl rendererSource READ rendererSource NOTIFY rendererChanged)
    // The renderer's initial properties: its input, or the unsupported
    // notice's title and type.
    Q_PROPERTY(QVariantMap rendererProperties READ rendererProperties NOTIFY rendererChanged)
    // Bumped each time the renderer must be made anew.
    Q_PROPERTY(int rendererGeneration READ rendererGeneration NOTIFY rendererChanged)
    Q_PROPERTY(korvo::PanelInput *input READ input CONSTANT)

public:
    enum Form { Empty, Row, Text, Loading, Error, Rendered };
    Q_ENUM(Form)

    // Renderers that wait their turn are made a slice at a time on the
    // container's slice scheduler, with this budget, the next slice about a
    // frame later; the dashboard grid makes its tiles alike.
    static constexpr qint64 sliceBudgetMs = 20;

    explicit DashboardPanelTileModel(QObject *parent = nullptr);
    ~DashboardPanelTileModel() override;

    [[nodiscard]] QString slug() const { return m_slug; }
    void setSlug(const QString &slug);
    [[nodiscard]] QString dashboardUid() const { return m_dashboardUid; }
    void setDashboardUid(const QString &uid);
    [[nodiscard]] DashboardPanelList panels() const { return m_panels; }
    void setPanels(const DashboardPanelList &panels);
    [[nodiscard]] int panelIndex() const { return m_panelIndex; }
    void setPanelIndex(int index);
    [[nodiscard]] int panelId() const;
    [[nodiscard]] bool reportsOnLongPress() const;

    [[nodiscard]] Form form() const { return m_form; }
    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] QVariant errorMessage() const;
    [[nodiscard]] bool canRetry() const { return !(m_content && m_content->refused); }
    [[nodiscard]] QString drawnWithout() const;
    [[nodiscard]] bool hasRenderer() const { return m_form == Row || m_form == Text || m_form == Rendered; }
    [[nodiscard]] QUrl rendererSource() const { return m_rendererSource; }
    [[nodiscard]] QVariantMap rendererProperties() const;
    [[nodiscard]] int rendererGeneration() const { return m_rendererGeneration; }
    [[nodiscard]] PanelInput *input() const { return m_input; }
    [[nodiscard]] const std::optional<PanelTileContent> &content() const { return m_content; }
    // Content that arrived and is not applied yet: first data waiting its
    // turn for a renderer (tiles answered together make theirs a slice at a
    // time, a frame apart), or anything new while the window or the tile's
    // page cannot be seen.
    [[nodiscard]] bool holdsPendingContent() const { return m_pending.has_value(); }
    // The recorder's feeds while the tile shows a "timeseries" panel on a
    // consolidated query: kept across rebuilds (their inputs updated), made
    // when the panel first renders with them, gone with the panel.
    [[nodiscard]] TileHistoryLoader *historyLoader() const { return m_historyLoader; }
    [[nodiscard]] TilePanFeed *panFeed() const { return m_panFeed; }

    // The error card's "Try again": clears the panel's pins and loads it again.
    Q_INVOKABLE void retry();

Q_SIGNALS:
    void inputsChanged();
    void changed();
    void rendererChanged();

protected:
    void attached() override;
    void pageShown() override { shownChanged(); }

private:
    [[nodiscard]] std::optional<PanelTileKey> key() const;
    void resubscribe();
    void receive(const PanelTileContent &content);
    void queue();
    void shownChanged();
    [[nodiscard]] bool unseen() const;
    // Applies the content that waited for a renderer; false if none waited.
    bool admitRenderer();
    void apply(const PanelTileContent &content);
    void showFailure();
    void updateRecorderFeeds(const std::optional<TileRecorderFeedSpec> &spec);
    void dropRecorderFeeds();
    [[nodiscard]] PanelBuild buildOf(const PanelTileContent &content) const;

    QString m_slug;
    QString m_dashboardUid;
    DashboardPanelList m_panels;
    int m_panelIndex = -1;
    std::optional<PanelTileKey> m_key;
    Subscription m_subscription;
    std::optional<PanelTileContent> m_content;
    // First data that waits its turn to make the renderer.
    std::optional<PanelTileContent> m_pending;
    bool m_queued = false;
    std::shared_ptr<SliceScheduler> m_slices;
    bool m_subscribing = false;
    QPointer<ds::WindowTickerWatch> m_shown; // null for a model made in C++
    Form m_form = Empty;
    QString m_title;
    std::optional<QString> m_errorMessage;
    PanelInput *m_input;
    QUrl m_rendererSource;
    bool m_unsupported = false;
    int m_rendererGeneration = 0;
    TileHistoryLoader *m_historyLoader = nullptr;
    TilePanFeed *m_panFeed = nullptr;
};

} // namespace korvo
