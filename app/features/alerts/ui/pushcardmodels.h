#pragma once
// The view models of the push priming card and the site push nudge on the
// alert list. Whether each shows, and what it says, comes from the push
// prompt state of the core; the cards only act on it.

#include "core/push/pushprompts.h"
#include "ui/viewmodel/viewmodel.h"

#include <QtQml/qqmlregistration.h>

namespace korvo {

class PushPrimingCardModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString body READ body CONSTANT)
    Q_PROPERTY(QString enableLabel READ enableLabel CONSTANT)
    Q_PROPERTY(QString dismissLabel READ dismissLabel CONSTANT)
    Q_PROPERTY(int glyph READ glyph CONSTANT)
    Q_PROPERTY(int dismissGlyph READ dismissGlyph CONSTANT)

public:
    using ViewModel::ViewModel;

    [[nodiscard]] bool shown() const { return m_shown; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString body() const;
    [[nodiscard]] QString enableLabel() const;
    [[nodiscard]] QString dismissLabel() const;
    [[nodiscard]] int glyph() const { return 57892; }
    [[nodiscard]] int dismissGlyph() const { return 57778; }

    // Registers this device for push; once done, and while the card still
    // shows, the card is used up and the permission read again.
    Q_INVOKABLE void enable();
    Q_INVOKABLE void dismiss();

Q_SIGNALS:
    void shownChanged();

protected:
    void attached() override;

private:
    bool m_shown = false;
};

class PushSiteNudgeCardModel : public ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString body READ body NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString turnOnLabel READ turnOnLabel CONSTANT)
    Q_PROPERTY(QString notNowLabel READ notNowLabel CONSTANT)
    Q_PROPERTY(int glyph READ glyph CONSTANT)

public:
    using ViewModel::ViewModel;

    [[nodiscard]] bool shown() const { return m_site.has_value(); }
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString body() const;
    [[nodiscard]] QString errorText() const { return m_error; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] QString turnOnLabel() const;
    [[nodiscard]] QString notNowLabel() const;
    [[nodiscard]] int glyph() const { return 57434; }

    // Switches the user's push at the site on; one attempt at a time. A
    // refusal stays on the card as its error text.
    Q_INVOKABLE void turnOn();
    // Puts the nudge off for this site on this installation.
    Q_INVOKABLE void notNow();

Q_SIGNALS:
    void changed();

protected:
    void attached() override;

private:
    std::optional<PushSite> m_site;
    bool m_busy = false;
    QString m_error;
};

} // namespace korvo
