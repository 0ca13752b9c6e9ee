#pragma once

#include "images/ImageProviderConfig.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

class ImageProviderStore;

// The sheet that adds an image connection or edits one: its fields, the texts that follow the chosen
// format, and saving or removing through the store. The key typed is passed on as typed; a stored key is
// never read back, only whether there is one.
class ImageProviderEditorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Set once, before anything else, to edit that stored connection (upper-case UUID); empty for a new one.
    Q_PROPERTY(QString existingId READ existingId WRITE setExistingId NOTIFY existingChanged)
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY existingChanged)
    Q_PROPERTY(bool keySaved READ keySaved NOTIFY existingChanged)
    Q_PROPERTY(QString displayName READ displayName WRITE setDisplayName NOTIFY fieldsChanged)
    Q_PROPERTY(QString baseURL READ baseURL WRITE setBaseURL NOTIFY fieldsChanged)
    // "openAICompatible" or "automatic1111".
    Q_PROPERTY(QString format READ formatRawValue WRITE setFormatRawValue NOTIFY fieldsChanged)
    Q_PROPERTY(QString modelIDsText READ modelIDsText WRITE setModelIDsText NOTIFY fieldsChanged)
    Q_PROPERTY(QString apiKeyInput READ apiKeyInput WRITE setApiKeyInput NOTIFY fieldsChanged)
    Q_PROPERTY(QVariant saveError READ saveErrorForView NOTIFY saveErrorChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY fieldsChanged)

    Q_PROPERTY(QString title READ title NOTIFY existingChanged)
    Q_PROPERTY(QString saveTitle READ saveTitle NOTIFY existingChanged)
    // [{format, text}] for the format picker, in picker order.
    Q_PROPERTY(QVariantList formatRows READ formatRows CONSTANT)
    Q_PROPERTY(QString formatNote READ formatNote NOTIFY fieldsChanged)
    Q_PROPERTY(QString namePlaceholder READ namePlaceholder NOTIFY fieldsChanged)
    Q_PROPERTY(QString baseURLPlaceholder READ baseURLPlaceholder NOTIFY fieldsChanged)
    Q_PROPERTY(bool showsKey READ showsKey NOTIFY fieldsChanged)
    Q_PROPERTY(QString modelLabel READ modelLabel NOTIFY fieldsChanged)
    Q_PROPERTY(QString modelPlaceholder READ modelPlaceholder NOTIFY fieldsChanged)
    // Empty for the cloud format.
    Q_PROPERTY(QString modelNote READ modelNote NOTIFY fieldsChanged)

public:
    explicit ImageProviderEditorModel(QObject *parent = nullptr);
    ImageProviderEditorModel(ImageProviderStore &store, QObject *parent = nullptr);

    // The ids of a model text: split at commas and line feeds, each trimmed of spaces and tabs (a carriage
    // return stays), empty pieces dropped, order and duplicates kept.
    static QStringList modelIDs(const QString &text);
    // The text without the spaces and tabs at its ends.
    static QString trimmedOfSpaces(const QString &text);

    QString existingId() const;
    void setExistingId(const QString &id);
    bool isEditing() const { return m_existing.has_value(); }
    bool keySaved() const { return m_keySaved; }
    const QString &displayName() const { return m_displayName; }
    void setDisplayName(const QString &text);
    const QString &baseURL() const { return m_baseURL; }
    void setBaseURL(const QString &text);
    QString formatRawValue() const { return rawValue(m_format); }
    void setFormatRawValue(const QString &value);
    const QString &modelIDsText() const { return m_modelIDsText; }
    void setModelIDsText(const QString &text);
    const QString &apiKeyInput() const { return m_apiKeyInput; }
    void setApiKeyInput(const QString &text);
    const std::optional<QString> &saveError() const { return m_saveError; }
    bool canSave() const;

    QString title() const;
    QString saveTitle() const;
    static QVariantList formatRows();
    QString formatNote() const;
    QString namePlaceholder() const;
    QString baseURLPlaceholder() const;
    bool showsKey() const { return m_format == ImageWireFormat::openAICompatible; }
    QString modelLabel() const;
    QString modelPlaceholder() const;
    QString modelNote() const;

    // Saves the form (a new connection gets its id and creation time now); false, with saveError set and
    // every field kept, when the store refuses.
    Q_INVOKABLE bool save();
    // Removes the edited connection and its key at once.
    Q_INVOKABLE void remove();

signals:
    void existingChanged();
    void fieldsChanged();
    void saveErrorChanged();

private:
    template <typename T>
    void assign(T &member, const T &value)
    {
        if (member == value)
            return;
        member = value;
        emit fieldsChanged();
    }
    QVariant saveErrorForView() const;

    ImageProviderStore &m_store;
    std::optional<ImageProviderConfig> m_existing;
    // The identity of the connection this sheet adds, made at the first press of Add and kept for any later
    // one, so one sheet never makes two connections.
    std::optional<ImageProviderConfig> m_added;
    bool m_keySaved = false;
    QString m_displayName;
    QString m_baseURL;
    ImageWireFormat m_format = ImageWireFormat::openAICompatible;
    QString m_modelIDsText;
    QString m_apiKeyInput;
    std::optional<QString> m_saveError;
};
