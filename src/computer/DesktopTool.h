#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The ten computer-control tools; the enumerators are their wire names, declared in catalogue order.
enum class DesktopTool {
    list_directory,
    move_item,
    create_folder,
    trash_item,
    run_shell,
    open_app,
    quit_app,
    open_url,
    open_path,
    run_applescript,
};

// The catalogue of the computer tools: names, texts and argument schemas, all pure data.
namespace DesktopTools {

// Every tool, in catalogue order.
const QList<DesktopTool> &allCases();
// The tools models are offered on this system, in catalogue order: all but run_applescript, which has no
// counterpart here (a call of it still gets its answer).
const QList<DesktopTool> &offeredToModels();

// The tool whose wire name equals `wireName` exactly (case-sensitive, no trimming), or none.
std::optional<DesktopTool> fromRawValue(const QString &wireName);

QString rawValue(DesktopTool tool);    // the wire name, e.g. "list_directory"
QString displayName(DesktopTool tool); // e.g. "List directory"
QString summary(DesktopTool tool);     // the one-line description the model reads
QJsonObject schema(DesktopTool tool);  // the JSON schema of its arguments
QStringList requiredParameterNames(DesktopTool tool);

// One line naming the action and its main argument, "?" standing for a missing or non-text argument. A move
// names both of its paths whole, as it will act on them (normalised, which reads the file system), with
// control and direction characters escaped; so does trashing, and where its item is a link, it says so and
// where the link leads.
QString confirmationSummary(DesktopTool tool, const QJsonObject &arguments);
// The command of run_shell or the script of run_applescript when it is text; none otherwise.
std::optional<QString> confirmationDetail(DesktopTool tool, const QJsonObject &arguments);

} // namespace DesktopTools
