/*
 * Places a panel's title bar above its body in a single pass, relayout, which runs after a change
 * of input, size, parent, scene, theme or clock. The pass reads the theme tokens, picks a bar
 * form, fits the caption and then the title, and stores the results in the members that the
 * getters return. It then positions the two items, updates the implicit height and emits laidOut
 * once. Nothing is laid out before the component is complete, and m_laying keeps a pass from
 * starting inside another.
 */
#include "design_system/components/panels/panelchromelayout.h"

#include "design_system/components/panels/paneltitlescopes.h"
#include "design_system/components/status/korvoclock.h"
#include "design_system/theme/fernlo.h"

#include <QList>

#include <cmath>
#include <tuple>

namespace korvo::ds {

namespace {

struct ChromeTokens
{
    FernloSpacing spacing;
    FernloTypography type;
};

// The tokens in force at `item`; the standard set before a theme is in scope.
ChromeTokens chromeTokensOf(const QQuickItem *item)
{
    // Without a theme in scope the typography is taken at scale 1.0, so a layout can still be
    // computed before the item is placed in a themed tree.
    if (Fernlo::of(item))
        return {flSpacing(item), flType(item)};
    return {FernloSpacing::standard(), FernloTypography::scaled(1.0)};
}

} // namespace

PanelChromeLayout::PanelChromeLayout(QQuickItem *parent)
    : QQuickItem(parent)
{
}

QVariant PanelChromeLayout::staleTimestamp() const
{
    return m_staleTimestamp ? QVariant(*m_staleTimestamp) : QVariant();
}

void PanelChromeLayout::setStaleTimestamp(const QVariant &v)
{
    std::optional<QDateTime> next;
    // Null, undefined and values that do not convert to a valid date all end up as no timestamp,
    // which means no caption.
    if (v.isValid() && !v.isNull()) {
        const QDateTime t = v.toDateTime();
        if (t.isValid())
            next = t;
    }
    assign(m_staleTimestamp, next);
}

void PanelChromeLayout::setTitleBar(QQuickItem *item)
{
    if (m_titleBar == item)
        return;
    m_titleBar = item;
    Q_EMIT inputsChanged();
    relayout();
}

PanelTitleBarScope *PanelChromeLayout::body() const { return qobject_cast<PanelTitleBarScope *>(m_body.data()); }

void PanelChromeLayout::setBody(PanelTitleBarScope *item)
{
    if (m_body == item)
        return;
    // The old body must be disconnected first, or its content changes would go on causing passes
    // here.
    disconnect(m_bodyConnection);
    m_body = item;
    if (item)
        m_bodyConnection = connect(item, &PanelTitleBarScope::contentHeightChanged, this, [this] {
            // A bounded body is given whatever height the bar leaves, whatever its content, so
            // only the unbounded case needs a new pass.
            if (!m_heightBounded)
                relayout();
        });
    Q_EMIT inputsChanged();
    relayout();
}

void PanelChromeLayout::componentComplete()
{
    QQuickItem::componentComplete();
    followTheme();
    followClock();
    relayout();
}

void PanelChromeLayout::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A move without a size change affects none of the fitting, so it costs no pass.
    if (newGeometry.size() != oldGeometry.size())
        relayout();
}

void PanelChromeLayout::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // A new parent or scene can bring another theme or clock into scope, so both are looked up
    // again before the layout. Before completion this is left to componentComplete.
    if ((change == ItemParentHasChanged || change == ItemSceneChange) && isComponentComplete()) {
        followTheme();
        followClock();
        relayout();
    }
}

void PanelChromeLayout::followTheme()
{
    // Dropping the old connection first keeps repeated calls from stacking up connections, each of
    // which would run its own pass on a theme change.
    disconnect(m_themeConnection);
    if (Fernlo *fernlo = Fernlo::of(this))
        m_themeConnection = connect(fernlo, &Fernlo::themeChanged, this, &PanelChromeLayout::relayout);
}

void PanelChromeLayout::followClock()
{
    KorvoClock *clock = KorvoClock::nearest(this);
    // The same clock keeps its existing connection; connecting again would double the passes at
    // each change of time.
    if (clock == m_clock)
        return;
    disconnect(m_clockConnection);
    m_clock = clock;
    if (clock)
        m_clockConnection = connect(clock, &KorvoClock::nowChanged, this, &PanelChromeLayout::relayout);
}

void PanelChromeLayout::layoutNow()
{
    if (isComponentComplete())
        relayout();
}

