/*
 * Serves fixed texts and hands each desktop action to a platform helper. The only state is the
 * data folder path, set at construction without a setter, so the property, the reveal and the copy
 * all refer to the same folder.
 */
#include "GeneralSettingsModel.h"

#include "MakerDetails.h"
#include "core/AppDataLocation.h"
#include "platform/FileManager.h"
#include "platform/LinkOpener.h"
#include "update/UpdateChecker.h"

#include <QClipboard>
#include <QGuiApplication>

GeneralSettingsModel::GeneralSettingsModel(QObject *parent) : GeneralSettingsModel(AppDataLocation::directory(), parent) {}

GeneralSettingsModel::GeneralSettingsModel(QString dataFolder, QObject *parent)
    : QObject(parent), m_dataFolder(std::move(dataFolder))
{
}

QString GeneralSettingsModel::version()
{
    return UpdateChecker::currentVersion;
}

QString GeneralSettingsModel::tagline()
{
    return MakerDetails::tagline;
}

QString GeneralSettingsModel::websiteHost()
{
    // The bare host, meant for display; openWebsite() opens the full address with its scheme.
    return MakerDetails::websiteHost;
}

QString GeneralSettingsModel::supportEmail()
{
    return MakerDetails::supportEmail;
}

void GeneralSettingsModel::revealDataFolder() const
{
    FileManager::reveal(m_dataFolder);
}

void GeneralSettingsModel::copyDataFolderPath() const
{
    QGuiApplication::clipboard()->setText(m_dataFolder);
}

void GeneralSettingsModel::emailSupport() const
{
    // The scheme turns the bare address into a link that the desktop can pass to a mail program.
    LinkOpener::open(QStringLiteral("mailto:") + MakerDetails::supportEmail);
}

void GeneralSettingsModel::openWebsite() const
{
    LinkOpener::open(MakerDetails::website);
}
