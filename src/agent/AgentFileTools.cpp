/*
 * Carries out the blocks of a reply that touch only the workspace files, working on the file set
 * held in the session. An edit is a chain of checks: the first one that fails appends an ERROR
 * section, writes a console error and returns with the set unchanged. Only a successful
 * replacement is written back, so later blocks of the same reply find the new text. Reads and
 * listings leave the set as it is.
 */
#include "agent/AgentFileTools.h"
#include "core/TextCut.h"

namespace AgentFileTools {

namespace {

// Bounds the file text of one read section; the heading and the truncation note come on top of it.
constexpr qsizetype readLimit = 12000;

QString workingPaths(const AgentToolSession &session, const QString &separator)
{
    return session.files.paths().join(separator);
}

} // namespace

void write(AgentToolSession &session, const WorkspaceParser::WriteEvent &event)
{
    session.files.write(event.file);
}

void edit(AgentToolSession &session, const WorkspaceParser::EditEvent &event)
{
    const QString &path = event.path;
    const QString heading = "### edit " + path;
    // Looked at before the payload, so an unclosed block is refused even if its payload was
    // parsed, and the model hears about the fence rather than about the markers.
    if (!event.isClosed) {
        // The body may be whole: what is missing is the end, so that is what the model is told to add.
        session.sections.append(heading + "\nERROR: edit block not applied — its closing fence is missing (the reply "
                                          "ended inside the block). Send it again with ``` on its own line after "
                                          ">>>>>>> REPLACE.");
        session.context.appendConsoleError("✗ edit " + path + " — closing fence missing\n");
        return;
    }
    if (!event.payload) {
        session.sections.append(heading + "\nERROR: malformed edit block — the body must contain <<<<<<< SEARCH, "
                                          "=======, and >>>>>>> REPLACE lines.");
        session.context.appendConsoleError("✗ edit " + path + " — malformed block\n");
        return;
    }
    const WorkspaceFile *file = session.files.find(path);
    if (!file) {
        session.sections.append(heading + "\nERROR: no file named " + path
                                + " exists. Files: " + workingPaths(session, QStringLiteral(", ")));
        session.context.appendConsoleError("✗ edit " + path + " — no such file\n");
        return;
    }
    WorkspaceParser::EditOutcome outcome = WorkspaceParser::applyEdit(file->content, *event.payload);
    if (!outcome.succeeded) {
        session.sections.append(heading + "\nERROR: " + outcome.failureReason + ".");
        session.context.appendConsoleError("✗ edit " + path + " failed\n");
        return;
    }
    // The new file is built in full before the write, because `file` was found in the set that the
    // write changes; nothing uses `file` after this.
    const WorkspaceFile edited{path, file->language, std::move(outcome.newContent), true};
    session.files.write(edited);
    session.sections.append(heading + "\nOK — replaced 1 occurrence. The file is now "
                            + QString::number(edited.lineCount()) + " lines.");
    session.context.appendConsoleStatus("✓ edited " + path + "\n");
}

void read(AgentToolSession &session, const WorkspaceParser::ReadEvent &event)
{
    // A block without a path and a path that matches no file get the same answer; the heading then
    // shows "?" for the absent path.
    const WorkspaceFile *file = event.path ? session.files.find(*event.path) : nullptr;
    if (!file) {
        session.sections.append("### read " + event.path.value_or(QStringLiteral("?"))
                                + "\nERROR: no such file. Files: " + workingPaths(session, QStringLiteral(", ")));
        return;
    }
    // A copy is cut, so the file in the set stays whole. The heading below counts the lines of the
    // whole file, which tells the model how much a truncated read leaves out.
    QString content = file->content;
    if (TextCut::exceeds(content, readLimit))
        content = TextCut::head(content, readLimit) + "\n…(truncated)";
    session.sections.append("### read " + file->path + " (" + QString::number(file->lineCount()) + " lines)\n"
                            + content);
    session.context.appendConsoleStatus("read " + file->path + "\n");
}

void list(AgentToolSession &session)
{
    const QString listing =
        session.files.isEmpty() ? QStringLiteral("(no files yet)") : workingPaths(session, QStringLiteral("\n"));
    session.sections.append("### list files\n" + listing);
    session.context.appendConsoleStatus(QStringLiteral("listed files\n"));
}

} // namespace AgentFileTools
