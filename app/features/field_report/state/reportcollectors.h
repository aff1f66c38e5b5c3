#pragma once
// The collectors of a report capture, one per part; each reads its providers
// once and may throw, which costs only its own part.

#include "core/kernel/clockprovider.h"
#include "core/kernel/providers.h"
#include "features/field_report/data/fieldreport.h"
#include "features/field_report/state/reportcapture.h"

#include <QCoro/QCoroTask>

namespace korvo {

// The parts a collector that throws leaves behind.
[[nodiscard]] ReportApp appFallback();
[[nodiscard]] ReportSession sessionFallback();
[[nodiscard]] ReportPage pageFallback(const QDateTime &captureStart);

// The only collector that waits: three waits one after another, each at most
// ReportCapture::waitMs on `time`'s timers; a wait that fails or runs out
// leaves its value empty, it never fails the collector.
[[nodiscard]] QCoro::Task<ReportApp> collectApp(Ref ref, TimeServices time, ReportMedia media);
[[nodiscard]] ReportSession collectSession(const Ref &ref, const QDateTime &now);
[[nodiscard]] ReportPage collectPage(const Ref &ref, const QDateTime &captureStart, std::optional<qint64> suspectPanelId);
[[nodiscard]] QList<TrailEntry> collectTrail(const Ref &ref);
[[nodiscard]] QList<RecentFailure> collectRecentFailures(const Ref &ref);
// The last 120 entries of the in-app log, one redacted line each.
[[nodiscard]] QStringList collectLogTail(const Ref &ref);
[[nodiscard]] std::optional<QString> collectSlug(const Ref &ref);

} // namespace korvo
