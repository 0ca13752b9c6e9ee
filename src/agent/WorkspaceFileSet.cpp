/*
 * Holds a workspace as a hash from path to file plus a list of paths that keeps the order, and
 * rebuilds it by replaying events. A write event stores its file whole. An edit event looks up the
 * file as earlier events left it, applies the search and replace to its content and writes the
 * result back, so events must be replayed in text order.
 */
#include "agent/WorkspaceFileSet.h"

void WorkspaceFileSet::write(const WorkspaceFile &file)
{
    auto entry = m_byPath.find(file.path);
    if (entry == m_byPath.end()) {
        m_paths.append(file.path);
        m_byPath.insert(file.path, file);
    } else {
        *entry = file;
    }
}

// The pointer leads into the hash, so it must not be kept across a later write; null means the
// path was never written.
const WorkspaceFile *WorkspaceFileSet::find(const QString &path) const
{
    const auto entry = m_byPath.constFind(path);
    return entry == m_byPath.constEnd() ? nullptr : &*entry;
}

QList<WorkspaceFile> WorkspaceFileSet::files() const
{
    QList<WorkspaceFile> ordered;
    ordered.reserve(m_paths.size());
    for (const QString &path : m_paths)
        ordered.append(m_byPath.value(path));
    return ordered;
}

namespace WorkspaceParser {

EditOutcome applyEdit(const QString &content, const EditPayload &payload)
{
    const QString &search = payload.search;
    if (search.isEmpty())
        return EditOutcome::failure(QStringLiteral("the SEARCH section is empty"));

    // Occurrences left to right, without overlap.
    qsizetype occurrences = 0;
    qsizetype first = -1;
    // Stepping on by the search length relies on the check for empty text above, since a step of 0
    // would never end. Searching "aa" in "aaa" counts one occurrence, at 0.
    for (qsizetype at = content.indexOf(search); at >= 0; at = content.indexOf(search, at + search.size())) {
        if (occurrences++ == 0)
            first = at;
    }
    if (occurrences == 0)
        return EditOutcome::failure(QStringLiteral("the SEARCH text was not found in the file — it must match "
                                                   "the current contents exactly (check whitespace)"));
    if (occurrences > 1)
        return EditOutcome::failure(QStringLiteral("the SEARCH text appears %1 times — include more surrounding "
                                                   "lines so it matches exactly once")
                                        .arg(occurrences));
    // Replacing by position leaves the inserted text alone even if it contains the search text
    // again.
    QString edited = content;
    edited.replace(first, search.size(), payload.replace);
    return EditOutcome::success(std::move(edited));
}

void replay(const QList<Event> &events, WorkspaceFileSet &files)
{
    for (const Event &event : events) {
        if (const auto *write = std::get_if<WriteEvent>(&event)) {
            files.write(write->file);
        } else if (const auto *edit = std::get_if<EditEvent>(&event)) {
            const WorkspaceFile *file = edit->payload ? files.find(edit->path) : nullptr;
            if (!file)
                continue;
            EditOutcome outcome = applyEdit(file->content, *edit->payload);
            if (outcome.succeeded)
                files.write(WorkspaceFile{file->path, file->language, std::move(outcome.newContent), true});
        }
    }
}

} // namespace WorkspaceParser