void PanelChromeLayout::relayout()
{
    // Sizing the items below can lead back here through their signals or through geometryChange.
    // Such calls return at once instead of recursing.
    if (!isComponentComplete() || m_laying)
        return;
    m_laying = true;
    const ChromeTokens tokens = chromeTokensOf(this);
    const FernloSpacing &sp = tokens.spacing;
    const FernloTextStyle &titleStyle = tokens.type.labelSmall;
    const TextEnvironment env = textEnvironmentOf(this);
    const double w = width();
    const double h = m_heightBounded ? height() : kUnboundedExtent;

    const PanelTitleBarForm form = resolveTitleBar(m_dense, m_showTitle, sp.titleBarHeight,
                                                   sp.titleBarCompactHeight, h);
    std::optional<PanelCaption> caption;
    // The caption is fitted to the width of a standard bar whatever form was resolved, because a
    // dense bar does not show one.
    if (m_isStale && m_staleTimestamp)
        caption = fitCaption(env, tokens.type.micro, *m_staleTimestamp, KorvoClock::nowOf(this),
                             PanelTitleBarMetrics::titleWidthOf(sp, false, m_hasLinks, w));

    const bool dense = form == PanelTitleBarForm::dense;
    const double minBar = dense ? sp.titleBarCompactHeight : sp.titleBarHeight;
    const double titleWidth = PanelTitleBarMetrics::titleWidthOf(sp, dense, m_hasLinks, w);
    // Each title layout of this pass is measured once: the bar's own height
    // reuses what the fit measured.
    QList<std::tuple<int, std::optional<double>, double>> measured;
    // The measurements use the resolved form. fitTitleBar returns either that form or no bar, so
    // the cached heights remain valid for the bar height computed later.
    const auto measure = [&](int lines, std::optional<double> scaler) {
        for (const auto &[l, s, h] : measured)
            if (l == lines && s == scaler)
                return h;
        const double h = measureTitle(env, titleStyle, dense, m_title, lines, titleWidth, scaler);
        measured.append({lines, scaler, h});
        return h;
    };
    PanelTitleBarFit fit;
    if (form == PanelTitleBarForm::none) {
        fit = PanelTitleBarFit::noBar();
    } else if (std::isinf(h)) {
        // With unlimited height nothing has to shrink, so the title is not measured for the fit,
        // and maxHeight keeps its infinite default.
        fit.form = form;
        fit.subtitle = !dense && caption.has_value();
        fit.titleMaxLines = dense ? 1 : 2;
    } else {
        const double captionHeight = dense || !caption ? 0 : caption->height;
        // An ambient scale of 1.0 starts the search at the style's own font size. The floor of 11
        // grows with the type scale, so at scale 2 the title stops shrinking at 22.
        fit = fitTitleBar(form, 1.0, measure, minBar, titleStyle.fontSize, h, captionHeight,
                          11 * tokens.type.scale);
    }

    m_fit = fit;
    m_showCaption = fit.subtitle && fit.form == PanelTitleBarForm::standard && caption.has_value();
    m_captionText = m_showCaption ? caption->text : QString();
    // Rounds to whole pixels as titleLineHeight does, so the drawn title matches the measured one:
    // 13 at scaler 0.9 gives 12, and a dense line box of 13.8.
    m_titlePixelSize = static_cast<int>(std::max(1.0, std::round(titleStyle.fontSize * fit.titleScaler.value_or(1.0))));
    m_titleLineHeight = fit.form == PanelTitleBarForm::dense ? 1.15 * m_titlePixelSize : 0;
    m_pad = PanelTitleBarMetrics::padOf(sp, fit.form == PanelTitleBarForm::dense);
    m_chevronSize = PanelTitleBarMetrics::chevronOf(sp, fit.form == PanelTitleBarForm::dense);
    // The body needs the label only if a title was wanted, no bar could be shown, and the body
    // does not already carry the title itself.
    m_labelBody = m_showTitle && fit.form == PanelTitleBarForm::none && !m_titleInBody && !m_title.isEmpty();

    double barHeight = 0;
    if (fit.form != PanelTitleBarForm::none) {
        const bool barDense = fit.form == PanelTitleBarForm::dense;
        const double barMin = barDense ? sp.titleBarCompactHeight : sp.titleBarHeight;
        double reserved = 0;
        if (!barDense) {
            // A reserve asks for the height of a given number of title lines even when this title
            // is shorter. It applies to standard bars only.
            const std::optional<int> lines = PanelTitleReserve::maybeOf(this);
            if (lines && *lines >= 1)
                reserved = standardTitleBarHeight(env, titleStyle, *lines);
        }
        const double content = measure(fit.titleMaxLines, fit.titleScaler) + (m_showCaption ? caption->height : 0);
        // The reserve is capped by the room but can raise the bar above its content. With content
        // of 32, a minimum of 36 and a reserve of 48, the bar is 48 in a room of 92 and 40 in a
        // room of 40.
        const double lower = std::max(barMin, std::min(reserved, fit.maxHeight));
        barHeight = std::min(std::max(content, lower), fit.maxHeight);
    }
    m_barHeight = barHeight;

    if (m_titleBar) {
        m_titleBar->setPosition(QPointF(0, 0));
        m_titleBar->setSize(QSizeF(w, barHeight));
    }
    double bodyHeight = 0;
    if (PanelTitleBarScope *slot = body()) {
        // The slot learns the form before its content height is read, so a height that depends on
        // the form is already up to date.
        slot->setForm(fit.form);
        bodyHeight = m_heightBounded ? std::max(0.0, h - barHeight) : slot->contentHeight();
        slot->setPosition(QPointF(0, barHeight));
        slot->setSize(QSizeF(w, bodyHeight));
    }
    // Set while m_laying is still true, so a size change that follows from it does not start a
    // nested pass.
    setImplicitHeight(barHeight + (m_body ? body()->contentHeight() : 0));
    // Cleared before the signal, so a handler of laidOut that changes an input gets a full new
    // pass.
    m_laying = false;
    Q_EMIT laidOut();
}

} // namespace korvo::ds

#include "moc_panelchromelayout.cpp"
