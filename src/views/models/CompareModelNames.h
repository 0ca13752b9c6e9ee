#pragma once

#include "app/ModelSources.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class ChatViewModel;

// The Tavo chat models a comparison may use, with the names and logos its menus and column headers
// show. Follows the chat view model's lists and the nicknames.
class CompareModelNames : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList availableModels READ availableModels NOTIFY changed)

public:
    explicit CompareModelNames(QObject *parent = nullptr);
    CompareModelNames(ChatViewModel &chat, ModelSources sources, QObject *parent = nullptr);

    // Each model as {"id", "name"}: its nickname, else its non-empty service name, else the catalogue's
    // name, else its id; in the order the service gave.
    QVariantList availableModels() const;
    // The same without the models of `slotModelIds`.
    Q_INVOKABLE QVariantList addableModels(const QStringList &slotModelIds) const;
    // A column's header: the nickname, else the catalogue's name, else the id (never the service's name).
    Q_INVOKABLE QString headerName(const QString &modelId) const;
    // The maker's brand, as the logo views name it.
    Q_INVOKABLE QString brand(const QString &modelId) const;

signals:
    void changed();

private:
    ChatViewModel &m_chat;
    ModelSources m_sources;
};
