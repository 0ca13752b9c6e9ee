/*
 * Keeps the client credentials and tokens of a sign-in as one JSON record per account. record()
 * asks the credential store first and, when that has nothing, reads the settings and moves the
 * value over; save() writes to the store and then clears the settings. In both, writing comes
 * before removing, so a store that refuses does not cost the settings copy. encode() and decode()
 * have to change together, since they share field names and the time base of the expiry.
 */
#include "mcp/MCPOAuthCredentialStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

namespace MCPOAuthCredentialStore {
namespace {

// Earlier versions counted the expiry from the start of 2001; the records keep that form.
const QDateTime referenceDate(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());

// A value of the wrong type counts as missing, just like an absent key.
std::optional<QString> optionalText(const QJsonObject &object, const char *name)
{
    const QJsonValue value = object.value(QLatin1String(name));
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

} // namespace

QString storageAccount(const QString &tokenAccount)
{
    return QStringLiteral("mcp_oauth_") + tokenAccount;
}

QByteArray encode(const Record &record)
{
    QJsonObject credentials{{"clientId", record.credentials.clientId}};
    if (record.credentials.clientSecret)
        credentials.insert("clientSecret", *record.credentials.clientSecret);
    QJsonObject tokens{{"accessToken", record.tokens.accessToken}};
    if (record.tokens.refreshToken)
        tokens.insert("refreshToken", *record.tokens.refreshToken);
    // Kept as seconds with a fraction: an expiry one day and 1.5 seconds after the reference is
    // stored as 86401.5, which decode() turns back into 86401500 ms.
    if (record.tokens.expiresAt)
        tokens.insert("expiresAt", double(referenceDate.msecsTo(*record.tokens.expiresAt)) / 1000.0);
    return QJsonDocument(QJsonObject{{"credentials", credentials}, {"tokens", tokens}}).toJson(QJsonDocument::Compact);
}

std::optional<Record> decode(const QByteArray &json)
{
    // Text that is not JSON ends up as an empty object, so it fails the check for the two required
    // fields below and needs no handling of its own.
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    const QJsonObject credentials = root.value("credentials").toObject();
    const QJsonObject tokens = root.value("tokens").toObject();
    const std::optional<QString> clientId = optionalText(credentials, "clientId");
    const std::optional<QString> accessToken = optionalText(tokens, "accessToken");
    if (!clientId || !accessToken)
        return std::nullopt;
    Record record{{*clientId, optionalText(credentials, "clientSecret")},
                  {*accessToken, optionalText(tokens, "refreshToken"), std::nullopt}};
    if (const QJsonValue expiresAt = tokens.value("expiresAt"); expiresAt.isDouble())
        record.tokens.expiresAt = referenceDate.addMSecs(qint64(expiresAt.toDouble() * 1000));
    return record;
}

std::optional<Record> record(const QString &tokenAccount, UserDefaults &defaults, CredentialStore &store)
{
    const QString account = storageAccount(tokenAccount);
    if (const std::optional<QString> stored = store.read(account)) {
        // Once the store holds a value the settings are not consulted, even if that value does not
        // decode; in that case their copy is left in place.
        std::optional<Record> kept = decode(stored->toUtf8());
        // The keyring's sign-in is the one in use: a copy an older version left in the clear goes.
        if (kept && defaults.contains(account))
            defaults.remove(account);
        return kept;
    }
    const QByteArray legacy = defaults.data(account);
    if (legacy.isNull())
        return std::nullopt;
    // Decoded before the move, so a value that cannot be read is neither written to the store nor
    // removed from the settings.
    std::optional<Record> found = decode(legacy);
    if (!found)
        return std::nullopt;
    try {
        // The text is moved as it was found, not encoded again. A throw here skips the removal
        // below.
        store.write(account, QString::fromUtf8(legacy));
        defaults.remove(account);
    } catch (const CredentialStoreError &) {
        // The value stays in the settings; the next read tries the move again.
    }
    return found;
}

void save(const MCPOAuth::ClientCredentials &credentials, const MCPOAuth::Tokens &tokens, const QString &tokenAccount,
          UserDefaults &defaults, CredentialStore &store)
{
    const QString account = storageAccount(tokenAccount);
    try {
        store.write(account, QString::fromUtf8(encode({credentials, tokens})));
    } catch (const CredentialStoreError &) {
        return; // the sign-in still connects; it is asked for again after the next launch
    }
    // Reached only after a successful write; after a refusal, an older settings copy stays where
    // it is.
    defaults.remove(account);
}

void removeRecord(const QString &tokenAccount, UserDefaults &defaults, CredentialStore &store)
{
    const QString account = storageAccount(tokenAccount);
    // The settings copy goes first because the store may throw. In the other order, a refusal
    // would leave a copy that record() could later pick up.
    defaults.remove(account);
    store.remove(account);
}

} // namespace MCPOAuthCredentialStore
