/*
 * Offers a single code-push patch over HTTP: a manifest, the module and its detached signature.
 * makeCodePushOffering reads the module once, computing its hash and signature, and
 * addCodePushRoutes then answers from that one offering. Hash and signature stay in memory while
 * the module is read from disk when asked for, so the file must not change while it is served, or
 * the two no longer fit it.
 */
#include "codepushroutes.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonObject>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <stdexcept>

namespace korvo::dev {

using namespace Qt::StringLiterals;
using Method = QHttpServerRequest::Method;

namespace {

// Makes a C free function part of the deleter's type, so OpenSSL objects are released on every
// return and throw below.
template<typename T, void (*Free)(T *)>
struct DevOpenSslFree {
    void operator()(T *p) const { Free(p); }
};
template<typename T, void (*Free)(T *)>
using DevOwned = std::unique_ptr<T, DevOpenSslFree<T, Free>>;

QHttpServerResponse notFound()
{
    return QHttpServerResponse(QJsonObject{{u"detail"_s, u"not found"_s}}, QHttpServerResponse::StatusCode::NotFound);
}

} // namespace

CodePushOffering makeCodePushOffering(int patch, const QString &release, const QString &modulePath,
                                      const QByteArray &publisherKeyPem, const QString &origin)
{
    CodePushOffering offering{patch, release, modulePath, origin, {}, {}};
    // The BIO reads the PEM bytes in place without copying them, so the key text must outlive it.
    DevOwned<BIO, BIO_free_all> bio(BIO_new_mem_buf(publisherKeyPem.constData(), static_cast<int>(publisherKeyPem.size())));
    DevOwned<EVP_PKEY, EVP_PKEY_free> key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!key)
        throw std::runtime_error("the dev publisher key is unreadable");
    QFile module(modulePath);
    if (!module.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the module to offer, " + modulePath.toStdString());
    DevOwned<EVP_MD_CTX, EVP_MD_CTX_free> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1)
        throw std::runtime_error("the dev publisher key cannot sign");
    QCryptographicHash digest(QCryptographicHash::Sha256);
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    // Works through the module in pieces of 1 MiB (1 << 20 bytes). Hash and signer get the same
    // bytes, so both cover the same content.
    for (qint64 read = 0; (read = module.read(chunk.data(), chunk.size())) > 0;) {
        digest.addData(QByteArrayView(chunk.constData(), read));
        EVP_DigestSignUpdate(context.get(), chunk.constData(), static_cast<size_t>(read));
    }
    size_t size = 0;
    // With no buffer this only reports the largest size the signature can have, which sizes the
    // buffer for the real call.
    EVP_DigestSignFinal(context.get(), nullptr, &size);
    offering.signature.resize(static_cast<qsizetype>(size));
    if (EVP_DigestSignFinal(context.get(), reinterpret_cast<unsigned char *>(offering.signature.data()), &size) != 1)
        throw std::runtime_error("cannot sign the module to offer");
    // The second call sets size to the bytes actually written, which for some key types, such as
    // ECDSA, can be fewer than first reported.
    offering.signature.resize(static_cast<qsizetype>(size));
    offering.sha256Hex = digest.result().toHex();
    return offering;
}

void addCodePushRoutes(QHttpServer &server, CodePushOffering offering)
{
    // Both handlers share this one constant offering, so the manifest and the files describe the
    // same patch.
    const auto shared = std::make_shared<const CodePushOffering>(std::move(offering));
    server.route(u"/updates/codepush/linux/<arg>/<arg>/patch.json"_s, Method::Get,
                 [shared](const QString &release, const QString &track) {
                     // A patch of 0 switches the offer off whatever release is asked for.
                     if (shared->patch <= 0 || release != shared->release || track != u"stable"_s)
                         return notFound();
                     const QString url = shared->origin + u"/updates/codepush/files/%1/app.so"_s.arg(shared->patch);
                     return QHttpServerResponse(QJsonObject{{u"patch"_s, shared->patch},
                                                            {u"sha256"_s, QString::fromLatin1(shared->sha256Hex)},
                                                            {u"url"_s, url}});
                 });
    server.route(u"/updates/codepush/files/<arg>/<arg>"_s, Method::Get, [shared](int patch, const QString &file) {
        // With patch 3 on offer, files/3/app.so is served and files/2/app.so answers 404.
        if (shared->patch <= 0 || patch != shared->patch)
            return notFound();
        if (file == u"app.so.sig"_s)
            return QHttpServerResponse("application/octet-stream", shared->signature);
        if (file != u"app.so"_s)
            return notFound();
        return QHttpServerResponse::fromFile(shared->modulePath);
    });
}

} // namespace korvo::dev
