#include "legallinksmodel.h"

#include "core/config/configproviders.h"
#include "core/kernel/async.h"
#include "linklauncher.h"
#include "logintexts.h"

#include <QPointer>

namespace korvo::auth {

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
    QPointer<LegalLinksModel> self(this);
    bool opened = false;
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
