#pragma once
// Families: one provider per key (site slug, dashboard uid, panel id...). A
// member is made on first use and kept while a container uses it, so the same
// key gives the same provider meanwhile; once its element is disposed the
// member goes, and the next use of the key makes a new one. A member that no
// container took up by the next turn goes too. Look members up
// when needed rather than keeping references to them. Its name shows the key
// ("siteApiHttpProvider(plant-7)"). Keys need == and std::hash or qHash.

#include "core/kernel/asyncnotifier.h"
#include "core/kernel/futureprovider.h"
#include "core/kernel/notifier.h"
#include "core/kernel/provider.h"
#include "core/kernel/streamprovider.h"

#include <QDebug>

#include <unordered_map>

namespace korvo {

namespace detail {

template<typename K>
struct KeyHash {
    std::size_t operator()(const K &key) const
    {
        if constexpr (requires { std::hash<K>{}(key); })
            return std::hash<K>{}(key);
        else
            return qHash(key);
    }
};

template<typename K>
QString keyText(const K &key)
{
    if constexpr (std::is_convertible_v<const K &, QString>) {
        return QString(key);
    } else if constexpr (std::is_arithmetic_v<K>) {
        return QString::number(key);
    } else if constexpr (requires { { key.toString() } -> std::convertible_to<QString>; }) {
        return key.toString();
    } else if constexpr (requires(QDebug debug) { debug << key; }) {
        QString text;
        QDebug(&text).noquote().nospace() << key;
        return text;
    } else {
        return QStringLiteral("?");
    }
}

template<typename R>
struct ProviderFor {
    using type = Provider<R>;
};
template<typename T>
struct ProviderFor<QCoro::Task<T>> {
    using type = FutureProvider<T>;
};

} // namespace detail

template<typename P, typename Arg>
class Family : public detail::FamilyBase {
public:
    using Make = std::function<std::unique_ptr<P>(QString name, const Arg &arg)>;

    Family(QString name, Make make)
        : FamilyBase(std::move(name))
        , m_make(std::move(make))
    {
    }

    const P &operator()(const Arg &arg) const
    {
        if (auto it = m_byKey.find(arg); it != m_byKey.end())
            return *it->second;
        auto member = m_make(name() + u'(' + detail::keyText(arg) + u')', arg);
        const P &result = *member;
        addMember(&result);
        m_keys.emplace(&result, arg);
        m_byKey.emplace(arg, std::move(member));
        return result;
    }

protected:
    void dropMember(const detail::ProviderBase *member) const override
    {
        const auto key = m_keys.find(member);
        if (key == m_keys.end())
            return;
        m_byKey.erase(key->second);
        m_keys.erase(key);
    }

private:
    Make m_make;
    mutable std::unordered_map<Arg, std::unique_ptr<P>, detail::KeyHash<Arg>> m_byKey;
    mutable std::unordered_map<const detail::ProviderBase *, Arg> m_keys;
};

// `build(Ref &, const Arg &)` returning T gives Provider<T> members; returning
// QCoro::Task<T> (a coroutine taking Ref and Arg by value) gives FutureProvider<T>.
template<typename Arg, typename F>
auto family(QString name, F build, Lifetime lifetime = AutoDispose)
{
    using R = std::invoke_result_t<F &, Ref &, const Arg &>;
    using P = typename detail::ProviderFor<R>::type;
    return Family<P, Arg>(std::move(name), [build = std::move(build), lifetime](QString member, const Arg &arg) {
        if constexpr (std::is_same_v<P, Provider<R>>)
            return std::make_unique<P>(
                std::move(member), [build, arg](Ref &ref) { return build(ref, arg); }, lifetime);
        else
            return std::make_unique<P>(
                std::move(member), [build, arg](Ref ref) { return build(std::move(ref), arg); }, lifetime);
    });
}

namespace detail {
template<typename R>
inline constexpr bool isTask = false;
template<typename T>
inline constexpr bool isTask<QCoro::Task<T>> = true;
} // namespace detail

// Future provider members with an automatic retry policy.
template<typename Arg, typename F>
    requires detail::isTask<std::invoke_result_t<F &, Ref &, const Arg &>>
auto family(QString name, F build, RetryPolicy retry, Lifetime lifetime = AutoDispose)
{
    using P = typename detail::ProviderFor<std::invoke_result_t<F &, Ref &, const Arg &>>::type;
    return Family<P, Arg>(std::move(name),
                          [build = std::move(build), retry = std::move(retry), lifetime](QString member, const Arg &arg) {
                              return std::make_unique<P>(
                                  std::move(member), [build, arg](Ref ref) { return build(std::move(ref), arg); },
                                  lifetime, retry);
                          });
}

// `build(Ref &, const Arg &, Emitter<T>)`, or a coroutine of (Ref, Arg, Emitter<T>).
template<typename T, typename Arg, typename F>
auto streamFamily(QString name, F build, Lifetime lifetime = AutoDispose)
{
    using P = StreamProvider<T>;
    return Family<P, Arg>(std::move(name), [build = std::move(build), lifetime](QString member, const Arg &arg) {
        return std::make_unique<P>(
            std::move(member),
            [build, arg](Ref &ref, Emitter<T> emitter) {
                if constexpr (std::is_invocable_v<const F &, Ref &, const Arg &, Emitter<T>>)
                    return build(ref, arg, emitter);
                else
                    return build(Ref(ref), arg, emitter);
            },
            lifetime);
    });
}

// Each member's notifier is made as N(arg).
template<typename N, typename Arg>
auto notifierFamily(QString name, Lifetime lifetime = AutoDispose)
{
    using P = std::conditional_t<std::is_base_of_v<AsyncNotifier<typename N::ValueType>, N>, AsyncNotifierProvider<N>,
                                 NotifierProvider<N>>;
    return Family<P, Arg>(std::move(name), [lifetime](QString member, const Arg &arg) {
        return std::make_unique<P>(
            std::move(member), typename P::Create([arg] { return std::make_unique<N>(arg); }), lifetime);
    });
}

} // namespace korvo
