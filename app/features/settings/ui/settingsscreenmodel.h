#pragma once
// The settings screen's view model: from the route's section and child ids
// and the width it is given, the layout, its measures, the section (or
// child) shown, and the entries of the hub, the index and the page body,
// following the registry's visibility and summary providers.

#include "ui/viewmodel/viewmodel.h"
#include "settingsentries.h"
#include "settingsmetrics.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace korvo {

class SettingsScreenModel : public ViewModel, public SettingsItemActions {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString sectionId READ sectionId WRITE setSectionId NOTIFY inputsChanged)
    Q_PROPERTY(QString childId READ childId WRITE setChildId NOTIFY inputsChanged)
    Q_PROPERTY(QString backToTitle READ backToTitle WRITE setBackToTitle NOTIFY inputsChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY inputsChanged)

    Q_PROPERTY(Layout layout READ layout NOTIFY layoutChanged)
    Q_PROPERTY(double gutter READ gutter NOTIFY layoutChanged)
    Q_PROPERTY(double panePadding READ panePadding NOTIFY layoutChanged)
    Q_PROPERTY(double detailWidth READ detailWidth NOTIFY layoutChanged)
    Q_PROPERTY(double paneOuterPadding READ paneOuterPadding NOTIFY layoutChanged)

    Q_PROPERTY(bool hasSection READ hasSection NOTIFY shownChanged)
    Q_PROPERTY(QString shownSectionId READ shownSectionId NOTIFY shownChanged)
    Q_PROPERTY(QString title READ title NOTIFY shownChanged)
    Q_PROPERTY(int icon READ icon NOTIFY shownChanged)
    Q_PROPERTY(QString description READ description NOTIFY shownChanged)
    Q_PROPERTY(QString backTitle READ backTitle NOTIFY shownChanged)
    Q_PROPERTY(bool hasChild READ hasChild NOTIFY shownChanged)
    Q_PROPERTY(QUrl childComponent READ childComponent NOTIFY shownChanged)

    Q_PROPERTY(QList<QObject *> hubEntries READ hubEntries NOTIFY hubEntriesChanged)
    Q_PROPERTY(QList<QObject *> indexEntries READ indexEntries NOTIFY indexEntriesChanged)
    Q_PROPERTY(QList<QObject *> blocks READ blocks NOTIFY bodyChanged)
    Q_PROPERTY(QList<QObject *> startBlocks READ startBlocks NOTIFY bodyChanged)
    Q_PROPERTY(QList<QObject *> endBlocks READ endBlocks NOTIFY bodyChanged)

public:
    enum Layout { Hub, Section, Child, TwoPane };
    Q_ENUM(Layout)

    explicit SettingsScreenModel(QObject *parent = nullptr);
    ~SettingsScreenModel() override;

    [[nodiscard]] QString sectionId() const { return m_sectionId; }
    void setSectionId(const QString &id);
    [[nodiscard]] QString childId() const { return m_childId; }
    void setChildId(const QString &id);
    [[nodiscard]] QString backToTitle() const { return m_backToTitle; }
    void setBackToTitle(const QString &title);
    [[nodiscard]] double width() const { return m_width; }
    void setWidth(double width);

    [[nodiscard]] Layout layout() const;
    [[nodiscard]] double gutter() const { return SettingsScreen::gutterFor(m_width); }
    [[nodiscard]] double panePadding() const { return SettingsScreen::panePaddingFor(m_width); }
    [[nodiscard]] double detailWidth() const { return SettingsScreen::detailWidthFor(m_width); }
    [[nodiscard]] double paneOuterPadding() const { return SettingsScreen::paneOuterPaddingFor(m_width); }

    [[nodiscard]] bool hasSection() const { return m_shown.has_value(); }
    [[nodiscard]] QString shownSectionId() const { return m_shown ? m_shown->id : QString(); }
    // Of the child when one is shown, else of the section.
    [[nodiscard]] QString title() const;
    [[nodiscard]] int icon() const;
    [[nodiscard]] QString description() const;
    // The back link's title; empty for none (the two panes without a child).
    [[nodiscard]] QString backTitle() const;
    [[nodiscard]] bool hasChild() const { return m_child.has_value(); }
    [[nodiscard]] QUrl childComponent() const { return m_child ? m_child->component : QUrl(); }

    [[nodiscard]] QList<QObject *> hubEntries() const { return asObjects(m_hub); }
    [[nodiscard]] QList<QObject *> indexEntries() const { return asObjects(m_index); }
    // The page body's blocks in declaration order, and those of each column.
    [[nodiscard]] QList<QObject *> blocks() const { return asObjects(m_body); }
    [[nodiscard]] QList<QObject *> startBlocks() const;
    [[nodiscard]] QList<QObject *> endBlocks() const;

    // The route of a section: "/settings/" + id.
    Q_INVOKABLE [[nodiscard]] QString sectionPath(const QString &id) const;
    // A toggle calls its on-changed; an action runs; a link opens (on
    // failure "Couldn't open " + its label in the window's snack bar); a
    // navigate row answers "/settings/" + its target.
    void toggleItem(const SettingsItemRow &row, bool value) override;
    QString activateItem(const SettingsItemRow &row, QQuickItem *view) override;

Q_SIGNALS:
    void inputsChanged();
    void layoutChanged();
    void shownChanged();
    void hubEntriesChanged();
    void indexEntriesChanged();
    void bodyChanged();

protected:
    void attached() override;

private:
    // The app's sections; none before the model has found its container.
    [[nodiscard]] QList<SettingsSection> registeredSections() const;
    static QList<QObject *> asObjects(const QList<SettingsEntry *> &entries);
    void rebuild();
    void scheduleRebuild();
    void resolveShown(const QList<SettingsSection> &visible);
    // The shown section's item that `row` stands for, or null.
    [[nodiscard]] const SettingsItem *itemOf(const SettingsItemRow &row) const;
    QCoro::Task<> runActionNow(SettingsAction action, QPointer<QObject> view);
    QCoro::Task<> openLinkNow(SettingsLink link, QPointer<QQuickItem> view);

    QString m_sectionId;
    QString m_childId;
    QString m_backToTitle;
    double m_width = 0;

    std::optional<SettingsSection> m_shown;
    std::optional<SettingsChild> m_child;
    QList<SettingsEntry *> m_hub;
    QList<SettingsEntry *> m_index;
    QList<SettingsEntry *> m_body;
    // The summaries and block visibilities read by the last rebuild.
    std::vector<Subscription> m_watched;
    bool m_rebuildPending = false;
};

} // namespace korvo
