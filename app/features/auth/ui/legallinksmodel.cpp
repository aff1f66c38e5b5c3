/*
 * Lays out the privacy link, the separator and the terms link on one or two centred lines, and
 * opens the page behind either link. The layout is plain arithmetic on sizes the caller passes in
 * and touches no model state. Opening runs as a coroutine that the two click entry points start
 * without waiting for it; a refusal and an exception both end in the same message signal.
 */
#include "legallinksmodel.h"

#include "core/config/configproviders.h"
#include "core/kernel/async.h"
#include "ui/links/linklauncher.h"
#include "logintexts.h"

#include <QPointer>

#include <algorithm>
#include <vector>

namespace korvo::auth {

// Fills the lines first and positions the pieces second, because centring needs each line's final
// width. With spacing 8 and widths 80, 4 and 90, a width of 200 holds all three (80+8+4+8+90 =
// 190), starting at x = 5. At width 180 the terms link moves to a second line and the separator
// stays on the first.
LegalLinksPlacement placeLegalLinks(QSizeF privacy, QSizeF separator, QSizeF terms, double spacing, double width)
{
    struct Line {
        // Each pointer leads into `placement`, so the second pass writes straight into the result.
        std::vector<std::pair<QPointF *, QSizeF>> pieces;
        double width = 0;
        double height = 0;
    };
    LegalLinksPlacement placement;
    std::vector<Line> lines(1);
    const auto add = [&](Line &line, QPointF *at, QSizeF size) {
        line.width += (line.pieces.empty() ? 0 : spacing) + size.width();
        line.height = std::max(line.height, size.height());
        line.pieces.emplace_back(at, size);
    };
    const auto fits = [&](const Line &line, QSizeF size) { return line.width + spacing + size.width() <= width; };

    add(lines.back(), &placement.privacy, privacy);
    placement.separatorShown = fits(lines.back(), separator);
    if (placement.separatorShown)
        add(lines.back(), &placement.separator, separator);
    if (!fits(lines.back(), terms))
        lines.emplace_back();
    add(lines.back(), &placement.terms, terms);

    double top = 0;
    for (const Line &line : lines) {
        // A line wider than the available width starts at 0 and overflows to the right instead of
        // getting a negative x.
        double x = std::max(0.0, (width - line.width) / 2);
        for (const auto &[at, size] : line.pieces) {
            *at = QPointF(x, top + (line.height - size.height()) / 2);
            x += size.width() + spacing;
        }
        top += line.height + spacing;
    }
    // The loop adds spacing after the last line too, so it comes off again here.
    placement.height = top - spacing;
    return placement;
}

LegalLinksModel::LegalLinksModel(QObject *parent)
    : ViewModel(parent)
{
}

QString LegalLinksModel::privacyLabel()
{
    return texts::privacyPolicy;
}

QString LegalLinksModel::termsLabel()
{
    return texts::termsOfService;
}

LegalLinksPlacement LegalLinksModel::place(QSizeF privacy, QSizeF separator, QSizeF terms, double spacing,
                                           double width) const
{
    return placeLegalLinks(privacy, separator, terms, spacing, width);
}

void LegalLinksModel::openPrivacy()
{
    fireAndForget(open(Page::privacy), QStringLiteral("zone"));
}

void LegalLinksModel::openTerms()
{
    fireAndForget(open(Page::terms), QStringLiteral("zone"));
}

QCoro::Task<> LegalLinksModel::open(Page page)
{
    const QString label = page == Page::privacy ? privacyLabel() : termsLabel();
    // The model may be destroyed while the launcher is awaited, so it is checked through this
    // pointer before the signal is emitted.
    QPointer<LegalLinksModel> self(this);
    bool opened = false;
    // Provider reads, the URL lookup and the launch share one handler, so a failure in any of them
    // counts as not opened.
    try {
        const LinkLauncher launch = container().read(settingsLinkLauncherProvider);
        const std::shared_ptr<const AppConfig> config = container().read(appConfigProvider);
        const QUrl url(page == Page::privacy ? config->privacyUrl() : config->termsUrl());
        opened = co_await launch(url);
    } catch (...) {
        opened = false;
    }
    if (self && !opened)
        Q_EMIT self->message(texts::couldntOpen(label));
}

} // namespace korvo::auth

#include "moc_legallinksmodel.cpp"
