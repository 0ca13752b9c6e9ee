/*
 * Stores, looks up and deletes secrets in the system keyring through libsecret, each item
 * identified by the service name and an account. Every operation holds the same mutex during a
 * blocking call, then hands any GError to an owning pointer. Reading reports trouble as a log line
 * and an empty result, whereas writing and removing throw the error that failure() words.
 */
#include "platform/SecretServiceCredentialStore.h"

#include <QtDebug>

// GLib's headers use "signals" as a name, which Qt defines as a macro.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <memory>

namespace {
// The attribute names must match those passed in the calls below, and the null entry ends their
// list. Being static, the schema stays valid after the return.
const SecretSchema *schema()
{
    static const SecretSchema schema = {
        "app.ovri.Credential",
        SECRET_SCHEMA_NONE,
        {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
         {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

// A GError has to be released with g_error_free, not delete; unique_ptr skips the call when there
// is none.
struct ErrorDeleter {
    void operator()(GError *error) const { g_error_free(error); }
};
using ErrorPointer = std::unique_ptr<GError, ErrorDeleter>;

// The Secret Service is not there at all: no session bus, or nothing on it answers for the keyring.
bool meansNoSecretService(const GError *error)
{
    // Any I/O error but a cancellation is taken to mean that the bus or the service cannot be
    // reached.
    if (error->domain == G_IO_ERROR)
        return error->code != G_IO_ERROR_CANCELLED;
    // Only these bus errors count as an absent service; others, and errors of other domains, reach
    // the user with their own message.
    if (error->domain == G_DBUS_ERROR)
        return error->code == G_DBUS_ERROR_SERVICE_UNKNOWN || error->code == G_DBUS_ERROR_NAME_HAS_NO_OWNER
               || error->code == G_DBUS_ERROR_SPAWN_EXEC_FAILED || error->code == G_DBUS_ERROR_SPAWN_FAILED
               || error->code == G_DBUS_ERROR_SPAWN_CHILD_EXITED || error->code == G_DBUS_ERROR_NO_SERVER
               || error->code == G_DBUS_ERROR_FILE_NOT_FOUND || error->code == G_DBUS_ERROR_DISCONNECTED;
    return false;
}

enum class Action { Save, Remove };

// Picks one of three messages: no service, an error with its text, or a refusal without an error,
// for which `error` is null. The verb also forms the participle: "%1d" turns "save" into "saved"
// and "remove" into "removed".
CredentialStoreError failure(Action action, const GError *error)
{
    const QString verb = action == Action::Save ? QStringLiteral("save") : QStringLiteral("remove");
    if (error && meansNoSecretService(error))
        return CredentialStoreError(
            QStringLiteral("No keyring is running, so the key could not be %1d. Ovri keeps keys only in the "
                           "system keyring (Secret Service, such as GNOME Keyring or KWallet): start one and try "
                           "again.")
                .arg(verb));
    // Both values are filled in by one arg() call, so a "%1" inside the keyring's message is not
    // replaced in turn.
    if (error)
        return CredentialStoreError(
            QStringLiteral("The system keyring could not %1 the key: %2").arg(verb, QString::fromUtf8(error->message)));
    return CredentialStoreError(QStringLiteral("The system keyring did not %1 the key.").arg(verb));
}
} // namespace

std::optional<QString> SecretServiceCredentialStore::read(const QString &account)
{
    std::lock_guard lock(m_mutex);
    GError *rawError = nullptr;
    // The attribute pairs are variadic and need the closing nullptr. The temporary byte arrays
    // live until the end of the full expression, so their pointers hold throughout the call.
    gchar *secret = secret_password_lookup_sync(schema(), nullptr, &rawError, "service",
                                                serviceName.toUtf8().constData(), "account",
                                                account.toUtf8().constData(), nullptr);
    ErrorPointer error(rawError);
    if (error) {
        qWarning().noquote() << "Credential store: cannot read the item of" << account << "-" << error->message;
        return std::nullopt;
    }
    // Null without an error means there is no such item, so nothing is logged.
    if (!secret)
        return std::nullopt;
    // fromUtf8 copies the text, so libsecret's buffer can be released before the return.
    QString value = QString::fromUtf8(secret);
    secret_password_free(secret);
    return value;
}

void SecretServiceCredentialStore::write(const QString &account, const QString &secret)
{
    std::lock_guard lock(m_mutex);
    const QByteArray label = QStringLiteral("Ovri: %1").arg(account).toUtf8();
    GError *rawError = nullptr;
    // An item already stored with the same attributes is updated, so writing an account twice
    // leaves one item.
    const gboolean stored = secret_password_store_sync(
        schema(), SECRET_COLLECTION_DEFAULT, label.constData(), secret.toUtf8().constData(), nullptr, &rawError,
        "service", serviceName.toUtf8().constData(), "account", account.toUtf8().constData(), nullptr);
    ErrorPointer error(rawError);
    // A false result counts as a failure even without an error. The message is copied into the
    // exception before unwinding frees the GError.
    if (!stored || error)
        throw failure(Action::Save, error.get());
}

void SecretServiceCredentialStore::remove(const QString &account)
{
    std::lock_guard lock(m_mutex);
    GError *rawError = nullptr;
    // False without an error only means there was no item to delete.
    secret_password_clear_sync(schema(), nullptr, &rawError, "service", serviceName.toUtf8().constData(), "account",
                               account.toUtf8().constData(), nullptr);
    ErrorPointer error(rawError);
    // Only an error throws, so removing an account that has no item succeeds.
    if (error)
        throw failure(Action::Remove, error.get());
}
