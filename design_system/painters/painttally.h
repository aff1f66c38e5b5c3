#pragma once

#include <QHash>

class QObject;

namespace korvo::ds {

// Counts the paints of painted items, for tests and benches that check which
// items repaint. Off unless switched on; then each painted item's paint()
// adds one under the item's address.
class PaintTally
{
public:
    static void setEnabled(bool enabled);
    [[nodiscard]] static bool isEnabled();
    // Called at the start of every painted item's paint().
    static void count(const QObject *item);
    [[nodiscard]] static int paintsOf(const QObject *item);
    // Every count so far, by item; and forgetting them.
    [[nodiscard]] static QHash<const QObject *, int> counts();
    static void reset();
};

} // namespace korvo::ds
