pragma ComponentBehavior: Bound
import QtQuick
import Qt.labs.qmlmodels
import Ovri

// One run of reply prose: one row per parsed line, stacked without gaps (rows carry their own padding).
Column {
    id: block

    required property string text

    objectName: "markdownBlock"

    MarkdownBlockModel {
        id: rows
        text: block.text
        linkColor: Theme.colors.link
    }

    Repeater {
        model: rows
        delegate: DelegateChooser {
            role: "kind"
            DelegateChoice { roleValue: "heading"; MarkdownHeadingRow {} }
            DelegateChoice { roleValue: "paragraph"; MarkdownParagraphRow {} }
            DelegateChoice { roleValue: "bullet"; MarkdownListItemRow {} }
            DelegateChoice { roleValue: "numbered"; MarkdownListItemRow {} }
            DelegateChoice { roleValue: "quote"; MarkdownQuoteRow {} }
            DelegateChoice { roleValue: "table"; MarkdownTableRow {} }
            DelegateChoice { roleValue: "rule"; MarkdownRuleRow {} }
            DelegateChoice { roleValue: "spacer"; MarkdownSpacerRow {} }
        }
    }
}
