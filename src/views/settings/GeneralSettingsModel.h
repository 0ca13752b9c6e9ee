#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

// The fixed facts of the General page and its actions on the desktop: the data folder shown in the file
// manager or copied as text, a mail to support, the maker's site.
class GeneralSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QString tagline READ tagline CONSTANT)
    Q_PROPERTY(QString websiteHost READ websiteHost CONSTANT)
    Q_PROPERTY(QString supportEmail READ supportEmail CONSTANT)
    Q_PROPERTY(QString dataFolderPath READ dataFolderPath CONSTANT)

public:
    // The data folder is the application's unless a test gives another.
    explicit GeneralSettingsModel(QObject *parent = nullptr);
    GeneralSettingsModel(QString dataFolder, QObject *parent = nullptr);

    static QString version();
    static QString tagline();
    static QString websiteHost();
    static QString supportEmail();
    const QString &dataFolderPath() const { return m_dataFolder; }

    Q_INVOKABLE void revealDataFolder() const;
    Q_INVOKABLE void copyDataFolderPath() const;
    Q_INVOKABLE void emailSupport() const;
    Q_INVOKABLE void openWebsite() const;

private:
    QString m_dataFolder;
};
