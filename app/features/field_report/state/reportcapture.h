#pragma once
// Gathers everything a field report carries besides the user's words: the
// build and display, the session, the page with its dashboard and panels, the
// route trail, the recent failed requests and the redacted log tail. Capture
// never fails: a collector that throws leaves its part at a fixed fallback
// and says so in a capture note at the end of the log tail.

#include "core/kernel/future.h"
#include "core/kernel/providers.h"
#include "data/sitedata/trace/paneltrace.h"
#include "features/field_report/data/fieldreport.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>

namespace korvo {

// The window as the user saw it when asking: logical size, device pixel
// ratio and the size the text scaler gives a font of size 1 (none: 1).
struct ReportMedia {
    QSizeF size;
    double devicePixelRatio = 1;
    std::optional<double> textScale;
};

// What a report says of the code-push updater: the patch that runs, when
// known, and whether the updater is there at all.
struct ReportCodePush {
    std::optional<qint64> patch;
    bool updaterAvailable = false;
};
// Answers the code-push status. This build has no code-push updater: the
// default answers none at once, and the report names no patch and no track.
using ReportCodePushLookup = std::function<Future<std::optional<ReportCodePush>>()>;
extern const Provider<ReportCodePushLookup> reportCodePushLookupProvider;

// A random UUID version 4 in its lower-case 36-character form.
[[nodiscard]] QString newReportId();
// "overview" for a location without path segments; "dashboards", "alerts",
// "team" or "settings" after its first segment; none otherwise.
[[nodiscard]] std::optional<QString> routeTab(const QString &location);
// The uid of a "/dashboards/d/<uid>..." location.
[[nodiscard]] std::optional<QString> dashboardUidOfLocation(const QString &location);
// "1.4.2 (417)" gives {"1.4.2", "417"}; a text without the part in
// parentheses is the version with an empty build.
[[nodiscard]] std::pair<QString, QString> splitVersionText(const QString &text);
// The report's entry for a panel trace at `capturedAt`.
[[nodiscard]] ReportPanel toReportPanel(const PanelTrace &trace, const QDateTime &capturedAt, bool onScreen);

class ReportCapture {
public:
    static constexpr qint64 waitMs = 2000;
    static constexpr qsizetype logTailLimit = 120;
    static constexpr qsizetype screenshotLimit = 1'500'000;

    // Reads the other providers through `ref`, once per capture.
    explicit ReportCapture(Ref ref);

    // Never throws. Only the app collector waits: for the version, the
    // code-push status and the device id, each at most 2 s on the
    // container's clock.
    [[nodiscard]] QCoro::Task<FieldReport> capture(ReportMedia media, std::optional<QByteArray> screenshot,
                                                   std::optional<qint64> suspectPanelId) const;

private:
    Ref m_ref;
};

// Keep-alive: the one capture service of the run.
extern const Provider<std::shared_ptr<ReportCapture>> reportCaptureProvider;

} // namespace korvo
