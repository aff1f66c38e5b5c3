/*
 * Declares an abstract base that holds the inputs, the cached face and the subscriptions, and two
 * rows that fill in its hooks. QML sets the slug and name and reads the face properties, which
 * come from one struct and share one signal; errorText and busy follow flowsChanged instead. A
 * press returns through change or confirmTurnOff, which call the subclass's changeFlow or
 * turnOffQuestion.
 */
#pragma once
// The view models of the site push and text switch rows: the face of the
// row from the user's setup at the site, and its changes through the
// rows' flows (write keys "__push" and "__text").

#include "core/kernel/container.h"
#include "data/notify/notifymodels.h"
#include "data/sites/site.h"
#include "features/notify/state/sitenotifyrows.h"
#include "features/notify/ui/notifyviewmodel.h"

#include <vector>

namespace korvo {

// A new kind of row derives from this and supplies key, computeFace, changeFlow and
// turnOffQuestion. Without a site slug the row works from the unknown form, and change does
// nothing.
class SiteSwitchRowModel : public NotifyViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The base of the site switch rows' models")
    Q_PROPERTY(QString siteSlug READ siteSlug WRITE setSiteSlug NOTIFY inputsChanged)
    Q_PROPERTY(QString siteName READ siteName WRITE setSiteName NOTIFY inputsChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY faceChanged)
    Q_PROPERTY(bool isSwitch READ isSwitch NOTIFY faceChanged)
    Q_PROPERTY(QString title READ title NOTIFY faceChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY faceChanged)
    Q_PROPERTY(QString value READ value NOTIFY faceChanged)
    Q_PROPERTY(bool attention READ attention NOTIFY faceChanged)
    Q_PROPERTY(bool on READ on NOTIFY faceChanged)
    Q_PROPERTY(QString warning READ warning NOTIFY faceChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY flowsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY flowsChanged)

public:
    using NotifyViewModel::NotifyViewModel;

    [[nodiscard]] QString siteSlug() const { return m_site.slug; }
    void setSiteSlug(const QString &slug);
    [[nodiscard]] QString siteName() const { return m_site.name; }
    void setSiteName(const QString &name);

    // This getter and those below it read the cached face, so they show the state of the last
    // recompute, and a default face before the first.
    [[nodiscard]] bool shown() const { return m_face.shown; }
    [[nodiscard]] bool isSwitch() const { return m_face.isSwitch; }
    [[nodiscard]] QString title() const { return m_face.title; }
    [[nodiscard]] QString subtitle() const { return m_face.subtitle; }
    [[nodiscard]] QString value() const { return m_face.value; }
    [[nodiscard]] bool attention() const { return m_face.attention; }
    [[nodiscard]] bool on() const { return m_face.on; }
    // No warning reads as an empty string, since the property is a plain QString.
    [[nodiscard]] QString warning() const { return m_face.warning.value_or(QString()); }
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] bool busy() const;

    // The switch asks to change to `on`.
    Q_INVOKABLE void change(bool on);
    // Turning off asks first; `confirmation` (the switch row's) gets the answer.
    Q_INVOKABLE void confirmTurnOff(QObject *confirmation);

Q_SIGNALS:
    // Sent for a new slug as well as for a new name.
    void inputsChanged();
    void faceChanged();

protected:
    // An override must call this one, or the demo session and the site's setup are not listened
    // to.
    void attached() override;
    [[nodiscard]] virtual QString key() const = 0;
    // Runs when recompute is called, so a subclass that reads further providers here must also
    // listen to them, as the push row does; otherwise the face goes stale.
    [[nodiscard]] virtual SiteSwitchRowFace computeFace(bool demo, const NotifySelf &self) const = 0;
    // Takes the setup by value, so the coroutine has its own copy across suspensions.
    [[nodiscard]] virtual QCoro::Task<> changeFlow(NotifySelf self, bool on) = 0;
    [[nodiscard]] virtual NotifyConfirmRequest turnOffQuestion() const = 0;
    [[nodiscard]] const Site &site() const { return m_site; }
    // The setup at the site; the unknown form while there is none.
    [[nodiscard]] NotifySelf currentSelf() const;
    // Protected so that subclasses can call it from their own listeners; does nothing until the
    // model is attached.
    void recompute();

private:
    // Swaps the listener for that of the current slug and ends in recompute, with or without a
    // slug.
    void resubscribe();

    // This class fills in just the slug and the name; do not count on other fields.
    Site m_site;
    // The last face signalled to QML, against which recompute compares the next one.
    SiteSwitchRowFace m_face;
    // Belongs to the current slug and is emptied when that changes.
    std::vector<Subscription> m_subscriptions;
};

// Its face also depends on the push service and the count of receiving devices, so it adds
// listeners for both.
class SitePushSwitchRowModel : public korvo::SiteSwitchRowModel {
    Q_OBJECT
    QML_ELEMENT
public:
    using SiteSwitchRowModel::SiteSwitchRowModel;

protected:
    void attached() override;
    [[nodiscard]] QString key() const override;
    [[nodiscard]] SiteSwitchRowFace computeFace(bool demo, const NotifySelf &self) const override;
    [[nodiscard]] QCoro::Task<> changeFlow(NotifySelf self, bool on) override;
    [[nodiscard]] NotifyConfirmRequest turnOffQuestion() const override;

private:
    // Lasts across changes of site, unlike the base's list.
    std::vector<Subscription> m_pushSubscriptions;
};

// Needs no attached of its own: its face comes from the demo flag and the setup, which the base
// already watches.
class SiteTextSwitchRowModel : public korvo::SiteSwitchRowModel {
    Q_OBJECT
    QML_ELEMENT
public:
    using SiteSwitchRowModel::SiteSwitchRowModel;

protected:
    [[nodiscard]] QString key() const override;
    [[nodiscard]] SiteSwitchRowFace computeFace(bool demo, const NotifySelf &self) const override;
    [[nodiscard]] QCoro::Task<> changeFlow(NotifySelf self, bool on) override;
    [[nodiscard]] NotifyConfirmRequest turnOffQuestion() const override;
};

} // namespace korvo
