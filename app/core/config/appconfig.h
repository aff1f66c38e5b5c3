#pragma once
// How this build is configured: the backend's base address and the maker's
// pages. `ProdConfig` is the only configuration a build carries; other
// configurations exist in tests and mark the app channel as "beta".

#include <QString>
#include <QtGlobal>

namespace korvo {

class AppConfig {
public:
    virtual ~AppConfig() = default;
    [[nodiscard]] virtual QString apiBaseUrl() const = 0;
    [[nodiscard]] virtual QString privacyUrl() const = 0;
    [[nodiscard]] virtual QString termsUrl() const = 0;
    [[nodiscard]] virtual QString supportUrl() const = 0;
    // Where site access requests are mailed.
    [[nodiscard]] virtual QString supportEmail() const { return QStringLiteral("support@fernlo.example"); }
    // How often the backend sends a frame on the data socket; the socket
    // counts two intervals without one as a drop.
    [[nodiscard]] virtual qint64 dataPingIntervalMs() const { return defaultDataPingIntervalMs; }
    // True only for ProdConfig.
    [[nodiscard]] virtual bool isProdConfig() const { return false; }

    static constexpr qint64 defaultDataPingIntervalMs = 30'000;
};

class ProdConfig final : public AppConfig {
public:
    [[nodiscard]] QString apiBaseUrl() const override;
    [[nodiscard]] QString privacyUrl() const override;
    [[nodiscard]] QString termsUrl() const override;
    [[nodiscard]] QString supportUrl() const override;
    [[nodiscard]] QString supportEmail() const override;
    [[nodiscard]] qint64 dataPingIntervalMs() const override;
    [[nodiscard]] bool isProdConfig() const override { return true; }
};

// A configuration with explicit values (tests, tools).
class FixedConfig final : public AppConfig {
public:
    FixedConfig(QString api, QString privacy, QString terms, QString support,
                qint64 dataPingIntervalMs = defaultDataPingIntervalMs)
        : m_api(std::move(api)), m_privacy(std::move(privacy)), m_terms(std::move(terms)), m_support(std::move(support))
        , m_dataPingIntervalMs(dataPingIntervalMs)
    {
    }
    [[nodiscard]] QString apiBaseUrl() const override { return m_api; }
    [[nodiscard]] QString privacyUrl() const override { return m_privacy; }
    [[nodiscard]] QString termsUrl() const override { return m_terms; }
    [[nodiscard]] QString supportUrl() const override { return m_support; }
    [[nodiscard]] qint64 dataPingIntervalMs() const override { return m_dataPingIntervalMs; }

private:
    QString m_api, m_privacy, m_terms, m_support;
    qint64 m_dataPingIntervalMs;
};

} // namespace korvo
