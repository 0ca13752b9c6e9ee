// Usage: save_key_child <account> <key>
// Saves the key through the key store; prints the error text and exits with 1 when saving fails.
#include "core/APIKeyStore.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    try {
        APIKeyStore::saveAPIKey(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[1]));
    } catch (const CredentialStoreError &error) {
        std::puts(error.what());
        return 1;
    }
    UserDefaults::shared().flush();
    return 0;
}
