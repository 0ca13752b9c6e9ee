import QtQuick
import Ovri

// Text replies of the rows next to those the transcript has made, made ahead bit by bit in the frames'
// spare time, so a reply that comes into view is handed over whole rather than made in that frame. They
// are laid out here at the column's width, unseen, off the window, hidden from screen readers and out of
// reach of the pointer; the ones the view has moved away from are dropped.
Item {
    id: pool

    required property real columnWidth

    objectName: "prebuiltReplies"
    x: -100000
    opacity: 0
    enabled: false
    Accessible.ignored: true

    // One per message wanted, nearest the rows in view first: its id, its row's values, the incubator
    // making its reply while that is under way, and the reply once made. Changed in place only: the rows'
    // bindings that take from it must not be told of every change.
    readonly property var entries: []

    Component {
        id: replyComponent
        TextReply {}
    }

    function entryOf(id) {
        return entries.find(entry => entry.id === id) ?? null
    }

    // The reply made for message `id` with exactly `content`, taken out of the pool. Null when there is none
    // or it is still being made: finishing a reply begun bit by bit costs the frame more than the row making
    // its own, and without spare time nothing of it may have been made yet.
    function take(id, content) {
        const entry = entryOf(id)
        if (!entry || entry.row.content !== content)
            return null
        if (!entry.reply)
            return null
        entries.splice(entries.indexOf(entry), 1)
        return entry.reply
    }

    // Wants the replies of `rows` (row values by role name, the most needed first) and drops every other.
    function prepare(rows) {
        const wanted = rows.map(row => String(row.id))
        for (const entry of entries.filter(entry => !wanted.includes(entry.id)))
            drop(entry)
        const ordered = rows.map(row => {
            const entry = entryOf(String(row.id))
            if (entry && entry.row.content === row.content)
                return entry
            if (entry)
                drop(entry)
            return {id: String(row.id), row: row, incubator: null, reply: null}
        })
        entries.splice(0, entries.length, ...ordered)
        makeNext()
    }

    // One reply is made at a time, the most needed first: the engine works on the newest of the ones it
    // is given first, so handing it several would make the farthest first.
    function makeNext() {
        if (entries.some(entry => entry.incubator && !entry.reply))
            return
        const entry = entries.find(entry => !entry.reply)
        if (!entry)
            return
        const row = entry.row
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
        entry.incubator = incubator
        const made = () => {
            if (!incubator.object)
                return
            if (entries.includes(entry))
                entry.reply = incubator.object
            else
                incubator.object.destroy()
            entry.incubator = null
            Qt.callLater(pool.makeNext)
        }
        if (incubator.status === Component.Ready)
            made()
        else
            incubator.onStatusChanged = status => { if (status === Component.Ready) made() }
    }

    function drop(entry) {
        entry.reply?.destroy()
        entries.splice(entries.indexOf(entry), 1)
    }

    onColumnWidthChanged: prepare([])
}
