import QtQuick
import Ovri

// Text replies of the rows next to those the transcript has made, made ahead bit by bit in the frames'
// spare time, so a reply that comes into view is handed over whole rather than made in that frame. They
// are laid out here at the column's width, unseen, off the window (where screen readers pass them by) and
// out of reach of the pointer; the ones the view has moved away from are dropped.
Item {
    id: pool

    required property real columnWidth

    objectName: "prebuiltReplies"
    x: -100000
    opacity: 0
    enabled: false

    // One per message being made or made: its id, the content it was made for, and the reply once made
    // (null while it is being made). Changed in place only: the rows' bindings that take from it must not
    // be told of every change.
    readonly property var entries: []

    Component {
        id: replyComponent
        TextReply {}
    }

    function entryOf(id) {
        return entries.find(entry => entry.id === id) ?? null
    }

    // The reply made for message `id` with exactly `content`, taken out of the pool; null when there is none.
    function take(id, content) {
        const entry = entryOf(id)
        if (!entry || !entry.reply || entry.content !== content)
            return null
        entries.splice(entries.indexOf(entry), 1)
        return entry.reply
    }

    // Makes the replies of `rows` (row values by role name) that are not made yet, and drops every other.
    function prepare(rows) {
        const wanted = rows.map(row => String(row.id))
        for (const entry of entries.filter(entry => !wanted.includes(entry.id)))
            drop(entry)
        for (const row of rows) {
            const entry = entryOf(String(row.id))
            if (entry && entry.content === row.content)
                continue
            if (entry)
                drop(entry)
            make(String(row.id), row)
        }
    }

    function make(id, row) {
        const entry = {id: id, content: row.content, reply: null}
        entries.push(entry)
        const incubator = replyComponent.incubateObject(pool, {
            width: pool.columnWidth,
            content: row.content,
            modelId: row.modelId ?? "",
            modelName: row.modelName ?? "",
            isActivelyTyping: false,
            showHeader: row.showHeader,
            showFooter: row.showFooter,
            offersRegenerate: row.offersRegenerate,
            statsCaption: row.statsCaption ?? ""
        }, Qt.Asynchronous)
        const done = () => {
            if (!incubator.object)
                return
            if (entries.includes(entry))
                entry.reply = incubator.object
            else
                incubator.object.destroy()
        }
        if (incubator.status === Component.Ready)
            done()
        else
            incubator.onStatusChanged = status => { if (status === Component.Ready) done() }
    }

    function drop(entry) {
        entry.reply?.destroy()
        entries.splice(entries.indexOf(entry), 1)
    }

    onColumnWidthChanged: prepare([])
}
