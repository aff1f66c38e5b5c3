/*
 * Computes the header row's geometry from child sizes alone, without keeping state. The lockup,
 * divider and client block are placed from the left, the status and trailing controls from the
 * right, and the client block gets what remains between them. The intrinsic widths add up the same
 * gaps as the layout, so the two must change together.
 */
#include "design_system/components/navigation/headerrowlayout.h"

#include <algorithm>
#include <cmath>

namespace korvo::ds {

namespace {

// Returns a reference into the array, so the children must outlive it.
const std::optional<HeaderChildSize> &child(const HeaderChildren &children, HeaderSlot slot)
{
    return children[static_cast<std::size_t>(slot)];
}

// A child laid out with loose constraints up to `maxWidth` and `maxHeight`.
QSizeF fit(const std::optional<HeaderChildSize> &c, double maxWidth, double maxHeight)
{
    if (!c) {
        return {0, 0};
    }
    return {std::clamp(c->width, 0.0, std::max(0.0, maxWidth)), std::clamp(c->height, 0.0, std::max(0.0, maxHeight))};
}

// The two gaps around the divider count even when slots are absent, as in layoutHeaderRow. Gaps of
// 8 and 16 give 40 with trailing and status present, 16 with neither.
double slotGaps(const HeaderChildren &children, double gap, double statusGap)
{
    double extra = 2 * gap;
    if (child(children, HeaderSlot::trailing)) {
        extra += gap;
    }
    if (child(children, HeaderSlot::status)) {
        extra += statusGap;
    }
    return extra;
}

} // namespace

HeaderRowGeometry layoutHeaderRow(const HeaderRowInput &in)
{
    const double W = std::isfinite(in.width) ? std::max(0.0, in.width) : 0.0;
    const double H = std::isfinite(in.height) ? std::max(0.0, in.height) : 0.0;
    const double g = in.gap;
    const double s = in.statusGap;
    const auto &trailing = child(in.children, HeaderSlot::trailing);
    const auto &status = child(in.children, HeaderSlot::status);

    const QSizeF lockup = fit(child(in.children, HeaderSlot::lockup), W, H);
    const QSizeF divider = fit(child(in.children, HeaderSlot::divider), W, H);
    const QSizeF trail = fit(trailing, W, H);
    const double reservedRight = (trailing ? g + trail.width() : 0) + (status ? s : 0);
    const double statusMin = status ? status->minWidth : 0;
    const double clientStart = lockup.width() + g + divider.width() + g;
    // The client block is sized before the status, holding back only the status minimum. With W
    // 400, lockup 100, divider 1, trailing 40, gaps 8 and 16, and a status of 120 that can shrink
    // to 60, the client gets at most 400 - 117 - 64 - 60 = 159.
    const QSizeF client =
        fit(child(in.children, HeaderSlot::client), std::max(0.0, W - clientStart - reservedRight - statusMin), H);
    // The status takes what the client left, up to its natural width. Once the client is down to
    // 0, it can fall below its minimum.
    const QSizeF stat = fit(status, std::max(0.0, W - clientStart - client.width() - reservedRight), H);

    auto centred = [H](double x, QSizeF size) { return QRectF(QPointF(x, (H - size.height()) / 2), size); };
    HeaderRowGeometry out{};
    auto set = [&out, &in](HeaderSlot slot, QRectF rect) {
        if (child(in.children, slot)) {
            out[static_cast<std::size_t>(slot)] = rect;
        }
    };
    set(HeaderSlot::lockup, centred(0, lockup));
    set(HeaderSlot::divider, centred(lockup.width() + g, divider));
    set(HeaderSlot::client, centred(clientStart, client));
    set(HeaderSlot::status, centred(W - stat.width(), stat));
    // Without a status, the trailing controls sit flush with the right edge.
    const double trailingRight = status ? W - stat.width() - s : W;
    set(HeaderSlot::trailing, centred(trailingRight - trail.width(), trail));
    return out;
}

double headerRowMinIntrinsicWidth(const HeaderChildren &children, double gap, double statusGap)
{
    double sum = 0;
    for (const auto &c : children) {
        sum += c ? c->minWidth : 0;
    }
    return sum + slotGaps(children, gap, statusGap);
}

double headerRowMaxIntrinsicWidth(const HeaderChildren &children, double gap, double statusGap)
{
    double sum = 0;
    for (const auto &c : children) {
        sum += c ? c->width : 0;
    }
    return sum + slotGaps(children, gap, statusGap);
}

double headerRowIntrinsicHeight(const HeaderChildren &children)
{
    double tallest = 0;
    for (const auto &c : children) {
        tallest = c ? std::max(tallest, c->height) : tallest;
    }
    return tallest;
}

bool headerMarkOnly(bool compact, double availableWidth)
{
    if (compact) {
        return true;
    }
    // An unbounded width counts as wide; NaN is not a width at all.
    return !(availableWidth >= 960);
}

// A negative inset counts as 0, so the base height is the least returned.
double headerHeight(bool compact, double topInset) { return (compact ? 56.0 : 64.0) + std::max(0.0, topInset); }

} // namespace korvo::ds
