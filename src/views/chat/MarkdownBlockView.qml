pragma ComponentBehavior: Bound
import QtQuick
import Qt.labs.qmlmodels
import Ovri

// One run of reply prose: one row per parsed line, stacked without gaps (rows carry their own padding).
// Each row is made at the block's width, so its text is laid out once, not first at no width.
Column {
    id: block

    required property string text

    objectName: "markdownBlock"

    MarkdownRowHover {
        rows: block
    }

    MarkdownBlockModel {
        id: rows
        text: block.text
        palette: Theme.colors
    }

    Repeater {
        model: rows
        delegate: DelegateChooser {
            role: "kind"
            DelegateChoice { roleValue: "heading"; MarkdownHeadingRow { width: block.width } }
            DelegateChoice { roleValue: "paragraph"; MarkdownParagraphRow { width: block.width } }
            DelegateChoice { roleValue: "bullet"; MarkdownListItemRow { width: block.width } }
            DelegateChoice { roleValue: "numbered"; MarkdownListItemRow { width: block.width } }
            DelegateChoice { roleValue: "quote"; MarkdownQuoteRow { width: block.width } }
            DelegateChoice { roleValue: "table"; MarkdownTableRow { width: block.width } }
            DelegateChoice { roleValue: "rule"; MarkdownRuleRow { width: block.width } }
            DelegateChoice { roleValue: "spacer"; MarkdownSpacerRow { width: block.width } }
        }
    }
}
