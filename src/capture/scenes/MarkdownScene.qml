import QtQuick
import Ovri

// One assistant reply as the chat draws it: prose blocks and code blocks, the last one being typed.
Rectangle {
    color: Theme.colors.backgroundPrimary
    implicitHeight: reply.implicitHeight + 48

    Column {
        id: reply
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 12

        MarkdownBlockView {
            width: parent.width
            text: "# Getting started\n\nHere is how the pieces fit together. Text can be **bold**, *italic*, ***both***, "
                + "~~struck through~~, or hold `inline code` and a [link to the docs](https://example.com/docs).\n"
                + "Two  spaces  stay  two  spaces.\n\n## Steps\n\n1. Install the tools\n2. Run the *first* script\n"
                + "   3. An indented step\n\n- A bullet point\n  - A nested bullet with `code`\n      - Deeper still\n"
                + "\u2022 A typed bullet\n\n> Quoted advice: measure before you optimise.\n\n### Comparison\n\n"
                + "| Language | Typing | Speed |\n|:--|:-:|--:|\n| Python | dynamic | 1× |\n| Rust | static |\n"
                + "| Swift | static | 40× | extra |\n\n---\n\n#### A fourth-level heading\n\nThe code follows."
        }

        CodeBlockView {
            width: parent.width
            language: "python"
            showTypingCursor: false
            code: "def greet(name: str, times: int = 3) -> None:\n    \"\"\"Say hello a few times.\"\"\"\n"
                + "    for i in range(times):  # count from zero\n        print(f'Hello, {name}! #{i + 1}')\n\n"
                + "greet(\"world\", times=0x2)\n"
        }

        CodeBlockView {
            width: parent.width
            language: "JavaScript"
            showTypingCursor: false
            code: "// Fetch a page and count its words\nasync function countWords(url) {\n"
                + "  const response = await fetch(url);\n  const text = await response.text();\n"
                + "  return text.split(/\\s+/).filter(Boolean).length; /* words */\n}\n"
        }

        CodeBlockView {
            width: parent.width
            language: "swift"
            showTypingCursor: false
            code: "struct Point {\n    var x: Double\n    var y: Double\n}\n\n"
                + "let origin = Point(x: 0, y: 3.5)\nguard origin.x >= 0 else { fatalError(\"negative\") }\n"
        }

        CodeBlockView {
            width: parent.width
            language: "rust"
            showTypingCursor: false
            code: "fn main() {\n    let numbers: Vec<i32> = (1..=10).collect();\n"
                + "    let total: i32 = numbers.iter().sum();\n    println!(\"total = {}\", total); // 55\n}\n"
        }

        CodeBlockView {
            width: parent.width
            language: "bash"
            showTypingCursor: false
            code: "#!/usr/bin/env bash\nset -euo pipefail\nfor file in *.log; do\n"
                + "  echo \"compressing $file\"  # one at a time\n  gzip -9 \"$file\"\ndone\n"
        }

        CodeBlockView {
            width: parent.width
            language: "json"
            showTypingCursor: true
            code: "{\n  \"name\": \"ovri\",\n  \"version\": 2,\n  \"private\": true,\n  \"ratio\": 0.75,\n  \"parent\": null\n}"
        }
    }
}
